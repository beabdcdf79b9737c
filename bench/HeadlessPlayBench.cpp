// Headless play of the shipped movement-lab: the winning run's recorded input, then the level
// finished, as `cloudhop --headless` plays it: frames not drawn (/drawn:0, a plain run) or drawn to
// the recording backend (/drawn:1, a run that dumps or hashes its state). The figure that matters is `realtime_x`,
// seconds of game time per second of this thread's processor time (a loaded machine does not blur it). Loading the
// level is outside the timing. The same from a shell, as one command line (read the user time):
//     time build/release/cloudhop --headless --level movement-lab --frames 20000
//         --input tests/scenarios/inputs/movement-lab-win.in
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderSystem.h"
#include "engine/runner/Engine.h"

namespace {

using namespace cloudhop;

constexpr int kFrames = 6000;  // 100 s of game time: the run to the flag and the finished panel

void BM_HeadlessPlay(benchmark::State& state) {
    Log::instance().setEcho(false);
    const std::filesystem::path source = CLOUDHOP_SOURCE_DIR;
    const InputScript recorded = InputScript::load((source / "tests/scenarios/inputs/movement-lab-win.in").string());
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        EngineOptions o;
        o.assetsRoot = (source / "assets").string();
        o.loadSettings = false;
        auto engine = std::make_unique<Engine>(std::move(o));
        engine->render().setDrawing(state.range(0) != 0);
        engine->start("movement-lab");
        InputScript script = recorded;
        World& world = engine->world();
        const double t0 = now();
        for (int i = 0; i < kFrames; ++i) {
            script.feed(engine->input(), world.time().frameCount + 1);
            engine->step();
        }
        const double s = now() - t0;
        state.SetIterationTime(s);
        seconds += s;
        frames += kFrames;
        benchmark::DoNotOptimize(world.time().time);
    }
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["realtime_x"] = static_cast<double>(frames) / 60.0 / seconds;
}
BENCHMARK(BM_HeadlessPlay)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
