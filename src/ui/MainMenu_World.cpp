#include "ui/MainMenu_World.h"

#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "flow/GlobalValue.h"
#include "ui/MainMenuHomeScene.h"

namespace cloudhop {

void MainMenu_World::describe(Describe<MainMenu_World>& d) {
    d.field("worldNumber", &MainMenu_World::worldNumber)
        .field("Locked", &MainMenu_World::Locked)
        .op("OpenWorld", &MainMenu_World::OpenWorld);
}

void MainMenu_World::start() {
    const bool open = GlobalValue::worldReached(world().prefs()) >= worldNumber;
    if (SceneObject* lock = Locked.get()) { lock->setActive(!open); }
    if (!open) {
        if (UiButton* b = get<UiButton>()) { b->interactable = false; }
    }
}

void MainMenu_World::OpenWorld() {
    if (MainMenuHomeScene::Instance) { MainMenuHomeScene::Instance->OpenWorld(worldNumber); }
}

CLOUDHOP_COMPONENT(MainMenu_World)

}  // namespace cloudhop
