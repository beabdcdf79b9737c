/*
 * Feeds elapsed seconds to WindowFrameClock and checks how many 60-per-second frames it says to
 * run, carrying part frames over between calls.
 */
#include <gtest/gtest.h>

#include "engine/runner/WindowFrameClock.h"

using namespace cloudhop;

namespace {

TEST(WindowFrameClock, RunsAsManyFramesAsRealTimeAsks) {
    // Whatever the display's rate, one second of real time is 60 frames.
    for (double hz : {30.0, 60.0, 75.0, 144.0, 240.0}) {
        WindowFrameClock clock;
        int frames = 0;
        // At 240 Hz about one call in four yields a frame, at 30 Hz each call about two; rounding
        // in the sums explains the tolerance of 1.
        for (int i = 0; i < static_cast<int>(hz); ++i) { frames += clock.advance(1.0 / hz); }
        EXPECT_NEAR(frames, 60, 1) << hz << " Hz";
    }
}

TEST(WindowFrameClock, CatchesUpAFewFramesAfterAStallAndDropsTheRest) {
    WindowFrameClock clock;
    // Two seconds owe 120 frames; those beyond kMaxCatchUp are counted as dropped, not kept for
    // later.
    EXPECT_EQ(clock.advance(2.0), WindowFrameClock::kMaxCatchUp);
    EXPECT_EQ(clock.droppedFrames(), 120u - WindowFrameClock::kMaxCatchUp);
    EXPECT_EQ(clock.advance(1.0 / 60), 1);  // nothing left owed
    EXPECT_EQ(clock.advance(0.004), 0);
    EXPECT_GT(clock.untilNextFrame(), 0.0);
    clock.reset();
    EXPECT_NEAR(clock.untilNextFrame(), 1.0 / 60, 1e-9);
}

TEST(WindowFrameClock, AFrameMadeDueRunsAtOnceAndThePaceGoesOnFromThere) {
    WindowFrameClock clock;
    clock.dueNow();
    EXPECT_DOUBLE_EQ(clock.untilNextFrame(), 0.0);
    EXPECT_EQ(clock.advance(0), 1);
    EXPECT_EQ(clock.advance(0.5 / 60), 0);
    EXPECT_EQ(clock.advance(0.5 / 60), 1);
}

TEST(WindowFrameClock, IgnoresTimeGoingBackwards) {
    WindowFrameClock clock;
    EXPECT_EQ(clock.advance(-5), 0);
    // Had the -5 seconds been kept as a debt, this call would give 0.
    EXPECT_EQ(clock.advance(1.0 / 60), 1);
}

}  // namespace
