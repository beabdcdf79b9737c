/*
 * Replays the loss of a life whenever the panel is enabled. onEnable stores the lives left, shows
 * one more than that and starts a routine; after the delay the routine writes the true number and
 * picks which buttons to offer. livesLeft_ carries the number between the two, so it must be set
 * before the routine starts.
 */
#include "ui/Menu_Gameover.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiText.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "ui/NumberFormat.h"

namespace cloudhop {

namespace {
constexpr float kLivesCountDelay = 1.0f;

void show(const Ref<SceneObject>& o, bool visible) {
    if (SceneObject* s = o.get()) { s->setActive(visible); }
}
}  // namespace

void Menu_Gameover::describe(Describe<Menu_Gameover>& d) {
    d.field("liveText", &Menu_Gameover::liveText)
        .required()
        .field("Next", &Menu_Gameover::Next)
        .required()
        .field("StartOver", &Menu_Gameover::StartOver)
        .required()
        .field("Buttons", &Menu_Gameover::Buttons)
        .required()
        .field("timeUpText", &Menu_Gameover::timeUpText)
        .stateProperty("livesLeft", &Menu_Gameover::livesLeft);
}

void Menu_Gameover::awake() {
    if (LevelManager::Instance && LevelManager::Instance->isLastLevelOfWorld) { show(Next, false); }
}

void Menu_Gameover::onEnable() {
    // Hidden until the count is over, because the choice of buttons depends on its result.
    show(Buttons, false);
    GameManager* gm = GameManager::Instance;
    // The isNoLives flag outranks the saved number, and a missing game manager also counts as no
    // lives.
    livesLeft_ = (!gm || gm->isNoLives) ? 0 : gm->SavedLives();
    const int reached = GlobalValue::levelReached(world().prefs(), GlobalValue::worldPlaying);
    // Next is for a level already passed: playing 3 with 5 reached shows it, playing 5 with 5
    // reached hides it.
    show(Next, GlobalValue::levelPlaying < reached);
    show(timeUpText, LevelManager::Instance && LevelManager::Instance->timeUp);
    // With 2 lives left the label reads 03 here and 02 after the delay.
    if (UiText* t = liveText.get()) { t->text = NumberFormat::zeroPadded(livesLeft_ + 1, 2); }
    startRoutine(ShowLivesLeft(kLivesCountDelay));
}

Routine Menu_Gameover::ShowLivesLeft(float delay) {
    co_await wait(delay);
    if (UiText* t = liveText.get()) {
        t->text = NumberFormat::zeroPadded(livesLeft_, 2);
        if (auto* anim = t->gameObject().get<Animator>()) { anim->setTrigger("live"); }
    }
    // StartOver and Buttons exclude each other: at 0 lives only a fresh start is offered, from 1
    // up the normal buttons.
    if (livesLeft_ < 1) {
        show(StartOver, true);
        show(Buttons, false);
    } else {
        show(StartOver, false);
        show(Buttons, true);
    }
}

CLOUDHOP_COMPONENT(Menu_Gameover)

}  // namespace cloudhop
