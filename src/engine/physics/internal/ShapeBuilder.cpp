/*
 * Converts a collider into Box2D shapes that are appended to a caller's list, choosing the
 * conversion by the collider's runtime type. Boxes and circles become one shape each, while
 * outlines and lines are first scaled, then cut by PolygonMath into pieces that each become a
 * polygon. A tilemap goes through the box and outline paths in turn. Shapes that are too small or
 * flattened vanish silently, whereas trouble with points comes back as text beside whatever shapes
 * could still be made.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/PolygonMath.h"
#include "engine/physics/TilemapCollider.h"

namespace cloudhop {

namespace {
Vec2 scaled(Vec2 v, Vec2 s) { return {v.x * s.x, v.y * s.y}; }
}  // namespace

void ShapeBuilder::addBox(Vec2 centre, Vec2 size, Vec2 scale, std::vector<BuiltShape>& out) {
    // Half extents drop the sign of the scale, but the centre keeps it, so mirroring moves the box
    // without giving it a negative size: width 2 centred at x 1 with scale -1.5 gives hx 1.5
    // centred at -1.5.
    const float hx = std::fabs(size.x * scale.x) * 0.5f;
    const float hy = std::fabs(size.y * scale.y) * 0.5f;
    const Vec2 c = scaled(centre, scale);
    // Written so that NaN fails too.
    if (!(hx >= kMinHalfExtent && hy >= kMinHalfExtent) || !std::isfinite(c.x) || !std::isfinite(c.y)) { return; }
    BuiltShape& s = out.emplace_back();
    s.polygon.SetAsBox(hx, hy, b2Vec2(c.x, c.y), 0.0f);
}

void ShapeBuilder::addOutline(const std::vector<Vec2>& pts, Vec2 offset, Vec2 scale, std::vector<BuiltShape>& out,
                              std::string& problem) {
    // A flattened object (scale 0 on an axis, as in a squash animation) simply has no collision.
    if (!(std::fabs(scale.x) >= 1e-6f && std::fabs(scale.y) >= 1e-6f)) { return; }
    std::vector<Vec2> world;
    world.reserve(pts.size());
    // The offset is added before scaling, so it stretches and mirrors with the points: x 1 with
    // offset 0.5 at scale -2 lands at -3.
    for (Vec2 p : pts) { world.push_back(scaled(p + offset, scale)); }
    std::vector<std::vector<Vec2>> pieces;
    std::string why;
    // Welding sees scaled distances: points 0.004 apart merge at scale 1 but are 0.008 apart, and
    // stay separate, at scale 2.
    PolygonMath::split(std::move(world), kWeld, pieces, why);
    // An earlier problem is kept, and the pieces that were produced are still added below.
    if (!why.empty() && problem.empty()) { problem = why; }
    for (const auto& piece : pieces) {
        // The copy below has no bounds check, so it relies on no piece exceeding kMaxPoints.
        b2Vec2 v[PolygonMath::kMaxPoints];
        for (size_t i = 0; i < piece.size(); ++i) { v[i] = b2Vec2(piece[i].x, piece[i].y); }
        BuiltShape& s = out.emplace_back();
        s.polygon.Set(v, static_cast<int32>(piece.size()));
    }
}

void ShapeBuilder::addLine(const std::vector<Vec2>& pts, Vec2 offset, Vec2 scale, std::vector<BuiltShape>& out,
                           std::string& problem) {
    // A flattened object (scale 0 on an axis) simply has no collision, as with outlines.
    if (!(std::fabs(scale.x) >= 1e-6f && std::fabs(scale.y) >= 1e-6f)) { return; }
    std::vector<Vec2> world;
    world.reserve(pts.size());
    for (Vec2 p : pts) { world.push_back(scaled(p + offset, scale)); }
    std::vector<std::array<Vec2, 4>> slabs;
    // The depth is applied to points already scaled, so the object's scale does not multiply it.
    PolygonMath::lineSlabs(world, kWeld, EdgeCollider::kDepth, slabs);
    if (slabs.empty() && !pts.empty()) { problem = "the line has no length"; }
    for (const auto& slab : slabs) {
        b2Vec2 v[4];
        for (size_t i = 0; i < 4; ++i) { v[i] = b2Vec2(slab[i].x, slab[i].y); }
        BuiltShape& s = out.emplace_back();
        s.polygon.Set(v, 4);
    }
}

void ShapeBuilder::build(const Collider& c, Vec2 scale, std::vector<BuiltShape>& out, std::string& problem) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        addBox(box->offset, box->size, scale, out);
    } else if (const auto* circle = dynamic_cast<const CircleCollider*>(&c)) {
        // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3)
        // gives 1.5.
        const float r = circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        const Vec2 p = scaled(circle->offset, scale);
        if (!(r >= kMinHalfExtent) || !std::isfinite(r) || !std::isfinite(p.x) || !std::isfinite(p.y)) { return; }
        BuiltShape& s = out.emplace_back();
        s.isCircle = true;
        s.circle.m_p = b2Vec2(p.x, p.y);
        s.circle.m_radius = r;
    } else if (const auto* poly = dynamic_cast<const PolygonCollider*>(&c)) {
        // No points at all is a template's collider waiting for the outline a level draws.
        if (poly->points.empty()) { return; }
        std::string why;
        addOutline(poly->points, poly->offset, scale, out, why);
        if (!why.empty()) { problem = "points: " + why; }
    } else if (const auto* line = dynamic_cast<const EdgeCollider*>(&c)) {
        std::string why;
        addLine(line->points, line->offset, scale, out, why);
        if (!why.empty()) { problem = "points: " + why; }
    } else if (const auto* map = dynamic_cast<const TilemapCollider*>(&c)) {
        for (const Bounds& r : map->rects) { addBox(r.center + map->offset, r.size, scale, out); }
        for (size_t i = 0; i < map->polygons.size(); ++i) {
            // A fresh string per polygon lets the first failure be reported with its index, while
            // later polygons are still built.
            std::string why;
            addOutline(map->polygons[i], map->offset, scale, out, why);
            if (!why.empty() && problem.empty()) { problem = "polygon " + std::to_string(i) + ": " + why; }
        }
    }
}

}  // namespace cloudhop
