#pragma once
// Drops objects into the level at random intervals: each spawn picks one of its templates at
// random and makes it at the spawner, until a run has made maxItemsSpawned objects or the game is
// no longer being played. Starts by itself when play begins if autoSpawn is set, or by the named
// operation Play. A continue at its checkpoint takes back what it made and, if it had been set off,
// starts its run again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class AudioClip;
class Template;

class AutoSpawn : public Component, public IPlayerRespawnListener {
public:
    std::vector<const Template*> SpawnObjects;
    int maxItemsSpawned = 7;
    bool autoSpawn = false;
    float TimeMin = 0;
    float TimeMax = 0;
    const AudioClip* spawnSound = nullptr;
    float spawnSoundVolume = 0.5f;

    int spawnedCount() const { return spawnedCount_; }

    /// Starts a chain of delayed spawns; every call starts one of its own, and chains share the count.
    void Play();
    /// The objects it made so far go (they have no start of their own to go back to), the count
    /// starts again, and a run already set off starts over.
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

    static void describe(Describe<AutoSpawn>& d);
    void start() override;

private:
    Routine SpawnAfter(float delay);
    Routine PlayOncePlaying();

    int spawnedCount_ = 0;
    bool played_ = false;
    std::vector<Ref<SceneObject>> made_;
};

}  // namespace cloudhop
