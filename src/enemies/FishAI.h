#pragma once
// A jumping fish (its leaps come from its animation): any hit destroys it; a respawn at its
// checkpoint brings it back where it started.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop {

class AudioClip;
class Template;

class FishAI : public Component, public ICanTakeDamage, public IPlayerRespawnListener {
public:
    const Template* DestroyEffect = nullptr;
    const AudioClip* deadSound = nullptr;
    float deadSoundVolume = 0.5f;
    Vec3 startPosition;

    static void describe(Describe<FishAI>& d);
    void start() override;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;
};

}  // namespace cloudhop
