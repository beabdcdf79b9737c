// A window session paced by the browser's animation-frame times: the frames it runs follow those
// times, not the moments its passes happen to run (here back to back, far quicker than real time).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/runner/WindowRunner.h"
#include "engine/runner/WindowSession.h"

using namespace cloudhop;

namespace {

TEST(WindowSession, FrameTimesGivenPaceTheFramesWhateverTheRealTimeBetweenPasses) {
    if (!std::filesystem::exists(CLOUDHOP_SOURCE_DIR "/assets/levels/movement-lab.tmx")) {
        GTEST_SKIP() << "movement-lab is not in assets/levels yet";
    }
    Log::instance().setEcho(false);
    test::TempFolder dir;
    WindowRunOptions o;
    o.assetsRoot = CLOUDHOP_SOURCE_DIR "/assets";
    o.scene = "movement-lab";
    o.dataDir = dir.path().string();
    o.mute = true;
    o.frames = 100;
    WindowRunResult opened;
    std::unique_ptr<WindowSession> s = WindowSession::open(o, opened);
    ASSERT_NE(s, nullptr) << "code " << opened.code;

    const double tick = 1.0 / 60.0;
    double t = 1000.0;
    s->setFrameTime(t);
    s->pass();  // the first time given only sets where the count starts
    const uint64_t start = s->result().frames;

    struct Step {
        double ticks;  // how far the next frame time is from the last one
        WindowSession::Pass pass;
        uint64_t stepped;  // frames it runs
    };
    const Step steps[] = {
        {1, WindowSession::Pass::Ran, 1},    {1, WindowSession::Pass::Ran, 1},
        {0, WindowSession::Pass::Idle, 0},    // the same animation frame again: nothing is due
        {2, WindowSession::Pass::Ran, 2},     // a tick the browser missed is caught up
        {0.5, WindowSession::Pass::Idle, 0},  // half a tick owed ...
        {0.5, WindowSession::Pass::Ran, 1},   // ... and the other half makes a frame
    };
    uint64_t expected = start;
    for (const Step& step : steps) {
        t += step.ticks * tick;
        s->setFrameTime(t);
        const uint64_t before = s->result().frames;
        EXPECT_EQ(s->pass(), step.pass) << "after " << step.ticks << " tick(s)";
        EXPECT_EQ(s->result().frames - before, step.stepped) << "after " << step.ticks << " tick(s)";
        expected += step.stepped;
    }
    EXPECT_EQ(s->result().frames, expected);
    s->finish();
}

}  // namespace
