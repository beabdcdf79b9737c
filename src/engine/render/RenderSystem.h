#pragma once
// Draws the world (tile layers, sprites, lines by sorting order), then the UI, then overlays,
// through a backend; tells renderers that left the view.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace cloudhop {

class RenderBackend;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderBackend& backend() { return *backend_; }
    Vec2 screenSize() const;
    /// A PNG of the next drawn frame is written to `path` (already checked to be allowed).
    void requestScreenshot(std::string path);
    void render(World& world) override;

private:
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::string> pendingScreenshots_;
};

}  // namespace cloudhop
