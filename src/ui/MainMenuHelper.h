#pragma once
// Opens and closes the help panel of the main menu.
#include "engine/core/Component.h"

namespace cloudhop {

class MainMenuHelper : public Component {
public:
    Ref<SceneObject> Helper;

    void ShowHelper();
    void HideHelper();

    static void describe(Describe<MainMenuHelper>& d);
    void start() override;
};

}  // namespace cloudhop
