#pragma once
// A world button: usable once the world has been reached, otherwise locked and not pressable.
#include "engine/core/Component.h"

namespace cloudhop {

class MainMenu_World : public Component {
public:
    int worldNumber = 1;
    Ref<SceneObject> Locked;

    void OpenWorld();

    static void describe(Describe<MainMenu_World>& d);
    void start() override;
};

}  // namespace cloudhop
