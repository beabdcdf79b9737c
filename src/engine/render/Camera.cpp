#include "engine/render/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace cloudhop {

Camera::~Camera() = default;

Camera* Camera::main(const World& world) {
    // Walks objects rather than collecting cameras so that asking every frame allocates nothing.
    Camera* first = nullptr;
    for (const SceneObject* o : world.objects()) {
        if (!o->activeInHierarchy() || o->isPendingDestroy()) { continue; }
        for (const auto& c : o->components()) {
            auto* cam = ComponentCast::to<Camera>(c.get());
            if (!cam || !cam->enabled() || cam->isDestroyed()) { continue; }
            if (o->compareTag("MainCamera")) { return cam; }
            if (!first) { first = cam; }
        }
    }
    return first;
}

Vec2 Camera::screenSize() const {
    RenderSystem* r = world().services().render;
    return r ? r->screenSize() : kDefaultScreenSize;
}

ViewTransform Camera::view() const {
    return ViewTransform::make(transform().position().xy(), orthographicSize, screenSize());
}

Vec3 Camera::worldToScreen(Vec3 p) const {
    Vec2 s = view().toScreen(p.xy());
    return {s.x, s.y, p.z};
}

Vec2 Camera::screenToWorld(Vec2 screen) const { return view().toWorld(screen); }

Bounds Camera::viewBounds() const { return view().bounds(); }

void Camera::describe(Describe<Camera>& d) {
    d.field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
}

CLOUDHOP_COMPONENT(Camera)

}  // namespace cloudhop
