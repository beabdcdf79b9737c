#pragma once
// The game-over panel: counts the lost life down, then offers continue/next or start over.
#include "engine/core/Component.h"

namespace cloudhop {

class UiText;

class Menu_Gameover : public Component {
public:
    Ref<UiText> liveText;
    Ref<SceneObject> Next;
    Ref<SceneObject> StartOver;
    Ref<SceneObject> Buttons;
    /// Shown instead of nothing when the clock, not a hazard, ended the life.
    Ref<SceneObject> timeUpText;

    int livesLeft() const { return livesLeft_; }

    static void describe(Describe<Menu_Gameover>& d);
    void awake() override;
    void onEnable() override;

private:
    Routine ShowLivesLeft(float delay);
    int livesLeft_ = 0;
};

}  // namespace cloudhop
