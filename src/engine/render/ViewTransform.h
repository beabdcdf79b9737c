#pragma once
// The mapping between world units and screen pixels for one camera placement. The camera's centre
// sits at the screen's centre, `halfHeight` world units reach from there to the top edge, and the
// screen grows right and down from its top-left corner.
#include <algorithm>

#include "engine/core/Math.h"

namespace cloudhop {

struct ViewTransform {
    Vec2 center;               ///< world point at the screen's centre
    Vec2 screen{1280, 720};    ///< pixels
    float pixelsPerUnit = 72;  ///< screen pixels per world unit

    static ViewTransform make(Vec2 center, float halfHeight, Vec2 screen) {
        // A zero or negative size would divide by zero; the smallest sensible view stands in.
        float h = std::max(halfHeight, 1e-4f);
        float sh = std::max(screen.y, 1.0f);
        return {center, screen, sh / (2 * h)};
    }

    Vec2 toScreen(Vec2 w) const {
        return {screen.x * 0.5f + (w.x - center.x) * pixelsPerUnit, screen.y * 0.5f - (w.y - center.y) * pixelsPerUnit};
    }
    Vec2 toWorld(Vec2 s) const {
        return {center.x + (s.x - screen.x * 0.5f) / pixelsPerUnit, center.y - (s.y - screen.y * 0.5f) / pixelsPerUnit};
    }
    /// The visible world rectangle.
    Bounds bounds() const { return {center, screen / pixelsPerUnit}; }
};

}  // namespace cloudhop
