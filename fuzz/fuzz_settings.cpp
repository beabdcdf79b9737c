// A player's settings.json of arbitrary bytes over the shipped defaults: loading never throws, every
// value lands in its range, and what save() writes loads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "driver/ScratchFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace {
std::filesystem::path gDefaults;
std::unique_ptr<cloudhop::fuzz::ScratchFile> gScratch;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cloudhop::Log::instance().setEcho(false);
    gDefaults = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets" / "settings.json";
    gScratch = std::make_unique<cloudhop::fuzz::ScratchFile>("settings", "settings.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    Log::instance().clear();
    const auto user = gScratch->write(data, size);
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
