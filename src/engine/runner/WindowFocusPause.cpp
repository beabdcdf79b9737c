#include "engine/runner/WindowFocusPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace cloudhop {

void WindowFocusPause::lost() {
    focusLost_ = true;
    follow();
}

void WindowFocusPause::gained() {
    focusLost_ = false;
    follow();
}

void WindowFocusPause::covered(bool on) {
    covered_ = on;
    follow();
}

void WindowFocusPause::follow() {
    // Either reason alone keeps the game away: the focus coming back under the card changes nothing.
    const bool away = focusLost_ || covered_;
    if (away == away_) { return; }
    if (away) {
        leave();
    } else {
        comeBack();
    }
}

void WindowFocusPause::leave() {
    away_ = true;
    input_.releaseAll();  // keys let go while away would otherwise stay held
    audio_.pauseAll(true);
    wasMuted_ = audio_.muted();
    audio_.setMuted(true);
    if (pauseGame_) {
        savedScale_ = world_.time().timeScale;
        world_.time().timeScale = 0;
    }
}

void WindowFocusPause::comeBack() {
    away_ = false;
    audio_.setMuted(wasMuted_);
    audio_.pauseAll(false);
    if (pauseGame_ && world_.time().timeScale == 0) { world_.time().timeScale = savedScale_; }
}

}  // namespace cloudhop
