/*
 * Passes a spring joint's lifecycle to Physics::Impl and exposes its settings to reflection.
 * Enabling only queues the Box2D joint, which the next sync builds.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsImpl.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(SpringJoint)

void SpringJoint::describe(Describe<SpringJoint>& d) {
    d.field("anchor", &SpringJoint::anchor)
        .field("connectedAnchor", &SpringJoint::connectedAnchor)
        .field("connectedBody", &SpringJoint::connectedBody)
        .field("distance", &SpringJoint::distance)
        .field("autoConfigureDistance", &SpringJoint::autoConfigureDistance)
        .field("frequency", &SpringJoint::frequency)
        .field("dampingRatio", &SpringJoint::dampingRatio);
}

void SpringJoint::onEnable() {
    if (auto* p = Physics::Impl::of(*this)) { p->jointEnabled(*this); }
}

// Removes the Box2D joint and its anchor body but keeps the record for enabling again.
void SpringJoint::onDisable() {
    if (auto* p = Physics::Impl::of(*this)) { p->jointDisabled(*this); }
}

// Drops the record too, and the object's body if nothing else uses it.
void SpringJoint::onDestroy() {
    if (auto* p = Physics::Impl::of(*this)) { p->jointDestroyed(*this); }
}

}  // namespace cloudhop
