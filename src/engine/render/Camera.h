#pragma once
// Orthographic camera: `orthographicSize` is half the view height in world units.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ViewTransform.h"

namespace cloudhop {

class Camera : public Component {
public:
    /// Screen size used when the world has no renderer (headless tests and runs).
    static constexpr Vec2 kDefaultScreenSize{1280, 720};

    float orthographicSize = 5;
    Color background{0.53f, 0.81f, 0.92f, 1};

    /// The first enabled camera of the world (tagged "MainCamera" wins).
    static Camera* main(const World& world);
    ~Camera() override;
    /// Screen pixels (origin top-left, y down) of the render target; kDefaultScreenSize without one.
    Vec2 screenSize() const;
    /// World point → screen pixels (x right, y down), z kept.
    Vec3 worldToScreen(Vec3 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    /// Visible world rectangle.
    Bounds viewBounds() const;
    /// This frame's world-to-screen mapping (the camera's rotation is not applied).
    ViewTransform view() const;

    static void describe(Describe<Camera>& d);
};

}  // namespace cloudhop
