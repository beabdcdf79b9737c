// What stored progress costs the game: a HUD label reads a value every frame; a level end writes a few.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePrefStore.h"

namespace {

// Scratch folder named after the process id, so two bench processes running at once don't share a
// database. Declare it before the store that uses it: locals are destroyed in reverse order, so
// the store goes first and the folder is removed after it.
class BenchFolder {
public:
    BenchFolder() : path_(std::filesystem::temp_directory_path() / ("cloudhop-bench-" + std::to_string(::getpid()))) {
        // A run that ended without its destructor may have left a folder under the same id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::filesystem::path file() const { return path_ / "progress.db"; }

private:
    std::filesystem::path path_;
};

// Fills 100 keys, "1" to "99" and "Coins", so reads and writes work on a populated store.
void seed(cloudhop::SqlitePrefStore& store) {
    for (int w = 1; w <= 99; ++w) { store.setInt(std::to_string(w), w); }
    store.setInt("Coins", 250);
}

void BM_PrefStoreReadEveryFrame(benchmark::State& state) {
    cloudhop::Log::instance().setEcho(false);
    BenchFolder folder;
    cloudhop::SqlitePrefStore store(folder.file());
    seed(store);
    for (auto _ : state) { benchmark::DoNotOptimize(store.getInt("Coins", 0)); }
}
BENCHMARK(BM_PrefStoreReadEveryFrame);

void BM_PrefStoreDurableWrite(benchmark::State& state) {
    cloudhop::Log::instance().setEcho(false);
    BenchFolder folder;
    cloudhop::SqlitePrefStore store(folder.file());
    seed(store);
    // Counting up makes each write differ from the value before it.
    int32_t v = 0;
    for (auto _ : state) { store.setInt("Coins", ++v); }
}
BENCHMARK(BM_PrefStoreDurableWrite)->Unit(benchmark::kMillisecond);

void BM_PrefStoreOpen(benchmark::State& state) {
    cloudhop::Log::instance().setEcho(false);
    BenchFolder folder;
    {
        // This store is destroyed at the end of the block, before the timed opens begin.
        cloudhop::SqlitePrefStore store(folder.file());
        seed(store);
    }
    // Each pass times construction, one read and destruction together.
    for (auto _ : state) {
        cloudhop::SqlitePrefStore store(folder.file());
        benchmark::DoNotOptimize(store.getInt("Coins", 0));
    }
}
BENCHMARK(BM_PrefStoreOpen)->Unit(benchmark::kMillisecond);

}  // namespace
