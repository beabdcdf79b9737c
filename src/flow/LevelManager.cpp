/*
 * Runs the course of a level: it sorts the checkpoints by x, shares the respawn listeners out
 * among them, advances the current checkpoint as the player passes the next and counts down the
 * clock. The list built in awake must exist before start assigns listeners to it. KillPlayer ends
 * in GameManager::GameOver, and a respawn arrives through GameManager::GotoCheckPoint. GameManager
 * sets its State to Playing before calling in here, because the countdown stops in any other
 * state.
 */
#include "flow/LevelManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "flow/CheckPoint.h"
#include "flow/GameManager.h"
#include "flow/IPlayerRespawnListener.h"
#include "movement/CameraFollow.h"
#include "movement/Player.h"

namespace cloudhop {

LevelManager* LevelManager::Instance = nullptr;

namespace {
constexpr float kSpawnDelay = 0.1f;
constexpr double kTickSeconds = 1.0;
}  // namespace

void LevelManager::describe(Describe<LevelManager>& d) {
    d.stateProperty("Player", &LevelManager::playerRef)
        .state("cameraFollow", &LevelManager::cameraFollow)
        .state("checkpoints", &LevelManager::checkpoints)
        .state("currentCheckpointIndex", &LevelManager::currentCheckpointIndex)
        .field("isLastLevelOfWorld", &LevelManager::isLastLevelOfWorld)
        .field("LevelName", &LevelManager::LevelName)
        .field("nextLevelName", &LevelManager::nextLevelName)
        .field("timer", &LevelManager::timer)
        .state("currentTimer", &LevelManager::currentTimer)
        .state("timeUp", &LevelManager::timeUp)
        .state("timerAtCheckpoint", &LevelManager::timerAtCheckpoint)
        .field("alarmTimeLess", &LevelManager::alarmTimeLess)
        .field("soundCheckpoint", &LevelManager::soundCheckpoint)
        .field("soundCheckpointVolume", &LevelManager::soundCheckpointVolume)
        .field("soundTimeLess", &LevelManager::soundTimeLess)
        .field("soundTimeLessVolume", &LevelManager::soundTimeLessVolume)
        .field("soundTimeUp", &LevelManager::soundTimeUp)
        .field("soundTimeUpVolume", &LevelManager::soundTimeUpVolume)
        .op("StartGame", &LevelManager::StartGame)
        .op("KillPlayer", &LevelManager::KillPlayer)
        .op("GotoCheckPoint", &LevelManager::GotoCheckPoint);
}

Player* LevelManager::GetPlayer() const { return player_.get(); }

void LevelManager::awake() {
    Instance = this;
    currentTimer = timer;
    timerAtCheckpoint = timer;

    std::vector<CheckPoint*> found = world().findObjectsOfType<CheckPoint>();
    // Both start and update depend on this left-to-right order. The sort is stable, so checkpoints
    // at the same x stay in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](const CheckPoint* a, const CheckPoint* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    checkpoints.clear();
    for (CheckPoint* c : found) { checkpoints.emplace_back(c); }
    // The first checkpoint is current from the outset, so it is the spawn point and update begins
    // by watching the second; -1 stands for a level without checkpoints.
    currentCheckpointIndex = checkpoints.empty() ? -1 : 0;
}

void LevelManager::start() {
    player_ = world().findObjectOfType<Player>();
    cameraFollow = world().findObjectOfType<CameraFollow>();

    // Each listener belongs to the nearest checkpoint on its left (or at its very x).
    for (IPlayerRespawnListener* listener : world().findObjectsOfType<IPlayerRespawnListener>()) {
        auto* asComponent = dynamic_cast<Component*>(listener);
        if (!asComponent) { continue; }
        const float x = asComponent->transform().position().x;
        // Searching from the right finds the nearest one first: with checkpoints at 0, 50 and 100,
        // a listener at 70 passes over 100 and goes to 50. A listener at -5 matches none and stays
        // unassigned.
        for (auto it = checkpoints.rbegin(); it != checkpoints.rend(); ++it) {
            CheckPoint* checkpoint = it->get();
            if (!checkpoint) { continue; }
            if (x - checkpoint->transform().position().x >= 0) {
                checkpoint->AssignOnjectToCheckPoint(*listener);
                break;
            }
        }
    }
    startRoutine(SpawnPlayerAfter(kSpawnDelay));
}

void LevelManager::onDestroy() {
    if (Instance == this) { Instance = nullptr; }
}

void LevelManager::update() {
    const int next = currentCheckpointIndex + 1;
    if (next >= static_cast<int>(checkpoints.size())) { return; }
    Player* player = player_.get();
    CheckPoint* checkpoint = checkpoints[static_cast<size_t>(next)].get();
    if (!player || !checkpoint) { return; }
    // The player must be strictly past the checkpoint's x; standing exactly on it doesn't count.
    // One checkpoint at most is taken per update, so passing two at once needs two updates.
    if (checkpoint->transform().position().x - player->transform().position().x >= 0) { return; }

    currentCheckpointIndex = next;
    checkpoint->PlayerLeftCheckPoint();
    checkpoint->PlayerHitCheckPoint();
    // The clock is saved in the same step as GameManager's counters, so both describe the moment
    // of passing.
    timerAtCheckpoint = currentTimer;
    SoundManager::PlaySfx(soundCheckpoint, soundCheckpointVolume);
    if (GameManager::Instance) { GameManager::Instance->SaveCheckPoint(); }
}

void LevelManager::StartGame() { startRoutine(CountDown()); }

void LevelManager::KillPlayer() {
    if (Player* p = player_.get()) { p->Kill(); }
    if (CameraFollow* cam = cameraFollow.get()) { cam->setIsFollowing(false); }
    // GameOver sets the State to Dead, and a countdown tick that finds it so ends without taking
    // off a second.
    if (GameManager::Instance) { GameManager::Instance->GameOver(); }
}

void LevelManager::GotoCheckPoint() {
    Player* player = player_.get();
    if (currentCheckpointIndex >= 0 && currentCheckpointIndex < static_cast<int>(checkpoints.size()) && player) {
        // SpawnPlayer, unlike the PlacePlayer of the level's start, also calls the checkpoint's
        // listeners.
        if (CheckPoint* c = checkpoints[static_cast<size_t>(currentCheckpointIndex)].get()) { c->SpawnPlayer(*player); }
    }
    if (CameraFollow* cam = cameraFollow.get()) {
        cam->setIsFollowing(true);
        // This has to follow the respawn above, since the camera snaps to the player.
        cam->SnapToPlayer();
    }
    // Passing a checkpoint with 80 seconds left gives 80 again after every death there. Until the
    // second checkpoint is passed, this is the full timer set in awake.
    currentTimer = timerAtCheckpoint;
    timeUp = false;
    startRoutine(CountDown());
}

bool LevelManager::IsBelowLevel(float top) const {
    const CameraFollow* cam = cameraFollow.get();
    const Collider* limits = cam ? cam->Bounds.get() : nullptr;
    return limits && top < limits->bounds().min().y;
}

Routine LevelManager::CountDown() {
    co_await wait(kTickSeconds);
    // Checked after the wait, because the level may have been won, lost or destroyed during that
    // second.
    if (!GameManager::Instance || GameManager::Instance->State != GameState::Playing) { co_return; }
    --currentTimer;
    // Time up comes first: an alarm set at 0 must not let the player outlive the clock.
    if (currentTimer <= 0) {
        SoundManager::PlaySfx(soundTimeUp, soundTimeUpVolume);
        // Set before KillPlayer, so the menus told by GameOver can already see that time ran out.
        timeUp = true;
        KillPlayer();
    } else if (currentTimer == alarmTimeLess) {
        SoundManager::PlaySfx(soundTimeLess, soundTimeLessVolume);
    }
    // Every tick schedules the next, so a chain ends at the first tick that finds the game stopped.
    if (currentTimer >= 1) { startRoutine(CountDown()); }
}

Routine LevelManager::SpawnPlayerAfter(float delay) {
    co_await wait(delay);
    // The -1 must be caught before the cast to size_t below, which would turn it into a huge
    // index.
    if (currentCheckpointIndex == -1) { co_return; }
    Player* player = player_.get();
    CheckPoint* checkpoint = checkpoints[static_cast<size_t>(currentCheckpointIndex)].get();
    if (!player || !checkpoint) { co_return; }
    // Only the player moves: resetting the objects here would undo whatever began in the first
    // tenth of a second (a bird already chasing would be put back and never chase again).
    checkpoint->PlacePlayer(*player);
    if (CameraFollow* cam = cameraFollow.get()) { cam->SnapToPlayer(); }
}

CLOUDHOP_COMPONENT(LevelManager)

}  // namespace cloudhop
