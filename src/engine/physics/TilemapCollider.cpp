/*
 * Holds a tile layer's collision as rectangles and polygons in local space. Solid cells pass
 * through TileMerger into rects, and both the bounds and the point test then read rects and
 * polygons together.
 */
#include "engine/physics/TilemapCollider.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/physics/PolygonMath.h"
#include "engine/physics/TileMerger.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(TilemapCollider)

size_t TilemapCollider::addSolidCells(const std::vector<uint8_t>& solid, int width, int height, float tile) {
    const std::vector<TileRect> merged = TileMerger::merge(solid, width, height);
    for (const TileRect& m : merged) {
        // Rows count downwards but local y grows upwards, so the bottom row gives the minimum:
        // with tile 1, a rectangle at x 2, y 0, 3 wide and 1 high spans (2, -1) to (5, 0).
        rects.push_back(Bounds::fromMinMax({m.x * tile, -(m.y + m.h) * tile}, {(m.x + m.w) * tile, -m.y * tile}));
    }
    if (!merged.empty()) { markShapeChanged(); }
    return merged.size();
}

Bounds TilemapCollider::bounds() const {
    std::vector<Vec2> pts;
    pts.reserve(rects.size() * 4);
    for (const Bounds& r : rects) {
        const Vec2 lo = r.min(), hi = r.max();
        pts.insert(pts.end(), {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}});
    }
    for (const auto& poly : polygons) { pts.insert(pts.end(), poly.begin(), poly.end()); }
    return boundsOfPoints(pts);
}

bool TilemapCollider::overlapPoint(Vec2 worldPoint) const {
    bool ok = false;
    const Vec2 p = toUnscaledLocal(worldPoint, ok);
    // Without a usable local point there is nothing to compare, so the answer is no overlap.
    if (!ok) { return false; }
    for (const Bounds& r : rects) {
        // Edges count as inside, matching PolygonMath::contains below.
        if (std::fabs(p.x - r.center.x) <= std::fabs(r.size.x) * 0.5f &&
            std::fabs(p.y - r.center.y) <= std::fabs(r.size.y) * 0.5f) {
            return true;
        }
    }
    for (const auto& poly : polygons) {
        if (PolygonMath::contains(poly, p)) { return true; }
    }
    return false;
}

}  // namespace cloudhop
