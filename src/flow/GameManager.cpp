#include "flow/GameManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/runner/RunJournal.h"
#include "engine/ui/Canvas.h"
#include "flow/CharacterHolder.h"
#include "flow/FloatingText.h"
#include "flow/GlobalValue.h"
#include "flow/IGameFlowListener.h"
#include "flow/LevelManager.h"
#include "movement/Player.h"

namespace cloudhop {

GameManager* GameManager::Instance = nullptr;

namespace {
constexpr float kEndSoundVolume = 0.5f;
}

void GameManager::describe(Describe<GameManager>& d) {
    d.state("State", &GameManager::State)
        .field("zeroLiveAction", &GameManager::zeroLiveAction)
        .field("FadeInEffect", &GameManager::FadeInEffect)
        .field("FloatingText", &GameManager::FloatingText)
        .state("menuManager", &GameManager::menuManager)
        .field("defaultLive", &GameManager::defaultLive)
        .field("defaultBullet", &GameManager::defaultBullet)
        .stateProperty("Player", &GameManager::playerRef)
        .state("soundManager", &GameManager::soundManager)
        .state("isNoLives", &GameManager::isNoLives)
        .state("Point", &GameManager::Point)
        .state("checkpointPoint", &GameManager::checkpointPoint)
        .state("Coin", &GameManager::Coin)
        .state("checkpointCoin", &GameManager::checkpointCoin)
        .state("Bullet", &GameManager::Bullet)
        .state("checkpointBullet", &GameManager::checkpointBullet)
        .op("StartGame", &GameManager::StartGame)
        .op("GameOver", &GameManager::GameOver)
        .op("GameFinish", &GameManager::GameFinish)
        .op("SaveCheckPoint", &GameManager::SaveCheckPoint)
        .op("GotoCheckPoint", &GameManager::GotoCheckPoint);
}

Player* GameManager::GetPlayer() const { return player_.get(); }

void GameManager::awake() {
    Instance = this;
    State = GameState::Menu;
    player_ = world().findObjectOfType<Player>();
    swapInPickedCharacter();
    // The run is kept from here on, with the numbers the level was opened as.
    if (RunJournal* journal = world().services().journal) {
        const Player* p = player_.get();
        journal->begin(p ? p->gameObject().name() : std::string(),
                       {{"world", GlobalValue::worldPlaying}, {"level", GlobalValue::levelPlaying}});
    }
}

void GameManager::swapInPickedCharacter() {
    // The character picked in the main menu takes the place of the level's own player, which then only
    // marks where and how the player starts.
    const CharacterHolder* holder = CharacterHolder::Instance;
    Player* scenePlayer = player_.get();
    if (!holder || !holder->CharacterPicked || !scenePlayer || !world().services().assets) { return; }
    SceneObject& old = scenePlayer->gameObject();
    const Vec3 position = old.transform().position();
    const float rotation = old.transform().rotation();
    SceneObject& copy = world().assets().instantiate(world(), *holder->CharacterPicked, &position, &rotation);
    world().destroyNow(old);
    player_ = copy.get<Player>();
}

void GameManager::start() {
    menuManager = dynamic_cast<Component*>(world().findObjectOfType<IGameFlowListener>());
    soundManager = world().findObjectOfType<SoundManager>();
    Coin = SavedCoins();
    Bullet = SavedBullets();
    Point = SavedPoints();
}

IGameFlowListener* GameManager::Menus() {
    if (auto* menus = dynamic_cast<IGameFlowListener*>(menuManager.get())) { return menus; }
    return world().findObjectOfType<IGameFlowListener>();
}

void GameManager::onDestroy() {
    if (Instance == this) { Instance = nullptr; }
}

int GameManager::SavedLives() const { return world().prefs().getInt(GlobalValue::Lives, defaultLive); }
void GameManager::SetSavedLives(int v) { world().prefs().setInt(GlobalValue::Lives, v); }
int GameManager::SavedCoins() const { return world().prefs().getInt(GlobalValue::Coins, 0); }
void GameManager::SetSavedCoins(int v) { world().prefs().setInt(GlobalValue::Coins, v); }
int GameManager::SavedPoints() const { return world().prefs().getInt(GlobalValue::Points, 0); }
void GameManager::SetSavedPoints(int v) { world().prefs().setInt(GlobalValue::Points, v); }
int GameManager::SavedBullets() const { return world().prefs().getInt(GlobalValue::Bullets, defaultBullet); }
void GameManager::SetSavedBullets(int v) { world().prefs().setInt(GlobalValue::Bullets, v); }

void GameManager::StartGame() {
    // Only the start of play: a level already won or lost while its start panel was up stays so.
    if (State != GameState::Menu) { return; }
    State = GameState::Playing;
    if (LevelManager::Instance) { LevelManager::Instance->StartGame(); }
}

void GameManager::GameOver() {
    State = GameState::Dead;
    // The life lost and, when it was the last, the fresh start are kept together or not at all.
    PrefStore::Batch death(world().prefs());
    SetSavedLives(Mathf::AddSaturating(SavedLives(), -1));
    if (IGameFlowListener* menus = Menus()) { menus->GameOver(); }
    if (soundManager) { SoundManager::PlaySfx(soundManager->soundGameover, kEndSoundVolume); }
    if (SavedLives() > 0) { return; }
    isNoLives = true;
    if (zeroLiveAction == ZeroLiveAction::ResetHighestWorlds) {
        SetSavedBullets(defaultBullet);
        SetSavedLives(defaultLive);
        SetSavedPoints(0);
    }
}

void GameManager::GameFinish() {
    State = GameState::Finish;
    if (RunJournal* journal = world().services().journal) { journal->end(); }
    if (Player* p = player_.get()) { p->GameFinish(); }
    if (IGameFlowListener* menus = Menus()) { menus->Gamefinish(); }
    if (soundManager) { SoundManager::PlaySfx(soundManager->soundGamefinish, kEndSoundVolume); }

    // The level's coins, points and bullets are kept only together with the level or world it opens:
    // a crash in between must not pay for a win that did not count.
    PrefStore& prefs = world().prefs();
    PrefStore::Batch win(prefs);
    SetSavedCoins(Coin);
    SetSavedPoints(Point);
    SetSavedBullets(Bullet);
    if (LevelManager::Instance && LevelManager::Instance->isLastLevelOfWorld) {
        // Replaying the last level of an earlier world must not take away worlds already opened.
        const int next = Mathf::AddSaturating(GlobalValue::worldPlaying, 1);
        prefs.setInt(GlobalValue::WorldReached, std::max(GlobalValue::worldReached(prefs), next));
        logInfo("Completed the last level, if this is not the final level, please uncheck isLastLevelOfWorld in "
                "LevelManager script");
        return;
    }
    const int reached = GlobalValue::levelReached(prefs, GlobalValue::worldPlaying);
    if (reached == GlobalValue::levelPlaying) {
        prefs.setInt(GlobalValue::levelProgressKey(GlobalValue::worldPlaying), Mathf::AddSaturating(reached, 1));
        logInfo("Unlock new level");
    }
}

void GameManager::SaveCheckPoint() {
    checkpointPoint = Point;
    checkpointCoin = Coin;
    checkpointBullet = Bullet;
}

void GameManager::GotoCheckPoint() {
    State = GameState::Playing;
    // No points at the checkpoint is read as "no checkpoint passed": back to what the level began with.
    if (checkpointPoint == 0) {
        Coin = SavedCoins();
        Bullet = SavedBullets();
        Point = SavedPoints();
    } else {
        Coin = checkpointCoin;
        Bullet = checkpointBullet;
        Point = checkpointPoint;
    }
    if (LevelManager::Instance) { LevelManager::Instance->GotoCheckPoint(); }
    if (FadeInEffect) { world().assets().instantiate(world(), *FadeInEffect); }
}

void GameManager::ShowFloatingText(const std::string& text, Vec2 position, Color color) {
    if (!FloatingText) { return; }
    SceneObject& copy = world().assets().instantiate(world(), *FloatingText);
    Component* menu = menuManager.get();
    if (menu) { copy.transform().setParent(&menu->transform(), false); }
    // The menu's canvas places a child without a rectangle at an offset from its centre, in
    // reference pixels with y up: turn the camera's screen point (pixels, y down) into that.
    Vec3 local(position);
    if (const Camera* cam = Camera::main(world())) {
        const Vec3 screen = cam->worldToScreen(Vec3(position));
        const Vec2 size = cam->screenSize();
        const Canvas* canvas = menu ? menu->gameObject().getInParent<Canvas>() : nullptr;
        const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
        local = {(screen.x - size.x * 0.5f) / scale, (size.y * 0.5f - screen.y) / scale, 0};
    }
    copy.transform().setLocalPosition(local);
    if (auto* label = copy.get<cloudhop::FloatingText>()) { label->SetText(text, color); }
}

CLOUDHOP_COMPONENT(GameManager)

}  // namespace cloudhop
