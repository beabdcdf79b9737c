#pragma once
// The game's window and its SDL renderer: hardware-accelerated when the machine has it, SDL's
// software renderer otherwise. The renderer draws at a fixed logical resolution, letterboxed into
// whatever size the window has, with nearest-neighbour scaling for the pixel art.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace cloudhop {

class SdlWindow {
public:
    struct Options {
        std::string title = "Cloudhop";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;  ///< desktop fullscreen
        bool software = false;    ///< skip the accelerated renderer
        bool vsync = false;       ///< the frame clock is ours; vsync only caps drawing
        bool hidden = false;      ///< for tests: never shown on a desktop
        Vec2 logicalSize{1280, 720};
    };

    /// Opens the window; nullptr with `error` set when SDL has no video or no renderer at all.
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// SDL's id for the window (events name their window by it).
    uint32_t id() const;
    bool accelerated() const { return accelerated_; }
    /// The renderer's name as SDL gives it ("opengl", "software" ...).
    const std::string& rendererName() const { return rendererName_; }
    Vec2 logicalSize() const { return logical_; }

    /// A new size for the windowed (not fullscreen) state, kept on the screen; at least 320 × 180.
    void resize(int width, int height);
    void show();
    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    /// The window's drawable size in real pixels.
    Vec2 outputSize() const;

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool videoInit_ = false;
    std::string rendererName_;
    Vec2 logical_;
};

}  // namespace cloudhop
