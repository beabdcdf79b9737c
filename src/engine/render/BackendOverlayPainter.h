#pragma once
// Overlay drawing (fades, flashes) straight onto a render backend, in screen pixels.
#include "engine/render/OverlayPainter.h"

namespace cloudhop {

class RenderBackend;

class BackendOverlayPainter : public OverlayPainter {
public:
    explicit BackendOverlayPainter(RenderBackend& backend) : backend_(backend) {}
    Vec2 screenSize() const override;
    void fillScreen(Color c) override;
    void fillRect(Rect screenPixels, Color c) override;
    void drawText(const std::string& text, Rect screenPixels, float pixelHeight, Color c) override;

private:
    RenderBackend& backend_;
};

}  // namespace cloudhop
