#pragma once
// A point item (a gem): points with a "+" text; it always comes back when the player respawns at
// its checkpoint.
#include "engine/core/Component.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class AudioClip;
class Template;

class ItemAddPoint : public Component, public IPlayerRespawnListener {
public:
    int pointToAdd = 0;
    const Template* PointEffect = nullptr;
    const AudioClip* soundEffect = nullptr;
    float soundEffectVolume = 0.5f;

    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

    static void describe(Describe<ItemAddPoint>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
