#pragma once
// Draws the world (tile layers, sprites, lines by sorting order), then the UI, then overlays,
// through a backend; tells renderers that left the view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/TextureGate.h"

namespace cloudhop {

class Camera;
class Component;
class RenderBackend;
class SpriteRenderer;
struct ViewTransform;

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderBackend& backend() { return *backend_; }
    Vec2 screenSize() const;
    /// A PNG of the next drawn frame is written to `path` (already checked to be allowed).
    void requestScreenshot(std::string path);
    void render(World& world) override;

    /// Called after the world and before the overlays each frame: the UI system draws here.
    std::function<void(RenderBackend&)> drawUi;
    /// Pixels of the art per world unit: the backend lays the world out on whole art pixels.
    float artPixelsPerUnit = 32;

    /// What the last frame drew of the world.
    struct Stats {
        int tileQuads = 0, spriteQuads = 0, lineSegments = 0;
        int culledSprites = 0;  ///< enabled sprite renderers outside the view
    };
    const Stats& lastStats() const { return stats_; }

private:
    enum class Kind : uint8_t { Tiles, Sprite, Line };
    struct Item {
        int order;
        uint32_t seq;  // creation order: equal sorting orders keep it
        Kind kind;
        Component* c;
    };

    void gather(World& world);
    void drawWorld(const ViewTransform& camView);
    void drawOverlays();
    void writeScreenshots();
    void sendBecameInvisible();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::string> pendingScreenshots_;
    // Reused every frame, so a steady scene draws without allocating.
    std::vector<Component*> components_;
    std::vector<Item> items_;
    std::vector<Ref<SpriteRenderer>> leftView_;
    std::vector<std::string> writing_;
    SpriteDrawer spriteDrawer_;
    TextureGate textures_;
    Stats stats_;
};

}  // namespace cloudhop
