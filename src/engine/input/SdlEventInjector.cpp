/*
 * Builds SDL events by hand and pushes them on SDL's queue, where the program's normal event
 * polling picks them up. Each event starts zeroed, so fields not set here read as 0, and SDL
 * copies it on push, so a local variable is enough.
 */
#include "engine/input/SdlEventInjector.h"

#include <SDL.h>

namespace cloudhop {

void SdlEventInjector::finger(int64_t touchId, int64_t fingerId, Vec2 n, PointerPhase phase, uint32_t windowId) {
    SDL_Event e{};
    e.type =
        phase == PointerPhase::Down ? SDL_FINGERDOWN : (phase == PointerPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION);
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = touchId;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = n.x;
    e.tfinger.y = n.y;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = windowId;
    SDL_PushEvent(&e);
}

void SdlEventInjector::mouse(Vec2 p, PointerPhase phase, bool fromTouch) {
    SDL_Event e{};
    // SDL gives mouse events it makes from touches this special id, which lets a receiver tell
    // them from a real mouse and not count one touch twice.
    const Uint32 which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    if (phase == PointerPhase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.state = SDL_BUTTON_LMASK;
        // The cast drops the fraction: 10.9 becomes 10.
        e.motion.x = static_cast<Sint32>(p.x);
        e.motion.y = static_cast<Sint32>(p.y);
    } else {
        e.type = phase == PointerPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == PointerPhase::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(p.x);
        e.button.y = static_cast<Sint32>(p.y);
    }
    SDL_PushEvent(&e);
}

void SdlEventInjector::key(const char* name, bool down, bool repeat, bool alt) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDL_GetKeyFromName(name);
    // The scancode is looked up from the keycode through the current keyboard layout, so the two
    // fields agree.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void SdlEventInjector::quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace cloudhop
