#include "engine/platform/ScreenshotPath.h"

#include "engine/platform/DataFolder.h"

namespace cloudhop {

std::optional<std::filesystem::path> resolveScreenshotPath(const DataFolder& folder, std::string requested,
                                                           std::string* refusal) {
    // Capture names are written as the folder's path followed directly by "/name"; one leading separator
    // is that join, not a root. A second one would make it absolute again, and path() refuses that.
    if (!requested.empty() && requested.front() == '/') { requested.erase(0, 1); }
    const std::filesystem::path asked(requested);
    std::string extension = asked.extension().string();
    for (char& c : extension) { c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }
    if (extension.empty() && asked.has_filename()) {
        requested += ".png";
    } else if (extension != ".png") {
        if (refusal) { *refusal = "screenshots are PNG files (\".png\")"; }
        return std::nullopt;
    }
    return folder.path(requested, refusal);
}

}  // namespace cloudhop
