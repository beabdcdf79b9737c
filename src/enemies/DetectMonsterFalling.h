#pragma once
// The volume under a hanging monster: the player entering it releases the monster's body, so it
// drops and swings on its spring. It stays armed, but a released body has nothing more to release.
#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class Rigidbody;

class DetectMonsterFalling : public Component {
public:
    Ref<Rigidbody> monsterIV;
    const AudioClip* soundShowUp = nullptr;

    static void describe(Describe<DetectMonsterFalling>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
