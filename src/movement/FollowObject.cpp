/*
 * Places its object relative to a target each frame, using the main camera found at start if no
 * target was set.
 */
#include "movement/FollowObject.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace cloudhop {

void FollowObject::describe(Describe<FollowObject>& d) {
    using F = FollowObject;
    d.field("target", &F::target)
        .field("offset", &F::offset)
        .field("followX", &F::followX)
        .field("followY", &F::followY);
}

void FollowObject::start() {
    if (target) { return; }
    if (Camera* cam = Camera::main(world())) {
        target = &cam->gameObject();
    } else {
        logLine(gameObject().path() + ": FollowObject has no target and the scene has no camera to follow");
    }
}

void FollowObject::update() {
    // With no target, or with both axes off, the object stays where it is.
    const SceneObject* t = target.get();
    if (!t || (!followX && !followY)) { return; }
    const Vec3 p = t->transform().position() + Vec3{offset.x, offset.y, 0};
    const Vec3 own = transform().position();
    // An axis that is off keeps its own value, and so does z, so depth is unaffected. A target at
    // (10, 4) with offset (2, 1) and followY off gives x = 12 and the old y.
    transform().setPosition(Vec3{followX ? p.x : own.x, followY ? p.y : own.y, own.z});
}

CLOUDHOP_COMPONENT(FollowObject)

}  // namespace cloudhop
