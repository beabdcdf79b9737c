/*
 * Turns on-screen button calls into held or released play actions on the shared Input service.
 * Presses go through Hold, which refuses them unless the game is being played, while Release works
 * in every state. Separately, update shows or hides the shoot button by the bullet count.
 */
#include "movement/ControllerInput.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PlayActions.h"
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
    // A missing player is only logged, since the button methods act on Input and do not use this
    // reference.
    if (!player) { logLine("There are no Player character on scene"); }
}

void ControllerInput::update() {
    SceneObject* button = rangeAttack.get();
    // With no button assigned or no game manager, the button's visibility is left as it is.
    if (!button || !GameManager::Instance) { return; }
    const bool show = GameManager::Instance->Bullet > 0;
    if (button->activeSelf() != show) { button->setActive(show); }
}

bool ControllerInput::Playing() const {
    // Without a game manager (a bare test scene) the buttons still drive the player.
    return !GameManager::Instance || GameManager::Instance->State == GameState::Playing;
}

void ControllerInput::Hold(std::string_view action) {
    Input* in = world().services().input;
    if (in && Playing()) { in->holdAction(action, true); }
}

void ControllerInput::Release(std::string_view action) {
    // Always let go, so a button held when play stopped does not stay held.
    if (Input* in = world().services().input) { in->holdAction(action, false); }
}

void ControllerInput::MoveLeft() { Hold(PlayActions::MoveLeft); }
void ControllerInput::MoveRight() { Hold(PlayActions::MoveRight); }
// One call ends either direction and a FallDown as well, so the caller need not know which action
// was held.
void ControllerInput::StopMove() {
    Release(PlayActions::MoveLeft);
    Release(PlayActions::MoveRight);
    Release(PlayActions::Down);
}
// The hold lasts until JumpOff, so the two must be called as a pair.
void ControllerInput::Jump() { Hold(PlayActions::Jump); }
void ControllerInput::JumpOff() { Release(PlayActions::Jump); }
void ControllerInput::FallDown() { Hold(PlayActions::Down); }
// A tap: the action is let go within the same call, so no second button event is needed to end it.
void ControllerInput::MeleeAttack() {
    Hold(PlayActions::Punch);
    Release(PlayActions::Punch);
}
void ControllerInput::RangeAttack() {
    Hold(PlayActions::Shoot);
    Release(PlayActions::Shoot);
}

CLOUDHOP_COMPONENT(ControllerInput)

}  // namespace cloudhop
