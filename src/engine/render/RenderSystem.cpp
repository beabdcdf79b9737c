#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/BackendOverlayPainter.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerDrawer.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/ViewTransform.h"

namespace cloudhop {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

Vec2 RenderSystem::screenSize() const { return backend_->screenSize(); }

void RenderSystem::requestScreenshot(std::string path) { pendingScreenshots_.push_back(std::move(path)); }

void RenderSystem::render(World& world) {
    stats_ = {};
    const bool held = std::exchange(held_, false);
    if (held || (!drawing_ && pendingScreenshots_.empty())) {
        refreshSprites(world);
        if (Camera* cam = Camera::main(world)) { trackVisibility(cam->view().bounds()); }
        if (layoutUi) { layoutUi(backend_->screenSize()); }
        sendBecameInvisible();
        return;
    }
    gather(world);
    Camera* cam = Camera::main(world);
    backend_->beginFrame(cam ? cam->background : Color::black());
    if (cam) { drawWorld(cam->view()); }
    if (drawUi) { drawUi(*backend_); }
    drawOverlays();
    backend_->endFrame();
    writeScreenshots();
    sendBecameInvisible();
}

int RenderSystem::orderOf(const Item& it) {
    switch (it.kind) {
    case Kind::Tiles:
        return static_cast<const TileLayerRenderer*>(it.c)->sortingOrder;
    case Kind::Sprite:
        return static_cast<const SpriteRenderer*>(it.c)->sortingOrder;
    case Kind::Line:
        break;
    }
    return static_cast<const LineRenderer*>(it.c)->sortingOrder;
}

void RenderSystem::gather(World& world) {
    if (itemsWorld_ == &world && itemsVersion_ == world.hierarchyVersion()) {
        // The same renderers: sorted again only when a sorting order changed. Enabled flags are read
        // as they are drawn.
        bool reordered = false;
        for (Item& it : items_) {
            const int order = orderOf(it);
            reordered = reordered || order != it.order;
            it.order = order;
        }
        if (reordered) { std::sort(items_.begin(), items_.end(), drawnBefore); }
        return;
    }
    itemsWorld_ = &world;
    itemsVersion_ = world.hierarchyVersion();
    components_.clear();
    world.findObjectsOfType<Component>(components_);  // active objects, creation order
    items_.clear();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        auto seq = static_cast<uint32_t>(i);
        if (auto* s = ComponentCast::to<SpriteRenderer>(c)) {
            items_.push_back({s->sortingOrder, seq, Kind::Sprite, c});
        } else if (auto* t = ComponentCast::to<TileLayerRenderer>(c)) {
            items_.push_back({t->sortingOrder, seq, Kind::Tiles, c});
        } else if (auto* l = ComponentCast::to<LineRenderer>(c)) {
            items_.push_back({l->sortingOrder, seq, Kind::Line, c});
        }
    }
    // (order, creation) is a total order, so a plain sort is stable where it matters and needs no
    // scratch memory.
    std::sort(items_.begin(), items_.end(), drawnBefore);
}

void RenderSystem::refreshSprites(World& world) {
    if (spritesWorld_ == &world && spritesVersion_ == world.hierarchyVersion()) { return; }
    spritesWorld_ = &world;
    spritesVersion_ = world.hierarchyVersion();
    sprites_.clear();
    components_.clear();
    world.findObjectsOfType<Component>(components_);
    for (size_t i = 0; i < components_.size(); ++i) {
        if (ComponentCast::to<SpriteRenderer>(components_[i])) {
            sprites_.push_back({0, static_cast<uint32_t>(i), Kind::Sprite, components_[i]});
        }
    }
}

