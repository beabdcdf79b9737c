#pragma once
// Turns SDL's events into the engine's input queue once a frame: keys (repeats ignored), the left
// mouse button as pointer 0, every finger as its own pointer, and game controllers (opened when
// plugged in) as actions. It also reports what happened to the window, for the runner to act on.
//
// Touch and mouse positions are mapped into logical pixels with the renderer's letterbox, bars
// included: SDL's own renderer rewrites finger positions clamped to the picture, so the pump takes
// pointer events before that (an event filter) and maps them itself. Mouse events that SDL makes
// from touches are ignored (the fingers already count), and so are touches made from the mouse.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/SdlGamepadMapper.h"
#include "engine/render/SdlLetterbox.h"

struct SDL_Window;
union SDL_Event;
// SDL's own name for the type, declared here so the header needs no SDL include.
typedef struct _SDL_GameController SDL_GameController;  // NOLINT(bugprone-reserved-identifier)

namespace cloudhop {

class Input;

class SdlInputPump {
public:
    struct WindowEvents {
        bool quit = false;  ///< the window was closed (or the app asked to quit)
        bool focusLost = false;
        bool focusGained = false;
        bool toggleFullscreen = false;  ///< Alt+Enter or F11
        bool resized = false;
    };

    /// Queues into `input`. `window` (may be null in tests) gives the size mouse positions are in.
    SdlInputPump(Input& input, SDL_Window* window);
    ~SdlInputPump();
    SdlInputPump(const SdlInputPump&) = delete;
    SdlInputPump& operator=(const SdlInputPump&) = delete;

    /// Where the logical screen is in the window, for pointer positions.
    void setLetterbox(const SdlLetterbox& box) { letterbox_ = box; }
    /// Drains SDL's events into the input queue.
    WindowEvents pump();

    size_t controllerCount() const { return controllers_.size(); }
    const SdlGamepadMapper& gamepads() const { return mapper_; }
    /// Fingers currently down.
    size_t fingerCount() const { return fingers_.size(); }

    /// SDL key code → our key; Key::None for keys the game does not know.
    static Key keyFromSdl(int32_t keycode);
    /// The names SDL gives its keys (every scancode's key, and the printable characters) that no Key
    /// carries: a binding to one of them could never act.
    static std::vector<std::string> sdlKeyNamesWithoutKey();

private:
    static int filter(void* self, SDL_Event* e);
    void handle(const SDL_Event& e, WindowEvents& out);
    void handlePointer(const SDL_Event& e);
    void handleKey(const SDL_Event& e, WindowEvents& out);
    void openController(int deviceIndex);
    void closeController(int32_t instanceId);
    void flushGamepad();
    Vec2 mouseToLogical(int x, int y, uint32_t windowId) const;
    int64_t fingerId(int64_t touch, int64_t finger, bool create);

    Input& input_;
    SDL_Window* window_;
    SdlLetterbox letterbox_;
    bool controllerInit_ = false;
    int (*previousFilter_)(void*, SDL_Event*) = nullptr;
    void* previousFilterData_ = nullptr;

    std::mutex capturedMutex_;
    std::vector<SDL_Event> captured_;  // pointer events taken by the filter, any thread
    std::vector<SDL_Event> draining_;

    struct Finger {
        int64_t touch, finger, id;
    };
    std::vector<Finger> fingers_;
    int64_t nextFinger_ = 1;  // 0 is the mouse

    struct Controller {
        SDL_GameController* pad;
        int32_t instance;
    };
    std::vector<Controller> controllers_;
    SdlGamepadMapper mapper_;
};

}  // namespace cloudhop
