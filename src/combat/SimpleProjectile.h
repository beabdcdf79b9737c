#pragma once
// The straight-flying shot of the player and of shooting enemies: it moves every frame, expires
// after its lifetime, hurts the first damage receiver it meets and can itself be shot down.
#include "combat/Projectile.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class AudioClip;
class Template;

class SimpleProjectile : public Projectile, public ICanTakeDamage {
public:
    int Damage = 0;
    const Template* DestroyEffect = nullptr;
    int pointToGivePlayer = 0;
    /// Remaining lifetime in seconds.
    float timeToLive = 0;
    const AudioClip* soundHitEnemy = nullptr;
    float soundHitEnemyVolume = 0.5f;
    const AudioClip* soundHitNothing = nullptr;
    float soundHitNothingVolume = 0.5f;

    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;

    void update() override;

    static void describe(Describe<SimpleProjectile>& d);

protected:
    void HandleDamageableContact(Collider& other, ICanTakeDamage& receiver) override;
    void HandleOtherContact(Collider& other) override;

private:
    void DestroyProjectile();
};

}  // namespace cloudhop
