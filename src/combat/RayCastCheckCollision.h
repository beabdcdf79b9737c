#pragma once
// A sensor: every frame two sideways and two downward rays from a reference point; the hit flags
// are published in State for whatever reads them.
#include "combat/RayCheckState.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace cloudhop {

class RayCastCheckCollision : public Component {
public:
    /// Reference point of all rays; the sensor's own object when empty.
    Ref<SceneObject> RaycastPoint;
    LayerMask CollisionMask;
    float rayLengthLeft = 1;
    float rayLengthRight = 1;
    float rayLengthBottom = 2;
    float rayBottomRange = 0.6f;
    RayCheckState State;

    void start() override;
    void update() override;

    static void describe(Describe<RayCastCheckCollision>& d);

private:
    void Check();
};

}  // namespace cloudhop
