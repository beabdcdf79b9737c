#include "engine/platform/UrlOpener.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"

namespace cloudhop {

namespace {

constexpr size_t kMaxLength = 2048;
constexpr size_t kMaxLogged = 120;

bool no(std::string* why, const char* reason) {
    if (why) { *why = reason; }
    return false;
}

/// The address as it may appear in the log: one line, no control characters, not too long.
std::string printable(std::string_view url) {
    std::string out;
    for (size_t i = 0; i < url.size() && i < kMaxLogged; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > kMaxLogged) { out += "..."; }
    return out;
}

bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) { return false; }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) { return false; }
    }
    return true;
}

bool validHost(std::string_view host) {
    if (host.empty()) { return false; }
    if (host.front() == '[') {  // IPv6 literal
        if (host.back() != ']' || host.size() < 4) { return false; }
        for (char c : host.substr(1, host.size() - 2)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') { return false; }
        }
        return true;
    }
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') { return false; }
    }
    return host.front() != '.' && host.front() != '-';
}

bool systemLaunch(const std::string& url, std::string& error) {
#ifdef __EMSCRIPTEN__
    // SDL's browser path opens the tab with a handle back to the game's page (window.opener), which
    // the page opened could use to navigate the game away. A new tab on its own instead.
    (void)error;
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    if (SDL_OpenURL(url.c_str()) == 0) { return true; }
    error = SDL_GetError();
    return false;
#endif
}

}  // namespace

UrlOpener::UrlOpener() : launcher_(systemLaunch) {}

UrlOpener::UrlOpener(Launcher launcher) : launcher_(std::move(launcher)) {}

bool UrlOpener::isAllowed(std::string_view url, std::string* why) {
    if (url.size() > kMaxLength) { return no(why, "address too long"); }
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) { return no(why, "spaces, control or non-ASCII characters in the address"); }
    }
    std::string_view rest;
    if (startsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return no(why, "only http and https addresses are opened");
    }

    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) { authority.remove_prefix(at + 1); }
    std::string_view host = authority;
    // A port follows the last colon, except inside an IPv6 literal.
    if (const size_t colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        host = authority.substr(0, colon);
        if (port.size() > 5) { return no(why, "bad port"); }
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) { return no(why, "bad port"); }
        }
    }
    if (!validHost(host)) { return no(why, "missing or malformed host"); }
    return true;
}

bool UrlOpener::open(std::string_view url) const {
    std::string why;
    if (!isAllowed(url, &why)) {
        logLine("Refused to open web address \"" + printable(url) + "\": " + why);
        return false;
    }
    const std::string address(url);
    std::string error;
    if (!launcher_ || !launcher_(address, error)) {
        logLine("Could not open web address \"" + printable(url) + "\": " + (error.empty() ? "no opener" : error));
        return false;
    }
    return true;
}

}  // namespace cloudhop
