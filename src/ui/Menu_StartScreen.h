#pragma once
// The level start panel: the level's name and the lives left.
#include "engine/core/Component.h"

namespace cloudhop {

class UiText;

class Menu_StartScreen : public Component {
public:
    Ref<UiText> levelName;
    Ref<UiText> lives;

    static void describe(Describe<Menu_StartScreen>& d);
    void start() override;
};

}  // namespace cloudhop
