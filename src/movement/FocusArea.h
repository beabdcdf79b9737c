#pragma once
#include "engine/core/Math.h"

namespace cloudhop {

/// The box the camera keeps around the player: it moves only when the player's collider pushes
/// against one of its edges, and only as far as needed. It stands on the collider's bottom.
struct FocusArea {
    Vec2 centre;
    /// How far the box moved in the last update.
    Vec2 velocity;
    float left = 0, right = 0;
    float top = 0, bottom = 0;

    FocusArea() = default;
    FocusArea(const Bounds& target, Vec2 size);
    void Update(const Bounds& target);
};

}  // namespace cloudhop
