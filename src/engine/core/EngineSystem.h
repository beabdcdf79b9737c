#pragma once
// A service that takes part in the frame loop (physics, input, audio, rendering, scene loading).
namespace cloudhop {

class World;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 1: this frame's input becomes visible.
    virtual void beginFrame(World&) {}
    /// Step 3: one fixed physics step of `dt` scaled seconds (zero or more per frame).
    virtual void fixedStep(World&, float /*dt*/) {}
    /// Step 8, after deferred destroys: scene loads happen here.
    virtual void endFrame(World&) {}
    /// Step 9: draw the world, the UI and overlays.
    virtual void render(World&) {}
};

}  // namespace cloudhop
