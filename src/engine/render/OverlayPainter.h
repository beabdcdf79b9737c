#pragma once
// Full-screen drawing after the world and the UI (fades, flashes).
#include "engine/core/Math.h"

namespace cloudhop {

class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    virtual void fillScreen(Color c) = 0;
    virtual void fillRect(Rect screenPixels, Color c) = 0;
};

}  // namespace cloudhop
