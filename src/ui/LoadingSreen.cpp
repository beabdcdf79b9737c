#include "ui/LoadingSreen.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace cloudhop {

LoadingSreen* LoadingSreen::Instance = nullptr;

void LoadingSreen::describe(Describe<LoadingSreen>&) {}

void LoadingSreen::Show() {
    if (!Instance) { return; }
    Instance->gameObject().setActive(true);
    // The load that follows waits a frame, so the player sees the overlay before the scene goes.
    if (SceneManager* scenes = Instance->world().services().scenes) { scenes->drawThisFrameBeforeLoading(); }
}

void LoadingSreen::awake() {
    Instance = this;
    gameObject().setActive(false);
}

void LoadingSreen::onDestroy() {
    if (Instance == this) { Instance = nullptr; }
}

CLOUDHOP_COMPONENT(LoadingSreen)

}  // namespace cloudhop
