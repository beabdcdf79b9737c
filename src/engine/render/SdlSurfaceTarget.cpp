/*
 * Pairs a 32-bit ARGB surface with a software renderer that draws into it; the object owns both.
 */
#include "engine/render/SdlSurfaceTarget.h"

#include <SDL.h>

namespace cloudhop {

std::unique_ptr<SdlSurfaceTarget> SdlSurfaceTarget::make(int width, int height) {
    std::unique_ptr<SdlSurfaceTarget> t(new SdlSurfaceTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t->surface_) { return nullptr; }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) { return nullptr; }
    t->width_ = width;
    t->height_ = height;
    return t;
}

SdlSurfaceTarget::~SdlSurfaceTarget() {
    // The renderer goes first because it draws into the surface; either may be null when make gave
    // up halfway.
    if (renderer_) { SDL_DestroyRenderer(renderer_); }
    if (surface_) { SDL_FreeSurface(surface_); }
}

}  // namespace cloudhop
