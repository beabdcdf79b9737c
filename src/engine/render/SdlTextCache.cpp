/*
 * Looks up rendered text by string, pixel size and alignment; a miss rasterises it with a font
 * opened at that size and uploads the result as a texture. Texts and open fonts sit in two bounded
 * lists, searched linearly, whose least recently used member gives way when full. One counter,
 * advanced by get, dates both. A font that fails to open turns the cache off for good.
 */
#include "engine/render/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"

namespace cloudhop {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        logLine(std::string("text: cannot start SDL_ttf (") + TTF_GetError() + "); no text is drawn");
        fontFailed_ = true;
        return;
    }
    ttfInit_ = true;
    // Entries never outgrow this reservation, so the vector does not reallocate and pointers
    // returned by get keep their address; what they point at changes once the slot is reused.
    entries_.reserve(kCapacity);
    fonts_.reserve(kFontSizes);
}

SdlTextCache::~SdlTextCache() {
    for (Slot& s : entries_) { SDL_DestroyTexture(s.entry.texture); }
    for (FontSlot& f : fonts_) { TTF_CloseFont(f.font); }
    if (ttfInit_) { TTF_Quit(); }
}

// Alignments -1, 0 and 1 become 1, 2 and 3 in the top byte. Collisions do no harm, since get also
// compares the fields themselves.
uint64_t SdlTextCache::hashOf(std::string_view text, int size, int align) {
    uint64_t h = std::hash<std::string_view>{}(text);
    h ^= static_cast<uint64_t>(size) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(align + 2) << 56;
    return h;
}

TTF_Font* SdlTextCache::font(int pixelSize) {
    for (FontSlot& f : fonts_) {
        if (f.size == pixelSize) {
            f.lastUsed = clock_;
            return f.font;
        }
    }
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!f) {
        logLine("text: cannot open font " + fontPath_ + " (" + TTF_GetError() + "); no text is drawn");
        fontFailed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // Room is made only after the new font has opened, so a failure closes none. Age counts misses
    // only: a text found in the cache does not touch its font.
    if (fonts_.size() >= kFontSizes) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                       [](const FontSlot& a, const FontSlot& b) { return a.lastUsed < b.lastUsed; });
        TTF_CloseFont(oldest->font);
        fonts_.erase(oldest);
    }
    fonts_.push_back({pixelSize, f, clock_});
    return f;
}

const SdlTextCache::Entry* SdlTextCache::get(std::string_view text, int pixelSize, int align) {
    if (fontFailed_ || text.empty() || pixelSize <= 0) { return nullptr; }
    ++clock_;
    const uint64_t h = hashOf(text, pixelSize, align);
    for (Slot& s : entries_) {
        if (s.hash == h && s.size == pixelSize && s.align == align && s.text == text) {
            s.lastUsed = clock_;
            return &s.entry;
        }
    }

    TTF_Font* f = font(pixelSize);
    if (!f) { return nullptr; }
    // A string_view need not end in a zero byte, which SDL_ttf's C strings need.
    const std::string owned(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (owned.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(f, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                             : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
        surface = TTF_RenderUTF8_Blended_Wrapped(f, owned.c_str(), white, 0);  // 0: break at newlines only
    } else {
        surface = TTF_RenderUTF8_Blended(f, owned.c_str(), white);
    }
    if (!surface) { return nullptr; }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, hgt = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) { return nullptr; }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++renders_;

    // Reached only with a finished texture, so a failed render evicts nothing. With 256 entries
    // held, the next new text takes the slot with the lowest lastUsed.
    Slot* slot = nullptr;
    if (entries_.size() < kCapacity) {
        entries_.emplace_back();
        slot = &entries_.back();
    } else {
        slot = &*std::min_element(entries_.begin(), entries_.end(),
                                  [](const Slot& a, const Slot& b) { return a.lastUsed < b.lastUsed; });
        SDL_DestroyTexture(slot->entry.texture);
    }
    slot->hash = h;
    slot->text = owned;
    slot->size = pixelSize;
    slot->align = align;
    slot->lastUsed = clock_;
    slot->entry = {tex, w, hgt};
    return &slot->entry;
}

}  // namespace cloudhop
