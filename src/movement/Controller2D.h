#pragma once
// Moves a body by a displacement corrected for the level: stops at walls, floors and ceilings, walks
// up and down slopes, passes up through one-way platforms ("Through") and drops through them on
// request. The flags of the last move are in `collisions`.
#include "engine/core/Math.h"
#include "movement/CollisionInfo.h"
#include "movement/RaycastController.h"

namespace cloudhop {

class Physics;

class Controller2D : public RaycastController {
public:
    float maxClimbAngle = 80;
    float maxDescendAngle = 80;
    float groundAheadDistance = 0.35f;
    CollisionInfo collisions;
    /// The input given with the last move; y = -1 asks to drop through a one-way platform.
    Vec2 playerInput;
    /// When false the body moves through everything (a dead body falling out of the level).
    bool HandlePhysic = true;

    void Move(Vec3 moveAmount, bool standingOnPlatform);
    void Move(Vec3 moveAmount, Vec2 input, bool standingOnPlatform = false);

    void start() override;

    /// The collision flags are dumped member by member ("collisions.below" ...).
    static void describe(Describe<Controller2D>& d);

    /// How long one-way platforms are ignored after a drop through one begins, seconds of game time.
    static constexpr double kFallThroughSeconds = 0.5;

private:
    void HorizontalCollisions(Physics& physics, Vec3& moveAmount);
    void VerticalCollisions(Physics& physics, Vec3& moveAmount);
    void ClimbSlope(Vec3& moveAmount, float slopeAngle);
    void DescendSlope(Physics& physics, Vec3& moveAmount);
    void ProbeGroundAhead(Physics& physics);

    template <auto Member>
    auto collisionState() const {
        return collisions.*Member;
    }
};

}  // namespace cloudhop
