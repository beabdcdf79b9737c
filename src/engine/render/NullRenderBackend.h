#pragma once
// A backend that draws nothing and remembers what it was asked to draw: headless runs use it, and
// tests read the last finished frame's quads, lines and texts in the order they came.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace cloudhop {

class NullRenderBackend : public RenderBackend {
public:
    struct Quad {
        DrawQuad quad;
        int seq = 0;  ///< position among every draw call of its frame
        /// The texture's asset name, "" for a plain rectangle.
        const std::string& textureName() const;
    };
    struct Line {
        Vec2 a, b;
        float width = 0;
        Color color;
        int seq = 0;
    };
    struct Text {
        std::string text;
        Rect dest;
        float pixelHeight = 0;
        Color color;
        int align = 0;
        int seq = 0;
    };
    struct Frame {
        Color clear;
        std::vector<Quad> quads;
        std::vector<Line> lines;
        std::vector<Text> texts;
        int calls = 0;  ///< quads + lines + texts
        void reset(Color c);
    };

    explicit NullRenderBackend(Vec2 screen = {1280, 720}) : screen_(screen) {}

    void setScreenSize(Vec2 s) { screen_ = s; }
    /// What saveScreenshot answers (false: nothing is written, so by default it reports failure).
    void setScreenshotResult(bool ok) { screenshotResult_ = ok; }

    /// The last frame that reached endFrame.
    const Frame& lastFrame() const { return last_; }
    uint64_t framesEnded() const { return framesEnded_; }
    uint64_t quadsDrawn() const { return quadsDrawn_; }
    const std::vector<std::string>& screenshotRequests() const { return screenshots_; }
    int prepareCalls() const { return prepareCalls_; }

    Vec2 screenSize() const override { return screen_; }
    void beginFrame(Color clear) override;
    void drawQuad(const DrawQuad& q) override;
    void drawLine(Vec2 a, Vec2 b, float widthPixels, Color c) override;
    void drawText(const std::string& text, Rect dest, float pixelHeight, Color c, int align) override;
    void endFrame() override;
    bool prepareTexture(const Texture& t) override;
    bool saveScreenshot(const std::string& path) override;

private:
    Vec2 screen_;
    Frame current_, last_;
    uint64_t framesEnded_ = 0;
    uint64_t quadsDrawn_ = 0;
    int prepareCalls_ = 0;
    bool screenshotResult_ = false;
    std::vector<std::string> screenshots_;
};

}  // namespace cloudhop
