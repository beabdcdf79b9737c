#pragma once
// The box and the rays of a body that moves by ray casts instead of the physics solver: ray counts
// and spacing, and the four inset corners the rays start from. Controller2D moves bodies with it;
// PlatformController uses it to find its riders.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "movement/RaycastOrigins.h"

namespace cloudhop {

class RaycastController : public Component {
public:
    /// Rays start this far inside the box, so a body resting on a surface still sees it.
    static constexpr float skinWidth = 0.015f;

    LayerMask collisionMask;
    int horizontalRayCount = 4;
    int verticalRayCount = 4;
    float horizontalRaySpacing = 0;
    float verticalRaySpacing = 0;
    Ref<BoxCollider> boxcollider;
    RaycastOrigins raycastOrigins;

    void CalculateRaySpacing();
    void UpdateRaycastOrigins();

    void awake() override;
    void start() override;

    /// The origins are dumped member by member ("raycastOrigins.topLeft" ...).
    static void describe(Describe<RaycastController>& d);

protected:
    /// The box shrunk by the skin on every side; false when the body has no box collider.
    bool insetBounds(Bounds& out) const;

private:
    float SkinWidth() const { return skinWidth; }
    template <Vec2 RaycastOrigins::*Corner>
    Vec2 origin() const {
        return raycastOrigins.*Corner;
    }
};

}  // namespace cloudhop
