#pragma once
// Keeps an object at a fixed offset from a target (the main camera when none is set), on x, y or both.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class FollowObject : public Component {
public:
    Ref<SceneObject> target;
    Vec2 offset;
    bool followX = true;
    bool followY = true;

    void start() override;
    void update() override;

    static void describe(Describe<FollowObject>& d);
};

}  // namespace cloudhop
