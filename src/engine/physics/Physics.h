#pragma once
// 2D physics over Box2D: bodies for colliders, fixed steps, queries and trigger events.
//
// Units are world units (one tile). Each object with colliders has one body, static unless its own
// Rigidbody makes it dynamic or kinematic; a collider on a child of a rigid body is a static body of
// its own that follows the child's transform, and it neither collides with nor triggers the colliders
// of that rigid body. Colliders follow their transforms at once: every query first applies the moves
// made since the last one. Disabled colliders and colliders of inactive objects are not there.
//
// Trigger events, after each fixed step: a trigger collider and any collider touching it make a pair
// when at least one of them belongs to an enabled dynamic or kinematic Rigidbody (two triggers make
// one pair). A new pair sends onTriggerEnter then onTriggerStay, a continuing one onTriggerStay, to
// every component of both objects (disabled components too), each with the other collider, in the
// colliders' creation order. Handlers may disable, move or destroy anything.
//
// The Physics registers itself as the world's physics service and must not outlive the world.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace cloudhop {

class Collider;
class World;

class Physics : public EngineSystem {
public:
    explicit Physics(World& world);
    ~Physics() override;

    Vec2 gravity{0, -9.81f};
    /// Queries see trigger colliders too unless this is cleared.
    bool queriesHitTriggers = true;

    /// Nearest hit along the ray within `distance`; a ray that starts inside a collider (or on its
    /// outline, heading in) hits it at 0 with the normal against the ray. Ties go to the collider
    /// made first. Distances beyond 100000 are cut there.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const;
    /// Every collider touching the circle, in a deterministic order (creation order of colliders);
    /// `out` is replaced. Shapes are tested exactly, touching counts.
    void overlapCircleAll(Vec2 centre, float radius, LayerMask mask, std::vector<Collider*>& out) const;
    Collider* overlapCircle(Vec2 centre, float radius, LayerMask mask) const;
    void overlapBoxAll(Vec2 centre, Vec2 size, LayerMask mask, std::vector<Collider*>& out) const;
    /// Circle swept along a direction: nearest hit (distance travelled by the centre, contact point,
    /// surface normal). A circle overlapping something at the start, or a zero-length cast, hits at 0.
    RaycastHit circleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) const;

    /// Brings every moved object's shapes up to date (queries call it themselves).
    void sync() const;

    /// Queries find their candidates through Box2D's own broadphase instead of the query index:
    /// slower, with the same answers (the index is checked against it).
    void useBox2DBroadphase(bool on);
    /// What the query index's grid and records take, in bytes (for benchmarks).
    size_t queryIndexBytes() const;

    void fixedStep(World& world, float dt) override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace cloudhop
