#pragma once
// The heads-up display: score, coins, time, bullets and lives, refreshed every frame.
#include "engine/core/Component.h"

namespace cloudhop {

class UiText;

class Menu_GUI : public Component {
public:
    Ref<UiText> scoreText;
    Ref<UiText> liveText;
    Ref<UiText> bulletText;
    Ref<UiText> coinText;
    Ref<UiText> timerText;

    static void describe(Describe<Menu_GUI>& d);
    void update() override;
};

}  // namespace cloudhop
