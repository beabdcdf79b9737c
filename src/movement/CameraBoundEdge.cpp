#include "movement/CameraBoundEdge.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "movement/CameraFollow.h"

namespace cloudhop {

void CameraBoundEdge::describe(Describe<CameraBoundEdge>& d) {
    using E = CameraBoundEdge;
    d.field("side", &E::side)
        .field("thickness", &E::thickness)
        .field("cameraFollow", &E::cameraFollow)
        .state("box", &E::box);
}

void CameraBoundEdge::start() {
    box = get<BoxCollider>();
    if (!box) { logLine(gameObject().path() + ": CameraBoundEdge needs a BoxCollider on the same object"); }
    if (!cameraFollow) { cameraFollow = world().findObjectOfType<CameraFollow>(); }
    Follow();
}

// Bounds move at a bound reset, a trigger of the physics step: following them here places the wall
// before anything moves in this frame's late update.
void CameraBoundEdge::update() { Follow(); }

void CameraBoundEdge::Follow() {
    BoxCollider* wall = box.get();
    if (!wall) { return; }
    const CameraFollow* cam = cameraFollow.get();
    const bool haveBounds = cam && cam->_max.x > cam->_min.x && cam->_max.y > cam->_min.y;
    if (wall->enabled() != haveBounds) { wall->setEnabled(haveBounds); }
    if (!haveBounds) { return; }
    if (placed_ && cam->_min == placedMin_ && cam->_max == placedMax_) { return; }
    placed_ = true;
    placedMin_ = cam->_min;
    placedMax_ = cam->_max;

    const float x = side == BoundSide::Left ? cam->_min.x - thickness / 2 : cam->_max.x + thickness / 2;
    // The top bound is no ceiling: the wall reaches as high again above it, so no jump clears it.
    const float height = cam->_max.y - cam->_min.y;
    const float bottom = cam->_min.y - thickness;
    const float top = cam->_max.y + height;
    transform().setPosition(Vec3{x, (bottom + top) / 2, transform().position().z});
    wall->setOffset({0, 0});
    wall->setSize({thickness, top - bottom});
}

CLOUDHOP_COMPONENT(CameraBoundEdge)

}  // namespace cloudhop
