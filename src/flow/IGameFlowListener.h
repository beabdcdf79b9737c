#pragma once

namespace cloudhop {

/// What the level's menus hear from the game flow: the game manager calls these at the step where
/// the game is over (after the life is spent) and where the level is won (after the player stops).
/// The flow knows nothing else of its menus.
class IGameFlowListener {
public:
    virtual ~IGameFlowListener() = default;
    virtual void GameOver() = 0;
    virtual void Gamefinish() = 0;
};

}  // namespace cloudhop
