#pragma once
// Put on the group that holds the on-screen touch buttons: the buttons show while the player uses
// touch or the mouse (or nothing yet) and hide once a keyboard or game controller is the last thing
// used, coming back with the next touch or click.
#include "engine/core/Component.h"

namespace cloudhop {

enum class InputDevice;

class TouchControlsVisibility : public Component {
public:
    /// Whether touch buttons belong on screen after input from `device`.
    static bool showFor(InputDevice device);
    static void describe(Describe<TouchControlsVisibility>& d);
    void update() override;
};

}  // namespace cloudhop
