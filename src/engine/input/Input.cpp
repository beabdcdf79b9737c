/*
 * Turns key, pointer and action events, queued as they arrive, into state that holds for a frame:
 * what is held, and what was just pressed or released. beginFrame() drains the queues in a fixed
 * order, with keys before actions because actions read the key state. A release that arrives in
 * the same frame as its press is put off to the next one, so a quick tap is still seen as held. An
 * action merges three sources: bound keys, device events and on-screen holds.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/input/PlayActions.h"

namespace cloudhop {

Input::Input() {
    for (const PlayActions::Binding& b : PlayActions::kBuiltIn) {
        for (Key k : b.keys) { bindKey(b.action, k); }
    }
}

// ---- queries ------------------------------------------------------------------------------------

bool Input::anyKeyDown() const {
    if (std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end()) { return true; }
    for (const Pointer& p : pointers_) {
        if (p.pressed) { return true; }
    }
    for (const ActionState& a : actions_) {
        if (a.deviceDown) { return true; }
    }
    return false;
}

Input::ActionState* Input::findAction(std::string_view name) {
    for (ActionState& a : actions_) {
        if (a.name == name) { return &a; }
    }
    return nullptr;
}

const Input::ActionState* Input::findAction(std::string_view name) const {
    for (const ActionState& a : actions_) {
        if (a.name == name) { return &a; }
    }
    return nullptr;
}

// Finds or adds. The reference lasts only until another action is added, which is why bindings
// keep an index; actions are not removed, so an index stays good.
Input::ActionState& Input::actionFor(std::string_view name) {
    if (ActionState* a = findAction(name)) { return *a; }
    actions_.push_back({});
    actions_.back().name = std::string(name);
    return actions_.back();
}

bool Input::action(std::string_view name) const {
    const ActionState* a = findAction(name);
    return a && a->held;
}

bool Input::actionDown(std::string_view name) const {
    const ActionState* a = findAction(name);
    return a && a->pressed;
}

bool Input::actionUp(std::string_view name) const {
    const ActionState* a = findAction(name);
    return a && a->released;
}

void Input::bindKey(std::string_view action, Key k) {
    if (k == Key::None || idx(k) >= kKeys) { return; }
    actionFor(action);
    size_t index = static_cast<size_t>(findAction(action) - actions_.data());
    for (const Binding& b : bindings_) {
        if (b.action == index && b.key == k) { return; }
    }
    bindings_.push_back({index, k});
}

// The actions stay, with their indexes. One held only by a key is released at the next
// updateActions().
void Input::clearBindings() { bindings_.clear(); }

bool Input::keyHolds(size_t action) const {
    for (const Binding& b : bindings_) {
        if (b.action == action && held_[idx(b.key)]) { return true; }
    }
    return false;
}

// Unlike the queued events, this acts at once, in mid-frame. Only a release in the same frame as
// the press waits for the next beginFrame().
void Input::holdAction(std::string_view action, bool down) {
    ActionState& a = actionFor(action);
    if (down) {
        if (a.screenUpLater) {
            a.screenUpLater = false;  // let go and held again within the frame: simply held
            return;
        }
        if (a.viaScreen) { return; }
        a.viaScreen = true;
        if (!a.held) {
            a.held = true;
            a.pressed = true;
        }
        return;
    }
    if (!a.viaScreen || a.screenUpLater) { return; }
    if (a.pressed) {
        a.screenUpLater = true;
        return;
    }
    a.viaScreen = false;
    const size_t index = static_cast<size_t>(&a - actions_.data());
    // While a device or a bound key still holds the action, it stays held; the last source to let
    // go gives the release edge.
    if (a.held && !a.viaDevice && !keyHolds(index)) {
        a.held = false;
        a.released = true;
    }
}

Pointer* Input::findPointer(int64_t id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) { return &p; }
    }
    return nullptr;
}

// ---- queueing -----------------------------------------------------------------------------------

void Input::queueKey(Key k, bool down) {
    if (k == Key::None || idx(k) >= kKeys) { return; }
    keyQueue_.push_back({k, down});
}

void Input::queuePointer(int64_t id, Vec2 position, PointerPhase phase, InputDevice device) {
    pointerQueue_.push_back({id, position, phase, device});
}

void Input::queueAction(std::string_view action, bool down, InputDevice device) {
    actionQueue_.push_back({std::string(action), down, device});
}

void Input::queueButton(ButtonEvent e) { buttonQueue_.push_back(std::move(e)); }

// Lets go of everything through the usual queues, so that the next beginFrame() shows ordinary
// release edges and sets interrupted_ for that one frame. Inputs whose release is already waiting
// are skipped. Screen holds have no queue, so their deferred flag is set directly.
void Input::releaseAll() {
    releasePending_ = true;
    for (size_t i = 1; i < kKeys; ++i) {
        if (held_[i] && !upLater_[i]) { queueKey(static_cast<Key>(i), false); }
    }
    for (const Pointer& p : pointers_) {
        bool upPending = std::any_of(pointerUpLater_.begin(), pointerUpLater_.end(),
                                     [&](const PendingUp& u) { return u.id == p.id; });
        if (p.held && !upPending) { queuePointer(p.id, p.position, PointerPhase::Up, p.device); }
    }
    for (ActionState& a : actions_) {
        if (a.viaDevice && !a.deviceUpLater) { queueAction(a.name, false, InputDevice::Gamepad); }
        if (a.viaScreen && !a.screenUpLater) { a.screenUpLater = true; }
    }
}

// ---- the frame ----------------------------------------------------------------------------------

void Input::applyKey(Key k, bool down) {
    // A down event for a key that is already held, such as a repeat, gives no new edge.
    const size_t i = idx(k);
    if (down) {
        lastDevice_ = InputDevice::Keyboard;
        if (upLater_[i]) {
            upLater_[i] = false;  // tapped and pressed again: simply held
        } else if (!held_[i]) {
            held_[i] = true;
            pressed_[i] = true;
        }
        return;
    }
    if (!held_[i] || upLater_[i]) { return; }
    // Press and release in one batch: this frame shows pressed and held, the next one released.
    if (pressed_[i]) {
        upLater_[i] = true;
    } else {
        held_[i] = false;
        released_[i] = true;
    }
}

void Input::applyPointer(const PointerEvent& e) {
    Pointer* p = findPointer(e.id);
    auto pending =
        std::find_if(pointerUpLater_.begin(), pointerUpLater_.end(), [&](const PendingUp& u) { return u.id == e.id; });
    const bool upPending = pending != pointerUpLater_.end();
    switch (e.phase) {
    case PointerPhase::Down:
        lastDevice_ = e.device;
        if (!p) {
            Pointer np;
            np.id = e.id;
            np.position = e.position;
            np.held = true;
            np.pressed = true;
            np.device = e.device;
            pointers_.push_back(np);
            return;
        }
        p->position = e.position;
        p->device = e.device;
        if (upPending) {
            // The waiting release is cancelled, so the touch reads as one unbroken hold.
            pointerUpLater_.erase(pending);
        } else if (!p->held) {
            // Up earlier this frame and down again: the old touch's release stays visible.
            p->held = true;
            p->pressed = true;
        }
        return;
    case PointerPhase::Move:
        // After an early lift the position stays put, and the lift's own position is applied with
        // the release. Down at (10, 10) and up at (12, 10) in one frame read as (10, 10) now and
        // (12, 10) in the next frame.
        if (p && p->held && !upPending) { p->position = e.position; }
        return;
    case PointerPhase::Up:
        if (!p || !p->held || upPending) { return; }
        if (p->pressed) {
            pointerUpLater_.push_back({e.id, e.position});
        } else {
            p->held = false;
            p->released = true;
            p->position = e.position;
        }
        return;
    }
}

// Changes the device source alone; updateActions() works out held, pressed and released from it
// afterwards.
void Input::applyAction(const ActionEvent& e) {
    ActionState& a = actionFor(e.action);
    if (e.down) {
        lastDevice_ = e.device;
        if (a.deviceUpLater) {
            a.deviceUpLater = false;
        } else if (!a.viaDevice) {
            a.viaDevice = true;
            a.deviceDown = true;
        }
        return;
    }
    if (!a.viaDevice || a.deviceUpLater) { return; }
    if (a.deviceDown) {
        a.deviceUpLater = true;
    } else {
        a.viaDevice = false;
        a.deviceUp = true;
    }
}

// Must run after keys and device events are applied, since it merges them with the screen source.
// Edges come from the merged state: pressing a second bound key while the first stays down gives
// no new press.
void Input::updateActions() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        ActionState& a = actions_[i];
        bool keyHeld = false, keyRetap = false;
        for (const Binding& b : bindings_) {
            if (b.action != i) { continue; }
            const size_t k = idx(b.key);
            keyHeld = keyHeld || held_[k];
            keyRetap = keyRetap || (pressed_[k] && released_[k]);
        }
        const bool wasHeld = a.held;
        // Released and pressed again within the frame: both edges show, like a key's.
        const bool retap = keyRetap || (a.deviceDown && a.deviceUp);
        a.held = keyHeld || a.viaDevice || a.viaScreen;
        a.pressed = a.held && (!wasHeld || retap);
        a.released = wasHeld && (!a.held || retap);
    }
}

void Input::takeActionPresses() {
    // The held flag stays set, so a taken press does not come back in the next frame:
    // updateActions() sees an action that was already held.
    for (ActionState& a : actions_) { a.pressed = false; }
}

void Input::beginFrame(World&) {
    interrupted_ = std::exchange(releasePending_, false);
    // Keys.
    pressed_.fill(false);
    released_.fill(false);
    // Releases put off from last frame come before the new queue, so a fresh press in this batch
    // counts as a second tap and shows both edges.
    for (size_t i = 0; i < kKeys; ++i) {
        if (upLater_[i]) {
            upLater_[i] = false;
            held_[i] = false;
            released_[i] = true;
        }
    }
    edges_.clear();
    for (const QueuedKey& q : keyQueue_) {
        // Records each queued event in order, even those that applyKey() ignores.
        edges_.push_back({q.key, q.down});
        applyKey(q.key, q.down);
    }
    keyQueue_.clear();

    // Pointers: last frame's releases leave, then the taps of last frame are released.
    pointers_.erase(
        std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.released && !p.held; }),
        pointers_.end());
    for (Pointer& p : pointers_) {
        p.pressed = false;
        p.released = false;
    }
    for (const PendingUp& u : pointerUpLater_) {
        if (Pointer* p = findPointer(u.id)) {
            p->held = false;
            p->released = true;
            p->position = u.position;
        }
    }
    pointerUpLater_.clear();
    // The swap keeps this batch in pointerEvents_ and reuses the old buffer; the clear then drops
    // the batch before it.
    pointerEvents_.swap(pointerQueue_);
    pointerQueue_.clear();
    for (const PointerEvent& e : pointerEvents_) { applyPointer(e); }

    // Actions.
    for (ActionState& a : actions_) {
        a.deviceDown = false;
        a.deviceUp = false;
        if (a.deviceUpLater) {
            a.deviceUpLater = false;
            a.viaDevice = false;
            a.deviceUp = true;
        }
        if (a.screenUpLater) {
            a.screenUpLater = false;
            a.viaScreen = false;
        }
    }
    actionEvents_.swap(actionQueue_);
    actionQueue_.clear();
    for (const ActionEvent& e : actionEvents_) { applyAction(e); }
    updateActions();

    // Button events are passed on as they are and stay in buttons_ until the next call.
    buttons_.swap(buttonQueue_);
    buttonQueue_.clear();
}

}  // namespace cloudhop
