/*
 * Derives bounds and point tests from one world-space centre and radius, so rotation only moves
 * the offset.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(CircleCollider)

float CircleCollider::worldRadius() const {
    const Vec2 s = worldScale();
    // Radius 0.5 under scale (2, -3) gives 1.5; fabs keeps mirrored scales from shrinking or
    // negating it.
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vec2 CircleCollider::worldCentre() const {
    const Vec2 s = worldScale();
    return fromBodyFrame({offset.x * s.x, offset.y * s.y});
}

Bounds CircleCollider::bounds() const {
    const float r = worldRadius();
    return {worldCentre(), {2 * r, 2 * r}};
}

bool CircleCollider::overlapPoint(Vec2 worldPoint) const {
    const float r = worldRadius();
    return (worldPoint - worldCentre()).sqrLength() <= r * r;
}

}  // namespace cloudhop
