/*
 * Converts points between a collider's own space and the world, and tells the physics world when a
 * collider is enabled, disabled, destroyed or reshaped. Going out, a point gets the offset, then
 * scale, rotation and position; toUnscaledLocal undoes these in reverse. Notifications are skipped
 * when the collider has no physics world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(Collider)

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    // Unrotated objects skip the trigonometry and keep their exact coordinates.
    if (degrees == 0) { return v; }
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getInParent<Rigidbody>(); }

void Collider::onEnable() {
    if (auto* p = Physics::Impl::of(*this)) { p->colliderEnabled(*this); }
}

void Collider::onDisable() {
    if (auto* p = Physics::Impl::of(*this)) { p->colliderDisabled(*this); }
}

void Collider::onDestroy() {
    if (auto* p = Physics::Impl::of(*this)) { p->colliderDestroyed(*this); }
}

void Collider::markShapeChanged() {
    // Only a registered collider has shapes to rebuild (and surely an object and a world).
    if (!physicsShape) { return; }
    if (auto* p = Physics::Impl::of(*this)) { p->shapeChanged(*this); }
}

Vec2 Collider::worldScale() const { return transform().lossyScale().xy(); }

Vec2 Collider::fromBodyFrame(Vec2 p) const { return transform().position().xy() + rotate(p, transform().rotation()); }

Vec2 Collider::toUnscaledLocal(Vec2 world, bool& ok) const {
    const Vec2 q = rotate(world - transform().position().xy(), -transform().rotation());
    const Vec2 s = worldScale();
    // Guards the division below. With scale 2 and offset 1, a point 4 to the right of an unrotated
    // object comes out at 4 / 2 - 1 = 1.
    ok = s.x != 0 && s.y != 0;
    return ok ? Vec2{q.x / s.x, q.y / s.y} - offset : Vec2{};
}

Bounds Collider::boundsOfPoints(std::span<const Vec2> localPoints) const {
    const Vec2 s = worldScale();
    // fromBodyFrame's sums, with the transform read once: movers ask for their bounds every frame.
    const Vec2 at = transform().position().xy();
    const float degrees = transform().rotation();
    Vec2 lo{0, 0}, hi{0, 0};
    bool first = true;
    for (Vec2 p : localPoints) {
        const Vec2 w = at + rotate({(p.x + offset.x) * s.x, (p.y + offset.y) * s.y}, degrees);
        if (first) {
            // The first point seeds both corners; otherwise the world origin would be counted into
            // the bounds.
            lo = hi = w;
            first = false;
            continue;
        }
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    // Without points the bounds are empty, placed where the offset lies in the world.
    if (first) { return {fromBodyFrame({offset.x * s.x, offset.y * s.y}), {0, 0}}; }
    return Bounds::fromMinMax(lo, hi);
}

}  // namespace cloudhop
