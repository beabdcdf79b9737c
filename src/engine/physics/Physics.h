#pragma once
// 2D physics over Box2D: bodies for colliders, fixed steps, queries and trigger events.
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

    /// Nearest hit along the ray within `distance`; a ray that starts inside a collider hits it at 0.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const;
    /// Every collider touching the circle, in a deterministic order (creation order of colliders).
    void overlapCircleAll(Vec2 centre, float radius, LayerMask mask, std::vector<Collider*>& out) const;
    Collider* overlapCircle(Vec2 centre, float radius, LayerMask mask) const;
    void overlapBoxAll(Vec2 centre, Vec2 size, LayerMask mask, std::vector<Collider*>& out) const;
    /// Circle swept along a direction: nearest hit.
    RaycastHit circleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) const;

    /// Brings every moved object's shapes up to date (queries call it themselves).
    void sync() const;

    void fixedStep(World& world, float dt) override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace cloudhop
