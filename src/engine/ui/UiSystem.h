#pragma once
// Lays out canvases for the screen, routes pointers to buttons (each finger on its own button, so
// run and jump can be held together) and draws the UI after the world.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace cloudhop {

class UiButton;
class World;

class UiSystem : public EngineSystem {
public:
    /// Topmost interactable, active button under a screen point.
    UiButton* hitTest(World& world, Vec2 screen) const;
    /// Lays out every canvas for the current screen size.
    void layout(World& world, Vec2 screenSize);
    void beginFrame(World& world) override;
    /// Hidden objects do not take touches (touch buttons hide while a gamepad is in use).
    Vec2 lastScreenSize() const { return screen_; }

private:
    Vec2 screen_{1280, 720};
};

}  // namespace cloudhop
