/*
 * Feeds SDL events to the input queue by two routes that meet in pump(). Pointer events are taken
 * out by an event filter, possibly on another thread, and wait in a buffer guarded by a mutex; the
 * rest stay in SDL's queue and are polled. Each pump handles the polled events first, then the
 * captured pointers, then the action changes the gamepad mapper has gathered. The constructor
 * chains its filter onto the one already installed, and the destructor puts that one back.
 */
#include "engine/input/SdlInputPump.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace cloudhop {

namespace {

struct KeyPair {
    SDL_Keycode code;
    Key key;
};

// Built once from our key names, which are SDL's own, so the two can never drift apart.
const std::vector<KeyPair>& keyTable() {
    // Names SDL does not recognise are left out, so a key code can only lead to a key that SDL can
    // really report.
    static const std::vector<KeyPair> table = [] {
        std::vector<KeyPair> t;
        for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
            const Key k = static_cast<Key>(i);
            const std::string name(keyName(k));
            const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
            if (code != SDLK_UNKNOWN) { t.push_back({code, k}); }
        }
        // keyFromSdl searches this table by halves, which works only while it is sorted by code.
        std::sort(t.begin(), t.end(), [](const KeyPair& a, const KeyPair& b) { return a.code < b.code; });
        return t;
    }();
    return table;
}

SdlGamepadMapper::Button padButton(Uint8 b) {
    using B = SdlGamepadMapper::Button;
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return B::A;
    case SDL_CONTROLLER_BUTTON_B:
        return B::B;
    case SDL_CONTROLLER_BUTTON_X:
        return B::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return B::Y;
    case SDL_CONTROLLER_BUTTON_START:
        return B::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
        return B::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return B::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return B::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return B::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return B::DpadDown;
    // Remaining buttons still reach the mapper, as Other.
    default:
        return B::Other;
    }
}

// Shared by the filter and handle(), so both agree on what a pointer event is. The mouse wheel is
// not among them and stays in SDL's queue.
bool isPointerEvent(Uint32 type) {
    return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEMOTION ||
           type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}

}  // namespace

Key SdlInputPump::keyFromSdl(int32_t keycode) {
    const auto& t = keyTable();
    // lower_bound stops at the first entry not below the code, so an unknown code lands on its
    // next larger neighbour or on the end; the equality test below turns both into Key::None.
    auto it = std::lower_bound(t.begin(), t.end(), keycode, [](const KeyPair& p, int32_t c) { return p.code < c; });
    return it != t.end() && it->code == keycode ? it->key : Key::None;
}

// Round-trips each SDL name through keyFromName and keeps the failures. A name reached both by
// scancode and by character can be listed twice.
std::vector<std::string> SdlInputPump::sdlKeyNamesWithoutKey() {
    std::vector<std::string> names;
    auto check = [&](SDL_Keycode code) {
        const char* name = SDL_GetKeyName(code);
        // Codes without a name give an empty string. The text is copied because SDL may reuse its
        // buffer at the next SDL_GetKeyName call.
        if (name != nullptr && *name != '\0' && keyFromName(name) == Key::None) { names.emplace_back(name); }
    };
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) { check(SDL_SCANCODE_TO_KEYCODE(s)); }
    // Covers codes 33 to 126; c ends at 127, which still fits a signed char, so the loop
    // terminates.
    for (char c = '!'; c <= '~'; ++c) { check(c); }
    return names;
}

SdlInputPump::SdlInputPump(Input& input, SDL_Window* window) : input_(input), window_(window) {
    // Builds the table now rather than at the first key press.
    keyTable();
    // Both buffers get room because pump() swaps them: whichever one the filter is filling takes
    // 256 events before it has to allocate.
    captured_.reserve(256);
    draining_.reserve(256);
    // Tests feed virtual pads while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
        controllerInit_ = true;
    } else {
        logLine(std::string("input: no game controller support (") + SDL_GetError() + ")");
        // Without controllers the event subsystem is still wanted, for keys, pointers and the
        // window.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    // Remembered for two uses: filter() passes other events on to it, and the destructor
    // reinstates it.
    SDL_GetEventFilter(&previousFilter_, &previousFilterData_);
    SDL_SetEventFilter(&SdlInputPump::filter, this);
    if (controllerInit_) {
        // Pads plugged in before the game started: their arrival events may already be gone.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // Joysticks without a controller mapping are skipped. Should the arrival event turn up
            // later as well, openController recognises the pad and does nothing.
            if (SDL_IsGameController(i)) { openController(i); }
        }
    }
}

