#include "enemies/FlameFire.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

void FlameFire::describe(Describe<FlameFire>& d) {
    d.field("fireRate", &FlameFire::fireRate)
        .field("damageToPlayer", &FlameFire::damageToPlayer)
        .stateProperty("isFiring", &FlameFire::isFiring)
        .op("Fire", &FlameFire::Fire)
        .op("Stopped", &FlameFire::Stopped);
}

void FlameFire::start() {
    animator_ = get<Animator>();
    // Without its animator the jet still burns on time; it just shows nothing.
    if (!animator_) { logLine("FlameFire on '" + gameObject().path() + "' has no Animator: its flame never shows"); }
    startRoutine(FireLoop(fireRate));
}

Routine FlameFire::FireLoop(float seconds) {
    // One routine loops for as long as the object is active; the rate is read afresh each time.
    for (float t = seconds;; t = fireRate) {
        co_await wait(t);
        Fire();
    }
}

void FlameFire::Fire() {
    if (Animator* a = animator_.get()) { a->setTrigger("fire"); }
    isFiring_ = true;
}

void FlameFire::Stopped() { isFiring_ = false; }

void FlameFire::onTriggerStay(Collider& other) {
    if (!isFiring_) { return; }
    Player* p = other.gameObject().get<Player>();
    if (!p) { return; }
    p->TakeDamage(damageToPlayer, {5, 5}, &gameObject());
    isFiring_ = false;
}

CLOUDHOP_COMPONENT(FlameFire)

}  // namespace cloudhop
