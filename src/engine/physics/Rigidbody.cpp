/*
 * Forwards a rigid body's settings, velocities and forces to its Box2D body through Physics::Impl.
 * Velocity calls reach Box2D while liveBody finds a body and otherwise use the pending fields,
 * which applySettings hands over when the body stops being static. The setters store their field
 * first, then settingsChanged pushes it. The lifecycle callbacks register, hold and release the
 * body.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/internal/PhysicsImpl.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(Rigidbody)

void Rigidbody::describe(Describe<Rigidbody>& d) {
    d.field("bodyType", &Rigidbody::bodyType)
        .field("gravityScale", &Rigidbody::gravityScale)
        .field("mass", &Rigidbody::mass)
        .field("fixedRotation", &Rigidbody::fixedRotation)
        .stateProperty("velocity", &Rigidbody::velocity)
        .stateProperty("angularVelocity", &Rigidbody::angularVelocity);
}

Vec2 Rigidbody::velocity() const {
    if (const b2Body* b = Physics::Impl::liveBody(*this)) {
        const b2Vec2 v = b->GetLinearVelocity();
        return {v.x, v.y};
    }
    return pendingVelocity;
}

void Rigidbody::setVelocity(Vec2 v) {
    if (b2Body* b = Physics::Impl::liveBody(*this)) {
        b->SetLinearVelocity(b2Vec2(v.x, v.y));
        // A kinematic body given a velocity may have to return to Box2D's broadphase: while
        // dormant it is disabled, and the step would not move it.
        if (auto* p = Physics::Impl::of(*this)) { p->velocityChanged(*this); }
    } else {
        pendingVelocity = v;
    }
}

float Rigidbody::angularVelocity() const {
    // Box2D works in radians per second; the pending value is already in degrees.
    if (const b2Body* b = Physics::Impl::liveBody(*this)) { return b->GetAngularVelocity() * kRad2Deg; }
    return pendingAngularVelocity;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    if (b2Body* b = Physics::Impl::liveBody(*this)) {
        b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
        if (auto* p = Physics::Impl::of(*this)) { p->velocityChanged(*this); }
    } else {
        pendingAngularVelocity = degreesPerSecond;
    }
}

void Rigidbody::setKinematic(bool k) { setBodyType(k ? BodyType::Kinematic : BodyType::Dynamic); }

void Rigidbody::setBodyType(BodyType t) {
    bodyType = t;
    settingsChanged();
}

void Rigidbody::setGravityScale(float s) {
    gravityScale = s;
    settingsChanged();
}

void Rigidbody::setMass(float m) {
    mass = m;
    settingsChanged();
}

void Rigidbody::settingsChanged() {
    // Without a record the stored field is enough, since rigidbodyEnabled applies all settings
    // when it registers the body.
    if (!physicsBody) { return; }
    if (auto* p = Physics::Impl::of(*this)) { p->rigidbodyChanged(*this); }
}

void Rigidbody::addForce(Vec2 force, ForceMode mode) {
    b2Body* b = Physics::Impl::liveBody(*this);
    if (!b) { return; }  // a body held out of the simulation takes no push
    if (mode == ForceMode::Force) {
        // The true argument wakes a sleeping body, which would otherwise ignore the force.
        b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    } else {
        b->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody::addRelativeForce(Vec2 force, ForceMode mode) {
    // The transform, not the body: a rotation set this frame may not have reached the body yet.
    const float r = transform().rotation() * kDeg2Rad;
    // Rotates the force counter-clockwise into the world frame: at 90 degrees c is 0 and s is 1,
    // so (1, 0) becomes (0, 1).
    const float c = std::cos(r), s = std::sin(r);
    addForce({force.x * c - force.y * s, force.x * s + force.y * c}, mode);
}

void Rigidbody::addTorque(float torque, ForceMode mode) {
    b2Body* b = Physics::Impl::liveBody(*this);
    if (!b) { return; }
    if (mode == ForceMode::Force) {
        b->ApplyTorque(torque, true);
    } else {
        b->ApplyAngularImpulse(torque, true);
    }
}

void Rigidbody::onEnable() {
    if (auto* p = Physics::Impl::of(*this)) { p->rigidbodyEnabled(*this); }
}

void Rigidbody::onDisable() {
    if (auto* p = Physics::Impl::of(*this)) { p->rigidbodyDisabled(*this); }
}

// Impl disables the body first, then clears physicsBody and frees the record if no collider or
// joint still needs it.
void Rigidbody::onDestroy() {
    if (auto* p = Physics::Impl::of(*this)) { p->rigidbodyDestroyed(*this); }
}

}  // namespace cloudhop
