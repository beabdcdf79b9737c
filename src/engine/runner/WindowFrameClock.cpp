#include "engine/runner/WindowFrameClock.h"

#include <cmath>

namespace cloudhop {

int WindowFrameClock::advance(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) { owed_ += seconds; }
    // A hair of slack: a 60 Hz display's 16.66 ms ticks should not drift into a skipped frame.
    const double slack = 1e-4;
    auto frames = static_cast<int64_t>(std::floor((owed_ + slack) / kFrameSeconds));
    if (frames <= 0) { return 0; }
    owed_ -= static_cast<double>(frames) * kFrameSeconds;
    if (owed_ < 0) { owed_ = 0; }
    if (frames > kMaxCatchUp) {
        dropped_ += static_cast<uint64_t>(frames - kMaxCatchUp);
        frames = kMaxCatchUp;
    }
    return static_cast<int>(frames);
}

double WindowFrameClock::untilNextFrame() const {
    const double left = kFrameSeconds - owed_;
    return left > 0 ? left : 0;
}

}  // namespace cloudhop
