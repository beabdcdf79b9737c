/*
 * Each frame moves the object by the step that WaypointPath computes, along waypoints anchored
 * where the object stood in start.
 */
#include "movement/SimplePathedMoving.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace cloudhop {

void SimplePathedMoving::describe(Describe<SimplePathedMoving>& d) {
    using S = SimplePathedMoving;
    d.field("localWaypoints", &S::localWaypoints)
        .field("speed", &S::speed)
        .field("cyclic", &S::cyclic)
        .field("waitTime", &S::waitTime)
        .field("easeAmount", &S::easeAmount)
        .state("worldWaypoints", &S::worldWaypoints)
        .state("currentWaypoint", &S::currentWaypoint)
        .state("segmentProgress", &S::segmentProgress)
        .stateProperty("resumeTime", &S::ResumeTime);
}

void SimplePathedMoving::start() {
    // update still runs on a path that is too short, but ComputeStep then returns zero.
    if (!BuildWorldWaypoints(transform().position())) {
        logLine(gameObject().path() + ": SimplePathedMoving needs at least two waypoints; it stays where it is");
    }
}

void SimplePathedMoving::update() {
    // The step is measured from the current position, so a shift from elsewhere is made up on the
    // next moving frame.
    transform().translate(ComputeStep(world().time().time, world().time().deltaTime, transform().position()));
}

CLOUDHOP_COMPONENT(SimplePathedMoving)

}  // namespace cloudhop
