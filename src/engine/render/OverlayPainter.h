#pragma once
// Full-screen drawing after the world and the UI (fades, flashes, notices).
#include <string>

#include "engine/core/Math.h"

namespace cloudhop {

class OverlayPainter {
public:
    virtual ~OverlayPainter() = default;
    /// The screen in the pixels the rectangles are given in.
    virtual Vec2 screenSize() const = 0;
    virtual void fillScreen(Color c) = 0;
    virtual void fillRect(Rect screenPixels, Color c) = 0;
    /// One line of text in the shipped font, left-aligned in the rectangle.
    virtual void drawText(const std::string& text, Rect screenPixels, float pixelHeight, Color c) = 0;
};

}  // namespace cloudhop
