#pragma once
// The reason a level edit was refused, shown over the running level until the next reload: the
// designer reads it in the game window without looking for the terminal.
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class ReloadNotice : public Component {
public:
    std::string text;
    void onOverlay(OverlayPainter& painter) override;
    static void describe(Describe<ReloadNotice>& d);
};

}  // namespace cloudhop
