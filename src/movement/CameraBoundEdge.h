#pragma once
// A solid wall standing just outside one side of the camera's horizontal bounds and moved with
// them: the view stops scrolling at a bound, and the edge keeps the player from walking on out of
// the view (behind a left bound that a bound reset has moved forward, above all). The camera's
// own rules are untouched; the edge only follows them.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class BoxCollider;
class CameraFollow;

enum class BoundSide { Left = 0, Right = 1 };
inline constexpr EnumEntry kBoundSideNames[] = {{0, "Left"}, {1, "Right"}};
inline std::span<const EnumEntry> enumEntries(BoundSide) { return kBoundSideNames; }

class CameraBoundEdge : public Component {
public:
    BoundSide side = BoundSide::Left;
    /// How far the wall reaches out beyond the bound and below the bounds.
    float thickness = 1;
    /// The camera whose bounds it follows; the scene's following camera when unset.
    Ref<CameraFollow> cameraFollow;
    /// The wall: the box collider on this object.
    Ref<BoxCollider> box;

    static void describe(Describe<CameraBoundEdge>& d);
    void start() override;
    void update() override;

private:
    /// Puts the wall against the camera's current bounds; a camera without bounds has no wall.
    void Follow();

    Vec2 placedMin_, placedMax_;
    bool placed_ = false;
};

}  // namespace cloudhop
