#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace cloudhop {

class SceneObject;

/// One body a moving platform carries or pushes this frame, and how.
struct RiderMove {
    Ref<SceneObject> rider;
    Vec3 moveAmount;
    /// Passed to the rider's Controller2D: it counts as standing on ground for this move.
    bool isStanding = false;
    /// Moved before the platform moves (pushed or lifted) rather than after (carried on top).
    bool beforePlatform = false;
};

}  // namespace cloudhop
