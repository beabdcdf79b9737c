/*
 * Casts four rays against CollisionMask at start and again every frame, and turns each result into
 * a plain hit flag. start settles the reference point before the first Check, so State is filled
 * before the first update. Check rewrites all four flags in one pass, so no hit carries over from
 * an earlier frame.
 */
#include "combat/RayCastCheckCollision.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace cloudhop {

void RayCastCheckCollision::describe(Describe<RayCastCheckCollision>& d) {
    using R = RayCastCheckCollision;
    d.field("RaycastPoint", &R::RaycastPoint)
        .field("CollisionMask", &R::CollisionMask)
        .field("rayLengthLeft", &R::rayLengthLeft)
        .field("rayLengthRight", &R::rayLengthRight)
        .field("rayLengthBottom", &R::rayLengthBottom)
        .field("rayBottomRange", &R::rayBottomRange)
        .state("State", &R::State);
}

void RayCastCheckCollision::start() {
    if (!RaycastPoint) { RaycastPoint = &gameObject(); }
    Check();
}

void RayCastCheckCollision::update() { Check(); }

void RayCastCheckCollision::Check() {
    const Physics* physics = world().services().physics;
    // Without a physics service the flags keep their last values; they are not cleared.
    if (!physics) { return; }
    // A reference point destroyed since the start falls back to the sensor itself.
    const SceneObject* point = RaycastPoint.get();
    const Vec2 p = (point ? point->transform().position() : transform().position()).xy();
    const Vec2 side = p + Vec2{0, 0.2f};
    // With the default range of 0.6 the downward rays start 0.3 to each side of the point.
    const float half = rayBottomRange / 2;
    State.hitLeft = static_cast<bool>(physics->raycast(side, {-1, 0}, rayLengthLeft, CollisionMask));
    State.hitRight = static_cast<bool>(physics->raycast(side, {1, 0}, rayLengthRight, CollisionMask));
    State.hitBottomLeft =
        static_cast<bool>(physics->raycast(p + Vec2{-half, -0.1f}, {0, -1}, rayLengthBottom, CollisionMask));
    State.hitBottomRight =
        static_cast<bool>(physics->raycast(p + Vec2{half, -0.1f}, {0, -1}, rayLengthBottom, CollisionMask));
}

CLOUDHOP_COMPONENT(RayCastCheckCollision)

}  // namespace cloudhop
