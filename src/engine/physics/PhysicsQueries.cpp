// Ray casts, overlaps and circle casts: candidates from the query index, exact tests from Box2D. Every query allocates
// nothing in steady state: the callbacks live on the stack and the result lists are reused.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsImpl.h"
#include "engine/physics/internal/ShapeQueries.h"

namespace cloudhop {

namespace {
// A ray that starts this close to a shape and heads into it counts as starting inside; one that
// starts on the surface and heads away does not.
constexpr float kInsideProbe = 1e-5f;
// The first stretch of a ray, searched over its bounding box (the mover's rays fit in it whole).
constexpr float kShortRay = 2.0f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 b2v(Vec2 v) { return b2Vec2(v.x, v.y); }
Vec2 vec(b2Vec2 v) { return {v.x, v.y}; }

/// The mover's rays go along the axes with unit directions: those are their own normal, without the
/// square root and divisions (which give back exactly the same numbers for them).
Vec2 unit(Vec2 d) {
    const bool axis = (d.x == 0 && (d.y == 1 || d.y == -1)) || (d.y == 0 && (d.x == 1 || d.x == -1));
    return axis ? d : d.normalized();
}

float clampDistance(float d) {
    if (!(d > 0)) { return 0; }  // also NaN
    return std::min(d, Physics::Impl::kMaxQueryDistance);
}

/// Ties between two shapes of one collider (a tile layer's corner, where a slope meets a block) go
/// to the shape made first, so the normal never depends on the order the broadphase visits them in.
bool madeFirst(const ColliderRecord& r, const b2Fixture* a, const b2Fixture* b) {
    for (const b2Fixture* f : r.fixtures) {
        if (f == a) { return true; }
        if (f == b) { return false; }
    }
    return false;
}

/// Whether a hit at `d` on fixture `f` of `r` beats the best so far: nearer, or as near and made first.
bool nearer(const ColliderRecord* r, const b2Fixture* f, float d, const ColliderRecord* best,
            const b2Fixture* bestFixture, float bestD) {
    if (!best || d < bestD) { return true; }
    if (d != bestD) { return false; }
    return r->key < best->key || (r == best && madeFirst(*r, f, bestFixture));
}

struct NearestRay final : b2RayCastCallback {
    const Physics::Impl& physics;
    LayerMask mask;
    ColliderRecord* best = nullptr;
    const b2Fixture* bestFixture = nullptr;
    float fraction = 0;
    b2Vec2 point, normal;
    NearestRay(const Physics::Impl& p, LayerMask m) : physics(p), mask(m) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        ColliderRecord* r = physics.accept(f, mask);
        if (!r) { return -1.0f; }  // not seen: carry on as if it were not there
        if (nearer(r, f, frac, best, bestFixture, fraction)) {
            best = r;
            bestFixture = f;
            fraction = frac;
            point = p;
            normal = n;
        }
        return frac;  // only nearer (or equally near) hits from here on
    }
};

struct ShortRay final : b2QueryCallback {
    const Physics::Impl& physics;
    LayerMask mask;
    b2Vec2 probe;
    b2RayCastInput input;
    ColliderRecord* inside = nullptr;
    ColliderRecord* best = nullptr;
    const b2Fixture* bestFixture = nullptr;
    float fraction = 0;
    b2Vec2 normal;
    ShortRay(const Physics::Impl& p, LayerMask m) : physics(p), mask(m) {}
    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* r = physics.accept(f, mask);
        if (!r) { return true; }
        if (f->TestPoint(probe)) {
            if (!inside || r->key < inside->key) { inside = r; }
            return true;
        }
        b2RayCastOutput out;
        if (!inside && f->RayCast(&out, input, 0) && nearer(r, f, out.fraction, best, bestFixture, fraction)) {
            best = r;
            bestFixture = f;
            fraction = out.fraction;
            normal = out.normal;
        }
        return true;
    }
};

struct ShapeOverlap final : b2QueryCallback {
    const Physics::Impl& physics;
    LayerMask mask;
    const b2Shape& probe;
    std::vector<ColliderRecord*>& found;
    ShapeOverlap(const Physics::Impl& p, LayerMask m, const b2Shape& s, std::vector<ColliderRecord*>& out)
        : physics(p), mask(m), probe(s), found(out) {}
    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* r = physics.accept(f, mask);
        if (r && ShapeQueries::overlap(*f->GetShape(), f->GetBody()->GetTransform(), probe,
                                       b2Transform(b2Vec2_zero, b2Rot(0)))) {
            found.push_back(r);
        }
        return true;
    }
};

struct CircleSweep final : b2QueryCallback {
    const Physics::Impl& physics;
    LayerMask mask;
    b2CircleShape start;
    b2Vec2 dir;
    float maxDistance;
    ColliderRecord* best = nullptr;
    const b2Fixture* bestFixture = nullptr;
    SweepHit hit;
    CircleSweep(const Physics::Impl& p, LayerMask m) : physics(p), mask(m) {}
    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* r = physics.accept(f, mask);
        if (!r) { return true; }
        const b2Transform& xf = f->GetBody()->GetTransform();
        SweepHit h;
        if (ShapeQueries::overlap(*f->GetShape(), xf, start, b2Transform(b2Vec2_zero, b2Rot(0)))) {
            h = {0, start.m_p, -dir};
        } else if (!ShapeQueries::sweepCircle(*f->GetShape(), xf, start.m_p, start.m_radius, dir, maxDistance, h)) {
            return true;
        }
        if (nearer(r, f, h.distance, best, bestFixture, hit.distance)) {
            best = r;
            bestFixture = f;
            hit = h;
        }
        return true;
    }
};
}  // namespace

