#include "engine/render/NullRenderBackend.h"

#include <utility>

#include "engine/render/Sprite.h"

namespace cloudhop {

const std::string& NullRenderBackend::Quad::textureName() const {
    static const std::string none;
    return quad.texture ? quad.texture->name() : none;
}

void NullRenderBackend::Frame::reset(Color c) {
    // clear() keeps the capacity: a steady scene records without allocating.
    clear = c;
    quads.clear();
    lines.clear();
    texts.clear();
    calls = 0;
}

void NullRenderBackend::beginFrame(Color clear) { current_.reset(clear); }

void NullRenderBackend::drawQuad(const DrawQuad& q) {
    current_.quads.push_back({q, current_.calls++});
    ++quadsDrawn_;
}

void NullRenderBackend::drawLine(Vec2 a, Vec2 b, float widthPixels, Color c) {
    current_.lines.push_back({a, b, widthPixels, c, current_.calls++});
}

void NullRenderBackend::drawText(const std::string& text, Rect dest, float pixelHeight, Color c, int align) {
    current_.texts.push_back({text, dest, pixelHeight, c, align, current_.calls++});
}

void NullRenderBackend::endFrame() {
    std::swap(current_, last_);
    ++framesEnded_;
}

bool NullRenderBackend::prepareTexture(const Texture&) {
    // No pixels to load, and no handle is set: a real backend made later must still load its own.
    ++prepareCalls_;
    return true;
}

bool NullRenderBackend::saveScreenshot(const std::string& path) {
    screenshots_.push_back(path);
    return screenshotResult_;
}

}  // namespace cloudhop
