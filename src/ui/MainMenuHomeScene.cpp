/*
 * Moves the main menu between its panels: the Open methods switch the wanted panel on, switch
 * certain others off and end with the click sound. awake() publishes the menu through Instance and
 * looks up the sound manager that Click() needs; onDestroy() withdraws the pointer.
 */
#include "ui/MainMenuHomeScene.h"

#include "audio/SoundManager.h"
#include "engine/core/World.h"

namespace cloudhop {

MainMenuHomeScene* MainMenuHomeScene::Instance = nullptr;

namespace {
// An unset panel is skipped, so the menu works with some of them left out.
void show(const Ref<SceneObject>& panel, bool visible) {
    if (SceneObject* o = panel.get()) { o->setActive(visible); }
}
}  // namespace

void MainMenuHomeScene::describe(Describe<MainMenuHomeScene>& d) {
    d.field("StartMenu", &MainMenuHomeScene::StartMenu)
        .field("WorldsChoose", &MainMenuHomeScene::WorldsChoose)
        .field("LevelsChoose", &MainMenuHomeScene::LevelsChoose)
        .field("CharacterChoose", &MainMenuHomeScene::CharacterChoose)
        .field("WorldLevel", &MainMenuHomeScene::WorldLevel)
        .state("soundManager", &MainMenuHomeScene::soundManager)
        .op("OpenStartMenu", &MainMenuHomeScene::OpenStartMenu)
        .op("OpenWorldChoose", &MainMenuHomeScene::OpenWorldChoose)
        .op("OpenCharacterChoose", &MainMenuHomeScene::OpenCharacterChoose)
        .op("Click", &MainMenuHomeScene::Click);
}

void MainMenuHomeScene::awake() {
    Instance = this;
    soundManager = world().findObjectOfType<SoundManager>();
}

void MainMenuHomeScene::start() { show(StartMenu, true); }

void MainMenuHomeScene::onDestroy() {
    // If another menu has already put itself in Instance, it must stay there when this one is
    // destroyed.
    if (Instance == this) { Instance = nullptr; }
}

void MainMenuHomeScene::Click() {
    if (SoundManager* s = soundManager.get()) { SoundManager::PlaySfx(s->soundClick); }
}

void MainMenuHomeScene::OpenStartMenu() {
    show(StartMenu, true);
    show(WorldsChoose, false);
    show(CharacterChoose, false);
    Click();
}

void MainMenuHomeScene::OpenWorldChoose() {
    show(StartMenu, false);
    show(WorldsChoose, true);
    // Needed on the way back from a world's levels, since OpenWorld() leaves LevelsChoose on.
    show(LevelsChoose, false);
    Click();
}

void MainMenuHomeScene::OpenCharacterChoose() {
    show(StartMenu, false);
    show(CharacterChoose, true);
    Click();
}

// With three groups, worldNumber 2 shows entry 1 and hides entries 0 and 2; 0 or 4 hides all
// three.
void MainMenuHomeScene::OpenWorld(int worldNumber) {
    show(WorldsChoose, false);
    show(LevelsChoose, true);
    for (size_t i = 0; i < WorldLevel.size(); ++i) {
        // Compared in 64 bits: any int the caller passes, however large or negative, is just "no group".
        show(WorldLevel[i], static_cast<long long>(i) == static_cast<long long>(worldNumber) - 1);
    }
    Click();
}

CLOUDHOP_COMPONENT(MainMenuHomeScene)

}  // namespace cloudhop
