/*
 * Finds or creates the data folder and turns file names into paths inside it. The root is stored
 * in canonical form, and inside() compares canonical paths with it part by part. path() first
 * judges the name as text, then follows what is on disk, since a harmless-looking name can still
 * pass through a link.
 */
#include "engine/platform/DataFolder.h"

#include <SDL.h>

#include <system_error>

namespace cloudhop {

namespace {

std::optional<std::filesystem::path> refuse(std::string* refusal, const char* why) {
    if (refusal) { *refusal = why; }
    return std::nullopt;
}

}  // namespace

std::optional<DataFolder> DataFolder::resolve(const std::string& overridePath, std::string& error) {
    std::filesystem::path folder;
    if (!overridePath.empty()) {
        folder = overridePath;
    } else {
        char* pref = SDL_GetPrefPath("Cloudhop", "Cloudhop");
        if (!pref) {
            error = std::string("no per-user data folder: ") + SDL_GetError();
            return std::nullopt;
        }
        folder = pref;
        // SDL allocated the string, so SDL must free it, after the path has taken its copy.
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The result of create_directories is not used; what counts is whether a folder is there now,
    // which also catches a plain file of that name.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "cannot use data folder " + folder.string() + (ec ? ": " + ec.message() : ": not a folder");
        return std::nullopt;
    }
    return DataFolder(folder);
}

DataFolder::DataFolder(const std::filesystem::path& existingFolder) {
    std::error_code ec;
    root_ = std::filesystem::canonical(existingFolder, ec);
    if (ec) { root_ = std::filesystem::absolute(existingFolder, ec).lexically_normal(); }
}

// Compares whole parts, not characters, so /data/game2 does not pass for something inside
// /data/game. The root itself counts as inside.
bool DataFolder::inside(const std::filesystem::path& canonicalPath) const {
    auto r = root_.begin();
    auto p = canonicalPath.begin();
    for (; r != root_.end(); ++r, ++p) {
        // A trailing separator on the root reads as one empty last part.
        if (r->empty() && std::next(r) == root_.end()) { break; }
        if (p == canonicalPath.end() || *p != *r) { return false; }
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::path(std::string_view name, std::string* refusal) const {
    if (name.empty()) { return refuse(refusal, "empty file name"); }
    for (char c : name) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) { return refuse(refusal, "control character in file name"); }
    }
    const std::filesystem::path relative(name);
    if (relative.has_root_name() || relative.has_root_directory()) { return refuse(refusal, "absolute path"); }
    for (const auto& part : relative) {
        if (part == "..") { return refuse(refusal, "'..' in path"); }
    }
    const std::filesystem::path normal = relative.lexically_normal();
    // Catches names such as "." or "shots/", which normalise to a folder with no file part.
    if (normal.empty() || normal == "." || !normal.has_filename()) {
        return refuse(refusal, "names the folder, not a file");
    }

    // Walk the path one part at a time: a link anywhere along it must land inside the folder. A link that
    // leads nowhere is refused, since writing through it would create its target wherever it points.
    std::filesystem::path walked = root_;
    std::error_code ec;
    for (const auto& part : normal) {
        walked /= part;
        const auto status = std::filesystem::symlink_status(walked, ec);
        // A part that does not exist yet is no link either, so names of new files and folders
        // pass.
        if (!std::filesystem::is_symlink(status)) { continue; }
        const std::filesystem::path target = std::filesystem::canonical(walked, ec);
        if (ec) { return refuse(refusal, "link that leads nowhere"); }
        if (!inside(target)) { return refuse(refusal, "link leading outside the data folder"); }
    }
    const std::filesystem::path full = std::filesystem::weakly_canonical(root_ / normal, ec);
    if (ec || !inside(full)) { return refuse(refusal, "outside the data folder"); }
    // Returns the path as named, not the resolved one, so permitted links stay in it.
    return root_ / normal;
}

}  // namespace cloudhop
