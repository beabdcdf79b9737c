/*
 * Keeps two separate caches of scaled textures that share one use clock. get() finds a slot by
 * texture and rounded scale, counts its uses, and scales the full surface with SDL's blitter once
 * the count is high enough. whole() builds its copy on the first request by repeating the pixels
 * of a region. Both return pointers into their vectors, so a result holds only until the next call
 * that may add or erase there.
 */
#include "engine/render/SdlPrescaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cloudhop {

SdlPrescaler::~SdlPrescaler() {
    for (Entry& e : entries_) {
        if (e.scaled.texture) { SDL_DestroyTexture(e.scaled.texture); }
    }
    for (Whole& w : whole_) {
        if (w.scaled.texture) { SDL_DestroyTexture(w.scaled.texture); }
    }
}

void SdlPrescaler::makeRoom(int64_t pixels) {
    // Entries without a texture take one of the 64 places but no pixels, so wholePixels_ drops
    // only for those that have one.
    while (!whole_.empty() && (whole_.size() >= kWholeCapacity || wholePixels_ + pixels > kWholePixels)) {
        auto oldest = std::min_element(whole_.begin(), whole_.end(),
                                       [](const Whole& a, const Whole& b) { return a.lastUsed < b.lastUsed; });
        if (oldest->scaled.texture) {
            SDL_DestroyTexture(oldest->scaled.texture);
            wholePixels_ -= int64_t{oldest->scaled.width} * oldest->scaled.height;
        }
        whole_.erase(oldest);
    }
}

const SdlPrescaler::Scaled* SdlPrescaler::whole(SDL_Texture* original, SDL_Surface* pixels, const SDL_Rect& region,
                                                int kx, int ky, bool flipX, bool flipY) {
    // The loop below reads Uint32 values straight from the surface, so pixels must be 4 bytes and
    // the region must lie inside it.
    if (!pixels || pixels->format->BytesPerPixel != 4 || kx < 1 || ky < 1 || kx > kMaxWhole || ky > kMaxWhole ||
        region.x < 0 || region.y < 0 || region.w < 1 || region.h < 1 || region.x + region.w > pixels->w ||
        region.y + region.h > pixels->h) {
        return nullptr;
    }
    for (Whole& w : whole_) {
        if (w.original == original && w.x == region.x && w.y == region.y && w.w == region.w && w.h == region.h &&
            w.kx == kx && w.ky == ky && w.flipX == flipX && w.flipY == flipY) {
            // A remembered failure is refreshed too, and gives nullptr without another try until
            // it is evicted.
            w.lastUsed = ++clock_;
            return w.scaled.texture ? &w.scaled : nullptr;
        }
    }
    const int width = region.w * kx, height = region.h * ky;
    const int64_t area = int64_t{width} * height;
    // Half the budget is 2,097,152 pixels: a 512 by 512 region passes at 2x (1,048,576) and is
    // refused at 3x (2,359,296), before anything is evicted for it.
    if (area > kWholePixels / 2) { return nullptr; }
    makeRoom(area);
    // Added before the copy is made, so an early return below leaves an entry with no texture,
    // which records the failure.
    whole_.push_back({original, region.x, region.y, region.w, region.h, kx, ky, flipX, flipY, ++clock_, {}});
    Whole& entry = whole_.back();

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixels->format->format);
    if (!out) { return nullptr; }
    // Each pixel becomes a kx by ky block, written straight: no filter, no blending, alpha and all.
    SDL_LockSurface(pixels);
    SDL_LockSurface(out);
    for (int y = 0; y < height; ++y) {
        // With ky 2 and a region 16 high, output rows 0 and 1 read region row 0, or row 15 when
        // flipped.
        const int sy = region.y + (flipY ? region.h - 1 - y / ky : y / ky);
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                           static_cast<ptrdiff_t>(sy) * pixels->pitch) +
                           region.x;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < width; ++x) { to[x] = from[flipX ? region.w - 1 - x / kx : x / kx]; }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(pixels);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!tex) { return nullptr; }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(original, &mode);
    SDL_SetTextureBlendMode(tex, mode);
    entry.scaled = {tex, static_cast<float>(kx), static_cast<float>(ky), width, height};
    wholePixels_ += area;
    return &entry.scaled;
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
    // lastUsed starts at 0 and get() stamps it straight away; unstamped, this slot would be the
    // next to go.
    entries_.push_back({original, qx, qy});
    return &entries_.back();
}

const SdlPrescaler::Scaled* SdlPrescaler::get(SDL_Texture* original, SDL_Surface* pixels, float scaleX, float scaleY) {
    // The negated tests refuse NaN as well as zero and negative scales.
    if (!pixels || !(scaleX > 0) || !(scaleY > 0) || scaleX > 8 || scaleY > 8) { return nullptr; }
    // Scales 1.5 and 1.501 both round to 384 steps, so they share a slot and a copy made at
    // exactly 384/256.
    const int qx = static_cast<int>(std::lround(scaleX / kStep)), qy = static_cast<int>(std::lround(scaleY / kStep));
    Entry* e = slotFor(original, qx, qy);
    e->lastUsed = ++clock_;
    if (e->scaled.texture) { return &e->scaled; }
    // Calls 1 to 29 for a slot return nothing and the 30th makes the copy; an evicted slot counts
    // again from 0.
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
    // The surface is the caller's, so its own mode goes back whether or not the blit worked.
    SDL_SetSurfaceBlendMode(pixels, mode);
    SDL_Texture* tex = rc == 0 ? SDL_CreateTextureFromSurface(renderer_, out) : nullptr;
    SDL_FreeSurface(out);
    if (!tex) {
        // It takes 1,000,030 more calls to bring the count back to 30, unless the slot is evicted
        // first.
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
