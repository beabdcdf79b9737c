#pragma once
// A world button: usable once the world has been reached, otherwise locked and not pressable. The lock
// is set when the button is made (its panel first shown), before any click can reach it.
#include "engine/core/Component.h"

namespace cloudhop {

class MainMenu_World : public Component {
public:
    int worldNumber = 1;
    Ref<SceneObject> Locked;

    void OpenWorld();

    static void describe(Describe<MainMenu_World>& d);
    void awake() override;
};

}  // namespace cloudhop
