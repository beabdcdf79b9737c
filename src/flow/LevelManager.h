#pragma once
// The level's course: the countdown, the checkpoints left to right, killing and respawning the
// player. Reached through Instance.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class CameraFollow;
class CheckPoint;
class Player;

class LevelManager : public Component {
public:
    /// The current level's level manager; reads empty once its scene is gone.
    static LevelManager* Instance;

    Ref<CameraFollow> cameraFollow;
    std::vector<Ref<CheckPoint>> checkpoints;
    int currentCheckpointIndex = -1;
    bool isLastLevelOfWorld = false;
    std::string LevelName = "World 01-01";
    std::string nextLevelName;
    int timer = 120;
    int currentTimer = 0;
    /// The clock ran out and took the player's life; cleared when the player is back in play.
    bool timeUp = false;
    int timerAtCheckpoint = 0;
    int alarmTimeLess = 60;
    const AudioClip* soundCheckpoint = nullptr;
    float soundCheckpointVolume = 0.5f;
    const AudioClip* soundTimeLess = nullptr;
    float soundTimeLessVolume = 0.5f;
    const AudioClip* soundTimeUp = nullptr;
    float soundTimeUpVolume = 0.5f;

    Player* GetPlayer() const;
    Ref<Player> playerRef() const { return player_; }
    void StartGame();
    void KillPlayer();
    void GotoCheckPoint();
    /// Whether something whose top is at `top` lies wholly below the level (the camera's bounds);
    /// never in a level without bounds.
    bool IsBelowLevel(float top) const;

    static void describe(Describe<LevelManager>& d);
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Routine CountDown();
    Routine SpawnPlayerAfter(float delay);
    Ref<Player> player_;
};

}  // namespace cloudhop
