/*
 * Shows or hides a group of on-screen buttons to suit the last input device. Each update asks the
 * input service for that device, records the answer for reflection, and walks the children to
 * switch their drawing and button components.
 */
#include "engine/ui/TouchControlsVisibility.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(TouchControlsVisibility)

void TouchControlsVisibility::describe(Describe<TouchControlsVisibility>& d) {
    d.state("shown", &TouchControlsVisibility::shown_);
}

bool TouchControlsVisibility::showFor(InputDevice d) {
    return d == InputDevice::Touch || d == InputDevice::Mouse || d == InputDevice::None;
}

void TouchControlsVisibility::apply(SceneObject& o, bool show) {
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        // Components already in the wanted state are skipped, so the per-frame walk calls
        // setEnabled only on a real change.
        if (comp->enabled() == show) { continue; }
        if (dynamic_cast<UiImage*>(comp) || dynamic_cast<UiText*>(comp) || dynamic_cast<UiButton*>(comp)) {
            comp->setEnabled(show);  // a held button lets go when it is switched off
        }
    }
    // Recursion reaches labels and pictures nested at any depth.
    for (Transform* child : o.transform().children()) { apply(child->gameObject(), show); }
}

void TouchControlsVisibility::update() {
    Input* input = world().services().input;
    if (!input) { return; }
    // Every frame, not only on a change: buttons added under the group later follow too.
    const bool show = showFor(input->lastDevice());
    shown_ = show;
    // Starts at the children: components on the group's own object, this one included, are left
    // alone.
    for (Transform* child : transform().children()) { apply(child->gameObject(), show); }
}

}  // namespace cloudhop
