/*
 * Polls the saved balance and copies it into the label, remembering the last value to skip
 * needless writes.
 */
#include "ui/MainMenuUpdateCoins.h"

#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "flow/GlobalValue.h"

namespace cloudhop {

void MainMenuUpdateCoins::describe(Describe<MainMenuUpdateCoins>& d) { d.field("coins", &MainMenuUpdateCoins::coins); }

void MainMenuUpdateCoins::update() {
    const int value = GlobalValue::SavedCoins(world().prefs());
    // Without hasShown_, a first balance of 0 would match shown_ and not be written.
    if (hasShown_ && value == shown_) { return; }  // the label changes only with the balance
    if (UiText* t = coins.get()) { t->text = std::to_string(value); }
    shown_ = value;
    hasShown_ = true;
}

CLOUDHOP_COMPONENT(MainMenuUpdateCoins)

}  // namespace cloudhop
