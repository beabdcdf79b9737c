/*
 * Cuts the polyline into solid slabs, from which both the bounds and the point test work, so the
 * two agree on the depth under the line. Slabs are rebuilt at each call.
 */
#include "engine/physics/EdgeCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/PolygonMath.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(EdgeCollider)

namespace {
// Points closer than this merge, as the physics welds them (units).
constexpr float kWeld = 0.005f;
}  // namespace

std::vector<std::array<Vec2, 4>> EdgeCollider::slabs() const {
    std::vector<std::array<Vec2, 4>> out;
    const Vec2 s = worldScale();
    // The negated form also rejects a NaN scale.
    if (!(std::fabs(s.x) >= 1e-6f && std::fabs(s.y) >= 1e-6f)) { return out; }
    std::vector<Vec2> scaled;
    scaled.reserve(points.size());
    // Scaling comes before slabbing so that weld distance and depth stay in world units: at scale
    // 2 the ground is still 0.25 deep.
    for (Vec2 p : points) { scaled.emplace_back((p.x + offset.x) * s.x, (p.y + offset.y) * s.y); }
    PolygonMath::lineSlabs(scaled, kWeld, kDepth, out);
    return out;
}

Bounds EdgeCollider::bounds() const {
    const auto all = slabs();
    if (all.empty()) { return boundsOfPoints(points); }
    Vec2 lo = fromBodyFrame(all[0][0]), hi = lo;
    for (const auto& slab : all) {
        for (Vec2 p : slab) {
            const Vec2 w = fromBodyFrame(p);
            lo = {std::fmin(lo.x, w.x), std::fmin(lo.y, w.y)};
            hi = {std::fmax(hi.x, w.x), std::fmax(hi.y, w.y)};
        }
    }
    return Bounds::fromMinMax(lo, hi);
}

bool EdgeCollider::overlapPoint(Vec2 worldPoint) const {
    bool ok = false;
    const Vec2 local = toUnscaledLocal(worldPoint, ok);
    if (!ok) { return false; }
    const Vec2 s = worldScale();
    // Puts offset and scale back, leaving only position and rotation removed, because slabs live
    // in the body's frame.
    const Vec2 body{(local.x + offset.x) * s.x, (local.y + offset.y) * s.y};
    for (const auto& slab : slabs()) {
        if (PolygonMath::contains(slab, body)) { return true; }
    }
    return false;
}

}  // namespace cloudhop
