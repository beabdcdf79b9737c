// A player's settings.json of arbitrary bytes over the shipped defaults: loading never throws, every
// value lands in its range, and what save() writes loads back to the same settings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {
namespace fs = std::filesystem;
fs::path gDefaults, gFolder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cloudhop::Log::instance().setEcho(false);
    gDefaults = fs::path(CLOUDHOP_SOURCE_DIR) / "assets" / "settings.json";
    gFolder = fs::temp_directory_path() / ("cloudhop-fuzz-settings-" + std::to_string(::getpid()));
    fs::create_directories(gFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    Log::instance().clear();
    std::error_code ec;
    fs::remove_all(gFolder, ec);
    fs::create_directories(gFolder, ec);
    const fs::path user = gFolder / "settings.json";
    std::ofstream(user, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Settings s = Settings::load(gDefaults, user);
    const auto inUnit = [](float v) { return v >= 0 && v <= 1; };
    if (!inUnit(s.volumes.master) || !inUnit(s.volumes.music) || !inUnit(s.volumes.sfx) ||
        !inUnit(s.offlineAds.fillRate) ||
        !(s.offlineAds.loadDelaySeconds >= 0 && s.offlineAds.loadDelaySeconds <= 60) || s.window.width <= 0 ||
        s.window.height <= 0) {
        __builtin_trap();
    }
    if (s.save()) {
        const Settings again = Settings::load(gDefaults, user);
        if (again.redacted() != s.redacted()) { __builtin_trap(); }
    }
    return 0;
}
