#include "engine/physics/internal/PendingPoses.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>

#include "engine/physics/internal/BodyRecord.h"

namespace cloudhop {

void PendingPoses::add(BodyRecord& br) {
    if (br.posePending) { return; }
    br.posePending = true;
    waiting_.push_back(&br);
}

void PendingPoses::apply() {
    for (BodyRecord* waiting : waiting_) {
        BodyRecord& br = *waiting;
        br.posePending = false;
        br.body->SetTransform(br.lastPosition, br.lastAngle);
        if (br.dormant) { continue; }  // out of the broadphase: nothing is re-filed, nothing rests on it
        refiled_ += static_cast<int>(br.colliders.size());
        // What rested against it may now hang in the air or be pushed.
        for (b2ContactEdge* e = br.body->GetContactList(); e; e = e->next) { e->other->SetAwake(true); }
    }
    waiting_.clear();
}

}  // namespace cloudhop
