#include "ui/MenuManager.h"

#include "ads/AdControl.h"
#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PlayActions.h"
#include "engine/platform/AdService.h"
#include "engine/platform/PrefStore.h"
#include "engine/runner/RunJournal.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "ui/LoadingSreen.h"

namespace cloudhop {

MenuManager* MenuManager::Instance = nullptr;

namespace {
constexpr float kStartPanelTime = 2.0f;
constexpr float kStartPanelExit = 0.5f;  // length of the start panel's "play" exit animation
constexpr float kGameOverDelay = 1.0f;
constexpr float kGameFinishDelay = 2.0f;
const char* const kMainMenuScene = "MainMenu";

void show(const Ref<SceneObject>& panel, bool visible) {
    if (SceneObject* o = panel.get()) { o->setActive(visible); }
}

void showInterstitial() {
    if (AdControl::control) { AdControl::control->showGoogleAd(); }
}

void clickSound() {
    if (SoundManager::Instance) { SoundManager::PlaySfx(SoundManager::Instance->soundClick); }
}
}  // namespace

void MenuManager::describe(Describe<MenuManager>& d) {
    d.field("Startmenu", &MenuManager::Startmenu)
        .required()
        .field("GUI", &MenuManager::GUI)
        .required()
        .field("Gameover", &MenuManager::Gameover)
        .required()
        .field("GameFinish", &MenuManager::GameFinish)
        .required()
        .field("GamePause", &MenuManager::GamePause)
        .required()
        .op("GameOver", &MenuManager::GameOver)
        .op("Gamefinish", &MenuManager::Gamefinish)
        .op("Pause", &MenuManager::Pause)
        .op("RestartGame", &MenuManager::RestartGame)
        .op("HomeScene", &MenuManager::HomeScene)
        .op("NextLevel", &MenuManager::NextLevel)
        .op("GotoCheckPoint", &MenuManager::GotoCheckPoint);
}

void MenuManager::awake() {
    Instance = this;
    levelOfScene_ = GlobalValue::levelPlaying;
    show(Startmenu, true);
    // A resumed run stands at its last kept frame behind the pause panel.
    if (RunJournal* journal = world().services().journal) {
        journal->onResumed = [this] {
            if (GameManager::Instance && GameManager::Instance->State == GameState::Playing &&
                world().time().timeScale != 0) {
                Pause();
            }
        };
    }
}

void MenuManager::start() { startRoutine(StartLevelDelayed(kStartPanelTime)); }

void MenuManager::onDestroy() {
    if (Instance == this) { Instance = nullptr; }
    if (RunJournal* journal = world().services().journal) { journal->onResumed = nullptr; }
}

void MenuManager::GameOver() { startRoutine(GameOverDelayed(kGameOverDelay)); }

void MenuManager::Gamefinish() { startRoutine(GameFinishDelayed(kGameFinishDelay)); }

void MenuManager::update() {
    // The pause key (Escape, P, a pad's Start) does what the HUD's pause button does, during play.
    Input* input = world().services().input;
    if (!input || !input->actionDown(PlayActions::Pause)) { return; }
    if (GameManager::Instance && GameManager::Instance->State == GameState::Playing) { Pause(); }
}

void MenuManager::Pause() {
    clickSound();
    float& scale = world().time().timeScale;
    if (scale == 0) {
        show(GamePause, false);
        show(GUI, true);
        scale = 1;
    } else {
        show(GamePause, true);
        show(GUI, false);
        scale = 0;
    }
    SoundManager::DuckMusic(scale == 0);
    // A pause is where a phone's player most often leaves: the run so far is kept at once.
    if (RunJournal* journal = world().services().journal) { journal->save(); }
}

void MenuManager::RestartGame() {
    world().time().timeScale = 1;
    showInterstitial();
    clickSound();
    LoadingSreen::Show();
    reloadActiveScene();
}

void MenuManager::HomeScene() {
    clickSound();
    if (RunJournal* journal = world().services().journal) { journal->end(); }
    world().time().timeScale = 1;
    showInterstitial();
    if (AdControl::control && AdControl::control->bannerView) { AdControl::control->bannerView->show(); }
    loadSceneNamed(kMainMenuScene);
}

void MenuManager::NextLevel() {
    world().time().timeScale = 1;
    showInterstitial();
    clickSound();
    if (!LevelManager::Instance) { return; }
    const std::string& next = LevelManager::Instance->nextLevelName;
    if (next.empty()) {
        logLine("LevelManager.nextLevelName is empty: there is no next level to load");
        return;
    }
    // The level loaded next is the one after this one, whatever the world's highest reached level
    // is; counted from this scene's level, so pressing again while the load waits changes nothing.
    if (loadSceneNamed(next)) { GlobalValue::levelPlaying = levelOfScene_ + 1; }
}

void MenuManager::GotoCheckPoint() {
    clickSound();
    show(GUI, true);
    show(Gameover, false);
    SoundManager::DuckMusic(false);
    if (LevelManager::Instance && LevelManager::Instance->isLastLevelOfWorld) {
        RestartGame();
    } else if (GameManager::Instance) {
        GameManager::Instance->GotoCheckPoint();
    }
}

bool MenuManager::loadSceneNamed(const std::string& name) {
    // A name missing from the scene list is a content mistake: say so and stay in the level.
    if (world().assets().sceneIndex(name) < 0) {
        logLine("There is no scene named '" + name + "' in the scene list (assets/project.json)");
        return false;
    }
    // The overlay goes up only for a load that happens: a refused one must not cover the level for good.
    LoadingSreen::Show();
    world().scenes().loadScene(name);
    return true;
}

void MenuManager::reloadActiveScene() { world().scenes().reloadActiveScene(); }

Routine MenuManager::StartLevelDelayed(float delay) {
    co_await wait(delay - kStartPanelExit);
    if (SceneObject* panel = Startmenu.get()) {
        if (auto* anim = panel->get<Animator>()) { anim->setTrigger("play"); }
    }
    co_await wait(kStartPanelExit);
    show(Startmenu, false);
    // A level won or lost while the panel was up keeps its own panel: no HUD, no start.
    if (GameManager::Instance && GameManager::Instance->State != GameState::Menu) { co_return; }
    show(GUI, true);
    if (GameManager::Instance) { GameManager::Instance->StartGame(); }
}

Routine MenuManager::GameOverDelayed(float delay) {
    show(GUI, false);
    co_await wait(delay);
    show(Gameover, true);
    SoundManager::DuckMusic(true);
}

Routine MenuManager::GameFinishDelayed(float delay) {
    show(GUI, false);
    co_await wait(delay);
    show(GameFinish, true);
}

CLOUDHOP_COMPONENT(MenuManager)

}  // namespace cloudhop
