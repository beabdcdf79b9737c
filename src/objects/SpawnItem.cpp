/*
 * Does its work in start(): gives the body one random velocity, then books the object's own
 * removal.
 */
#include "objects/SpawnItem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace cloudhop {

void SpawnItem::describe(Describe<SpawnItem>& d) {
    d.field("timeToLive", &SpawnItem::timeToLive)
        .field("minForce", &SpawnItem::minForce)
        .field("maxForce", &SpawnItem::maxForce)
        .state("body", &SpawnItem::body);
}

void SpawnItem::start() {
    body = get<Rigidbody>();
    // The two axes are drawn separately: minForce (-2, 4) and maxForce (2, 6) can give (1.5, 4.2).
    const Vec2 launch{Random::range(minForce.x, maxForce.x), Random::range(minForce.y, maxForce.y)};
    if (Rigidbody* b = body.get()) {
        b->setVelocity(launch);
    } else {
        logLine("SpawnItem on '" + gameObject().path() + "' has no Rigidbody: it is not launched");
    }
    // Outside the branch, so an object without a body still goes.
    world().destroy(gameObject(), timeToLive);
}

CLOUDHOP_COMPONENT(SpawnItem)

}  // namespace cloudhop
