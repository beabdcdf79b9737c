/*
 * Computes a polygon's bounds from its points and tests world points against its outline in local
 * space.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/PolygonMath.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(PolygonCollider)

Bounds PolygonCollider::bounds() const { return boundsOfPoints(points); }

bool PolygonCollider::overlapPoint(Vec2 worldPoint) const {
    bool ok = false;
    const Vec2 p = toUnscaledLocal(worldPoint, ok);
    // Without a successful conversion, no point is inside.
    return ok && PolygonMath::contains(points, p);
}

}  // namespace cloudhop
