#pragma once
// How many fixed 1/60 s frames a window should run now: as many as the real time since the last
// batch asks for, so the game's speed never depends on how fast the screen refreshes or how long a
// frame takes to draw. After a stall (a dragged window, a debugger, a slow machine) it catches up
// at most a few frames and lets the rest go, rather than fast-forwarding through seconds of play.
#include <cstdint>

namespace cloudhop {

class WindowFrameClock {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kMaxCatchUp = 5;

    /// Real time has moved on by `seconds`; returns the frames to run now (0..kMaxCatchUp).
    int advance(double seconds);
    /// Seconds until the next frame is due (0 when one is due now).
    double untilNextFrame() const;
    /// Frames dropped so far because the game fell too far behind.
    uint64_t droppedFrames() const { return dropped_; }
    /// Forgets the time owed (after a pause, so the game does not rush to catch up).
    void reset() { owed_ = 0; }
    /// Makes a frame due now: a window shows its first picture at once rather than a frame's time
    /// after it opened. The game then runs one frame ahead of the real time, as ever after.
    void dueNow() { owed_ = kFrameSeconds; }

private:
    double owed_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace cloudhop
