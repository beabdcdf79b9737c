#pragma once
// A hazard that flies from where it was spawned straight to a destination point and vanishes there;
// optionally destroyed by damage, paying points when a player's shot does it.
#include "engine/core/Component.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class AudioClip;
class Template;

class PathedProjectile : public Component, public ICanTakeDamage {
public:
    bool canBeKill = false;
    const Template* DestroyEffect = nullptr;
    int pointToGivePlayer = 0;
    const AudioClip* soundDestroy = nullptr;
    float soundDestroyVolume = 0.5f;

    /// Set by the spawner (the name is the one the level data and callers use).
    void Initalize(Transform* destination, float speed);

    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;

    void update() override;

    static void describe(Describe<PathedProjectile>& d);

private:
    Ref<SceneObject> destination_;
    float travelSpeed_ = 0;

    Ref<SceneObject> destinationRef() const { return destination_; }
    float travelSpeed() const { return travelSpeed_; }
};

}  // namespace cloudhop
