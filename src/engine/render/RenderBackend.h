#pragma once
// What a renderer must be able to draw. The null backend records the calls for tests; the SDL
// backend draws them in a window.
#include <string>

#include "engine/core/Math.h"

namespace cloudhop {

class Texture;

struct DrawQuad {
    const Texture* texture = nullptr;  // null: a plain coloured rectangle
    Rect source;                       // texture pixels
    Rect dest;                         // screen pixels
    float rotation = 0;                // degrees, clockwise on screen
    bool flipX = false, flipY = false;
    Color color = Color::white();
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Logical screen size in pixels.
    virtual Vec2 screenSize() const = 0;
    /// Pixels of the real output per logical pixel: pixel art drawn at a whole number of output
    /// pixels per art pixel stays crisp.
    virtual float outputScale() const { return 1; }
    virtual void beginFrame(Color clear) = 0;

    /// Where the world is drawn this frame: a picture of `size` pixels, `scale` of them per logical
    /// pixel. Quads and lines between beginWorld and endWorld are in those pixels.
    struct WorldTarget {
        Vec2 size;
        float scale = 1;
    };
    /// Starts the world. `artPixel` is the size of one art pixel in logical pixels; a backend that
    /// scales to a real screen picks a target where art pixels are whole, so tile edges meet exactly.
    virtual WorldTarget beginWorld(float artPixel) {
        (void)artPixel;
        return {screenSize(), 1};
    }
    /// Puts the world on the screen; drawing is in logical pixels again.
    virtual void endWorld() {}
    virtual void drawQuad(const DrawQuad& q) = 0;
    virtual void drawLine(Vec2 a, Vec2 b, float widthPixels, Color c) = 0;
    /// Text in the shipped font; `align` -1 left, 0 centre, 1 right.
    virtual void drawText(const std::string& text, Rect dest, float pixelHeight, Color c, int align) = 0;
    virtual void endFrame() = 0;
    /// Loads the texture's pixels behind `backendHandle`; false when it cannot.
    virtual bool prepareTexture(const Texture& t) = 0;
    /// Writes the last finished frame as a PNG; false when it cannot.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace cloudhop
