#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace cloudhop {

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    w->videoInit_ = true;
    // With no display SDL falls back to a driver that draws nowhere, and the game would run unseen
    // until killed. Those drivers serve only when asked for by name (the tests' dummy driver).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || *asked == '\0')) {
        error = "no display found (DISPLAY and WAYLAND_DISPLAY name none that answers); --headless runs "
                "without a window";
        return nullptr;
    }
    // Must be set before any texture exists: pixel art stays sharp when scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Alt+Tab away from a fullscreen game should not minimise it behind the player's back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL's 2D renderers never test depth, yet its GL attributes ask for a 16-bit depth buffer by
    // default: in a browser that is a second buffer the size of the canvas, cleared for nothing
    // at every frame (about 0.5 ms of a 10 ms frame with Chromium's software WebGL).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) { flags |= SDL_WINDOW_FULLSCREEN_DESKTOP; }
    if (options.hidden) { flags |= SDL_WINDOW_HIDDEN; }
    const int width = options.width > 0 ? options.width : 1280;
    const int height = options.height > 0 ? options.height : 720;
    w->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }

    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!w->renderer_) {
            logLine(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        }
    }
    if (!w->renderer_) {
        // Otherwise SDL shows the software picture through a GL texture when it can, and on a
        // machine whose GL is itself software that upload costs more than drawing the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        if (!w->renderer_) {
            error = std::string("cannot make a renderer: ") + SDL_GetError();
            return nullptr;
        }
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer_, &info);
    w->rendererName_ = info.name ? info.name : "";
    w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;

    w->logical_ = options.logicalSize;
    SDL_RenderSetLogicalSize(w->renderer_, static_cast<int>(w->logical_.x), static_cast<int>(w->logical_.y));
    SDL_RenderSetIntegerScale(w->renderer_, SDL_FALSE);
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_) { SDL_DestroyRenderer(renderer_); }
    if (window_) { SDL_DestroyWindow(window_); }
    if (videoInit_) { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
}

uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

void SdlWindow::resize(int width, int height) {
    SDL_SetWindowSize(window_, width > 320 ? width : 320, height > 180 ? height : 180);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlWindow::show() {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logLine(std::string("window: cannot change fullscreen (") + SDL_GetError() + ")");
    }
}

Vec2 SdlWindow::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace cloudhop
