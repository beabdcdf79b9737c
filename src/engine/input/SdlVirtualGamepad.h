#pragma once
// A game controller made of software (SDL's virtual joysticks): it arrives like a plugged-in pad,
// and its sticks and buttons are set from code. Tests and bots drive the real controller path
// with it.
#include <memory>
#include <string>

#include "engine/input/SdlGamepadMapper.h"

// SDL's own name for the type, declared here so the header needs no SDL include.
typedef struct _SDL_Joystick SDL_Joystick;  // NOLINT(bugprone-reserved-identifier)

namespace cloudhop {

class SdlVirtualGamepad {
public:
    /// Attaches the pad; nullptr with `error` set when SDL cannot make one.
    static std::unique_ptr<SdlVirtualGamepad> attach(std::string& error);
    /// Unplugs it.
    ~SdlVirtualGamepad();
    SdlVirtualGamepad(const SdlVirtualGamepad&) = delete;
    SdlVirtualGamepad& operator=(const SdlVirtualGamepad&) = delete;

    /// -1..1; y grows downwards.
    void setAxis(SdlGamepadMapper::Axis axis, float value);
    void setButton(SdlGamepadMapper::Button button, bool down);

private:
    SdlVirtualGamepad() = default;
    SDL_Joystick* joystick_ = nullptr;
    int deviceIndex_ = -1;
    bool init_ = false;
};

}  // namespace cloudhop
