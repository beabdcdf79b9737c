#pragma once
// Puts synthetic touch, mouse and key events on SDL's queue, exactly as the platform would: tests
// and bots drive the window's real input path with them.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace cloudhop {

class SdlEventInjector {
public:
    /// A finger at a position normalised to the window (0..1 each way), over window `windowId`
    /// (SDL's id; 0 for none).
    static void finger(int64_t touchId, int64_t fingerId, Vec2 normalized, PointerPhase phase, uint32_t windowId = 0);
    /// The left mouse button (or a motion with it held) at window coordinates; `fromTouch` marks
    /// the mouse events SDL makes from touches.
    static void mouse(Vec2 windowPosition, PointerPhase phase, bool fromTouch = false);
    /// A key by its SDL name ("Left", "Return" ...); `repeat` marks the keyboard's auto-repeat.
    static void key(const char* sdlName, bool down, bool repeat = false, bool alt = false);
    static void quit();
};

}  // namespace cloudhop
