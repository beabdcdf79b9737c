#include "engine/render/BackendOverlayPainter.h"

#include "engine/render/RenderBackend.h"

namespace cloudhop {

Vec2 BackendOverlayPainter::screenSize() const { return backend_.screenSize(); }

void BackendOverlayPainter::fillScreen(Color c) {
    Vec2 s = backend_.screenSize();
    fillRect({0, 0, s.x, s.y}, c);
}

void BackendOverlayPainter::fillRect(Rect screenPixels, Color c) {
    // A fully transparent fill changes nothing on screen; skipping it keeps finished fades free.
    if (c.a <= 0 || screenPixels.w <= 0 || screenPixels.h <= 0) { return; }
    DrawQuad q;
    q.dest = screenPixels;
    q.color = c;
    backend_.drawQuad(q);
}

void BackendOverlayPainter::drawText(const std::string& text, Rect screenPixels, float pixelHeight, Color c) {
    if (text.empty() || c.a <= 0) { return; }
    backend_.drawText(text, screenPixels, pixelHeight, c, -1);
}

}  // namespace cloudhop
