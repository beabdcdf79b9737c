/*
 * Moves a platform by one step per update and takes along or pushes aside the bodies it meets.
 * FindRiders casts rays for that step and lists a move for each body, and MoveRiders applies the
 * list in two passes, before and after the platform itself moves. The list and the claimed ids are
 * rebuilt every update, while the controllers looked up for riders are kept between updates.
 */
#include "movement/PlatformController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "movement/Controller2D.h"

namespace cloudhop {

void PlatformController::describe(Describe<PlatformController>& d) {
    using P = PlatformController;
    d.base<RaycastController>()
        .field("passengerMask", &P::passengerMask)
        .field("localWaypoints", &P::localWaypoints)
        .field("speed", &P::speed)
        .field("cyclic", &P::cyclic)
        .field("waitTime", &P::waitTime)
        .field("easeAmount", &P::easeAmount)
        .state("worldWaypoints", &P::worldWaypoints)
        .state("currentWaypoint", &P::currentWaypoint)
        .state("segmentProgress", &P::segmentProgress)
        .stateProperty("resumeTime", &P::ResumeTime);
}

void PlatformController::start() {
    RaycastController::start();
    // The waypoints are built from the platform's position at start, before any step has moved it.
    if (!BuildWorldWaypoints(transform().position())) {
        logLine(gameObject().path() + ": PlatformController needs at least two waypoints; it stays where it is");
    }
}

void PlatformController::update() {
    // The origins must be refreshed before FindRiders casts from them, as the platform moved in
    // the last update.
    UpdateRaycastOrigins();
    const Vec3 step = ComputeStep(world().time().time, world().time().deltaTime, transform().position());
    FindRiders(step);
    // Bodies in the way must clear the space first. Bodies carried down or along go second, so
    // that the platform has already moved from under them.
    MoveRiders(true);
    transform().translate(step);
    MoveRiders(false);
}

// Several rays can hit the same body, so the first probe to claim it decides its move and later
// hits are refused. A distance of 0 means the ray began inside the collider and gives no usable
// gap. Success records the id, so call this once per hit.
bool PlatformController::Claim(const RaycastHit& hit) {
    if (!hit || hit.distance == 0) { return false; }
    const int id = hit.collider->gameObject().instanceId();
    if (std::find(handledRiders_.begin(), handledRiders_.end(), id) != handledRiders_.end()) { return false; }
    handledRiders_.push_back(id);
    return true;
}

void PlatformController::FindRiders(Vec3 v) {
    riderMoves_.clear();
    handledRiders_.clear();
    Physics* physics = world().services().physics;
    if (!physics || !boxcollider) { return; }

    const float dirX = Mathf::Sign(v.x);
    const float dirY = Mathf::Sign(v.y);

    // Bodies in the way vertically: lifted by a rising platform (they stand on it), pushed down by
    // a sinking one. Both move before the platform.
    if (v.y != 0) {
        const float rayLength = std::fabs(v.y) + skinWidth;
        for (int i = 0; i < verticalRayCount; ++i) {
            Vec2 origin = dirY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
            origin += Vec2{verticalRaySpacing * static_cast<float>(i), 0};
            const RaycastHit hit = physics->raycast(origin, Vec2{0, dirY}, rayLength, passengerMask);
            if (!Claim(hit)) { continue; }
            const float pushX = dirY == 1 ? v.x : 0;
            // The platform closes the gap before it pushes: with v.y = 0.2 and a gap of 0.05
            // beyond the skin, the body moves 0.15. Multiplying by dirY makes the same sum work
            // downwards, giving -0.15.
            const float pushY = v.y - (hit.distance - skinWidth) * dirY;
            // A rider moving up casts no rays at its feet, so the standing flag is what marks it
            // as grounded in Controller2D::Move.
            riderMoves_.push_back({&hit.collider->gameObject(), Vec3{pushX, pushY, 0}, dirY == 1, true});
        }
    }

    // Bodies in the way sideways: pushed before the platform moves, and a little down so that they
    // keep touching the ground they stand on.
    if (v.x != 0) {
        const float rayLength = std::fabs(v.x) + skinWidth;
        for (int i = 0; i < horizontalRayCount; ++i) {
            Vec2 origin = dirX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
            origin += Vec2{0, horizontalRaySpacing * static_cast<float>(i)};
            const RaycastHit hit = physics->raycast(origin, Vec2{dirX, 0}, rayLength, passengerMask);
            if (!Claim(hit)) { continue; }
            // The same gap rule sideways: a step of -0.3 with a gap of 0.1 pushes by -0.2.
            const float pushX = v.x - (hit.distance - skinWidth) * dirX;
            riderMoves_.push_back({&hit.collider->gameObject(), Vec3{pushX, -skinWidth, 0}, false, true});
        }
    }

    // Bodies standing on a platform that sinks or only slides: carried after it has moved.
    if (dirY == -1 || (v.y == 0 && v.x != 0)) {
        // One skin to get out of the box and one more above it, so only bodies practically
        // touching the top count.
        const float rayLength = skinWidth * 2;
        for (int i = 0; i < verticalRayCount; ++i) {
            const Vec2 origin = raycastOrigins.topLeft + Vec2{verticalRaySpacing * static_cast<float>(i), 0};
            const RaycastHit hit = physics->raycast(origin, Vec2{0, 1}, rayLength, passengerMask);
            if (!Claim(hit)) { continue; }
            // The rider takes the full step, with no gap subtracted, because it already rests on
            // the platform.
            riderMoves_.push_back({&hit.collider->gameObject(), Vec3{v.x, v.y, 0}, true, false});
        }
    }
}

// The lookup result is cached by instance id even when it is null, so the message is logged once
// per rider rather than every frame.
Controller2D* PlatformController::ControllerOf(SceneObject& rider) {
    auto it = riderControllers_.find(rider.instanceId());
    if (it == riderControllers_.end()) {
        Controller2D* c = rider.get<Controller2D>();
        if (!c) {
            logLine(rider.path() + " is on the passenger layers of " + gameObject().path() +
                    " but has no Controller2D; the platform does not move it");
        }
        it = riderControllers_.emplace(rider.instanceId(), Ref<Controller2D>(c)).first;
    }
    return it->second.get();
}

void PlatformController::MoveRiders(bool beforePlatform) {
    for (const RiderMove& move : riderMoves_) {
        SceneObject* rider = move.rider.get();
        if (!rider) { continue; }
        Controller2D* c = ControllerOf(*rider);
        // This overload of Move passes zero input, so being carried never counts as a request to
        // drop through a one-way platform.
        if (c && move.beforePlatform == beforePlatform) { c->Move(move.moveAmount, move.isStanding); }
    }
}

CLOUDHOP_COMPONENT(PlatformController)

}  // namespace cloudhop
