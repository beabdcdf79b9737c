#pragma once
// Put on the group of play controls (the HUD's touch buttons). Whenever the group is hidden — a
// panel over play, a death, a pause, the level won — every held key, game controller button,
// finger and on-screen hold lets go, and whatever is still down counts again only once it goes
// down anew: nothing held when play stopped acts when it goes on.
#include "engine/core/Component.h"

namespace cloudhop {

class ReleaseHeldInput : public Component {
public:
    static void describe(Describe<ReleaseHeldInput>& d);
    void onDisable() override;
};

}  // namespace cloudhop
