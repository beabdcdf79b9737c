/*
 * Attaches a virtual joystick to SDL and writes axis and button states into it, which SDL then
 * reports like those of a real pad. attach() records each step in a field as it succeeds, and the
 * destructor undoes only the recorded steps, in reverse order.
 */
#include "engine/input/SdlVirtualGamepad.h"

#include <SDL.h>

#include <cmath>

namespace cloudhop {

namespace {

int sdlButton(SdlGamepadMapper::Button b) {
    using B = SdlGamepadMapper::Button;
    switch (b) {
    case B::A:
        return SDL_CONTROLLER_BUTTON_A;
    case B::B:
        return SDL_CONTROLLER_BUTTON_B;
    case B::X:
        return SDL_CONTROLLER_BUTTON_X;
    case B::Y:
        return SDL_CONTROLLER_BUTTON_Y;
    case B::Start:
        return SDL_CONTROLLER_BUTTON_START;
    case B::Back:
        return SDL_CONTROLLER_BUTTON_BACK;
    case B::DpadLeft:
        return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case B::DpadRight:
        return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case B::DpadUp:
        return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case B::DpadDown:
        return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case B::Other:
        break;
    }
    // No matching SDL button; setButton ignores such a request.
    return -1;
}

}  // namespace

std::unique_ptr<SdlVirtualGamepad> SdlVirtualGamepad::attach(std::string& error) {
    // make_unique cannot reach the private constructor. From here on, each early return destroys
    // the half-built pad, which cleans up after itself.
    std::unique_ptr<SdlVirtualGamepad> pad(new SdlVirtualGamepad());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    pad->init_ = true;
    pad->deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
    if (pad->deviceIndex_ < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    pad->joystick_ = SDL_JoystickOpen(pad->deviceIndex_);
    if (!pad->joystick_) {
        error = SDL_GetError();
        return nullptr;
    }
    return pad;
}

SdlVirtualGamepad::~SdlVirtualGamepad() {
    // The joystick is closed before its device is detached, and the subsystem is released last
    // because both calls need it.
    if (joystick_) { SDL_JoystickClose(joystick_); }
    if (deviceIndex_ >= 0) { SDL_JoystickDetachVirtual(deviceIndex_); }
    if (init_) { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
}

void SdlVirtualGamepad::setAxis(SdlGamepadMapper::Axis axis, float value) {
    const int a = axis == SdlGamepadMapper::Axis::LeftX   ? SDL_CONTROLLER_AXIS_LEFTX
                  : axis == SdlGamepadMapper::Axis::LeftY ? SDL_CONTROLLER_AXIS_LEFTY
                                                          : -1;
    if (a < 0) { return; }
    // Clamped before scaling, since 2.0 would become 65534 and not fit a Sint16. -1 becomes
    // -32767, which SdlInputPump divides back to exactly -1.
    const float v = value < -1 ? -1.0f : (value > 1 ? 1.0f : value);
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(std::lround(v * 32767.0f)));
}

void SdlVirtualGamepad::setButton(SdlGamepadMapper::Button button, bool down) {
    const int b = sdlButton(button);
    if (b >= 0) { SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED); }
}

}  // namespace cloudhop