SdlInputPump::~SdlInputPump() {
    // The filter goes first, since it holds a pointer to this object. Pads are closed before their
    // subsystem shuts down.
    SDL_SetEventFilter(previousFilter_, previousFilterData_);
    for (const Controller& c : controllers_) { SDL_GameControllerClose(c.pad); }
    if (controllerInit_) { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    // Both branches of the constructor start the event subsystem, so this one is released
    // unconditionally, unlike the controller one above.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlInputPump::filter(void* self, SDL_Event* e) {
    auto* pump = static_cast<SdlInputPump*>(self);
    if (isPointerEvent(e->type)) {
        // May run on the thread that reads the touch screen (mobile): hand over under the lock.
        std::lock_guard<std::mutex> lock(pump->capturedMutex_);
        pump->captured_.push_back(*e);
        // Returning 0 keeps the event out of SDL's queue, so it is not handled a second time by
        // the polling loop. The earlier filter does not see it either.
        return 0;
    }
    if (pump->previousFilter_) { return pump->previousFilter_(pump->previousFilterData_, e); }
    return 1;
}

SdlInputPump::WindowEvents SdlInputPump::pump() {
    WindowEvents out;
    SDL_Event e;
    // Polling makes SDL gather new events, which can run filter() on this very thread. The mutex
    // is not recursive, so it must not be held around this loop.
    while (SDL_PollEvent(&e)) { handle(e, out); }
    {
        std::lock_guard<std::mutex> lock(capturedMutex_);
        // The lock covers only the swap, so a touch thread never waits for event handling.
        // draining_ was cleared by the previous pump, so captured_ starts empty again and both
        // keep their capacity.
        draining_.swap(captured_);
    }
    for (const SDL_Event& p : draining_) { handlePointer(p); }
    draining_.clear();
    // Comes last so that button, stick and unplug events from the loop above go out in the same
    // frame.
    flushGamepad();
    return out;
}

// Flags in `out` are only raised, never lowered, so several events of one kind in a pump become
// one report.
void SdlInputPump::handle(const SDL_Event& e, WindowEvents& out) {
    switch (e.type) {
    case SDL_QUIT:
        out.quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        out.focusLost = true;
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        out.focusGained = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusGained = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.resized = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e, out);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an arrival `which` is a device index, while for a removal, and for button and axis
        // events, it is the instance id.
        openController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        mapper_.button(e.cbutton.which, padButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        using A = SdlGamepadMapper::Axis;
        const A axis = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? A::LeftX
                       : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? A::LeftY
                                                                   : A::Other;
        // SDL's range is lopsided: -32768 / 32767 is slightly below -1, so the low end is clamped,
        // while 32767 gives exactly 1.
        const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
        mapper_.axis(e.caxis.which, axis, v);
        break;
    }
    default:
        // Pointer events pushed before the filter was set (or while it was off) still count.
        if (isPointerEvent(e.type)) { handlePointer(e); }
        break;
    }
}

void SdlInputPump::handleKey(const SDL_Event& e, WindowEvents& out) {
    if (e.key.repeat) { return; }
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Keycode code = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    // F11 goes on to the key lookup after raising the flag, whereas Alt+Enter stops here. Only the
    // press is swallowed; the release of that Enter still reaches the lookup.
    if (down && (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)))) {
        out.toggleFullscreen = true;
        // The Return of Alt+Enter is the window's, not a press on the menu under it.
        if (code != SDLK_F11) { return; }
    }
    const Key k = keyFromSdl(code);
    if (k != Key::None) { input_.queueKey(k, down); }
}