ColliderRecord* Physics::Impl::accept(const b2Fixture* f, LayerMask mask) const {
    ColliderRecord* r = recordOf(f);
    // The index hands over only what the mask and the trigger setting let through (it files each
    // fixture by layer and trigger flag, and a new layer reaches it before any query); Box2D's tree
    // hands over everything.
    if (!r || !plainQueries) { return r; }
    if (f->IsSensor() && !owner.queriesHitTriggers) { return nullptr; }
    return mask.contains(r->body->object->layer()) ? r : nullptr;
}

void Physics::Impl::candidates(const b2AABB& box, LayerMask mask, b2QueryCallback& cb) {
    if (plainQueries) {
        poses.flush();
        b2.QueryAABB(&cb, box);
        still.QueryAABB(&cb, box);
    } else {
        index.query(box, mask, owner.queriesHitTriggers, cb);
    }
}

void Physics::Impl::candidates(b2Vec2 p1, b2Vec2 p2, LayerMask mask, b2RayCastCallback& cb) {
    if (plainQueries) {
        poses.flush();
        // Nearest-hit callbacks keep their best across both worlds: the fractions share one segment.
        b2.RayCast(&cb, p1, p2);
        still.RayCast(&cb, p1, p2);
    } else {
        index.rayCast(p1, p2, mask, owner.queriesHitTriggers, cb);
    }
}

RaycastHit Physics::Impl::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    RaycastHit hit;
    if (!finite(origin) || !finite(direction)) { return hit; }
    const Vec2 dir = unit(direction);
    const float length = clampDistance(distance);

    // First stretch: one pass over its bounding box finds both a start inside a shape (which Box2D
    // does not report) and the nearest crossing.
    const float first = std::min(length, kShortRay);
    const b2Vec2 p1 = b2v(origin);
    const b2Vec2 p2 = b2v(origin + dir * first);
    ShortRay ray(*this, mask);
    ray.probe = b2v(origin + dir * std::min(kInsideProbe, first));
    ray.input.p1 = p1;
    ray.input.p2 = p2;
    ray.input.maxFraction = 1.0f;
    b2AABB box;
    box.lowerBound = b2Min(p1, p2);
    box.upperBound = b2Max(p1, p2);
    candidates(box, mask, ray);
    if (ray.inside) {
        hit.collider = ray.inside->collider;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    if (ray.best && (p2 - p1).LengthSquared() > 0) {
        hit.collider = ray.best->collider;
        hit.point = vec((1.0f - ray.fraction) * p1 + ray.fraction * p2);
        hit.normal = vec(ray.normal);
        hit.distance = ray.fraction * first;
        return hit;
    }
    // The rest in one walk of the tree along the ray. Nothing holds the rest's start point: the
    // ray would have crossed into it within the first stretch.
    const b2Vec2 b = b2v(origin + dir * length);
    if (length > first && (b - p2).LengthSquared() > 0) {
        NearestRay nearest(*this, mask);
        candidates(p2, b, mask, nearest);
        if (nearest.best) {
            hit.collider = nearest.best->collider;
            hit.point = vec(nearest.point);
            hit.normal = vec(nearest.normal);
            hit.distance = first + nearest.fraction * (length - first);
        }
    }
    return hit;
}

void Physics::Impl::overlapShape(const b2Shape& probe, const b2AABB& box, LayerMask mask, std::vector<Collider*>* all,
                                 Collider** first) {
    found_.clear();
    ShapeOverlap cb(*this, mask, probe, found_);
    candidates(box, mask, cb);
    std::sort(found_.begin(), found_.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->key < b->key; });
    // A collider with several fixtures (a tile layer) is reported once.
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    if (first) { *first = found_.empty() ? nullptr : found_.front()->collider; }
    if (all) {
        for (ColliderRecord* r : found_) { all->push_back(r->collider); }
    }
}

RaycastHit Physics::Impl::circleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) {
    RaycastHit hit;
    if (!finite(origin) || !finite(direction) || !(radius > 0)) {
        return std::isfinite(radius) ? raycast(origin, direction, distance, mask) : hit;
    }
    const Vec2 dir = unit(direction);
    const float length = dir == Vec2{} ? 0 : clampDistance(distance);
    const Vec2 end = origin + dir * length;
    CircleSweep sweep(*this, mask);
    sweep.start.m_p = b2v(origin);
    sweep.start.m_radius = radius;
    sweep.dir = b2v(dir);
    sweep.maxDistance = length;
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound = b2Vec2(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    candidates(box, mask, sweep);
    if (sweep.best) {
        hit.collider = sweep.best->collider;
        hit.point = vec(sweep.hit.point);
        hit.normal = vec(sweep.hit.normal);
        hit.distance = sweep.hit.distance;
    }
    return hit;
}

}  // namespace cloudhop
