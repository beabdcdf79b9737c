#include "engine/render/SdlPrescaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cloudhop {

SdlPrescaler::~SdlPrescaler() {
    for (Entry& e : entries_) {
        if (e.scaled.texture) { SDL_DestroyTexture(e.scaled.texture); }
    }
}

SdlPrescaler::Entry* SdlPrescaler::slotFor(SDL_Texture* original, int qx, int qy) {
    for (Entry& e : entries_) {
        if (e.original == original && e.qx == qx && e.qy == qy) { return &e; }
    }
    if (entries_.size() >= kCapacity) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
        if (oldest->scaled.texture) { SDL_DestroyTexture(oldest->scaled.texture); }
        entries_.erase(oldest);
    }
    entries_.push_back({original, qx, qy});
    return &entries_.back();
}

const SdlPrescaler::Scaled* SdlPrescaler::get(SDL_Texture* original, SDL_Surface* pixels, float scaleX, float scaleY) {
    if (!pixels || !(scaleX > 0) || !(scaleY > 0) || scaleX > 8 || scaleY > 8) { return nullptr; }
    const int qx = static_cast<int>(std::lround(scaleX / kStep)), qy = static_cast<int>(std::lround(scaleY / kStep));
    Entry* e = slotFor(original, qx, qy);
    e->lastUsed = ++clock_;
    if (e->scaled.texture) { return &e->scaled; }
    if (++e->uses < kSteadyUses) { return nullptr; }

    const float sx = static_cast<float>(qx) * kStep, sy = static_cast<float>(qy) * kStep;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels->w) * sx)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels->h) * sy)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, pixels->format->format);
    if (!out) { return nullptr; }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(pixels, &mode);
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);  // copy the pixels, alpha and all
    const int rc = SDL_BlitScaled(pixels, nullptr, out, nullptr);
    SDL_SetSurfaceBlendMode(pixels, mode);
    SDL_Texture* tex = rc == 0 ? SDL_CreateTextureFromSurface(renderer_, out) : nullptr;
    SDL_FreeSurface(out);
    if (!tex) {
        e->uses = -1000000;  // cannot be made here: stop trying for a good while
        return nullptr;
    }
    SDL_BlendMode texMode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(original, &texMode);
    SDL_SetTextureBlendMode(tex, texMode);
    e->scaled = {tex, sx, sy, w, h};
    return &e->scaled;
}

}  // namespace cloudhop
