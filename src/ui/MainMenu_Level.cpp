/*
 * Gates one level button by the saved progress and starts its level. awake() sets the look and the
 * lock once; LoadScene() tests the progress again, checks that the scene exists, and only then
 * hides the banner, records the world and level and asks for the load.
 */
#include "ui/MainMenu_Level.h"

#include "ads/AdControl.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AdService.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "flow/GlobalValue.h"
#include "ui/LoadingSreen.h"

namespace cloudhop {

void MainMenu_Level::describe(Describe<MainMenu_Level>& d) {
    d.field("worldNumber", &MainMenu_Level::worldNumber)
        .field("levelNumber", &MainMenu_Level::levelNumber)
        .field("loadscene", &MainMenu_Level::loadscene)
        .field("TextLevel", &MainMenu_Level::TextLevel)
        .field("Locked", &MainMenu_Level::Locked)
        .op("LoadScene", &MainMenu_Level::LoadScene);
}

// Both limits must hold. With world 2 and its level 3 reached, level 3 is open and level 4 locked;
// if only world 1 is reached, both are locked.
bool MainMenu_Level::isOpenIn(const PrefStore& prefs) const {
    return levelNumber <= GlobalValue::levelReached(prefs, worldNumber) &&
           worldNumber <= GlobalValue::worldReached(prefs);
}

void MainMenu_Level::awake() {
    const PrefStore& prefs = world().prefs();
    // Left to the first level's button, so that the other buttons of the world do not log the same
    // complaint.
    if (levelNumber == 1) {
        const std::string complaint = GlobalValue::belowFirst(prefs, GlobalValue::levelProgressKey(worldNumber));
        if (!complaint.empty()) { logLine(complaint); }
    }
    const bool open = isOpenIn(prefs);
    if (UiText* t = TextLevel.get()) {
        t->gameObject().setActive(open);
        if (open) { t->text = std::to_string(levelNumber); }
    }
    if (SceneObject* lock = Locked.get()) { lock->setActive(!open); }
    if (!open) {
        // An open level keeps the setting the scene gives its button.
        if (UiButton* b = get<UiButton>()) { b->interactable = false; }
    }
}

void MainMenu_Level::LoadScene() {
    if (!isOpenIn(world().prefs())) { return; }  // a locked level, whatever reached the button
    // A button wired to a scene that is not in the list would leave the overlay up for good.
    if (!world().services().assets || world().assets().sceneIndex(loadscene) < 0) {
        logLine("There is no scene named '" + loadscene + "' in the scene list (assets/project.json)");
        return;
    }
    if (AdControl::control && AdControl::control->bannerView) { AdControl::control->bannerView->hide(); }
    GlobalValue::worldPlaying = worldNumber;
    GlobalValue::levelPlaying = levelNumber;
    // Comes before the load request, because Show() also asks the scene manager to draw this frame
    // first.
    LoadingSreen::Show();
    world().scenes().loadScene(loadscene);
}

CLOUDHOP_COMPONENT(MainMenu_Level)

}  // namespace cloudhop
