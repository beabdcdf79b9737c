/*
 * Fits a logical picture into a window's pixels and maps points between the two. logicalFor
 * derives a logical size from the window's shape, fit turns both sizes into one scale and a
 * centred viewport, and the mappings use just those results.
 */
#include "engine/render/SdlLetterbox.h"

#include <algorithm>

#include <cmath>

namespace cloudhop {

SdlLetterbox SdlLetterbox::fit(int outputW, int outputH, int logicalW, int logicalH) {
    SdlLetterbox b;
    b.output_ = {static_cast<float>(outputW), static_cast<float>(outputH)};
    b.logical_ = {static_cast<float>(logicalW), static_cast<float>(logicalH)};
    if (outputW <= 0 || outputH <= 0 || logicalW <= 0 || logicalH <= 0) {
        // A minimised window: nothing is shown, and nothing maps anywhere useful.
        b.viewport_ = {0, 0, b.output_.x, b.output_.y};
        // scale_ keeps its default of 1, so toLogical never divides by zero.
        return b;
    }
    const float want = static_cast<float>(logicalW) / static_cast<float>(logicalH);
    const float real = static_cast<float>(outputW) / static_cast<float>(outputH);
    // Shapes this close fill the window, so rounding down cannot leave a thin bar.
    if (std::fabs(want - real) < 0.0001f) {
        b.scale_ = static_cast<float>(outputW) / static_cast<float>(logicalW);
        b.viewport_ = {0, 0, b.output_.x, b.output_.y};
    } else if (want > real) {
        // The window is taller than the picture: bars above and below.
        b.scale_ = static_cast<float>(outputW) / static_cast<float>(logicalW);
        const int h = static_cast<int>(std::floor(static_cast<float>(logicalH) * b.scale_));
        // 1280x720 in a 1280x800 window has scale 1 and top 40. An odd leftover row goes below.
        const int top = (outputH - h) / 2;  // bars split on a whole pixel
        b.viewport_ = {0, static_cast<float>(top), b.output_.x, static_cast<float>(h)};
    } else {
        b.scale_ = static_cast<float>(outputH) / static_cast<float>(logicalH);
        // The height sets the scale here: 1280x720 in 1600x720 gives w 1280 and left 160.
        const int w = static_cast<int>(std::floor(static_cast<float>(logicalW) * b.scale_));
        const int left = (outputW - w) / 2;
        b.viewport_ = {static_cast<float>(left), 0, static_cast<float>(w), b.output_.y};
    }
    return b;
}

// Not clamped: with left 160 and scale 1, x 100 becomes -60.
Vec2 SdlLetterbox::toLogical(Vec2 p) const { return {(p.x - viewport_.x) / scale_, (p.y - viewport_.y) / scale_}; }

Vec2 SdlLetterbox::normalizedToLogical(Vec2 n) const { return toLogical({n.x * output_.x, n.y * output_.y}); }

Vec2 SdlLetterbox::toOutput(Vec2 l) const { return {viewport_.x + l.x * scale_, viewport_.y + l.y * scale_}; }

Vec2 SdlLetterbox::logicalFor(int outputW, int outputH, Vec2 reference) {
    // Written as a negation so that a NaN height is also returned unchanged.
    if (outputW <= 0 || outputH <= 0 || !(reference.y >= 1)) { return reference; }
    const float aspect =
        std::clamp(static_cast<float>(outputW) / static_cast<float>(outputH), 4.0f / 3.0f, 21.0f / 9.0f);
    // An even width keeps the screen centre on a whole pixel.
    float width = 2.0f * std::round(reference.y * aspect / 2.0f);
    // For height 720, a 2400x1080 window gives width 1600, and a square one is held at 4:3, giving
    // 960.
    return {width, reference.y};
}

}  // namespace cloudhop
