#pragma once
// A render backend that draws nothing, for worlds whose camera needs a screen size.
#include <string>

#include "engine/render/RenderBackend.h"

namespace cloudhop::test {

class BlankScreen : public RenderBackend {
public:
    explicit BlankScreen(Vec2 size) : size_(size) {}
    Vec2 screenSize() const override { return size_; }
    void beginFrame(Color) override {}
    void drawQuad(const DrawQuad&) override {}
    void drawLine(Vec2, Vec2, float, Color) override {}
    void drawText(const std::string&, Rect, float, Color, int) override {}
    void endFrame() override {}
    bool prepareTexture(const Texture&) override { return true; }
    bool saveScreenshot(const std::string&) override { return false; }

private:
    Vec2 size_;
};

}  // namespace cloudhop::test
