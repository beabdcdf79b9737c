/*
 * Picks a free dated name first, then renames the file, then its companions. The order matters:
 * when the main file cannot be moved, the function returns before any companion has been touched.
 */
#include "engine/platform/MoveAside.h"

#include <ctime>
#include <system_error>

namespace cloudhop {

namespace {

// Uses localtime_r, which fills the caller's own struct rather than a shared one. The stamp is 15
// characters, well within the buffer.
std::string dateStamp(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Looks at the entry itself without following it, so a link that leads nowhere still counts as
// taken.
bool taken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string_view tag,
                                               std::initializer_list<std::string_view> companions,
                                               std::chrono::system_clock::time_point now, std::string& error) {
    const std::string base = file.string() + "." + std::string(tag) + "-" + dateStamp(now);
    std::filesystem::path target;
    // A rename on POSIX silently replaces an existing file, so a name is used only if it and all
    // its companion names are free. If the base name is taken, or just its journal name, the next
    // try ends in "-2".
    for (int n = 1;; ++n) {
        target = n == 1 ? base : base + "-" + std::to_string(n);
        bool free = !taken(target);
        for (std::string_view c : companions) { free = free && !taken(target.string() + std::string(c)); }
        if (free) { break; }
        if (n == 10000) {
            error = "no free name next to " + file.string();
            return std::nullopt;
        }
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A companion left behind would be taken for the next file's own (a stale journal rolled into a new
    // database), so each is moved; one that cannot be moved is removed instead.
    for (std::string_view c : companions) {
        const std::filesystem::path from = file.string() + std::string(c);
        if (!taken(from)) { continue; }
        std::filesystem::rename(from, target.string() + std::string(c), ec);
        if (ec) { std::filesystem::remove(from, ec); }
    }
    return target;
}

}  // namespace cloudhop
