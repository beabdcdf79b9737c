#pragma once
// This frame's input: keys held / pressed / released, pointers (mouse and fingers, each tracked by
// id) and named actions (keyboard bindings and gamepad buttons both feed them). Backends and the
// headless input file queue events; beginFrame makes them this frame's state.
//
// A press always lasts a frame: a key, pointer or gamepad action that goes down and up between two
// frames reads as pressed (and held) in the first frame and as released in the next, so a tap is
// never lost. A released pointer stays in `pointers()` for the frame of its release and is gone the
// frame after. `lastDevice` follows the last key, pointer or action that went down.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace cloudhop {

enum class InputDevice { None, Keyboard, Mouse, Touch, Gamepad };
enum class PointerPhase { Down, Move, Up };

struct Pointer {
    int64_t id = 0;  ///< mouse: 0; fingers: the backend's finger id
    Vec2 position;   ///< logical screen pixels
    bool held = false;
    bool pressed = false;   ///< went down this frame
    bool released = false;  ///< went up this frame
    InputDevice device = InputDevice::None;
};

/// A scripted press of a UI button by object name or path (headless input files).
struct ButtonEvent {
    std::string target;
    enum class Kind { Click, Down, Up } kind;
};

class Input : public EngineSystem {
public:
    /// Starts with the built-in key bindings of the play actions (PlayActions).
    Input();

    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return pressed_[idx(k)]; }
    bool getKeyUp(Key k) const { return released_[idx(k)]; }
    /// A key, a pointer or a gamepad action went down this frame.
    bool anyKeyDown() const;

    /// Named actions ("MoveLeft", "Jump" ...): held, pressed or released this frame.
    bool action(std::string_view name) const;
    bool actionDown(std::string_view name) const;
    bool actionUp(std::string_view name) const;
    /// Adds a key to an action (an action may have several keys).
    void bindKey(std::string_view action, Key k);
    /// Forgets every key binding (before applying new settings); gamepad input is kept.
    void clearBindings();
    /// An on-screen button holds or lets go of an action. It counts from this frame on (the buttons
    /// are routed after the frame's input began); a hold let go within the frame still reads as
    /// pressed in it and as released in the next.
    void holdAction(std::string_view action, bool down);

    const std::vector<Pointer>& pointers() const { return pointers_; }
    InputDevice lastDevice() const { return lastDevice_; }

    // ---- queued by backends, applied at the next beginFrame ----
    void queueKey(Key k, bool down);
    void queuePointer(int64_t id, Vec2 position, PointerPhase phase, InputDevice device);
    void queueAction(std::string_view action, bool down, InputDevice device = InputDevice::Gamepad);
    void queueButton(ButtonEvent e);
    /// Button events of this frame (consumed by the UI system).
    const std::vector<ButtonEvent>& buttonEvents() const { return buttons_; }
    /// Every key that went down or up this frame, for recording.
    struct KeyEdge {
        Key key;
        bool down;
    };
    const std::vector<KeyEdge>& keyEdges() const { return edges_; }
    /// Every pointer and gamepad event applied this frame, in queue order, for recording.
    struct PointerEvent {
        int64_t id;
        Vec2 position;
        PointerPhase phase;
        InputDevice device;
    };
    struct ActionEvent {
        std::string action;
        bool down;
        InputDevice device;
    };
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    const std::vector<ActionEvent>& actionEvents() const { return actionEvents_; }

    void beginFrame(World&) override;
    /// Queues a release of everything held — keys, pointers, game controller actions and on-screen
    /// holds — for the next beginFrame. Play was interrupted (the window lost the focus, the scene
    /// changed, the play controls came or went): a key, button or finger still down then counts
    /// again only once it goes down anew, so nothing held before the interruption acts after it.
    void releaseAll();
    /// The UI acted on this frame's keys or pad buttons: play sees none of this frame's action presses
    /// (Escape that closed a panel does not pause again, Space that pressed a button does not jump).
    void takeActionPresses();
    /// This frame's input began with a releaseAll: every held UI button lets go too, without a click.
    bool interrupted() const { return interrupted_; }

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    struct QueuedKey {
        Key key;
        bool down;
    };
    struct ActionState {
        std::string name;
        bool held = false, pressed = false, released = false;
        bool viaDevice = false;      // the gamepad holds it
        bool deviceDown = false;     // ... went down this frame
        bool deviceUp = false;       // ... went up this frame
        bool deviceUpLater = false;  // a gamepad tap within one frame: release next frame
        bool viaScreen = false;      // an on-screen button holds it
        bool screenUpLater = false;  // ... let go in the frame it went down: release next frame
    };
    struct Binding {
        size_t action;
        Key key;
    };
    struct PendingUp {
        int64_t id;
        Vec2 position;
    };

    ActionState* findAction(std::string_view name);
    const ActionState* findAction(std::string_view name) const;
    ActionState& actionFor(std::string_view name);
    Pointer* findPointer(int64_t id);
    void applyKey(Key k, bool down);
    void applyPointer(const PointerEvent& e);
    void applyAction(const ActionEvent& e);
    void updateActions();
    bool keyHolds(size_t action) const;

    std::array<bool, kKeys> held_{}, pressed_{}, released_{}, upLater_{};
    std::vector<QueuedKey> keyQueue_;
    std::vector<PointerEvent> pointerQueue_, pointerEvents_;
    std::vector<ActionEvent> actionQueue_, actionEvents_;
    std::vector<ButtonEvent> buttonQueue_, buttons_;
    std::vector<KeyEdge> edges_;
    std::vector<Pointer> pointers_;
    std::vector<PendingUp> pointerUpLater_;
    std::vector<ActionState> actions_;
    std::vector<Binding> bindings_;
    InputDevice lastDevice_ = InputDevice::None;
    bool releasePending_ = false, interrupted_ = false;
};

}  // namespace cloudhop
