#pragma once
// The main menu's coin count, read every frame (the first read on a new install gives the starting coins).
#include "engine/core/Component.h"

namespace cloudhop {

class UiText;

class MainMenuUpdateCoins : public Component {
public:
    Ref<UiText> coins;

    static void describe(Describe<MainMenuUpdateCoins>& d);
    void update() override;

private:
    int shown_ = 0;
    bool hasShown_ = false;
};

}  // namespace cloudhop
