/*
 * Tallies trigger events on its object: an enter is counted, logged and its name kept, a stay only
 * counted. The tallies are exposed as state.
 */
#include "engine/physics/TriggerCounter.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace cloudhop {

void TriggerCounter::onTriggerEnter(Collider& other) {
    ++enters;
    // Kept as an own string, so it outlives the other object.
    lastEntered = other.gameObject().name();
    logInfo("Trigger " + gameObject().name() + " entered by " + lastEntered);
}

void TriggerCounter::onTriggerStay(Collider&) { ++stays; }

void TriggerCounter::describe(Describe<TriggerCounter>& d) {
    d.state("enters", &TriggerCounter::enters)
        .state("stays", &TriggerCounter::stays)
        .state("lastEntered", &TriggerCounter::lastEntered);
}

CLOUDHOP_COMPONENT(TriggerCounter)

}  // namespace cloudhop
