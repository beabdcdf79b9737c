#pragma once
// What game code asks of the platform: open a web address, save a screenshot inside the data folder,
// and where that folder is. Headless runs without a data folder refuse screenshots with a log line.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/UrlOpener.h"

namespace cloudhop {

class RenderSystem;

class Platform {
public:
    Platform(std::optional<DataFolder> folder, std::unique_ptr<UrlOpener> opener, RenderSystem* render);

    bool openUrl(std::string_view url);
    /// Asks for a PNG of the next drawn frame under `name` inside the data folder; false if refused.
    bool saveScreenshot(const std::string& name);
    /// The player asked to leave (the main menu's Quit): the window run ends after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// A build that can leave on its own: a browser tab is closed by the browser, not the game.
    static constexpr bool canQuit() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }
    const DataFolder* dataFolder() const { return folder_ ? &*folder_ : nullptr; }
    /// Screenshot paths asked for so far (tests and the capture tool read them).
    const std::vector<std::string>& screenshotRequests() const { return requests_; }

private:
    std::optional<DataFolder> folder_;
    std::unique_ptr<UrlOpener> opener_;
    RenderSystem* render_;
    std::vector<std::string> requests_;
    bool quitRequested_ = false;
};

}  // namespace cloudhop
