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

    /// Off: a frame is drawn only when a screenshot waits for it (headless runs nobody watches).
    /// What the game sees of drawing goes on every frame all the same: sprite renderers learn
    /// whether the camera sees them (and hear when they leave its view) and the UI is laid out for
    /// the screen, exactly as a drawn frame would do it. The UI's layout at the end of such a frame
    /// also serves the start of the next one, so code that moves UI between frames should draw.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// The next frame is not drawn (and keeps any screenshot for the frame after): a scene that
    /// came at this frame's end has not run its start code, so it would show its authored state
    /// (panels its menus hide at start) for a frame. What the game sees of drawing goes on.
    void holdNextDraw() { held_ = true; }
    /// Screenshots asked for that no drawn frame has taken yet.
    bool screenshotsPending() const { return !pendingScreenshots_.empty(); }

    /// Called after the world and before the overlays each frame: the UI system draws here.
    std::function<void(RenderBackend&)> drawUi;
    /// Called instead of drawUi on frames that are not drawn, with the screen size.
    std::function<void(Vec2)> layoutUi;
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

    /// (order, creation) is a total order: the drawing order.
    static bool drawnBefore(const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    }

    static int orderOf(const Item& it);
    /// Every renderer on an active object, in drawing order; read again only when the world's
    /// hierarchy changes.
    void gather(World& world);
    /// The sprite renderers, for frames that are not drawn; read again only when the world's
    /// hierarchy changes.
    void refreshSprites(World& world);
    /// Which sprites the view shows, for a frame that is not drawn.
    void trackVisibility(const Bounds& viewBox);
    /// Whether the view shows `r` now; notes it leaving the view.
    bool updateVisibility(SpriteRenderer& r, const Bounds& viewBox);
    void drawWorld(const ViewTransform& camView);
    void drawOverlays();
    void writeScreenshots();
    void sendBecameInvisible();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::string> pendingScreenshots_;
    // Reused every frame, so a steady scene draws without allocating.
    std::vector<Component*> components_;
    std::vector<Item> items_;  // every renderer on an active object, enabled or not, as last read
    const World* itemsWorld_ = nullptr;
    uint64_t itemsVersion_ = 0;
    std::vector<Item> sprites_;  // every sprite renderer on an active object, as last read
    const World* spritesWorld_ = nullptr;
    uint64_t spritesVersion_ = 0;
    bool drawing_ = true;
    bool held_ = false;
    std::vector<Ref<SpriteRenderer>> leftView_;
    std::vector<Item> left_;  ///< sprites that left the view in a frame not drawn
    std::vector<std::string> writing_;
    SpriteDrawer spriteDrawer_;
    TextureGate textures_;
    Stats stats_;
};

}  // namespace cloudhop
