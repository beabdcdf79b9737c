/*
 * Runs the life of scene objects and their components: creation, awake, enable and start, then
 * per-frame updates, coroutine waits and destruction. Destruction has stages: destroy() queues,
 * destroyTree() runs the hooks and marks things dead, and compact() frees the memory. Because of
 * that gap, the update passes can walk lists of raw pointers and skip entries whose destroyed_
 * flag is set. Creation is staged too, with new components waiting in newForUpdate_ and
 * pendingStart_ until the next merge or start pass.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

namespace {
// Game time is a sum of float frame steps; a wait that ends "at" a frame must not slip to the next
// one through rounding.
constexpr double kTimeEpsilon = 1e-6;

// Turns an absent service into an exception at the point of use, such as "no physics service in
// this world". Code that can do without a service can test the pointer in services(), which does
// not throw.
template <class T>
T& need(T* p, const char* what) {
    if (!p) { throw std::logic_error(std::string("no ") + what + " service in this world"); }
    return *p;
}
}  // namespace

// Only notes when to wake; runRoutines() compares these values and does the resuming.
// startRoutine() must have set p.world first, since the clock is read through it. A 0.5 second
// wait begun at time 10.0 in frame 100 gives wakeTime 10.5 and wakeFrame 101.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = p.world->time();
    p.unscaled = unscaled;
    p.wakeTime = (unscaled ? t.unscaledTime : t.time) + seconds;
    // Even a wait of zero seconds gives way until the next frame, so a loop around it cannot spin
    // within one frame.
    p.wakeFrame = t.frameCount + 1;
}

World::World() = default;

World::~World() {
    // Routine frames go before the objects, so locals of a suspended routine are destroyed while
    // the components they may refer to still exist.
    for (auto& e : routines_) {
        if (e->handle && !e->running) { e->handle.destroy(); }
    }
    routines_.clear();
    std::vector<SceneObject*> roots;
    for (SceneObject* o : objectOrder_) {
        if (!o->isDestroyed() && !o->transform().parent()) { roots.push_back(o); }
    }
    for (SceneObject* o : roots) { destroyTree(*o); }
    compact();
}

Physics& World::physics() const { return need(services_.physics, "physics"); }
Input& World::input() const { return need(services_.input, "input"); }
AudioSystem& World::audio() const { return need(services_.audio, "audio"); }
RenderSystem& World::render() const { return need(services_.render, "render"); }
UiSystem& World::ui() const { return need(services_.ui, "ui"); }
PrefStore& World::prefs() const { return need(services_.prefs, "stored progress"); }
AssetCache& World::assets() const { return need(services_.assets, "assets"); }
SceneManager& World::scenes() const { return need(services_.scenes, "scenes"); }
Platform& World::platform() const { return need(services_.platform, "platform"); }

// ---- objects ---------------------------------------------------------------------------------

SceneObject& World::create(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    ref.instanceId_ = nextInstanceId_++;
    hierarchyChanged();
    owned_.push_back(std::move(obj));
    objectOrder_.push_back(&ref);
    if (batchDepth_ > 0) {
        ref.inBatch_ = true;
        batchObjects_.push_back(&ref);
    }
    if (parent) { ref.transform().setParent(&parent->transform(), false); }
    return ref;
}

void World::destroy(SceneObject& obj, double seconds) {
    if (obj.isDestroyed()) { return; }
    // A timed request keeps a Ref and leaves the object untouched until it falls due, so the
    // object may die earlier by other means. Asked for 2 seconds at time 5.0, it falls due at 7.0.
    if (seconds > 0) {
        timedDestroys_.push_back({Ref<SceneObject>(&obj), time_.time + seconds});
        return;
    }
    if (obj.pendingDestroy_) { return; }
    hierarchyChanged();  // pending objects drop out of the searches at once
    // The whole subtree is marked, but only its top is queued, because destroyTree() reaches the
    // rest. No hooks run yet.
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->pendingDestroy_ = true;
        for (Transform* c : o->transform().children()) { stack.push_back(&c->gameObject()); }
    }
    destroyQueue_.emplace_back(&obj);
}

void World::destroy(Component& c) {
    if (!c.isDestroyed()) { componentDestroyQueue_.emplace_back(&c); }
}

void World::destroyNow(SceneObject& obj) { destroyTree(obj); }

// Takes down a subtree depth first: children, then this object's components, then its link to the
// parent. Hooks run here, while the memory stays until compact(), so raw pointers in the lists
// remain readable.
void World::destroyTree(SceneObject& obj, bool parentGoing) {
    if (obj.destroyed_) { return; }
    hierarchyChanged();
    obj.pendingDestroy_ = true;
    // Children first, so that a parent's onDestroy sees its children already gone.
    std::vector<Transform*> children = obj.transform().children();
    // The children leave the list all at once rather than one by one: a parent of many children goes
    // in linear time.
    for (Transform* c : children) { destroyTree(c->gameObject(), true); }
    obj.transform().children_.clear();
    for (auto& c : obj.components_) { destroyComponentNow(*c); }
    obj.destroyed_ = true;
    if (Transform* p = obj.transform().parent()) {
        if (!parentGoing) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform()), sib.end());
        }
        obj.transform().parent_ = nullptr;
    }
    obj.releaseHandle();
    needsCompact_ = true;
}

// The order matters: onDisable comes before onDestroy, and both run before the component is marked
// destroyed and its handle released. A component that never awoke gets no onDestroy, though
// onComponentDestroyed is called for it too.
void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) { return; }
    hierarchyChanged();
    if (c.onEnableSent_) { disableComponent(c); }
    if (c.awoken_) { c.onDestroy(); }
    if (onComponentDestroyed) { onComponentDestroyed(c); }
    // Must precede releaseHandle(), since routines are matched through owner.get(). They are only
    // marked here, as one of them may be the caller.
    stopRoutines(c);
    for (auto& e : routines_) {
        if (e->owner.get() == &c) { e->cancelled = true; }
    }
    c.destroyed_ = true;
    c.releaseHandle();
    needsCompact_ = true;
}

// Without a slash, the first live object of that name wins, at whatever depth. Otherwise the path
// is split at the first slash: "Canvas/HUD/Coins" looks for a root named "Canvas" and asks its
// transform for "HUD/Coins". If that fails, the next root of the same name is tried.
SceneObject* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (SceneObject* o : objectOrder_) {
        if (o->isDestroyed() || o->name() != head) { continue; }
        if (slash == std::string_view::npos) { return o; }
        if (o->transform().parent()) { continue; }
        if (Transform* t = o->transform().find(path.substr(slash + 1))) { return &t->gameObject(); }
    }
    if (slash == std::string_view::npos) { return nullptr; }
    // A path may also start below the root ("HUD/Coins" inside "Canvas").
    for (SceneObject* o : objectOrder_) {
        if (o->isDestroyed() || o->name() != head) { continue; }
        if (Transform* t = o->transform().find(path.substr(slash + 1))) { return &t->gameObject(); }
    }
    return nullptr;
}

SceneObject* World::findByInstanceId(int id) const {
    for (SceneObject* o : objectOrder_) {
        if (o->instanceId() == id && !o->isDestroyed()) { return o; }
    }
    return nullptr;
}

// ---- lifecycle -------------------------------------------------------------------------------

void World::registerComponent(Component& c) {
    // In a batch this only records the object, once thanks to inBatch_, and endBatch() sends the
    // hooks. On an inactive object no hook runs now; updateActivity() sends awake and onEnable
    // when the object becomes active.
    hierarchyChanged();
    if (c.typeInfo().hasTriggerHooks) { ++triggerListenersAdded_; }
    components_.push_back(&c);
    newForUpdate_.push_back(&c);
    SceneObject& o = c.gameObject();
    if (batchDepth_ > 0) {
        if (!o.inBatch_) {
            o.inBatch_ = true;
            batchObjects_.push_back(&o);
        }
        return;
    }
    if (!o.activeInHierarchy()) { return; }
    awakeComponent(c);
    if (c.enabled_ && !c.destroyed_ && o.activeInHierarchy()) { enableComponent(c); }
}

void World::awakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) { return; }
    // Set before the call, so that an awake() which leads back here does not run a second time.
    c.awoken_ = true;
    c.awake();
}

// onEnableSent_ pairs the hooks: onEnable is not sent twice without an onDisable between. A
// component that has not started is queued at each enable, so it can be in pendingStart_ twice;
// runStarts() skips the second entry by started_.
void World::enableComponent(Component& c) {
    if (c.onEnableSent_ || c.destroyed_) { return; }
    c.onEnableSent_ = true;
    c.onEnable();
    if (!c.started_) { pendingStart_.emplace_back(&c); }
}

void World::disableComponent(Component& c) {
    if (!c.onEnableSent_) { return; }
    c.onEnableSent_ = false;
    c.onDisable();
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
    // Only the outermost close goes on: with two batches open, the first call takes the depth from
    // 2 to 1 and returns. A call with none open does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) { return; }
    // Hooks may destroy objects or open a new batch that fills batchObjects_ again, so the work
    // goes through Refs in a local list.
    std::vector<Ref<SceneObject>> objs;
    objs.reserve(batchObjects_.size());
    for (SceneObject* o : batchObjects_) {
        o->inBatch_ = false;
        objs.emplace_back(o);
    }
    batchObjects_.clear();
    // Awake everything first, then enable: a component's onEnable may rely on another's awake.
    for (auto& r : objs) {
        SceneObject* o = r.get();
        if (!o || !o->activeInHierarchy()) { continue; }
        for (size_t i = 0; i < o->components_.size(); ++i) { awakeComponent(*o->components_[i]); }
    }
    for (auto& r : objs) {
        SceneObject* o = r.get();
        if (!o || !o->activeInHierarchy()) { continue; }
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && c.enabled_ && o->activeInHierarchy()) { enableComponent(c); }
        }
    }
}

// Works out activity from the object's own switch and its parent's state, and passes a change
// down. The walk stops where the result is unchanged: under a parent that is switched on, a child
// with its own switch off stays inactive and its subtree is not visited.
void World::updateActivity(SceneObject& o) {
    if (o.destroyed_) { return; }
    const Transform* p = o.transform().parent();
    bool now = o.activeSelf_ && (!p || p->gameObject().activeInHierarchy());
    if (now == o.activeInHierarchy_) { return; }
    hierarchyChanged();
    o.activeInHierarchy_ = now;
    if (now) {
        if (!o.inBatch_) {
            for (size_t i = 0; i < o.components_.size(); ++i) { awakeComponent(*o.components_[i]); }
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.enabled_ && o.activeInHierarchy_) { enableComponent(c); }
            }
        }
    } else {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            disableComponent(c);
            for (auto& e : routines_) {
                // Deactivation ends these routines for good; switching the object on again does
                // not bring them back.
                if (e->owner.get() == &c && !e->survivesDeactivate) { e->cancelled = true; }
            }
        }
    }
    std::vector<Transform*> children = o.transform().children();
    for (Transform* c : children) { updateActivity(c->gameObject()); }
}

// ---- frame steps -----------------------------------------------------------------------------

void World::runStarts() {
    // Works on a swapped-out list, so components enabled by a start() land in pendingStart_ and
    // wait for the next call. An entry that is inactive now is dropped, not kept;
    // enableComponent() queues it again later.
    startScratch_.clear();
    std::swap(startScratch_, pendingStart_);
    for (auto& r : startScratch_) {
        Component* c = r.get();
        if (!c || c->started_ || !c->isActiveAndEnabled()) { continue; }
        c->started_ = true;
        c->start();
    }
    startScratch_.clear();
}

void World::mergeUpdateOrder() {
    // Merged between passes, never during one: an insertion mid-pass would shift the entries after it.
    auto insert = [](std::vector<Component*>& list, Component* c) {
        const int order = c->type_->executionOrder;
        // Appending is enough when the order is not below the last one. Otherwise upper_bound puts
        // the component after its equals, which keeps creation order among them: a new 0 in {-5,
        // 0, 10} goes between 0 and 10.
        if (list.empty() || list.back()->type_->executionOrder <= order) {
            list.push_back(c);
            return;
        }
        auto at = std::upper_bound(list.begin(), list.end(), order,
                                   [](int o, const Component* e) { return o < e->type_->executionOrder; });
        list.insert(at, c);
    };
    for (Component* c : newForUpdate_) {
        if (c->destroyed_) { continue; }
        if (c->type_->hasUpdate) { insert(updateOrder_, c); }
        if (c->type_->hasLateUpdate) { insert(lateUpdateOrder_, c); }
    }
    newForUpdate_.clear();
}

void World::runUpdates() {
    mergeUpdateOrder();
    // The count can be fixed up front: components created during the pass wait in newForUpdate_,
    // and those destroyed by endOfFrame() leave the list only in compact().
    const size_t n = updateOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateOrder_[i];
        if (c->started_ && !c->destroyed_ && c->enabled_ && c->owner_->activeInHierarchy()) { c->update(); }
    }
}

void World::runLateUpdates() {
    mergeUpdateOrder();
    const size_t n = lateUpdateOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdateOrder_[i];
        if (c->started_ && !c->destroyed_ && c->enabled_ && c->owner_->activeInHierarchy()) { c->lateUpdate(); }
    }
}

void World::endOfFrame() {
    if (!timedDestroys_.empty()) {
        for (size_t i = 0; i < timedDestroys_.size();) {
            TimedDestroy& t = timedDestroys_[i];
            SceneObject* o = t.obj.get();
            // Entries whose object has gone are dropped along with the due ones. The last entry
            // fills the gap and i stays put so that it is tested too: {A due, B, C} becomes {C,
            // B}, and C is next.
            if (!o || t.at <= time_.time + kTimeEpsilon) {
                if (o) { destroy(*o); }
                timedDestroys_[i] = timedDestroys_.back();
                timedDestroys_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // onDestroy may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Swapped out before the walk, as hooks may add to the queue during it. A Ref emptied by
        // an earlier step is skipped.
        std::vector<Ref<SceneObject>> objs;
        std::swap(objs, destroyQueue_);
        for (auto& r : objs) {
            if (SceneObject* o = r.get()) { destroyTree(*o); }
        }
        std::vector<Ref<Component>> comps;
        std::swap(comps, componentDestroyQueue_);
        for (auto& r : comps) {
            if (Component* c = r.get()) { destroyComponentNow(*c); }
        }
    }
    // Dead routine frames are destroyed before compact(), while the memory of destroyed components
    // they may refer to is still there.
    dropFinishedRoutines();
    if (needsCompact_) { compact(); }
}

void World::clearScene() {
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : objectOrder_) {
        if (!o->isDestroyed() && !o->transform().parent() && !o->keepAlive()) { roots.emplace_back(o); }
    }
    for (auto& r : roots) {
        if (SceneObject* o = r.get()) { destroyTree(*o); }
    }
    destroyQueue_.clear();
    timedDestroys_.erase(
        std::remove_if(timedDestroys_.begin(), timedDestroys_.end(), [](const TimedDestroy& t) { return !t.obj; }),
        timedDestroys_.end());
    dropFinishedRoutines();
    compact();
}

// Drops dead entries from the pointer lists and only then frees the objects. It must not run while
// one of those lists is being walked, since it shifts entries and ends the life of what they point
// to.
void World::compact() {
    needsCompact_ = false;
    components_.erase(
        std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
        components_.end());
    auto destroyed = [](Component* c) { return c->destroyed_; };
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(), destroyed), updateOrder_.end());
    lateUpdateOrder_.erase(std::remove_if(lateUpdateOrder_.begin(), lateUpdateOrder_.end(), destroyed),
                           lateUpdateOrder_.end());
    newForUpdate_.erase(std::remove_if(newForUpdate_.begin(), newForUpdate_.end(), destroyed), newForUpdate_.end());
    objectOrder_.erase(
        std::remove_if(objectOrder_.begin(), objectOrder_.end(), [](SceneObject* o) { return o->destroyed_; }),
        objectOrder_.end());
    movedPhysics_.erase(
        std::remove_if(movedPhysics_.begin(), movedPhysics_.end(), [](const Ref<SceneObject>& r) { return !r; }),
        movedPhysics_.end());
    // Last: this frees the memory of everything destroyed since the previous compaction.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
                 owned_.end());
}

// ---- routines --------------------------------------------------------------------------------

RoutineId World::startRoutine(Component& owner, Routine routine, bool survivesDeactivate) {
    Routine::Handle h = routine.release();
    if (!h) { return {}; }
    h.promise().world = this;
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = h;
    entry->owner = Ref<Component>(&owner);
    entry->id = nextRoutineId_++;
    entry->survivesDeactivate = survivesDeactivate;
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    uint64_t id = e.id;
    // The routine runs at once up to its first suspension, not on the next frame. Its entry is
    // already in routines_, so the body can be cancelled from within.
    resume(e);
    return RoutineId{id};
}

// The running flag guards the coroutine frame: if the body cancels itself or destroys its owner,
// dropFinishedRoutines() leaves the frame alone until control has come back. An error kept in the
// promise is logged, so one failing routine does not end the pass.
void World::resume(RoutineEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done()) {
        e.finished = true;
        if (auto err = e.handle.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                logLine(std::string("A routine stopped with an error: ") + ex.what());
            } catch (...) { logLine("A routine stopped with an unknown error"); }
        }
    }
}

void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_) {
        if (e->id == id.value) { e->cancelled = true; }
    }
}

void World::stopRoutines(const Component& owner) {
    for (auto& e : routines_) {
        if (e->owner.get() == &owner) { e->cancelled = true; }
    }
}

size_t World::routineCount() const {
    size_t n = 0;
    for (const auto& e : routines_) {
        if (!e->cancelled && !e->finished) { ++n; }
    }
    return n;
}

void World::runRoutines() {
    // Routines started during the pass have already run their first part and wait for the next
    // pass. Entries are held by unique_ptr, so e stays valid when routines_ grows.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.cancelled || e.finished || e.running) { continue; }
        if (!e.owner) {
            e.cancelled = true;
            continue;
        }
        const auto& p = e.handle.promise();
        // Both tests must pass. For a wakeTime of 10.5, a clock at 10.4999995 counts as there,
        // because the epsilon lifts it to 10.5000005.
        if (time_.frameCount < p.wakeFrame) { continue; }
        double now = p.unscaled ? time_.unscaledTime : time_.time;
        if (now + kTimeEpsilon < p.wakeTime) { continue; }
        resume(*routines_[i]);
    }
    dropFinishedRoutines();
}

void World::dropFinishedRoutines() {
    auto dead = [](const std::unique_ptr<RoutineEntry>& e) { return (e->cancelled || e->finished) && !e->running; };
    bool any = false;
    for (auto& e : routines_) {
        if (dead(e)) {
            e->handle.destroy();
            e->handle = {};
            any = true;
        }
    }
    if (any) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                       [](const std::unique_ptr<RoutineEntry>& e) { return !e->handle; }),
                        routines_.end());
    }
}

// ---- physics bookkeeping ---------------------------------------------------------------------

void World::markPhysicsMoved(SceneObject& o) {
    // The flag keeps an object that moves several times to one entry; takeMovedPhysicsObjects()
    // clears it so that the next move is recorded again.
    if (o.inDirtyList_) { return; }
    o.inDirtyList_ = true;
    movedPhysics_.emplace_back(&o);
}

void World::takeMovedPhysicsObjects(std::vector<SceneObject*>& out) {
    out.clear();
    for (auto& r : movedPhysics_) {
        if (SceneObject* o = r.get()) {
            o->inDirtyList_ = false;
            out.push_back(o);
        }
    }
    movedPhysics_.clear();
}

}  // namespace cloudhop
