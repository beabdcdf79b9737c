#pragma once
#include "engine/core/Math.h"

namespace cloudhop {

/// What the last move of a Controller2D touched. The body's own logic reads it on its next frame.
struct CollisionInfo {
    bool above = false;
    bool below = false;
    bool left = false;
    bool right = false;
    bool groundAhead = false;
    bool climbingSlope = false;
    bool descendingSlope = false;
    float slopeAngle = 0;
    float slopeAngleOld = 0;
    Vec3 moveAmountOld;
    int faceDir = 1;
    /// One-way platforms are ignored while set; cleared by a timer, so it outlives single moves.
    bool fallingThroughPlatform = false;

    /// Start of a move: the contact flags go, the slope angle becomes the previous one.
    void Reset() {
        above = below = false;
        left = right = false;
        groundAhead = false;
        climbingSlope = descendingSlope = false;
        slopeAngleOld = slopeAngle;
        slopeAngle = 0;
    }
};

}  // namespace cloudhop
