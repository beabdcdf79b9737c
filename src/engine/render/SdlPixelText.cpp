/*
 * Draws strings by copying glyph rectangles from one sheet texture, tinted through that texture's
 * colour and alpha modulation. draw() goes through font() each time, which loads the metrics, then
 * the sheet, once and remembers the outcome. The sheet belongs to this object and the renderer
 * does not.
 */
#include "engine/render/SdlPixelText.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace cloudhop {

SdlPixelText::SdlPixelText(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), path_(std::move(fontPath)) {}

SdlPixelText::~SdlPixelText() {
    // SDL_DestroyRenderer frees a renderer's textures too, so this object must go before its
    // renderer.
    if (sheet_) { SDL_DestroyTexture(sheet_); }
}

const PixelFont* SdlPixelText::font() {
    // The metrics can load and the sheet still fail, which leaves font_ set, so the sheet decides.
    if (tried_) { return sheet_ ? font_.get() : nullptr; }
    tried_ = true;
    try {
        font_ = std::make_unique<PixelFont>(PixelFont::load(path_));
    } catch (const ContentError& e) {
        logLine(std::string("text: ") + e.what() + "; no text is drawn");
        return nullptr;
    }
    sheet_ = IMG_LoadTexture(renderer_, font_->imagePath().c_str());
    if (!sheet_) {
        logLine("text: cannot load " + font_->imagePath() + " (" + IMG_GetError() + "); no text is drawn");
        return nullptr;
    }
    SDL_SetTextureBlendMode(sheet_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sheet_, SDL_ScaleModeNearest);
    return font_.get();
}

void SdlPixelText::draw(std::string_view text, int align, int x, int y, int scale, Rgba8 fill, Rgba8 outline) {
    const PixelFont* f = font();
    if (!f || scale < 1) { return; }
    auto copy = [&](const Rect& src, int fx, int fy) {
        const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w),
                         static_cast<int>(src.h)};
        // With x 100, scale 3 and fx 5, a glyph 6 wide lands at 115 and is 18 wide.
        const SDL_Rect d{x + fx * scale, y + fy * scale, s.w * scale, s.h * scale};
        SDL_RenderCopy(renderer_, sheet_, &s, &d);
        ++copies_;
    };
    // Every outline goes down before any fill, so a glyph's outline never covers its neighbour.
    if (outline.a > 0) {
        SDL_SetTextureColorMod(sheet_, outline.r, outline.g, outline.b);
        SDL_SetTextureAlphaMod(sheet_, outline.a);
        f->layout(text, align, [&](const PixelFont::Glyph& g, int gx, int gy) { copy(g.outline, gx - 1, gy - 1); });
    }
    // Modulation stays on the texture between copies, so the outline's tint must be replaced here.
    SDL_SetTextureColorMod(sheet_, fill.r, fill.g, fill.b);
    SDL_SetTextureAlphaMod(sheet_, fill.a);
    f->layout(text, align, [&](const PixelFont::Glyph& g, int gx, int gy) { copy(g.fill, gx, gy); });
}

}  // namespace cloudhop
