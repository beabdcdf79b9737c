#include "movement/Controller2D.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace cloudhop {

namespace {
constexpr Vec2 kUp{0, 1};
constexpr Vec2 kDown{0, -1};
/// A standing body still feels a wall this close to its box (five skins from the ray origins).
constexpr float kStillRayLength = 5 * RaycastController::skinWidth;
/// Slope angles are measured from float normals: a slope built at exactly the limit can measure a few
/// hundred-thousandths of a degree steeper, and must still count as within it.
constexpr float kAngleSlack = 1e-3f;
/// "Unlimited": longer than any level is deep.
constexpr float kDescentRayLength = 1e5f;

float tanDeg(float deg) { return std::tan(deg * kDeg2Rad); }
}  // namespace

void Controller2D::describe(Describe<Controller2D>& d) {
    using C = Controller2D;
    using CI = CollisionInfo;
    d.base<RaycastController>()
        .field("maxClimbAngle", &C::maxClimbAngle)
        .field("maxDescendAngle", &C::maxDescendAngle)
        .field("groundAheadDistance", &C::groundAheadDistance)
        .field("HandlePhysic", &C::HandlePhysic)
        .state("playerInput", &C::playerInput)
        .stateProperty("collisions.above", &C::collisionState<&CI::above>)
        .stateProperty("collisions.below", &C::collisionState<&CI::below>)
        .stateProperty("collisions.left", &C::collisionState<&CI::left>)
        .stateProperty("collisions.right", &C::collisionState<&CI::right>)
        .stateProperty("collisions.groundAhead", &C::collisionState<&CI::groundAhead>)
        .stateProperty("collisions.climbingSlope", &C::collisionState<&CI::climbingSlope>)
        .stateProperty("collisions.descendingSlope", &C::collisionState<&CI::descendingSlope>)
        .stateProperty("collisions.slopeAngle", &C::collisionState<&CI::slopeAngle>)
        .stateProperty("collisions.slopeAngleOld", &C::collisionState<&CI::slopeAngleOld>)
        .stateProperty("collisions.moveAmountOld", &C::collisionState<&CI::moveAmountOld>)
        .stateProperty("collisions.faceDir", &C::collisionState<&CI::faceDir>)
        .stateProperty("collisions.fallingThroughPlatform", &C::collisionState<&CI::fallingThroughPlatform>);
}

void Controller2D::start() {
    RaycastController::start();
    collisions.faceDir = 1;
}

void Controller2D::Move(Vec3 moveAmount, bool standingOnPlatform) { Move(moveAmount, Vec2{0, 0}, standingOnPlatform); }

void Controller2D::Move(Vec3 moveAmount, Vec2 input, bool standingOnPlatform) {
    UpdateRaycastOrigins();
    collisions.Reset();
    collisions.moveAmountOld = moveAmount;
    playerInput = input;

    if (moveAmount.x != 0) { collisions.faceDir = Mathf::Sign<int>(moveAmount.x); }

    // Without a box there is nothing to cast from: the body just moves.
    Physics* physics = world().services().physics;
    if (physics && boxcollider) {
        if (moveAmount.y < 0) { DescendSlope(*physics, moveAmount); }
        if (HandlePhysic) {
            HorizontalCollisions(*physics, moveAmount);
            if (moveAmount.y != 0) { VerticalCollisions(*physics, moveAmount); }
        }
        ProbeGroundAhead(*physics);
    }

    transform().translate(moveAmount);

    if (standingOnPlatform) { collisions.below = true; }
}

void Controller2D::HorizontalCollisions(Physics& physics, Vec3& moveAmount) {
    const int directionX = collisions.faceDir;
    float rayLength = std::fabs(moveAmount.x) + skinWidth;
    if (std::fabs(moveAmount.x) < skinWidth) { rayLength = kStillRayLength; }

    for (int i = 0; i < horizontalRayCount; ++i) {
        Vec2 rayOrigin = directionX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
        rayOrigin += Vec2{0, horizontalRaySpacing * static_cast<float>(i)};
        const RaycastHit hit =
            physics.raycast(rayOrigin, Vec2{static_cast<float>(directionX), 0}, rayLength, collisionMask);
        // A ray that starts inside a collider cannot tell which way out is: ignore it.
        if (!hit || hit.distance == 0) { continue; }

        const float slopeAngle = Mathf::Angle(hit.normal, kUp);

        const bool climbable = slopeAngle <= maxClimbAngle + kAngleSlack;
        if (i == 0 && climbable) {
            if (collisions.descendingSlope) {
                // Running down into a rising slope: climb it from the raw displacement instead.
                collisions.descendingSlope = false;
                moveAmount = collisions.moveAmountOld;
            }
            float distanceToSlopeStart = 0;
            if (slopeAngle != collisions.slopeAngleOld) {
                // A new slope: walk flat up to its foot, climb with what is left.
                distanceToSlopeStart = hit.distance - skinWidth;
                moveAmount.x -= distanceToSlopeStart * static_cast<float>(directionX);
            }
            ClimbSlope(moveAmount, slopeAngle);
            moveAmount.x += distanceToSlopeStart * static_cast<float>(directionX);
        }

        if (!collisions.climbingSlope || !climbable) {
            moveAmount.x = (hit.distance - skinWidth) * static_cast<float>(directionX);
            rayLength = hit.distance;
            if (collisions.climbingSlope) {
                // Stopped by a wall part-way up a slope: stay on the slope.
                moveAmount.y = tanDeg(collisions.slopeAngle) * std::fabs(moveAmount.x);
            }
            collisions.left = directionX == -1;
            collisions.right = directionX == 1;
        }
    }
}

