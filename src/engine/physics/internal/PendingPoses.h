#pragma once
// Moves of scene objects wait here before they reach their Box2D bodies. Setting a body's transform
// re-files its fixtures in Box2D's own tree, which only the step and Box2D's own queries read; our
// queries read the pose from the record and need the body only for an exact test of one of its
// fixtures. So the bodies are given their poses once, in the order they moved: before the step,
// before anything else reads or changes a body, and before a query tests a waiting body's fixture.
#include "engine/core/internal/EngineOnly.h"

#include <vector>

namespace cloudhop {

struct BodyRecord;

class PendingPoses {
public:
    /// `refiled` counts the fixtures Box2D re-files, for the world's own housekeeping.
    explicit PendingPoses(int& refiled) : refiled_(refiled) {}
    /// The record's lastPosition and lastAngle are now the body's pose.
    void add(BodyRecord& br);
    bool empty() const { return waiting_.empty(); }
    /// Gives every waiting body its pose.
    void flush() {
        if (!waiting_.empty()) { apply(); }
    }

private:
    void apply();

    int& refiled_;
    std::vector<BodyRecord*> waiting_;
};

}  // namespace cloudhop
