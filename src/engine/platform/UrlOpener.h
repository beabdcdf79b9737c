#pragma once
// Opens a web address in the player's browser. Only well-formed http and https addresses are passed on,
// so a link in content can never run a script, open a local file or smuggle in an argument.
#include <functional>
#include <string>
#include <string_view>

namespace cloudhop {

class UrlOpener {
public:
    /// Hands a checked address to the system; false when the system could not open it (with the reason).
    using Launcher = std::function<bool(const std::string& url, std::string& error)>;

    /// Uses SDL_OpenURL: it reaches the desktop's opener (xdg-open, open, ShellExecute) and the phones'
    /// browsers alike, passes the address as a single argument with no shell, and reaps its own child.
    /// In a browser build it opens a new tab that has no handle back to the game's page.
    UrlOpener();
    /// Tests pass a launcher that records instead of starting a browser.
    explicit UrlOpener(Launcher launcher);

    /// Opens `url` when allowed; otherwise (or when the system fails) logs one line and returns false.
    bool open(std::string_view url) const;

    /// True for an absolute http:// or https:// address with a host, made only of printable ASCII
    /// (no spaces or control characters). Otherwise false with the reason in `why`.
    static bool isAllowed(std::string_view url, std::string* why = nullptr);

private:
    Launcher launcher_;
};

}  // namespace cloudhop
