#include "movement/ControllerInput.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "flow/GameManager.h"
#include "movement/Player.h"

namespace cloudhop {

void ControllerInput::describe(Describe<ControllerInput>& d) {
    using C = ControllerInput;
    d.field("rangeAttack", &C::rangeAttack)
        .state("player", &C::player)
        .op("MoveLeft", &C::MoveLeft)
        .op("MoveRight", &C::MoveRight)
        .op("StopMove", &C::StopMove)
        .op("Jump", &C::Jump)
        .op("JumpOff", &C::JumpOff)
        .op("FallDown", &C::FallDown)
        .op("MeleeAttack", &C::MeleeAttack)
        .op("RangeAttack", &C::RangeAttack);
}

void ControllerInput::start() {
    player = world().findObjectOfType<Player>();
    if (!player) { logLine("There are no Player character on scene"); }
}

void ControllerInput::update() {
    SceneObject* button = rangeAttack.get();
    if (!button || !GameManager::Instance) { return; }
    const bool show = GameManager::Instance->Bullet > 0;
    if (button->activeSelf() != show) { button->setActive(show); }
}

Player* ControllerInput::Controllable() const {
    // Without a game manager (a bare test scene) the buttons still drive the player.
    if (GameManager::Instance && GameManager::Instance->State != GameState::Playing) { return nullptr; }
    return player.get();
}

void ControllerInput::MoveLeft() {
    if (Player* p = Controllable()) { p->MoveLeft(); }
}
void ControllerInput::MoveRight() {
    if (Player* p = Controllable()) { p->MoveRight(); }
}
void ControllerInput::StopMove() {
    if (Player* p = Controllable()) { p->StopMove(); }
}
void ControllerInput::Jump() {
    if (Player* p = Controllable()) { p->Jump(); }
}
void ControllerInput::JumpOff() {
    if (Player* p = Controllable()) { p->JumpOff(); }
}
void ControllerInput::FallDown() {
    if (Player* p = Controllable()) { p->FallDown(); }
}
void ControllerInput::MeleeAttack() {
    if (Player* p = Controllable()) { p->MeleeAttack(); }
}
void ControllerInput::RangeAttack() {
    if (Player* p = Controllable()) { p->RangeAttack(); }
}

CLOUDHOP_COMPONENT(ControllerInput)

}  // namespace cloudhop
