#pragma once
// A coin: the player touching it gets coins and points, sees the points float up and the coin hides
// until the player respawns at its checkpoint (if it is set to come back).
#include "engine/core/Component.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class AudioClip;
class Template;

class Coin : public Component, public IPlayerRespawnListener {
public:
    int coinToAdd = 1;
    int pointToAdd = 25;
    const Template* Effect = nullptr;
    bool isRespawnCheckPoint = true;
    const AudioClip* sound = nullptr;
    float soundVolume = 0.5f;

    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

    static void describe(Describe<Coin>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