void RenderSystem::trackVisibility(const Bounds& viewBox) {
    // Nothing is drawn, so nothing needs the drawing order but the sprites that left the view: they
    // hear it in that order, as after a drawn frame. Enabled flags and sorting orders are plain
    // fields, read afresh every frame.
    left_.clear();
    for (const Item& it : sprites_) {
        auto& r = *static_cast<SpriteRenderer*>(it.c);
        if (!r.enabled()) { continue; }
        const bool seen = r.sprite && r.bounds().intersects(viewBox);
        if (r.visibilityKnown_ && r.visible && !seen) { left_.push_back({r.sortingOrder, it.seq, it.kind, &r}); }
        r.visible = seen;
        r.visibilityKnown_ = true;
        if (!seen && r.sprite) { ++stats_.culledSprites; }
    }
    if (left_.size() > 1) { std::sort(left_.begin(), left_.end(), drawnBefore); }
    for (const Item& it : left_) { leftView_.emplace_back(static_cast<SpriteRenderer*>(it.c)); }
}

bool RenderSystem::updateVisibility(SpriteRenderer& r, const Bounds& viewBox) {
    const bool seen = r.sprite && r.bounds().intersects(viewBox);
    if (r.visibilityKnown_ && r.visible && !seen) { leftView_.emplace_back(&r); }
    r.visible = seen;
    r.visibilityKnown_ = true;
    return seen;
}

void RenderSystem::drawWorld(const ViewTransform& camView) {
    // What the camera sees decides visibility, so it is the same on every screen and headless; the
    // backend's target only decides where the pixels go.
    const Bounds viewBox = camView.bounds();
    RenderBackend& b = *backend_;
    const float artPixel = artPixelsPerUnit > 0 ? camView.pixelsPerUnit / artPixelsPerUnit : 1.0f;
    const RenderBackend::WorldTarget target = b.beginWorld(artPixel);
    const ViewTransform view{camView.center, target.size, camView.pixelsPerUnit * target.scale};
    for (const Item& it : items_) {
        if (!it.c->enabled()) { continue; }
        switch (it.kind) {
        case Kind::Tiles:
            stats_.tileQuads += TileLayerDrawer::draw(*static_cast<TileLayerRenderer*>(it.c), view, b, textures_);
            break;
        case Kind::Sprite: {
            auto& r = *static_cast<SpriteRenderer*>(it.c);
            if (!updateVisibility(r, viewBox)) {
                if (r.sprite) { ++stats_.culledSprites; }
                break;
            }
            // A sprite without a texture draws as a plain tinted rectangle (placeholder art).
            if (r.sprite->texture && !textures_.ready(b, r.sprite->texture)) { break; }
            stats_.spriteQuads += spriteDrawer_.draw(r, view, b);
            break;
        }
        case Kind::Line: {
            auto& l = *static_cast<LineRenderer*>(it.c);
            const Transform& t = l.transform();
            float w = l.width * view.pixelsPerUnit;
            for (size_t i = 1; i < l.positions.size(); ++i) {
                Vec2 p0 = l.positions[i - 1].xy(), p1 = l.positions[i].xy();
                if (!l.useWorldSpace) {
                    p0 = t.transformPoint(p0);
                    p1 = t.transformPoint(p1);
                }
                b.drawLine(view.toScreen(p0), view.toScreen(p1), w, l.color);
                ++stats_.lineSegments;
            }
            break;
        }
        }
    }
    b.endWorld();
}

void RenderSystem::drawOverlays() {
    BackendOverlayPainter painter(*backend_);
    for (Component* c : components_) {
        // The UI may have switched things off since the frame's list was taken.
        if (!c->isDestroyed() && c->isActiveAndEnabled()) { c->onOverlay(painter); }
    }
}

void RenderSystem::writeScreenshots() {
    if (pendingScreenshots_.empty()) { return; }
    writing_.swap(pendingScreenshots_);
    for (const std::string& path : writing_) {
        if (!backend_->saveScreenshot(path)) { logLine("screenshot: could not write " + path); }
    }
    writing_.clear();
}

void RenderSystem::sendBecameInvisible() {
    // After drawing: a hook may deactivate or destroy objects, which must not happen mid-frame.
    for (const Ref<SpriteRenderer>& ref : leftView_) {
        SpriteRenderer* r = ref.get();
        if (!r) { continue; }
        SceneObject& o = r->gameObject();
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (!c->isDestroyed()) { c->onBecameInvisible(); }
        }
    }
    leftView_.clear();
}

}  // namespace cloudhop
