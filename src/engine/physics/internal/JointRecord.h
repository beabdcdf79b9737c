#pragma once
// What the physics world keeps for one spring joint.
#include "engine/core/internal/EngineOnly.h"

class b2Body;
class b2DistanceJoint;

namespace cloudhop {

class SpringJoint;
struct BodyRecord;

struct JointRecord {
    SpringJoint* joint = nullptr;
    BodyRecord* own = nullptr;  ///< the body of the joint's object
    b2DistanceJoint* b2joint = nullptr;
    b2Body* anchor = nullptr;  ///< static body at the world anchor when no body is connected
    bool live = false;
    bool queued = false;
    // Spring settings last given to the joint.
    float appliedStiffness = -1, appliedDamping = -1, appliedMin = -1, appliedMax = -1, appliedLength = -1;
};

}  // namespace cloudhop
