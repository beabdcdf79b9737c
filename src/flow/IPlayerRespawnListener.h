#pragma once

namespace cloudhop {

class CheckPoint;
class Player;

/// Level objects that return to their starting state when the player respawns at their checkpoint.
class IPlayerRespawnListener {
public:
    virtual ~IPlayerRespawnListener() = default;
    virtual void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) = 0;
};

}  // namespace cloudhop
