#include "objects/AutoSpawn.h"

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"

namespace cloudhop {

void AutoSpawn::describe(Describe<AutoSpawn>& d) {
    using A = AutoSpawn;
    d.field("SpawnObjects", &A::SpawnObjects)
        .field("maxItemsSpawned", &A::maxItemsSpawned)
        .stateProperty("spawnedCount", &A::spawnedCount)
        .field("autoSpawn", &A::autoSpawn)
        .field("TimeMin", &A::TimeMin)
        .field("TimeMax", &A::TimeMax)
        .field("spawnSound", &A::spawnSound)
        .field("spawnSoundVolume", &A::spawnSoundVolume)
        .op("Play", &A::Play);
}

void AutoSpawn::start() {
    if (SpawnObjects.empty()) {
        logLine("AutoSpawn on '" + gameObject().path() + "' has no SpawnObjects: it spawns nothing");
    }
    if (autoSpawn) { startRoutine(PlayOncePlaying()); }
    // The spawn Play schedules comes later, so the run counts from here.
    spawnedCount_ = 0;
}

Routine AutoSpawn::PlayOncePlaying() {
    // A run started under the start panel would end after its first spawn, finding the game not
    // yet played: it starts with play instead.
    while (GameManager::Instance && GameManager::Instance->State == GameState::Menu) { co_await wait(0); }
    Play();
}

void AutoSpawn::Play() {
    played_ = true;
    startRoutine(SpawnAfter(Random::range(TimeMin, TimeMax)));
}

void AutoSpawn::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    stopAllRoutines();
    for (const Ref<SceneObject>& made : made_) {
        if (SceneObject* o = made.get()) { world().destroy(*o); }
    }
    made_.clear();
    spawnedCount_ = 0;
    if (played_) { Play(); }
}

Routine AutoSpawn::SpawnAfter(float delay) {
    co_await wait(delay);
    SoundManager::PlaySfx(spawnSound, spawnSoundVolume);
    if (!SpawnObjects.empty()) {
        const int pick = Random::range(0, static_cast<int>(SpawnObjects.size()));
        // An empty entry is a spawn that makes nothing.
        if (SceneObject* made =
                spawnCopy(world(), SpawnObjects[static_cast<size_t>(pick)], transform().position(), 0)) {
            made_.emplace_back(made);
        }
    }
    ++spawnedCount_;
    // The spawn that was due is always made; only the next one asks whether the game goes on.
    const GameManager* gm = GameManager::Instance;
    if (maxItemsSpawned >= 1 && spawnedCount_ < maxItemsSpawned && gm && gm->State == GameState::Playing) {
        startRoutine(SpawnAfter(Random::range(TimeMin, TimeMax)));
    }
}

CLOUDHOP_COMPONENT(AutoSpawn)

}  // namespace cloudhop
