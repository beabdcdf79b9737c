/*
 * Forwards a component's requests to its owner's world and keeps its enabled flag. Most calls here
 * go through `owner_`, which is null until the component is attached, so a constructor must not
 * use them.
 */
#include "engine/core/Component.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace cloudhop {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_ || destroyed_) { return; }
    enabled_ = enabled;
    // The flag has changed already; the world is told only about a component that is awake on an
    // active object.
    if (!owner_->activeInHierarchy() || !awoken_) { return; }
    if (enabled) {
        owner_->world().enableComponent(*this);
    } else {
        owner_->world().disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine routine) {
    // A routine cannot run on an inactive object; it is dropped, as the frame loop would end it anyway.
    if (destroyed_ || !owner_->activeInHierarchy()) { return {}; }
    return owner_->world().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { owner_->world().stopRoutine(id); }
void Component::stopAllRoutines() { owner_->world().stopRoutines(*this); }

namespace {
// Takes `fn` by value so the coroutine keeps its own copy; a reference would dangle after invoke
// returns.
Routine delayedCall(std::function<void()> fn, double seconds) {
    co_await wait(seconds);
    fn();
}
}  // namespace

void Component::invoke(std::function<void()> fn, double seconds) {
    if (destroyed_) { return; }
    // Goes straight to the world, because Component::startRoutine would drop the call on an
    // inactive object.
    owner_->world().startRoutine(*this, delayedCall(std::move(fn), seconds), true);
}

}  // namespace cloudhop
