/*
 * Measures a box by its four transformed corners and tests points in its unscaled local space.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(BoxCollider)

Bounds BoxCollider::bounds() const {
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    return boundsOfPoints(corners);
}

bool BoxCollider::overlapPoint(Vec2 worldPoint) const {
    bool ok = false;
    const Vec2 p = toUnscaledLocal(worldPoint, ok);
    // Negative sizes count by magnitude, and <= includes the outline.
    return ok && std::fabs(p.x) <= std::fabs(size.x) * 0.5f && std::fabs(p.y) <= std::fabs(size.y) * 0.5f;
}

}  // namespace cloudhop
