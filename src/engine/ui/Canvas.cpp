/*
 * Registers the canvas with reflection and works out the scale that fits its reference resolution
 * to a given screen.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(Canvas)

void Canvas::describe(Describe<Canvas>& d) {
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .stateProperty("scaleFactor", &Canvas::scaleFactor);
}

float Canvas::scaleFor(Vec2 screen) const {
    const Vec2 ref = referenceResolution;
    // Negated so that NaN sizes also return 1 and never reach the logarithms.
    if (!(screen.x > 0 && screen.y > 0 && ref.x > 0 && ref.y > 0)) { return 1; }
    const float m = matchWidthOrHeight > 0 ? (matchWidthOrHeight < 1 ? matchWidthOrHeight : 1.0f) : 0.0f;
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    // With reference 1280x720, screen 2560x720 and match 0.5, the logs are 1 and 0, so the scale
    // is 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace cloudhop
