#pragma once
// Lets a screen-space label drift upwards and fade out (floating texts); pair it with AutoDestroy
// to remove the object afterwards.
#include "engine/core/Component.h"

namespace cloudhop {

class UiText;

class RiseAndFade : public Component {
public:
    /// Upward drift, reference pixels per second.
    float riseSpeed = 60;
    /// Seconds at full strength before the fade begins.
    float fadeDelay = 0.4f;
    /// Seconds from full strength to invisible.
    float fadeTime = 0.6f;
    /// The label that fades; the first text on this object when empty.
    Ref<UiText> text;

    static void describe(Describe<RiseAndFade>& d);
    void start() override;
    void update() override;

private:
    float age_ = 0;
    float startAlpha_ = 1;
};

}  // namespace cloudhop
