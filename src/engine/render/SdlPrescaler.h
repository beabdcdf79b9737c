#pragma once
// For SDL's software renderer: copies of large pictures (backgrounds) at the scale they keep being
// drawn at. The software renderer copies an unscaled picture several times faster than it scales
// one, so a background drawn at the same zoom frame after frame is scaled once and then copied.
// A scale only earns its copy after it has held for a while, so a zooming camera costs nothing
// extra; the copies are few and the least recently used goes first.
//
// Whole copies: a picture drawn at a whole number of pixels per pixel (tiles and sprites on the
// world's whole art pixels) is copied at that scale, mirrored if it is drawn mirrored, the first
// time it is asked for: nearest scaling by a whole number gives exactly the pixels a scaled draw
// gives, so a copy of the right rectangle of it looks the same and costs a plain blend.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace cloudhop {

class SdlPrescaler {
public:
    static constexpr int kSteadyUses = 30;
    static constexpr size_t kCapacity = 8;
    /// Scales are matched to this fraction.
    static constexpr float kStep = 1.0f / 256.0f;

    struct Scaled {
        SDL_Texture* texture = nullptr;
        float scaleX = 1, scaleY = 1;  ///< the scale the copy was made at
        int width = 0, height = 0;
    };

    explicit SdlPrescaler(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlPrescaler();
    SdlPrescaler(const SdlPrescaler&) = delete;
    SdlPrescaler& operator=(const SdlPrescaler&) = delete;

    /// Whole copies kept at most, and their pixels at most (the least recently used goes first).
    static constexpr size_t kWholeCapacity = 64;
    static constexpr int64_t kWholePixels = int64_t{4} * 1024 * 1024;
    static constexpr int kMaxWhole = 8;

    /// The copy of `pixels` (the picture behind `original`) at (scaleX, scaleY), or nothing yet.
    const Scaled* get(SDL_Texture* original, SDL_Surface* pixels, float scaleX, float scaleY);
    /// The copy of the `region` of `pixels` at (kx, ky) whole pixels per pixel (1..kMaxWhole),
    /// mirrored within the region as asked; nothing when it cannot be made or would be too big. Its
    /// blend mode is the original's.
    const Scaled* whole(SDL_Texture* original, SDL_Surface* pixels, const SDL_Rect& region, int kx, int ky, bool flipX,
                        bool flipY);
    size_t size() const { return entries_.size(); }
    size_t wholeCopies() const { return whole_.size(); }

private:
    struct Entry {
        SDL_Texture* original;
        int qx, qy;
        int uses = 0;
        uint64_t lastUsed = 0;
        Scaled scaled;
    };
    Entry* slotFor(SDL_Texture* original, int qx, int qy);
    struct Whole {
        SDL_Texture* original;
        int x, y, w, h;  // the region copied
        int kx, ky;
        bool flipX, flipY;
        uint64_t lastUsed = 0;
        Scaled scaled;  // no texture: it could not be made
    };
    void makeRoom(int64_t pixels);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
    std::vector<Whole> whole_;
    int64_t wholePixels_ = 0;
    uint64_t clock_ = 0;
};

}  // namespace cloudhop
