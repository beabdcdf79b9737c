/*
 * Schedules its own object's removal as soon as it awakes, handing destroyAfterTime to the world
 * as the delay.
 */
#include "objects/AutoDestroy.h"

#include "engine/core/World.h"

namespace cloudhop {

void AutoDestroy::describe(Describe<AutoDestroy>& d) { d.field("destroyAfterTime", &AutoDestroy::destroyAfterTime); }

void AutoDestroy::awake() { world().destroy(gameObject(), destroyAfterTime); }

CLOUDHOP_COMPONENT(AutoDestroy)

}  // namespace cloudhop
