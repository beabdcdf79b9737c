#include "engine/runner/WindowFocusPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace cloudhop {

void WindowFocusPause::lost() {
    if (away_) { return; }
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

void WindowFocusPause::gained() {
    if (!away_) { return; }
    away_ = false;
    audio_.setMuted(wasMuted_);
    audio_.pauseAll(false);
    if (pauseGame_ && world_.time().timeScale == 0) { world_.time().timeScale = savedScale_; }
}

}  // namespace cloudhop
