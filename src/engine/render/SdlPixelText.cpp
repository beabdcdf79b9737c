#include "engine/render/SdlPixelText.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"

namespace cloudhop {

SdlPixelText::SdlPixelText(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), path_(std::move(fontPath)) {}

SdlPixelText::~SdlPixelText() {
    for (const Scaled& c : scaled_) { SDL_DestroyTexture(c.texture); }
    if (sheet_) { SDL_DestroyTexture(sheet_); }
    if (pixels_) { SDL_FreeSurface(pixels_); }
}

const PixelFont* SdlPixelText::font() {
    if (tried_) { return sheet_ ? font_.get() : nullptr; }
    tried_ = true;
    try {
        font_ = std::make_unique<PixelFont>(PixelFont::load(path_));
    } catch (const ContentError& e) {
        logLine(std::string("text: ") + e.what() + "; no text is drawn");
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(font_->imagePath().c_str());
    sheet_ = loaded ? SDL_CreateTextureFromSurface(renderer_, loaded) : nullptr;
    if (!sheet_) {
        if (loaded) { SDL_FreeSurface(loaded); }
        logLine("text: cannot load " + font_->imagePath() + " (" + IMG_GetError() + "); no text is drawn");
        return nullptr;
    }
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software) { pixels_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0); }
    SDL_FreeSurface(loaded);
    SDL_SetTextureBlendMode(sheet_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sheet_, SDL_ScaleModeNearest);
    return font_.get();
}

SDL_Texture* SdlPixelText::sheetAt(int scale) {
    if (!pixels_ || scale < 2 || scale > kMaxScale) { return nullptr; }
    ++draws_;
    for (Scaled& c : scaled_) {
        if (c.scale == scale) {
            c.lastUsed = draws_;
            return c.texture;
        }
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, pixels_->w * scale, pixels_->h * scale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) { return nullptr; }
    SDL_LockSurface(pixels_);
    for (int y = 0; y < out->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_->pixels) +
                                                           static_cast<ptrdiff_t>(y / scale) * pixels_->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) { to[x] = from[x / scale]; }
    }
    SDL_UnlockSurface(pixels_);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!tex) { return nullptr; }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (scaled_.size() >= kMaxScaledSheets) {
        auto oldest = std::min_element(scaled_.begin(), scaled_.end(),
                                       [](const Scaled& a, const Scaled& b) { return a.lastUsed < b.lastUsed; });
        SDL_DestroyTexture(oldest->texture);
        scaled_.erase(oldest);
    }
    scaled_.push_back({scale, tex, draws_});
    return tex;
}

void SdlPixelText::draw(std::string_view text, int align, int x, int y, int scale, Rgba8 fill, Rgba8 outline) {
    const PixelFont* f = font();
    if (!f || scale < 1) { return; }
    SDL_Texture* sheet = sheet_;
    int texel = 1;  // pixels of `sheet` per font pixel
    if (SDL_Texture* big = sheetAt(scale)) {
        sheet = big;
        texel = scale;
    }
    auto copy = [&](const Rect& src, int fx, int fy) {
        const SDL_Rect s{static_cast<int>(src.x) * texel, static_cast<int>(src.y) * texel,
                         static_cast<int>(src.w) * texel, static_cast<int>(src.h) * texel};
        const SDL_Rect d{x + fx * scale, y + fy * scale, static_cast<int>(src.w) * scale,
                         static_cast<int>(src.h) * scale};
        SDL_RenderCopy(renderer_, sheet, &s, &d);
        ++copies_;
    };
    // Every outline goes down before any fill, so a glyph's outline never covers its neighbour.
    if (outline.a > 0) {
        SDL_SetTextureColorMod(sheet, outline.r, outline.g, outline.b);
        SDL_SetTextureAlphaMod(sheet, outline.a);
        f->layout(text, align, [&](const PixelFont::Glyph& g, int gx, int gy) { copy(g.outline, gx - 1, gy - 1); });
    }
    SDL_SetTextureColorMod(sheet, fill.r, fill.g, fill.b);
    SDL_SetTextureAlphaMod(sheet, fill.a);
    f->layout(text, align, [&](const PixelFont::Glyph& g, int gx, int gy) { copy(g.fill, gx, gy); });
}

}  // namespace cloudhop
