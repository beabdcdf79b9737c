#pragma once
// Runs one frame of a world, in a fixed order:
//   1 input, 2 time, 3 fixed physics steps (0.02 s of scaled time each), 4 start, 5 update,
//   6 routines, 7 lateUpdate, 8 destroys and scene loads, 9 render.
#include <vector>

#include "engine/core/EngineSystem.h"

namespace cloudhop {

class World;

class FrameLoop {
public:
    explicit FrameLoop(World& world) : world_(world) {}
    void addSystem(EngineSystem& s) { systems_.push_back(&s); }
    void removeSystem(EngineSystem& s);
    void step();
    /// Steps `frames` frames.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) { step(); }
    }
    /// When false, step 9 is skipped (headless runs that draw nothing).
    void setRendering(bool on) { rendering_ = on; }
    World& world() { return world_; }

private:
    World& world_;
    std::vector<EngineSystem*> systems_;
    bool rendering_ = true;
};

}  // namespace cloudhop
