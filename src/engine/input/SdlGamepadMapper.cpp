/*
 * Merges the buttons and left sticks of all pads into one on/off state per action. Input handlers
 * update a single pad's state and then call refresh, which appends to changes_ only the actions
 * whose merged state flipped.
 */
#include "engine/input/SdlGamepadMapper.h"

#include <algorithm>

namespace cloudhop {

SdlGamepadMapper::Pad* SdlGamepadMapper::find(int32_t id) {
    for (Pad& p : pads_) {
        if (p.id == id) { return &p; }
    }
    return nullptr;
}

void SdlGamepadMapper::addPad(int32_t id) {
    if (find(id)) { return; }
    Pad p;
    p.id = id;
    pads_.push_back(p);
}

void SdlGamepadMapper::removePad(int32_t id) {
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; }), pads_.end());
    // An action held only by the removed pad has to be reported as let go, or it would stay on.
    refresh();
}

void SdlGamepadMapper::button(int32_t id, Button b, bool down) {
    Pad* p = find(id);
    if (!p) {
        // Events can come before the device's arrival is seen; take the pad on then.
        addPad(id);
        // Looked up again, as addPad has just put the pad into pads_.
        p = find(id);
    }
    Action a = kActionCount;
    switch (b) {
    case Button::A:
        a = Jump;
        break;
    case Button::X:
        a = Punch;
        break;
    case Button::B:
        a = Shoot;
        break;
    case Button::Start:
        a = Pause;
        break;
    case Button::DpadLeft:
        a = MoveLeft;
        break;
    case Button::DpadRight:
        a = MoveRight;
        break;
    case Button::DpadDown:
        a = Down;
        break;
    case Button::DpadUp:
        a = Up;
        break;
    default:
        return;
    }
    p->buttons[a] = down;
    refresh();
}

void SdlGamepadMapper::axis(int32_t id, Axis ax, float v) {
    Pad* p = find(id);
    if (!p) {
        addPad(id);
        p = find(id);
    }
    // Two thresholds stop a stick resting near the limit from flickering. If press were 0.5 and
    // release 0.3, a stick at 0.4 would keep whatever state it had.
    auto hysteresis = [](bool on, float amount, float press, float release) {
        return on ? amount > release : amount >= press;
    };
    if (ax == Axis::LeftX) {
        // Left and up are the negative ends of the axes, so v is negated for them.
        p->stick[MoveLeft] = hysteresis(p->stick[MoveLeft], -v, kPressX, kReleaseX);
        p->stick[MoveRight] = hysteresis(p->stick[MoveRight], v, kPressX, kReleaseX);
    } else if (ax == Axis::LeftY) {
        p->stick[Down] = hysteresis(p->stick[Down], v, kPressDown, kReleaseDown);
        p->stick[Up] = hysteresis(p->stick[Up], -v, kPressDown, kReleaseDown);
    } else {
        return;
    }
    refresh();
}

void SdlGamepadMapper::refresh() {
    for (int i = 0; i < kActionCount; ++i) {
        bool on = false;
        // While two pads hold Jump, letting go on one changes nothing; the same goes for a button
        // and a stick on one pad.
        for (const Pad& p : pads_) { on = on || p.buttons[static_cast<size_t>(i)] || p.stick[static_cast<size_t>(i)]; }
        if (on != emitted_[static_cast<size_t>(i)]) {
            emitted_[static_cast<size_t>(i)] = on;
            changes_.push_back({static_cast<Action>(i), on});
        }
    }
}

}  // namespace cloudhop
