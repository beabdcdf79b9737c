#pragma once
// What the physics world keeps for one scene object that has colliders, a rigid body or a joint.
#include "engine/core/internal/EngineOnly.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/PoolAllocated.h"
#include "engine/physics/internal/ColliderRecord.h"

class b2Body;

namespace cloudhop {

class Rigidbody;
class SceneObject;

struct BodyRecord : PoolAllocated<BodyRecord> {
    SceneObject* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the object's registered rigid body, if any
    bool rigidbodyLive = false;      ///< that rigid body is enabled on an active object
    bool moving = false;             ///< live, and dynamic or kinematic: its colliders set off triggers
    bool still = false;              ///< the body lives in the world that is never stepped
    int simulatedSlot = -1;          ///< place in the list of bodies with a rigid body
    int joints = 0;                  ///< spring joints on the object (they keep the body)
    bool jointed = false;            ///< a joint has used the body: it keeps its place in Box2D's broadphase
    /// Out of Box2D's broadphase (the b2Body disabled): nothing there can touch it. See Impl::settle.
    bool dormant = false;
    int dormantSlot = -1;  ///< its place in the list of dormant bodies
    std::vector<std::unique_ptr<ColliderRecord>> colliders;

    uint32_t syncedVersion = 0;  ///< transform version the body's pose matches
    b2Vec2 lastPosition;         ///< pose last given to or read from the body
    float lastAngle = 0;
    bool posePending = false;  ///< the body has yet to be given that pose (PendingPoses)
    float appliedMass = -1;    ///< mass last given to the body (-1: recompute)
    // What applySettings last gave the body, so that a step need not read the body to compare.
    int appliedType = 0;  ///< b2BodyType
    float appliedGravityScale = 1;
    bool appliedFixedRotation = false;
    bool indexMoving = false;  ///< its fixtures sit in the query index's trees, not its grid
    int indexWaiting = -1;     ///< the layer whose tree has every fixture of it waiting to catch up
    int indexedLayer = 0;      ///< the object's layer when its fixtures were last indexed
};

}  // namespace cloudhop
