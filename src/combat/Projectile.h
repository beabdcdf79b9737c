#pragma once
// Base of flying shots: who fired it, which way and with which launch velocity, and the sorting of
// every trigger contact into ignored, owner, damage receiver or anything else, for subclasses to
// handle. Templates carry a subclass; this base is never made on its own.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

namespace cloudhop {

class ICanTakeDamage;

class Projectile : public Component {
public:
    float Speed = 0;
    LayerMask LayerCollision;

    SceneObject* Owner() const { return owner_.get(); }
    Vec2 Direction() const { return direction_; }
    Vec2 InitialVelocity() const { return initialVelocity_; }

    /// Turns the projectile's x axis along `direction`, stores the three values, then OnInitialized.
    void Initialize(SceneObject* owner, Vec2 direction, Vec2 initialVelocity);

    void onTriggerEnter(Collider& other) override;

    /// Whether `instigator` is a projectile fired by the player: only those earn points.
    static bool IsPlayersProjectile(const SceneObject* instigator);

    static void describe(Describe<Projectile>& d);

protected:
    Projectile() = default;

    virtual void OnInitialized() {}
    virtual void HandleIgnoredContact(Collider& /*other*/) {}
    virtual void HandleOwnerContact() {}
    virtual void HandleDamageableContact(Collider& /*other*/, ICanTakeDamage& /*receiver*/) {}
    virtual void HandleOtherContact(Collider& /*other*/) {}

private:
    Ref<SceneObject> owner_;
    Vec2 direction_;
    Vec2 initialVelocity_;

    Ref<SceneObject> ownerRef() const { return owner_; }
};

}  // namespace cloudhop
