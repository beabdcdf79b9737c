#pragma once
// SDL's software renderer drawing into a plain surface in memory, no window needed: tests check
// real drawn pixels with it, and tools can draw frames on machines without a display.
#include <memory>

struct SDL_Renderer;
struct SDL_Surface;

namespace cloudhop {

class SdlSurfaceTarget {
public:
    /// nullptr when SDL cannot make the surface or the renderer.
    static std::unique_ptr<SdlSurfaceTarget> make(int width, int height);
    ~SdlSurfaceTarget();
    SdlSurfaceTarget(const SdlSurfaceTarget&) = delete;
    SdlSurfaceTarget& operator=(const SdlSurfaceTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SdlSurfaceTarget() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace cloudhop
