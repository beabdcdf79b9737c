#include "engine/ui/TouchControlsVisibility.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(TouchControlsVisibility)

void TouchControlsVisibility::describe(Describe<TouchControlsVisibility>&) {}

bool TouchControlsVisibility::showFor(InputDevice d) {
    return d == InputDevice::Touch || d == InputDevice::Mouse || d == InputDevice::None;
}

void TouchControlsVisibility::update() {
    Input* input = world().services().input;
    if (!input) { return; }
    const bool show = showFor(input->lastDevice());
    for (Transform* child : transform().children()) {
        SceneObject& o = child->gameObject();
        if (o.activeSelf() != show) { o.setActive(show); }
    }
}

}  // namespace cloudhop
