/*
 * Runs the count that ends a level. Waking hides the buttons, start takes copies of the score and
 * the remaining time, and a routine then moves one unit per step from time to score until the
 * buttons appear. Only the copies change, so the game manager's own Point stays as it was.
 */
#include "ui/Menu_Gamefinish.h"

#include "audio/SoundManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "ui/NumberFormat.h"

namespace cloudhop {

void Menu_Gamefinish::describe(Describe<Menu_Gamefinish>& d) {
    d.field("scoreText", &Menu_Gamefinish::scoreText)
        .required()
        .field("timerText", &Menu_Gamefinish::timerText)
        .required()
        .field("Buttons", &Menu_Gamefinish::Buttons)
        .required()
        .field("soundCouting", &Menu_Gamefinish::soundCouting)
        .field("soundCoutingVolume", &Menu_Gamefinish::soundCoutingVolume)
        .field("countingSpeed", &Menu_Gamefinish::countingSpeed)
        .stateProperty("shownScore", &Menu_Gamefinish::shownScore)
        .stateProperty("shownTimer", &Menu_Gamefinish::shownTimer);
}

void Menu_Gamefinish::awake() {
    if (SceneObject* b = Buttons.get()) { b->setActive(false); }
}

void Menu_Gamefinish::start() {
    shownScore_ = GameManager::Instance ? GameManager::Instance->Point : 0;
    shownTimer_ = LevelManager::Instance ? LevelManager::Instance->currentTimer : 0;
    // At a frame time of 0.016 and the default speed of 0.5, the first wait is 0.008 seconds.
    startRoutine(CountTimerStep(countingSpeed * world().time().deltaTime));
}

Routine Menu_Gamefinish::CountTimerStep(float interval) {
    // One remaining second becomes one point per step; each step waits a fraction of a frame, so
    // the count moves on by one every frame at the default speed.
    for (;;) {
        co_await wait(interval);
        // Tested before the subtraction, so a time of 0 or less goes straight to the buttons after
        // one wait. From score 100 and time 3, three steps reach 103 and 0, and the fourth pass
        // ends the routine.
        if (shownTimer_ < 1) {
            if (SceneObject* b = Buttons.get()) { b->setActive(true); }
            co_return;
        }
        --shownTimer_;
        // A score already at the top of the int range stays there instead of overflowing.
        shownScore_ = Mathf::AddSaturating(shownScore_, 1);
        if (UiText* t = timerText.get()) { t->text = NumberFormat::zeroPadded(shownTimer_, 3); }
        if (UiText* t = scoreText.get()) { t->text = NumberFormat::zeroPadded(shownScore_, 7); }
        SoundManager::PlaySfx(soundCouting, soundCoutingVolume);
        // Worked out again for each step, since the frame time varies.
        interval = countingSpeed * world().time().deltaTime;
    }
}

CLOUDHOP_COMPONENT(Menu_Gamefinish)

}  // namespace cloudhop
