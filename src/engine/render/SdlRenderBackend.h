#pragma once
// Draws the engine's quads, lines and texts with an SDL renderer at the game's logical resolution,
// letterboxed into the real output. Textures load with SDL_image the first time they are needed and
// stay for the backend's life (a tileset or sheet is one texture; sprites are rectangles of it).
// Texts are in the pixel font at a whole number of output pixels per font pixel, outlined.
//
// A frame is drawn between beginFrame and endFrame and shown by present(), which the window runner
// calls after the frame's step: a screenshot asked for during the step reads the finished frame
// before it is shown. Frames that will never be shown (a catch-up batch) can skip the drawing with
// setDrawing(false); a screenshot asked for on such a frame is taken from the next drawn one.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlLetterbox.h"
#include "engine/render/TextureTrim.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cloudhop {

class SdlPrescaler;
class SdlPixelText;

class SdlRenderBackend : public RenderBackend {
public:
    /// Draws through `renderer` (not owned; it must outlive the backend) with text in the pixel font
    /// whose metrics `fontPath` names.
    /// Textures it loads must outlive it too: it clears their handles when it goes.
    SdlRenderBackend(SDL_Renderer* renderer, Vec2 logicalSize, std::string fontPath);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    Vec2 screenSize() const override { return logical_; }
    float outputScale() const override { return letterbox_.scale() > 0 ? letterbox_.scale() : 1.0f; }
    /// The resolution the game lays itself out in (the project's reference resolution).
    void setLogicalSize(Vec2 size);
    /// Follows the window's shape from now on (see SdlLetterbox::logicalFor).
    void setAdaptiveLogicalSize(Vec2 reference);
    void beginFrame(Color clear) override;
    WorldTarget beginWorld(float artPixel) override;
    void endWorld() override;
    void drawQuad(const DrawQuad& q) override;
    void drawLine(Vec2 a, Vec2 b, float widthPixels, Color c) override;
    void drawText(const std::string& text, Rect dest, float pixelHeight, Color c, int align) override;
    void endFrame() override;
    bool prepareTexture(const Texture& t) override;
    /// Writes the last finished frame (the picture without the bars, in output pixels) as PNG. Only
    /// ".png" names are written; callers check where.
    bool saveScreenshot(const std::string& path) override;

    /// Shows the finished frame.
    void present();
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// The fit of the logical screen into the output, as of the last beginFrame (or construction).
    const SdlLetterbox& letterbox() const { return letterbox_; }
    /// Re-reads the output size (after a resize); beginFrame does it too.
    void updateLetterbox();
    /// Reads the finished frame's pixels: RGBA, rows top to bottom, output pixels of the picture.
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba);

    /// Screenshots written so far, and those that could not be (each said why in the log; no part
    /// of one is ever left on disk).
    uint64_t screenshotsWritten() const { return shotsWritten_; }
    uint64_t screenshotsFailed() const { return shotsFailed_; }
    size_t loadedTextures() const { return textures_.size(); }
    /// Scaled copies made for the software renderer so far (still kept).
    size_t scaledCopies() const;
    /// Copies at a whole scale (and mirrored ones) made for the software renderer's world (still kept).
    size_t wholeCopies() const;
    /// The last world was drawn on a picture of its own and scaled onto the screen once.
    bool staged() const { return lastWorldStaged_; }
    SdlPixelText& text() { return *text_; }

private:
    struct Loaded {
        const Texture* texture;
        SDL_Texture* sdl;
        bool opaque;
        PixelBox content;     // the box of pixels that are not wholly clear (empty: none are)
        SDL_Surface* pixels;  // kept for scaled copies (software renderer only)
    };

    /// The texture's record (its `backendHandle` points at it), loading it the first time.
    const Loaded* textureFor(const Texture& t);
    bool writePng(const std::string& path);
    void fillQuad(const DrawQuad& q);
    /// A textured quad; outside the world, in whole output pixels.
    void drawPicture(const Loaded& tex, const DrawQuad& q);
    void drawTexture(const Loaded& tex, const DrawQuad& q);
    /// Draws `src` of the texture onto `dst` from a copy at a whole scale, when the quad has one.
    bool drawWhole(const Loaded& tex, const SDL_Rect& src, const SDL_FRect& dst, int flip);
    /// Fills `dst` with the colour of `src` when that rectangle of the texture is one opaque colour.
    bool drawUniform(const Loaded& tex, const SDL_Rect& src, const SDL_FRect& dst);
    bool ensureStage(int width, int height);
    /// Back to logical pixels on the output; the world's picture, if it had one, goes on with the
    /// next thing drawn there (`putStage`).
    void leaveWorld();
    void putStage();
    /// Clears the output now if beginFrame left that to the first thing drawn there.
    void clearOutput();
    /// Draws a translucent fill over the whole screen onto the world's picture not yet put on the
    /// output, when that gives the same pixels; false when it cannot.
    bool veilStage(const DrawQuad& q);
    void fillPolygon(const Vec2 (&corners)[4], Color c);

    SDL_Renderer* renderer_;
    Vec2 logical_;
    Vec2 adaptiveReference_;  ///< zero: a fixed logical size
    SdlLetterbox letterbox_;
    /// Quads at least this big (logical pixels) get scaled copies: backgrounds, not tiles, whose
    /// shared edges must stay exact.
    static constexpr float kPrescaleArea = 256.0f * 256.0f;
    /// UI stretches at least this big (pixels drawn) are looked at for being one colour.
    static constexpr float kUniformArea = 128.0f * 128.0f;
    struct Uniform {
        const Texture* texture;
        int x, y, w, h;  // the rectangle of the texture
        bool uniform;
        uint32_t colour;  // 0xRRGGBB when uniform
    };
    static constexpr size_t kUniformCapacity = 64;
    std::vector<Uniform> uniform_;  // the UI's large stretches looked at, the oldest forgotten first
    std::unique_ptr<SdlPixelText> text_;
    std::unique_ptr<SdlPrescaler> prescaler_;
    /// A deque: records stay where they are as more load, so handles may point at them.
    std::deque<Loaded> textures_;
    std::vector<const Texture*> failed_;
    std::vector<std::string> deferredShots_;
    uint64_t shotsWritten_ = 0;
    uint64_t shotsFailed_ = 0;
    bool software_ = false;
    uint32_t outputFormat_ = 0;     // the window's pixel layout (software renderer), 0 when unknown
    SDL_Texture* stage_ = nullptr;  // the world on whole art pixels, when the screen's scale has none
    int stageW_ = 0, stageH_ = 0;
    enum class WorldMode : uint8_t { Off, Direct, Staged };
    WorldMode world_ = WorldMode::Off;
    bool lastWorldStaged_ = false;
    bool stagePending_ = false;  // the world's picture is finished and not yet on the output
    bool clearPending_ = false;  // the output is still to be cleared (no bars)
    // The stage goes on the output smoothly when art pixels straddle output pixels (the filter
    // spreads the one fractional pixel each of them has, so all show the same size), plainly
    // when they are whole there.
    bool stageSmooth_ = true;
    Color clear_ = Color::black();
    bool drawing_ = true;
    bool frameDrawn_ = false;  // the last finished frame was actually drawn
    bool unshown_ = false;     // ... and present() has not shown it yet
};

}  // namespace cloudhop
