// Frames per second of a real window drawing a shipped level with SDL's software renderer, the
// slowest renderer a player can end up with. Run under Xvfb for a display:
//     scripts/window-fps
// Without a display SDL's dummy video driver stands in (no upload to a screen, so a little faster).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/runner/WindowRunner.h"

namespace {

void BM_WindowFps(benchmark::State& state) {
    cloudhop::Log::instance().setEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "cloudhop-window-bench";
    std::filesystem::create_directories(data);
    cloudhop::WindowRunOptions o;
    o.assetsRoot = CLOUDHOP_SOURCE_DIR "/assets";
    o.scene = "movement-lab";
    o.dataDir = data.string();
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.software = true;
    o.mute = true;
    o.unthrottled = true;
    o.frames = 600;
    uint64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const cloudhop::WindowRunResult r = cloudhop::WindowRunner::play(o);
        if (r.code != 0) {
            state.SkipWithError(("the window run failed with code " + std::to_string(r.code)).c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
        frames += r.drawn;
        seconds += r.seconds;
        state.SetLabel(r.renderer);
    }
    if (seconds > 0) { state.counters["fps"] = static_cast<double>(frames) / seconds; }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_WindowFps)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({1024, 768})
    ->Args({2400, 1080})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
