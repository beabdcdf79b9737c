#pragma once
// The level-finished panel: counts the seconds left into the shown score, then offers its buttons.
#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class UiText;

class Menu_Gamefinish : public Component {
public:
    Ref<UiText> scoreText;
    Ref<UiText> timerText;
    Ref<SceneObject> Buttons;
    const AudioClip* soundCouting = nullptr;
    float soundCoutingVolume = 0.5f;
    float countingSpeed = 0.5f;

    int shownScore() const { return shownScore_; }
    int shownTimer() const { return shownTimer_; }

    static void describe(Describe<Menu_Gamefinish>& d);
    void awake() override;
    void start() override;

private:
    Routine CountTimerStep(float interval);
    int shownScore_ = 0;
    int shownTimer_ = 0;
};

}  // namespace cloudhop
