#pragma once
// This frame's input: keys held / pressed / released, pointers (mouse and fingers, each tracked by
// id) and named actions (keyboard bindings and gamepad buttons both feed them). Backends and the
// headless input file queue events; beginFrame makes them this frame's state.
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
    int64_t id = 0;          ///< mouse: 0; fingers: the backend's finger id
    Vec2 position;           ///< logical screen pixels
    bool held = false;
    bool pressed = false;    ///< went down this frame
    bool released = false;   ///< went up this frame
};

/// A scripted press of a UI button by object name or path (headless input files).
struct ButtonEvent {
    std::string target;
    enum class Kind { Click, Down, Up } kind;
};

class Input : public EngineSystem {
public:
    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return pressed_[idx(k)]; }
    bool getKeyUp(Key k) const { return released_[idx(k)]; }
    bool anyKeyDown() const;

    /// Named actions ("MoveLeft", "Jump" ...): held, pressed or released this frame.
    bool action(std::string_view name) const;
    bool actionDown(std::string_view name) const;
    bool actionUp(std::string_view name) const;
    void bindKey(std::string_view action, Key k);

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
    struct KeyEdge { Key key; bool down; };
    const std::vector<KeyEdge>& keyEdges() const { return edges_; }

    void beginFrame(World&) override;
    void releaseAll();

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    struct QueuedKey { Key key; bool down; };
    struct QueuedPointer { int64_t id; Vec2 pos; PointerPhase phase; InputDevice device; };
    struct QueuedAction { std::string name; bool down; InputDevice device; };
    struct ActionState { std::string name; bool held = false, pressed = false, released = false; bool viaDevice = false; };
    struct Binding { std::string action; Key key; };

    ActionState* findAction(std::string_view name);
    const ActionState* findAction(std::string_view name) const;

    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, pressed_{}, released_{};
    std::vector<QueuedKey> keyQueue_;
    std::vector<QueuedPointer> pointerQueue_;
    std::vector<QueuedAction> actionQueue_;
    std::vector<ButtonEvent> buttonQueue_, buttons_;
    std::vector<KeyEdge> edges_;
    std::vector<Pointer> pointers_;
    std::vector<ActionState> actions_;
    std::vector<Binding> bindings_;
    InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace cloudhop
