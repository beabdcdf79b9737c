#pragma once
// The HUD portrait of the character being played.
#include "engine/core/Component.h"

namespace cloudhop {

class HeadIcon : public Component {
public:
    static void describe(Describe<HeadIcon>& d);
    void start() override;
};

}  // namespace cloudhop
