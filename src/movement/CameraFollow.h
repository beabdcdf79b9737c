#pragma once
// Moves the level's camera after the player: a focus box dragged by the player's collider, a
// horizontal look-ahead in the direction of travel, a smoothed vertical follow, and a view kept
// inside the level's bounds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "movement/FocusArea.h"

namespace cloudhop {

class Collider;
class Player;

class CameraFollow : public Component {
public:
    /// Every tuning value comes from the scene; an unset one is 0.
    Ref<Collider> Bounds;
    float verticalOffset = 0;
    float lookAheadDstX = 0;
    float lookSmoothTimeX = 0;
    float verticalSmoothTime = 0;
    Vec2 focusAreaSize;

    /// Lower-left and upper-right corners the view stays inside; `_min` moves forward at checkpoints
    /// that lock the way back.
    Vec2 _min;
    Vec2 _max;

    Ref<Player> player;
    FocusArea focusArea;
    float currentLookAheadX = 0;
    float targetLookAheadX = 0;
    float lookAheadDirX = 0;
    float smoothLookVelocityX = 0;
    float smoothVelocityY = 0;
    bool lookAheadStopped = false;

    bool isFollowing() const { return isFollowing_; }
    void setIsFollowing(bool following) { isFollowing_ = following; }

    /// Frames the player afresh where it stands, as the level's start does: the focus box stands
    /// on its feet again, the look-ahead and the smoothing start from rest, and the camera is put
    /// there at once instead of sweeping across the level. Does nothing while not following.
    void SnapToPlayer();

    /// The camera stands at this depth, in front of everything it shows.
    static constexpr float kCameraZ = -10;

    void start() override;
    void lateUpdate() override;

    /// The focus box is dumped member by member ("focusArea.centre" ...).
    static void describe(Describe<CameraFollow>& d);

private:
    /// The player's box, or false when there is no player (or it has no controller box).
    bool PlayerBounds(cloudhop::Bounds& out) const;
    /// Half the view's height and width in world units.
    Vec2 HalfView() const;
    /// Puts the camera at `focus`, kept so that the view stays inside the bounds.
    void PlaceAt(Vec2 focus);

    template <auto Member>
    auto focusState() const {
        return focusArea.*Member;
    }

    bool isFollowing_ = false;
};

}  // namespace cloudhop
