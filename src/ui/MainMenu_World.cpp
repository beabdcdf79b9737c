/*
 * Compares a button's world number with the world stored as reached: once on waking, to set the
 * lock and the button, and again on each press before the number goes to the home scene.
 */
#include "ui/MainMenu_World.h"

#include "engine/core/Log.h"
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

void MainMenu_World::awake() {
    const PrefStore& prefs = world().prefs();
    // Just the button of world 1 logs a bad stored value, so a row of world buttons doesn't repeat
    // it.
    if (worldNumber == 1) {
        const std::string complaint = GlobalValue::belowFirst(prefs, GlobalValue::WorldReached);
        if (!complaint.empty()) { logLine(complaint); }
    }
    // When 3 is reached, buttons 1 to 3 open and button 4 stays locked.
    const bool open = GlobalValue::worldReached(prefs) >= worldNumber;
    if (SceneObject* lock = Locked.get()) { lock->setActive(!open); }
    if (!open) {
        if (UiButton* b = get<UiButton>()) { b->interactable = false; }
    }
}

void MainMenu_World::OpenWorld() {
    // A locked world, whatever reached the button.
    if (GlobalValue::worldReached(world().prefs()) < worldNumber) { return; }
    if (MainMenuHomeScene::Instance) { MainMenuHomeScene::Instance->OpenWorld(worldNumber); }
}

CLOUDHOP_COMPONENT(MainMenu_World)

}  // namespace cloudhop
