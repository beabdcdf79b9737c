#pragma once
// The target of a level's on-screen buttons: forwards each press to the player while the game is
// being played, and shows the shoot button only while bullets are left.
#include "engine/core/Component.h"

namespace cloudhop {

class Player;

class ControllerInput : public Component {
public:
    Ref<SceneObject> rangeAttack;
    Ref<Player> player;

    void MoveLeft();
    void MoveRight();
    void StopMove();
    void Jump();
    void JumpOff();
    void FallDown();
    void MeleeAttack();
    void RangeAttack();

    void start() override;
    void update() override;

    static void describe(Describe<ControllerInput>& d);

private:
    /// The player to drive, or null while the game is not being played.
    Player* Controllable() const;
};

}  // namespace cloudhop
