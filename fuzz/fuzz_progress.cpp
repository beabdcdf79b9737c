// A stored-progress file of arbitrary bytes, as a damaged disk or another program might leave it: the
// store opens it or sets it aside, never crashes, and afterwards holds and keeps what is written to it.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "driver/ScratchFile.h"
#include "engine/core/Log.h"
#include "engine/platform/SqlitePrefStore.h"

namespace {
std::unique_ptr<cloudhop::fuzz::ScratchFile> gScratch;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cloudhop::Log::instance().setEcho(false);
    gScratch = std::make_unique<cloudhop::fuzz::ScratchFile>("progress", "progress.db");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cloudhop;
    Log::instance().clear();
    const auto file = gScratch->write(data, size);
    int64_t sum = 0;
    {
        SqlitePrefStore store(file);
        for (const auto& [key, value] : store.all()) { sum += value + static_cast<int64_t>(key.size()); }
        if (!store.persistent()) { return 0; }
        store.setInt("Coins", 77);
        store.deleteKey("Lives");
        if (store.getInt("Coins", 0) != 77 || store.hasKey("Lives")) { __builtin_trap(); }
    }
    SqlitePrefStore again(file);
    if (again.persistent() && again.getInt("Coins", 0) != 77) { __builtin_trap(); }
    (void)sum;
    return 0;
}
