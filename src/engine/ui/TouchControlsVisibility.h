#pragma once
// Put on the group that holds the on-screen touch buttons: the buttons show while the player uses
// touch or the mouse (or nothing yet) and hide once a keyboard or game controller is the last thing
// used, coming back with the next touch or click.
//
// Hiding switches off the pictures, labels and buttons under the group rather than the objects
// themselves, so it stacks with whatever else shows or hides a button (the shoot button that only
// appears with bullets): a button is on screen when both want it.
#include "engine/core/Component.h"

namespace cloudhop {

enum class InputDevice;

class TouchControlsVisibility : public Component {
public:
    /// Whether touch buttons belong on screen after input from `device`.
    static bool showFor(InputDevice device);
    bool shown() const { return shown_; }
    static void describe(Describe<TouchControlsVisibility>& d);
    void update() override;

private:
    void apply(SceneObject& o, bool show);
    bool shown_ = true;
};

}  // namespace cloudhop
