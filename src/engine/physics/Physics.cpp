/*
 * Puts the public queries in front of Impl, which does the searching over Box2D shapes. Each query
 * calls sync() before it searches, since Impl's own casts and overlapShape don't, and would
 * otherwise test shapes where they stood before the latest moves. The overlap queries reject
 * non-finite input here, while the casts leave that to Impl. The constructor enters this object in
 * the world's services and the destructor takes it out, so the world must still be alive then.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/internal/Box2dMemory.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace cloudhop {

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(*this, world)) {
    Box2dMemory::keep();
    world.services().physics = this;
    impl_->adoptExisting();
}

Physics::~Physics() {
    Services& s = impl_->world.services();
    // Another Physics may have taken the slot since; its entry stays.
    if (s.physics == this) { s.physics = nullptr; }
}

RaycastHit Physics::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
    impl_->sync();
    return impl_->raycast(origin, direction, distance, mask);
}

void Physics::overlapCircleAll(Vec2 centre, float radius, LayerMask mask, std::vector<Collider*>& out) const {
    // Cleared before the early return, because overlapShape only appends: a non-finite centre
    // gives an empty list, not old results.
    out.clear();
    if (!finite(centre)) { return; }
    impl_->sync();
    b2CircleShape circle;
    circle.m_p = b2Vec2(centre.x, centre.y);
    // A negative or NaN radius fails the comparison and becomes 0, a point test.
    circle.m_radius = radius > 0 ? radius : 0;
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = circle.m_p + b2Vec2(circle.m_radius, circle.m_radius);
    impl_->overlapShape(circle, box, mask, &out, nullptr);
}

Collider* Physics::overlapCircle(Vec2 centre, float radius, LayerMask mask) const {
    if (!finite(centre)) { return nullptr; }
    impl_->sync();
    b2CircleShape circle;
    circle.m_p = b2Vec2(centre.x, centre.y);
    circle.m_radius = radius > 0 ? radius : 0;
    b2AABB box;
    box.lowerBound = circle.m_p - b2Vec2(circle.m_radius, circle.m_radius);
    box.upperBound = circle.m_p + b2Vec2(circle.m_radius, circle.m_radius);
    Collider* first = nullptr;
    // Yields the match with the lowest key, not the nearest one.
    impl_->overlapShape(circle, box, mask, nullptr, &first);
    return first;
}

void Physics::overlapBoxAll(Vec2 centre, Vec2 size, LayerMask mask, std::vector<Collider*>& out) const {
    out.clear();
    if (!finite(centre) || !finite(size)) { return; }
    impl_->sync();
    // Size is the full extent and its sign is ignored: (-2, 4) gives half extents 1 and 2.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    b2PolygonShape box;
    box.SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), 0.0f);
    b2AABB aabb;
    aabb.lowerBound = b2Vec2(centre.x - hx, centre.y - hy);
    aabb.upperBound = b2Vec2(centre.x + hx, centre.y + hy);
    impl_->overlapShape(box, aabb, mask, &out, nullptr);
}

RaycastHit Physics::circleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) const {
    impl_->sync();
    return impl_->circleCast(origin, radius, direction, distance, mask);
}

void Physics::sync() const { impl_->sync(); }

void Physics::useBox2DBroadphase(bool on) { impl_->setPlainQueries(on); }

size_t Physics::queryIndexBytes() const { return impl_->index.bytes(); }

void Physics::fixedStep(World&, float dt) { impl_->step(dt); }

}  // namespace cloudhop
