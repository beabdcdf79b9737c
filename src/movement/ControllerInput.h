#pragma once
// The target of a level's on-screen buttons: each button holds the play action the keyboard and the
// pads also feed (the player reads only those), taken only while the game is being played; and the
// shoot button shows only while bullets are left.
#include <string_view>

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
    bool Playing() const;
    void Hold(std::string_view action);
    void Release(std::string_view action);
};

}  // namespace cloudhop
