#pragma once
// Where the logical screen sits inside the window's real pixels, computed the way SDL's logical
// size does it (one scale for both axes, bars on the two short sides, the picture centred), so
// touches and clicks can be mapped to the same pixels the renderer drew. A point on a bar maps
// outside 0..logical size: a finger resting on the bar left of the picture has a negative x.
#include "engine/core/Math.h"

namespace cloudhop {

class SdlLetterbox {
public:
    /// The fit of a `logicalW` × `logicalH` picture into an `outputW` × `outputH` drawable.
    static SdlLetterbox fit(int outputW, int outputH, int logicalW, int logicalH);
    /// The logical size for a screen: the reference height, and the width the screen's shape asks
    /// for, from 4:3 up to 21:9 (wider or narrower screens get bars). The UI lays out for the shape
    /// and the camera sees more or less to the sides, instead of every screen showing 16:9.
    static Vec2 logicalFor(int outputW, int outputH, Vec2 reference);

    float scale() const { return scale_; }
    /// The picture's area in output pixels; the rest is bars.
    Rect viewport() const { return viewport_; }
    Vec2 outputSize() const { return output_; }
    Vec2 logicalSize() const { return logical_; }

    /// An output pixel position → logical pixels.
    Vec2 toLogical(Vec2 outputPixel) const;
    /// A position normalised to the whole window (0..1 each way, as touch events give it) → logical
    /// pixels.
    Vec2 normalizedToLogical(Vec2 normalized) const;
    /// A logical position → output pixels.
    Vec2 toOutput(Vec2 logical) const;

private:
    float scale_ = 1;
    Rect viewport_;
    Vec2 output_, logical_;
};

}  // namespace cloudhop
