#pragma once
// The lives icon (HUD, start panel, game-over panel): the head of the character being played.
#include "engine/core/Component.h"

namespace cloudhop {

class LivesIcon : public Component {
public:
    static void describe(Describe<LivesIcon>& d);
    void start() override;
};

}  // namespace cloudhop
