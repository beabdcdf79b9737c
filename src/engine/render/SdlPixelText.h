#pragma once
// Text in the game's pixel font with an SDL renderer: glyphs are copied from the font's sheet at a
// whole number of output pixels per font pixel, outlines first, then the fills in the text's
// colour. Nothing is rasterised at run time, so a label that changes every frame costs the same as
// a steady one. The font loads on first use; a missing or broken font is one log line and no text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/PixelFont.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace cloudhop {

class SdlPixelText {
public:
    struct Rgba8 {
        uint8_t r, g, b, a;
    };

    /// `fontPath` names the font's metrics (its sheet sits beside them).
    SdlPixelText(SDL_Renderer* renderer, std::string fontPath);
    ~SdlPixelText();
    SdlPixelText(const SdlPixelText&) = delete;
    SdlPixelText& operator=(const SdlPixelText&) = delete;

    /// The font, loaded on the first call; nullptr when it cannot be.
    const PixelFont* font();
    /// Draws `text` (see PixelFont::layout) with the block's top-left at output pixel (x, y) and
    /// `scale` output pixels per font pixel. Drawing is in the renderer's current coordinates.
    void draw(std::string_view text, int align, int x, int y, int scale, Rgba8 fill, Rgba8 outline);
    /// Glyph copies so far (an outline and a fill count as two).
    uint64_t copies() const { return copies_; }

private:
    SDL_Renderer* renderer_;
    std::string path_;
    std::unique_ptr<PixelFont> font_;
    SDL_Texture* sheet_ = nullptr;
    bool tried_ = false;
    uint64_t copies_ = 0;
};

}  // namespace cloudhop
