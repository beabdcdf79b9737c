#include "engine/physics/internal/ShapeQueries.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace cloudhop {

namespace {
// Shapes closer than this count as touching. Box2D's own tolerance (10 ε) is smaller than the float
// noise of a body resting on the ground, which made touching pairs flicker in and out every step.
constexpr float kTouch = 1e-4f;

/// World bounds of an unrotated axis-aligned box polygon; false for anything else.
bool axisBox(const b2Shape& s, const b2Transform& x, b2Vec2& lo, b2Vec2& hi) {
    if (s.GetType() != b2Shape::e_polygon || x.q.s != 0.0f || x.q.c != 1.0f) { return false; }
    const auto& p = static_cast<const b2PolygonShape&>(s);
    if (p.m_count != 4) { return false; }
    lo = hi = p.m_vertices[0];
    for (int i = 1; i < 4; ++i) {
        lo = b2Min(lo, p.m_vertices[i]);
        hi = b2Max(hi, p.m_vertices[i]);
    }
    // A box has every vertex on a corner of its bounds.
    for (int i = 0; i < 4; ++i) {
        const b2Vec2 v = p.m_vertices[i];
        if ((v.x != lo.x && v.x != hi.x) || (v.y != lo.y && v.y != hi.y)) { return false; }
    }
    lo += x.p;
    hi += x.p;
    return true;
}

float coreRadius(const b2Shape& s) { return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f; }

// Ray (unit direction) against a circle; the start is known to be outside.
bool rayCircle(b2Vec2 o, b2Vec2 d, b2Vec2 c, float r, float maxT, float& t) {
    const b2Vec2 m = o - c;
    const float b = b2Dot(m, d);
    const float q = b2Dot(m, m) - r * r;
    const float disc = b * b - q;
    if (disc < 0) { return false; }
    const float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) { return false; }
    t = hit;
    return true;
}
}  // namespace

bool ShapeQueries::overlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    // Boxes that share an edge line are where GJK is least sure; unrotated boxes are the common case
    // (players, pickups, zones, tiles) and have an exact answer.
    b2Vec2 alo, ahi, blo, bhi;
    if (axisBox(a, xa, alo, ahi) && axisBox(b, xb, blo, bhi)) {
        return alo.x <= bhi.x + kTouch && blo.x <= ahi.x + kTouch && alo.y <= bhi.y + kTouch && blo.y <= ahi.y + kTouch;
    }
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance <= coreRadius(a) + coreRadius(b) + kTouch;
}

bool ShapeQueries::sweepCircle(const b2Shape& target, const b2Transform& xf, b2Vec2 origin, float radius, b2Vec2 dir,
                               float maxDistance, SweepHit& hit) {
    if (target.GetType() == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(target);
        const b2Vec2 centre = b2Mul(xf, c.m_p);
        float t;
        if (!rayCircle(origin, dir, centre, c.m_radius + radius, maxDistance, t)) { return false; }
        const b2Vec2 at = origin + t * dir;
        b2Vec2 n = at - centre;
        n.Normalize();
        hit = {t, centre + c.m_radius * n, n};
        return true;
    }
    if (target.GetType() != b2Shape::e_polygon) { return false; }
    // The circle's centre meets the polygon grown by the radius: edges pushed out along their
    // normals, joined by round corners.
    const auto& poly = static_cast<const b2PolygonShape&>(target);
    const int32 n = poly.m_count;
    bool found = false;
    float best = maxDistance;
    for (int32 i = 0; i < n; ++i) {
        const b2Vec2 v0 = b2Mul(xf, poly.m_vertices[i]);
        const b2Vec2 v1 = b2Mul(xf, poly.m_vertices[(i + 1) % n]);
        const b2Vec2 nrm = b2Mul(xf.q, poly.m_normals[i]);
        const float denom = b2Dot(nrm, dir);
        if (denom < 0) {
            const float t = (radius - b2Dot(nrm, origin - v0)) / denom;
            if (t >= 0 && t <= best) {
                const b2Vec2 contact = origin + t * dir - radius * nrm;
                const b2Vec2 e = v1 - v0;
                const float s = b2Dot(contact - v0, e) / b2Dot(e, e);
                if (s >= 0 && s <= 1) {
                    best = t;
                    hit = {t, contact, nrm};
                    found = true;
                }
            }
        }
        float t;
        if (rayCircle(origin, dir, v0, radius, best, t) && (!found || t < best)) {
            best = t;
            b2Vec2 cn = origin + t * dir - v0;
            cn.Normalize();
            hit = {t, v0, cn};
            found = true;
        }
    }
    return found;
}

}  // namespace cloudhop