void Controller2D::VerticalCollisions(Physics& physics, Vec3& moveAmount) {
    const int directionY = Mathf::Sign<int>(moveAmount.y);
    float rayLength = std::fabs(moveAmount.y) + skinWidth;

    for (int i = 0; i < verticalRayCount; ++i) {
        Vec2 rayOrigin = directionY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
        // Cast from where the horizontal part of the move has taken the body.
        rayOrigin += Vec2{verticalRaySpacing * static_cast<float>(i) + moveAmount.x, 0};
        const RaycastHit hit =
            physics.raycast(rayOrigin, Vec2{0, static_cast<float>(directionY)}, rayLength, collisionMask);
        if (!hit) { continue; }

        if (hit.collider->gameObject().compareTag("Through")) {
            if (directionY == 1 || hit.distance == 0 || collisions.fallingThroughPlatform) { continue; }
            if (playerInput.y == -1) {
                collisions.fallingThroughPlatform = true;
                invoke([this] { collisions.fallingThroughPlatform = false; }, kFallThroughSeconds);
                continue;
            }
        }

        moveAmount.y = (hit.distance - skinWidth) * static_cast<float>(directionY);
        rayLength = hit.distance;
        if (collisions.climbingSlope) {
            // A ceiling met while climbing cuts the horizontal part too.
            moveAmount.x = moveAmount.y / tanDeg(collisions.slopeAngle) * Mathf::Sign(moveAmount.x);
        }
        collisions.above = directionY == 1;
        collisions.below = directionY == -1;
    }

    if (collisions.climbingSlope) {
        // The slope may change within this frame's step: meet the new one where it starts.
        const int directionX = Mathf::Sign<int>(moveAmount.x);
        rayLength = std::fabs(moveAmount.x) + skinWidth;
        Vec2 rayOrigin = directionX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
        rayOrigin += Vec2{0, moveAmount.y};
        const RaycastHit hit =
            physics.raycast(rayOrigin, Vec2{static_cast<float>(directionX), 0}, rayLength, collisionMask);
        if (hit) {
            const float slopeAngle = Mathf::Angle(hit.normal, kUp);
            if (slopeAngle != collisions.slopeAngle) {
                moveAmount.x = (hit.distance - skinWidth) * static_cast<float>(directionX);
                collisions.slopeAngle = slopeAngle;
            }
        }
    }
}

void Controller2D::ClimbSlope(Vec3& moveAmount, float slopeAngle) {
    const float moveDistance = std::fabs(moveAmount.x);
    const float climbAmountY = std::sin(slopeAngle * kDeg2Rad) * moveDistance;
    // Rising faster than the slope would lift the body means it is jumping off the slope.
    if (moveAmount.y <= climbAmountY) {
        moveAmount.y = climbAmountY;
        moveAmount.x = std::cos(slopeAngle * kDeg2Rad) * moveDistance * Mathf::Sign(moveAmount.x);
        collisions.below = true;
        collisions.climbingSlope = true;
        collisions.slopeAngle = slopeAngle;
    }
}

void Controller2D::DescendSlope(Physics& physics, Vec3& moveAmount) {
    const int directionX = Mathf::Sign<int>(moveAmount.x);
    // The trailing corner is the one that stays on a slope falling away in front.
    const Vec2 rayOrigin = directionX == -1 ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
    const RaycastHit hit = physics.raycast(rayOrigin, kDown, kDescentRayLength, collisionMask);
    if (!hit) { return; }

    const float slopeAngle = Mathf::Angle(hit.normal, kUp);
    if (slopeAngle == 0 || slopeAngle > maxDescendAngle + kAngleSlack) { return; }
    if (Mathf::Sign<int>(hit.normal.x) != directionX) { return; }
    if (hit.distance - skinWidth > tanDeg(slopeAngle) * std::fabs(moveAmount.x)) { return; }

    const float moveDistance = std::fabs(moveAmount.x);
    const float descendAmountY = std::sin(slopeAngle * kDeg2Rad) * moveDistance;
    moveAmount.x = std::cos(slopeAngle * kDeg2Rad) * moveDistance * Mathf::Sign(moveAmount.x);
    moveAmount.y -= descendAmountY;
    collisions.slopeAngle = slopeAngle;
    collisions.descendingSlope = true;
    collisions.below = true;
}

void Controller2D::ProbeGroundAhead(Physics& physics) {
    const Vec2 rayOrigin = collisions.faceDir == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    collisions.groundAhead = static_cast<bool>(physics.raycast(rayOrigin, kDown, groundAheadDistance, collisionMask));
}

CLOUDHOP_COMPONENT(Controller2D)

}  // namespace cloudhop
