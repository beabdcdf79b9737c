#pragma once
// A health pickup (a heart): hands health to the player, who shows the "+" text itself.
#include "engine/core/Component.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class AudioClip;
class Template;

class GiveHealth : public Component, public IPlayerRespawnListener {
public:
    int healthToGive = 0;
    const Template* Effect = nullptr;
    bool isRespawnCheckPoint = true;
    const AudioClip* soundEffect = nullptr;
    float soundEffectVolume = 0.5f;

    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

    static void describe(Describe<GiveHealth>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
