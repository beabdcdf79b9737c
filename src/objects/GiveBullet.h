#pragma once
// An ammo pickup: bullets and points, no text of its own.
#include "engine/core/Component.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class AudioClip;
class Template;

class GiveBullet : public Component, public IPlayerRespawnListener {
public:
    int bulletToAdd = 1;
    int pointToAdd = 5;
    const Template* Effect = nullptr;
    bool isRespawnCheckPoint = true;
    const AudioClip* sound = nullptr;
    float soundVolume = 0.5f;

    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

    static void describe(Describe<GiveBullet>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
