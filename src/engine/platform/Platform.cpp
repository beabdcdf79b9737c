/*
 * Passes game requests on to the opener and the renderer, answering false when there is no opener
 * or no data folder.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/ScreenshotPath.h"
#include "engine/render/RenderSystem.h"

namespace cloudhop {

Platform::Platform(std::optional<DataFolder> folder, std::unique_ptr<UrlOpener> opener, RenderSystem* render)
    : folder_(std::move(folder)), opener_(std::move(opener)), render_(render) {}

bool Platform::openUrl(std::string_view url) { return opener_ && opener_->open(url); }

bool Platform::saveScreenshot(const std::string& name) {
    if (!folder_) {
        logLine("Screenshot " + name + " not saved: no data folder");
        return false;
    }
    std::string refusal;
    auto path = resolveScreenshotPath(*folder_, name, &refusal);
    if (!path) {
        logLine("Screenshot refused: " + refusal);
        return false;
    }
    // Recorded even without a renderer, so true means the path was accepted, not that a picture
    // has been written.
    requests_.push_back(path->string());
    if (render_) { render_->requestScreenshot(path->string()); }
    return true;
}

}  // namespace cloudhop
