#pragma once
// A spring: a player landing on it is thrown up at a set speed, whatever speed it fell with.
#include "engine/core/Component.h"

namespace cloudhop {

class Animator;
class AudioClip;

class Spring : public Component {
public:
    float pushUp = 0;
    /// How far above the spring's origin the player's origin must be to count as landing on it.
    float centerOffset = 0.2f;
    const AudioClip* soundEffect = nullptr;
    float soundEffectVolume = 0.5f;

    static void describe(Describe<Spring>& d);
    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<Animator> anim_;
};

}  // namespace cloudhop
