#pragma once
// The content folder a program finds when none is named: ./assets, else the repo's own, so a build
// run from elsewhere still finds the game's content.
#include <filesystem>
#include <string>

namespace cloudhop {

inline std::string defaultAssets() {
    namespace fs = std::filesystem;
    if (fs::is_directory("assets")) { return "assets"; }
#ifdef CLOUDHOP_SOURCE_DIR
    if (fs::is_directory(fs::path(CLOUDHOP_SOURCE_DIR) / "assets")) {
        return (fs::path(CLOUDHOP_SOURCE_DIR) / "assets").string();
    }
#endif
    return "assets";
}

}  // namespace cloudhop
