/*
 * Runs the phases of a frame over the registered systems and the world. Within a phase the systems
 * are called in the order they were added, and the world's own phases sit between the fixed steps
 * and endFrame.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>

#include "engine/core/World.h"

namespace cloudhop {

void FrameLoop::removeSystem(EngineSystem& s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &s), systems_.end());
}

void FrameLoop::step() {
    for (EngineSystem* s : systems_) { s->beginFrame(world_); }
    Time& t = world_.time();
    t.advanceFrame();
    // A small tolerance keeps 0.02 s steps from slipping a frame through float sums.
    while (t.physicsAccumulator + 1e-7 >= Time::kPhysicsStep) {
        // Time left over waits for the next frame: 0.05 gives two steps and keeps 0.01.
        t.physicsAccumulator -= Time::kPhysicsStep;
        for (EngineSystem* s : systems_) { s->fixedStep(world_, Time::kPhysicsStep); }
    }
    // The tolerance lets a step overdraw by up to 1e-7, so a tiny negative rest is dropped.
    if (t.physicsAccumulator < 0) { t.physicsAccumulator = 0; }
    world_.runStarts();
    world_.runUpdates();
    world_.runRoutines();
    world_.runLateUpdates();
    world_.endOfFrame();
    for (EngineSystem* s : systems_) { s->endFrame(world_); }
    if (rendering_) {
        for (EngineSystem* s : systems_) { s->render(world_); }
    }
}

}  // namespace cloudhop
