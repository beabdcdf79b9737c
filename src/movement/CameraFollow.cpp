/*
 * Keeps the camera on the player and within the level's limits. At start it finds the player,
 * reads the limits and builds the focus box. Each lateUpdate then drags that box with the player's
 * collider, adds a smoothed look-ahead to its centre and hands the point to PlaceAt, which clamps
 * and applies it. SnapToPlayer ends in the same step but rebuilds the box and clears the smoothing
 * first. Both do nothing while isFollowing_ is false.
 */
#include "movement/CameraFollow.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"

namespace cloudhop {

void CameraFollow::describe(Describe<CameraFollow>& d) {
    using C = CameraFollow;
    // Runs after the player has moved at the end of the frame, so the camera never lags a frame.
    d.executionOrder(100)
        .field("Bounds", &C::Bounds)
        .field("verticalOffset", &C::verticalOffset)
        .field("lookAheadDstX", &C::lookAheadDstX)
        .field("lookSmoothTimeX", &C::lookSmoothTimeX)
        .field("verticalSmoothTime", &C::verticalSmoothTime)
        .field("focusAreaSize", &C::focusAreaSize)
        .state("_min", &C::_min)
        .state("_max", &C::_max)
        .stateProperty("isFollowing", &C::isFollowing)
        .state("player", &C::player)
        .stateProperty("focusArea.centre", &C::focusState<&FocusArea::centre>)
        .stateProperty("focusArea.velocity", &C::focusState<&FocusArea::velocity>)
        .stateProperty("focusArea.left", &C::focusState<&FocusArea::left>)
        .stateProperty("focusArea.right", &C::focusState<&FocusArea::right>)
        .stateProperty("focusArea.top", &C::focusState<&FocusArea::top>)
        .stateProperty("focusArea.bottom", &C::focusState<&FocusArea::bottom>)
        .state("currentLookAheadX", &C::currentLookAheadX)
        .state("targetLookAheadX", &C::targetLookAheadX)
        .state("lookAheadDirX", &C::lookAheadDirX)
        .state("smoothLookVelocityX", &C::smoothLookVelocityX)
        .state("smoothVelocityY", &C::smoothVelocityY)
        .state("lookAheadStopped", &C::lookAheadStopped);
}

// Gives up at the first missing link and leaves `out` untouched. A true result also proves that
// the player and its controller are set, which lateUpdate relies on when it reads playerInput.
bool CameraFollow::PlayerBounds(cloudhop::Bounds& out) const {
    const Player* p = player.get();
    if (!p) { return false; }
    const Controller2D* ctrl = p->controller.get();
    if (!ctrl) { return false; }
    const BoxCollider* box = ctrl->boxcollider.get();
    if (!box) { return false; }
    out = box->bounds();
    return true;
}

void CameraFollow::start() {
    player = world().findObjectOfType<Player>();
    cloudhop::Bounds target;
    if (PlayerBounds(target)) { focusArea = FocusArea(target, focusAreaSize); }

    // The limits are read once, here. Without a collider, following stays off and the camera keeps
    // its place.
    if (const Collider* limits = Bounds.get()) {
        const cloudhop::Bounds b = limits->bounds();
        _min = b.min();
        _max = b.max();
        isFollowing_ = true;
    } else {
        logLine("Add the Bounds object (BoxCollider2D) to limit the camera");
    }
}

Vec2 CameraFollow::HalfView() const {
    const Camera* cam = Camera::main(world());
    if (!cam) { cam = get<Camera>(); }
    if (!cam) { return {0, 0}; }
    const float h = cam->orthographicSize;
    const Vec2 screen = cam->screenSize();
    // The width follows from the aspect ratio: size 5 on a 1920 by 1080 screen gives about 8.9 by
    // 5. A screen height of 0 yields a square view instead of a division by zero.
    const float w = screen.y > 0 ? h * screen.x / screen.y : h;
    return {w, h};
}

void CameraFollow::lateUpdate() {
    if (!isFollowing_) { return; }
    cloudhop::Bounds target;
    if (!PlayerBounds(target)) { return; }

    focusArea.Update(target);
    Vec2 focus = focusArea.centre + Vec2{0, 1} * verticalOffset;

    // The target changes only in frames where the box was pushed sideways; otherwise the smoothing
    // below carries on towards the last one.
    if (focusArea.velocity.x != 0) {
        lookAheadDirX = Mathf::Sign(focusArea.velocity.x);
        const float inputX = player->controller->playerInput.x;
        if (Mathf::Sign(inputX) == Mathf::Sign(focusArea.velocity.x) && inputX != 0) {
            lookAheadStopped = false;
            targetLookAheadX = lookAheadDirX * lookAheadDstX;
        } else if (!lookAheadStopped) {
            // The player let go while still pushing the box: settle a quarter of the way on.
            lookAheadStopped = true;
            // Taken once per stop, because recomputing it each frame would let the target creep on
            // as currentLookAheadX grows. From 1, with a distance of 4 to the right, it becomes 1
            // + (4 - 1) * 0.25 = 1.75.
            targetLookAheadX = currentLookAheadX + (lookAheadDirX * lookAheadDstX - currentLookAheadX) * 0.25f;
        }
    }

    const float dt = world().time().deltaTime;
    currentLookAheadX =
        Mathf::SmoothDamp(currentLookAheadX, targetLookAheadX, smoothLookVelocityX, lookSmoothTimeX, dt);
    // Height is smoothed from where the camera really stands, after last frame's clamp; on x only
    // the look-ahead is smoothed.
    focus.y = Mathf::SmoothDamp(transform().position().y, focus.y, smoothVelocityY, verticalSmoothTime, dt);
    focus.x += currentLookAheadX;

    PlaceAt(focus);
}

void CameraFollow::PlaceAt(Vec2 focus) {
    const Vec2 half = HalfView();
    // Pulling the limits in by half the view keeps its edges inside: limits 0 to 100 with a half
    // width of 8 let x run from 8 to 92.
    const float x = Mathf::Clamp(focus.x, _min.x + half.x, _max.x - half.x);
    const float y = Mathf::Clamp(focus.y, _min.y + half.y, _max.y - half.y);
    transform().setPosition(Vec3{x, y, kCameraZ});
}

void CameraFollow::SnapToPlayer() {
    if (!isFollowing_) { return; }
    cloudhop::Bounds target;
    if (!PlayerBounds(target)) { return; }
    // Dragging the old box instead would leave it hanging from the player's head after a fall.
    focusArea = FocusArea(target, focusAreaSize);
    // Any offset or smoothing speed left over would make the next lateUpdate slide away from this
    // spot.
    currentLookAheadX = 0;
    targetLookAheadX = 0;
    lookAheadDirX = 0;
    smoothLookVelocityX = 0;
    smoothVelocityY = 0;
    lookAheadStopped = false;
    PlaceAt(focusArea.centre + Vec2{0, 1} * verticalOffset);
}

CLOUDHOP_COMPONENT(CameraFollow)

}  // namespace cloudhop
