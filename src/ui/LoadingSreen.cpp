#include "ui/LoadingSreen.h"

#include "engine/core/SceneObject.h"

namespace cloudhop {

LoadingSreen* LoadingSreen::Instance = nullptr;

void LoadingSreen::describe(Describe<LoadingSreen>&) {}

void LoadingSreen::Show() {
    if (Instance) { Instance->gameObject().setActive(true); }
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
