/*
 * Releases all input the moment this component is disabled, and does nothing when the world has no
 * input service.
 */
#include "engine/ui/ReleaseHeldInput.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(ReleaseHeldInput)

void ReleaseHeldInput::describe(Describe<ReleaseHeldInput>&) {}

void ReleaseHeldInput::onDisable() {
    if (Input* input = world().services().input) { input->releaseAll(); }
}

}  // namespace cloudhop
