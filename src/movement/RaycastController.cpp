/*
 * Derives the start corners and the spacing of a body's rays from its box collider, shrunk by the
 * skin. The spacing is computed in start, while the corners are world positions, so
 * UpdateRaycastOrigins has to be called again once the body has moved. Without a collider both
 * calculations leave their old values in place.
 */
#include "movement/RaycastController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

void RaycastController::describe(Describe<RaycastController>& d) {
    d.field("collisionMask", &RaycastController::collisionMask)
        .field("horizontalRayCount", &RaycastController::horizontalRayCount)
        .field("verticalRayCount", &RaycastController::verticalRayCount)
        .stateProperty("skinWidth", &RaycastController::SkinWidth)
        .state("horizontalRaySpacing", &RaycastController::horizontalRaySpacing)
        .state("verticalRaySpacing", &RaycastController::verticalRaySpacing)
        .state("boxcollider", &RaycastController::boxcollider)
        .stateProperty("raycastOrigins.topLeft", &RaycastController::origin<&RaycastOrigins::topLeft>)
        .stateProperty("raycastOrigins.topRight", &RaycastController::origin<&RaycastOrigins::topRight>)
        .stateProperty("raycastOrigins.bottomLeft", &RaycastController::origin<&RaycastOrigins::bottomLeft>)
        .stateProperty("raycastOrigins.bottomRight", &RaycastController::origin<&RaycastOrigins::bottomRight>);
}

void RaycastController::awake() { boxcollider = get<BoxCollider>(); }

void RaycastController::start() {
    if (!boxcollider) {
        logLine(gameObject().path() + ": " + typeName() +
                " needs a BoxCollider on the same object; it moves without collisions");
    }
    CalculateRaySpacing();
}

bool RaycastController::insetBounds(Bounds& out) const {
    const BoxCollider* box = boxcollider.get();
    if (!box) { return false; }
    out = box->bounds();
    // expand changes the full size, so twice the skin takes 0.015 off each side: a box 1 wide
    // becomes 0.97.
    out.expand(skinWidth * -2);
    return true;
}

void RaycastController::CalculateRaySpacing() {
    // A ray at each end is the minimum; a count of 1 would divide by zero below.
    horizontalRayCount = std::max(horizontalRayCount, 2);
    verticalRayCount = std::max(verticalRayCount, 2);
    Bounds b;
    if (!insetBounds(b)) { return; }
    // Horizontal rays are stacked along the height, so they divide size.y. Four rays on a box 1
    // high are 0.97 / 3 apart, about 0.323.
    horizontalRaySpacing = b.size.y / static_cast<float>(horizontalRayCount - 1);
    verticalRaySpacing = b.size.x / static_cast<float>(verticalRayCount - 1);
}

void RaycastController::UpdateRaycastOrigins() {
    Bounds b;
    if (!insetBounds(b)) { return; }
    const Vec2 lo = b.min(), hi = b.max();
    raycastOrigins.bottomLeft = {lo.x, lo.y};
    raycastOrigins.bottomRight = {hi.x, lo.y};
    raycastOrigins.topLeft = {lo.x, hi.y};
    raycastOrigins.topRight = {hi.x, hi.y};
}

CLOUDHOP_COMPONENT(RaycastController)

}  // namespace cloudhop
