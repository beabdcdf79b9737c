#pragma once
// A camera bound reset: once the player passes it, the camera no longer scrolls back behind it.
#include "engine/core/Component.h"

namespace cloudhop {

class ResetBoundCamera : public Component {
public:
    static void describe(Describe<ResetBoundCamera>& d);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace cloudhop