Vec2 SdlInputPump::mouseToLogical(int x, int y, uint32_t windowId) const {
    // Positions are relative to the window named in the event; window_ stands in when that one
    // cannot be found.
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) { w = window_; }
    int ww = 0, wh = 0;
    if (w) { SDL_GetWindowSize(w, &ww, &wh); }
    if (ww <= 0 || wh <= 0) {
        // No window to measure (tests): positions are taken as output pixels.
        return letterbox_.toLogical({static_cast<float>(x), static_cast<float>(y)});
    }
    // Window size and mouse position share a unit that may differ from output pixels on dense
    // displays. The fraction avoids the difference: x 400 in a window 800 wide is 0.5 at any pixel
    // density.
    return letterbox_.normalizedToLogical(
        {static_cast<float>(x) / static_cast<float>(ww), static_cast<float>(y) / static_cast<float>(wh)});
}

// Gives each touch and finger pair a small id of our own, starting at 1 and not reused. 0 means
// not tracked, which works because pointer 0 belongs to the mouse.
int64_t SdlInputPump::fingerId(int64_t touch, int64_t finger, bool create) {
    for (const Finger& f : fingers_) {
        if (f.touch == touch && f.finger == finger) { return f.id; }
    }
    if (!create) { return 0; }
    fingers_.push_back({touch, finger, nextFinger_});
    return nextFinger_++;
}

void SdlInputPump::handlePointer(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) { return; }
        const Vec2 p = mouseToLogical(e.button.x, e.button.y, e.button.windowID);
        input_.queuePointer(0, p, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                            InputDevice::Mouse);
        return;
    }
    case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held, so hovering queues nothing.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) { return; }
        input_.queuePointer(0, mouseToLogical(e.motion.x, e.motion.y, e.motion.windowID), PointerPhase::Move,
                            InputDevice::Mouse);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) { return; }
        // Finger positions already come as fractions of the window, so no window size is needed.
        const Vec2 p = letterbox_.normalizedToLogical({e.tfinger.x, e.tfinger.y});
        if (e.type == SDL_FINGERDOWN) {
            input_.queuePointer(fingerId(e.tfinger.touchId, e.tfinger.fingerId, true), p, PointerPhase::Down,
                                InputDevice::Touch);
            return;
        }
        const int64_t id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id == 0) { return; }  // a finger that went down before the game was listening
        if (e.type == SDL_FINGERMOTION) {
            input_.queuePointer(id, p, PointerPhase::Move, InputDevice::Touch);
            return;
        }
        input_.queuePointer(id, p, PointerPhase::Up, InputDevice::Touch);
        // Forgetting the finger after its Up means the next touch gets a fresh id, even if SDL
        // reuses its own.
        fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }),
                       fingers_.end());
        return;
    }
    default:
        return;
    }
}

void SdlInputPump::openController(int deviceIndex) {
    if (!controllerInit_) { return; }
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Controller& c : controllers_) {
        // A pad may be announced twice, by the constructor's scan and by its arrival event;
        // opening it again would leave two entries for one device.
        if (c.instance == instance) { return; }
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        logLine(std::string("input: cannot open game controller (") + SDL_GetError() + ")");
        return;
    }
    controllers_.push_back({pad, instance});
    // Registered under the instance id because button and axis events carry that id.
    mapper_.addPad(instance);
    const char* name = SDL_GameControllerName(pad);
    logInfo(std::string("input: game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputPump::closeController(int32_t instanceId) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (it->instance != instanceId) { continue; }
        SDL_GameControllerClose(it->pad);
        // erase invalidates the iterator, so the pad is closed before it and the loop is left
        // right after.
        controllers_.erase(it);
        // Letting go of the pad's actions may add changes, which flushGamepad sends at the end of
        // this pump.
        mapper_.removePad(instanceId);
        logInfo("input: game controller disconnected");
        return;
    }
}

void SdlInputPump::flushGamepad() {
    for (const SdlGamepadMapper::Change& c : mapper_.changes()) {
        // The enum value indexes the name table: Jump is 3, and entry 3 is "Jump". The two lists
        // must keep the same order.
        input_.queueAction(SdlGamepadMapper::kActionNames[static_cast<size_t>(c.action)], c.down, InputDevice::Gamepad);
    }
    // The mapper only hands out a reference, so without this the same edges would be queued again
    // next frame.
    mapper_.changes().clear();
}

}  // namespace cloudhop
