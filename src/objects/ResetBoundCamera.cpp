#include "objects/ResetBoundCamera.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "movement/CameraFollow.h"
#include "movement/Player.h"

namespace cloudhop {

void ResetBoundCamera::describe(Describe<ResetBoundCamera>&) {}

void ResetBoundCamera::onTriggerEnter(Collider& other) {
    if (!other.gameObject().get<Player>()) { return; }
    if (auto* cam = world().findObjectOfType<CameraFollow>()) { cam->_min = transform().position().xy(); }
    // Hidden after its one use; a respawn does not bring it back.
    gameObject().setActive(false);
}

CLOUDHOP_COMPONENT(ResetBoundCamera)

}  // namespace cloudhop
