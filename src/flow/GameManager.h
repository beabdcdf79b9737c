#pragma once
// The level's game state, counters and stored-progress rules. Reached through Instance.
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mathf.h"
#include "flow/GameState.h"

namespace cloudhop {

class IGameFlowListener;
class Player;
class SoundManager;
class Template;

enum class ZeroLiveAction { ResetHighestWorlds = 0, ResetAllWorlds = 1 };
inline constexpr EnumEntry kZeroLiveActionNames[] = {{0, "ResetHighestWorlds"}, {1, "ResetAllWorlds"}};
inline std::span<const EnumEntry> enumEntries(ZeroLiveAction) { return kZeroLiveActionNames; }

class GameManager : public Component {
public:
    /// The current level's game manager; reads empty once its scene is gone.
    static GameManager* Instance;

    GameState State = GameState::Menu;
    ZeroLiveAction zeroLiveAction = ZeroLiveAction::ResetHighestWorlds;
    const Template* FadeInEffect = nullptr;
    const Template* FloatingText = nullptr;
    /// The level's menus (an IGameFlowListener); floating texts are placed under its transform.
    Ref<Component> menuManager;
    int defaultLive = 10;
    int defaultBullet = 3;
    Ref<SoundManager> soundManager;
    bool isNoLives = false;
    int Point = 0;
    int checkpointPoint = 0;
    int Coin = 0;
    int checkpointCoin = 0;
    int Bullet = 0;
    int checkpointBullet = 0;

    Player* GetPlayer() const;
    Ref<Player> playerRef() const { return player_; }

    int SavedLives() const;
    void SetSavedLives(int v);
    int SavedCoins() const;
    void SetSavedCoins(int v);
    int SavedPoints() const;
    void SetSavedPoints(int v);
    int SavedBullets() const;
    void SetSavedBullets(int v);

    // The counters stop at the ends of int: a pickup never turns a full purse into a debt.
    void AddPoint(int pointToAdd) { Point = Mathf::AddSaturating(Point, pointToAdd); }
    void AddCoin(int coinToAdd) { Coin = Mathf::AddSaturating(Coin, coinToAdd); }
    void AddBullet(int bulletToAdd) { Bullet = Mathf::AddSaturating(Bullet, bulletToAdd); }
    void ShowFloatingText(const std::string& text, Vec2 position, Color color);
    void StartGame();
    void GameOver();
    void GameFinish();
    void SaveCheckPoint();
    void GotoCheckPoint();

    static void describe(Describe<GameManager>& d);
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    /// The menus to tell about the end of the game: the scene's, also before the first frame.
    IGameFlowListener* Menus();

    void swapInPickedCharacter();
    Ref<Player> player_;
};

}  // namespace cloudhop
