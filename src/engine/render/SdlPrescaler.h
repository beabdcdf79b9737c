#pragma once
// For SDL's software renderer: copies of large pictures (backgrounds) at the scale they keep being
// drawn at. The software renderer copies an unscaled picture several times faster than it scales
// one, so a background drawn at the same zoom frame after frame is scaled once and then copied.
// A scale only earns its copy after it has held for a while, so a zooming camera costs nothing
// extra; the copies are few and the least recently used goes first.
#include <cstddef>
#include <cstdint>
#include <vector>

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

    /// The copy of `pixels` (the picture behind `original`) at (scaleX, scaleY), or nothing yet.
    const Scaled* get(SDL_Texture* original, SDL_Surface* pixels, float scaleX, float scaleY);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* original;
        int qx, qy;
        int uses = 0;
        uint64_t lastUsed = 0;
        Scaled scaled;
    };
    Entry* slotFor(SDL_Texture* original, int qx, int qy);

    SDL_Renderer* renderer_;
    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

}  // namespace cloudhop
