#include "engine/physics/internal/TriggerTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsImpl.h"
#include "engine/physics/internal/ShapeQueries.h"

namespace cloudhop {

namespace {
// How far a trigger's filing in the index can reach beyond Box2D's bounds of a collider it touches:
// a polygon's skin and the index's margin, with room to spare.
constexpr float kNearby = 0.05f;

struct TriggerQuery final : b2QueryCallback {
    Physics::Impl* physics = nullptr;
    ColliderRecord* trigger = nullptr;
    const b2Fixture* fixture = nullptr;
    const BodyRecord* triggerBody = nullptr;  // the rigid body the trigger's collider belongs to
    bool triggerMoves = false;                // that body is live and not static
    /// Also report the pairs with triggers made earlier, as they would find them: the trigger asks
    /// for them, so they need not ask.
    bool bothWays = false;
    std::vector<std::pair<ColliderRecord*, const ColliderRecord*>>* out = nullptr;

    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* other = Physics::Impl::recordOf(f);
        if (!other || other == trigger) { return true; }
        // Two triggers find each other; the one made first reports the pair.
        if (f->IsSensor() && other->key < trigger->key) {
            if (bothWays) { reportFor(*other, f); }
            return true;
        }
        const BodyRecord* otherBody = physics->attachedOf(*other);
        if (triggerBody && triggerBody == otherBody) { return true; }  // parts of one body
        if (!triggerMoves && !(otherBody && otherBody->moving)) { return true; }
        if (!ShapeQueries::overlap(*fixture->GetShape(), fixture->GetBody()->GetTransform(), *f->GetShape(),
                                   f->GetBody()->GetTransform())) {
            return true;
        }
        out->emplace_back(trigger, other);
        return true;
    }

    /// What `earlier`'s own query would make of this trigger's fixture: the same tests, in its order.
    void reportFor(ColliderRecord& earlier, const b2Fixture* f) {
        const BodyRecord* earlierBody = physics->attachedOf(earlier);
        if (earlierBody && earlierBody == triggerBody) { return; }
        if (!(earlierBody && earlierBody->moving) && !triggerMoves) { return; }
        if (!ShapeQueries::overlap(*f->GetShape(), f->GetBody()->GetTransform(), *fixture->GetShape(),
                                   fixture->GetBody()->GetTransform())) {
            return;
        }
        out->emplace_back(&earlier, trigger);
    }
};

/// The triggers filed near a changed collider.
struct NearbyTriggers final : b2QueryCallback {
    const ColliderRecord* self = nullptr;
    std::vector<ColliderRecord*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (!f->IsSensor()) { return true; }
        ColliderRecord* r = Physics::Impl::recordOf(f);
        if (r && r != self) { out->push_back(r); }
        return true;
    }
};

/// Box2D's bounds of a fixture's first child. A body out of the broadphase has no proxies to keep
/// them: the bounds where it stands are the same a move would have given its proxy.
b2AABB boundsOf(const b2Fixture* f) {
    if (f->GetBody()->IsEnabled()) { return f->GetAABB(0); }
    b2AABB a;
    f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
    return a;
}

bool listens(const Collider* c) { return !c->gameObject().triggerListeners().empty(); }

Component* onlyListener(const Collider* c) {
    const SceneObject& o = c->gameObject();
    return o.triggerListeners().size() == 1 ? o.components()[o.triggerListeners().front()].get() : nullptr;
}

bool holds(const std::vector<uint64_t>& sorted, uint64_t key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}
}  // namespace

void TriggerTracker::forget(uint64_t key) {
    // Gone from the pairs before they are next read, all at once: a scene's teardown forgets every
    // collider, and a pass over the pairs for each would cost their product. The pairs being sent
    // stay as they are until the last event has gone.
    forgotten_.push_back(key);
}

void TriggerTracker::dropForgotten() {
    if (forgotten_.empty()) { return; }
    std::sort(forgotten_.begin(), forgotten_.end());
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                   [this](const Pair& p) { return holds(forgotten_, p.a) || holds(forgotten_, p.b); }),
                    previous_.end());
    forgotten_.clear();
}

void TriggerTracker::changed(ColliderRecord& r) {
    if (r.changeSlot >= 0) { return; }
    r.changeSlot = static_cast<int>(changed_.size());
    changed_.push_back(&r);
}

void TriggerTracker::dropped(ColliderRecord& r) {
    if (r.changeSlot < 0) { return; }
    changed_[static_cast<size_t>(r.changeSlot)] = nullptr;
    r.changeSlot = -1;
}

void TriggerTracker::markAsking(ColliderRecord& trigger) {
    if (trigger.asks) { return; }
    trigger.asks = true;
    asking_.push_back(&trigger);
}

namespace {
TriggerQuery queryFor(Physics::Impl& physics, ColliderRecord& trigger,
                      std::vector<std::pair<ColliderRecord*, const ColliderRecord*>>& out) {
    TriggerQuery q;
    q.physics = &physics;
    q.out = &out;
    q.trigger = &trigger;
    q.triggerBody = physics.attachedOf(trigger);
    q.triggerMoves = q.triggerBody && q.triggerBody->moving;
    return q;
}
}  // namespace

void TriggerTracker::test(Physics::Impl& physics, ColliderRecord& trigger, const ColliderRecord& other) {
    TriggerQuery q = queryFor(physics, trigger, found_);
    for (const b2Fixture* f : trigger.fixtures) {
        q.fixture = f;
        for (b2Fixture* g : other.fixtures) { q.ReportFixture(g); }
    }
}

void TriggerTracker::ask(Physics::Impl& physics, ColliderRecord& trigger, bool bothWays) {
    TriggerQuery q = queryFor(physics, trigger, found_);
    q.bothWays = bothWays;
    for (const b2Fixture* f : trigger.fixtures) {
        q.fixture = f;
        if (physics.plainQueries) {
            physics.b2.QueryAABB(&q, f->GetAABB(0));
            physics.still.QueryAABB(&q, f->GetAABB(0));
        } else {
            physics.index.queryEverything(boundsOf(f), q);
        }
    }
}

void TriggerTracker::appendFound(size_t from) {
    for (const auto& [t, o] : found_) {
        const bool tl = listens(t->collider), ol = listens(o->collider);
        if (t->key < o->key) {
            current_.push_back({t->key, o->key, t->collider, o->collider, t, true, tl, ol, false,
                                onlyListener(t->collider), onlyListener(o->collider), t->collider, o->collider});
        } else {
            current_.push_back({o->key, t->key, o->collider, t->collider, t, false, ol, tl, false,
                                onlyListener(o->collider), onlyListener(t->collider), o->collider, t->collider});
        }
    }
    found_.clear();
    const auto start = current_.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(start, current_.end());
    // Colliders with several fixtures can meet more than once.
    current_.erase(std::unique(start, current_.end()), current_.end());
}

void TriggerTracker::collect(Physics::Impl& physics) {
    current_.clear();
    found_.clear();
    for (ColliderRecord* t : physics.triggers) { ask(physics, *t); }
    appendFound(0);
}

bool TriggerTracker::collectChanged(Physics::Impl& physics) {
    current_.clear();
    found_.clear();
    asking_.clear();
    changedKeys_.clear();
    // Only the pairs of changed colliders can have changed. A changed trigger asks again, for every
    // pair it is in (those with triggers made before it too). A changed collider that is no trigger is
    // tested against each trigger filed near where it now is, and nothing else: a trigger the size of
    // the level is not asked again for every body that moves inside it.
    NearbyTriggers near;
    near.out = &nearby_;
    for (ColliderRecord* c : changed_) {
        if (!c) { continue; }
        changedKeys_.push_back(c->key);
        if (c->triggerSlot >= 0) {
            markAsking(*c);
            c->asksBothWays = true;
            continue;
        }
        near.self = c;
        nearby_.clear();
        for (const b2Fixture* f : c->fixtures) {
            b2AABB box = boundsOf(f);
            box.lowerBound -= b2Vec2(kNearby, kNearby);
            box.upperBound += b2Vec2(kNearby, kNearby);
            physics.index.queryEverything(box, near);
        }
        std::sort(nearby_.begin(), nearby_.end(),
                  [](const ColliderRecord* x, const ColliderRecord* y) { return x->key < y->key; });
        nearby_.erase(std::unique(nearby_.begin(), nearby_.end()), nearby_.end());
        for (ColliderRecord* t : nearby_) {
            // A changed trigger finds the pair itself.
            if (t->changeSlot < 0 && t->triggerSlot >= 0) { test(physics, *t, *c); }
        }
    }
    if (changedKeys_.empty()) { return false; }
    std::sort(changedKeys_.begin(), changedKeys_.end());
    // Pairs of colliders that did not change carry over, in order; the others are found afresh.
    // (Every pair's colliders are in play here: the forgotten ones' pairs went first.)
    for (const Pair& p : previous_) {
        if (!holds(changedKeys_, p.a) && !holds(changedKeys_, p.b)) { current_.push_back(p); }
    }
    const size_t carried = current_.size();
    for (ColliderRecord* t : asking_) {
        t->asks = false;
        if (t->triggerSlot >= 0) { ask(physics, *t, t->asksBothWays); }
        t->asksBothWays = false;
    }
    if (found_.empty()) { return true; }
    appendFound(carried);
    merged_.clear();
    std::merge(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(carried),
               current_.begin() + static_cast<std::ptrdiff_t>(carried), current_.end(), std::back_inserter(merged_));
    merged_.erase(std::unique(merged_.begin(), merged_.end()), merged_.end());
    current_.swap(merged_);
    return true;
}

void TriggerTracker::step(Physics::Impl& physics) {
    dropForgotten();
    // Box2D's own broadphase (what the index is checked against) is asked in full every step.
    const bool all =
        all_ || physics.plainQueries || epoch_ != physics.rigidbodyEpoch() || changed_.size() > physics.triggers.size();
    const bool found = all ? (collect(physics), true) : collectChanged(physics);
    for (ColliderRecord* c : changed_) {
        if (c) { c->changeSlot = -1; }
    }
    changed_.clear();
    all_ = false;
    epoch_ = physics.rigidbodyEpoch();
    if (found) {
        // Both lists are sorted: one merge tells new pairs from continuing ones.
        auto prev = previous_.begin();
        anyEntered_ = false;
        for (Pair& p : current_) {
            while (prev != previous_.end() && *prev < p) { ++prev; }
            p.entered = prev == previous_.end() || !(*prev == p);
            anyEntered_ = anyEntered_ || p.entered;
        }
        previous_.swap(current_);
    } else if (anyEntered_) {
        for (Pair& p : previous_) { p.entered = false; }
        anyEntered_ = false;
    }
    // Who listens changes only when a listener joins an object somewhere.
    const uint64_t listenersNow = physics.world.triggerListenersAdded();
    if (listenersNow != listenedAt_) {
        for (Pair& p : previous_) {
            p.aListens = listens(p.ca);
            p.bListens = listens(p.cb);
            p.aOne = onlyListener(p.ca);
            p.bOne = onlyListener(p.cb);
        }
        listenedAt_ = listenersNow;
    }
    foundAt_ = physics.collidersOutOfPlay();
    // From here on game code runs: it may disable, move or destroy anything, so every event checks
    // its colliders again through their handles. A side without listeners is passed by, unless a
    // handler has since added one somewhere.
    const World& world = physics.world;
    auto heard = [&](bool side) { return side || world.triggerListenersAdded() != listenedAt_; };
    if (anyEntered_) {
        for (const Pair& p : previous_) {
            if (!p.entered) { continue; }
            if (heard(p.aListens)) { deliver(physics, p.ra, p.ca, p.rb, p.cb, p.aOne, true); }
            if (heard(p.bListens)) { deliver(physics, p.rb, p.cb, p.ra, p.ca, p.bOne, true); }
        }
    }
    for (size_t i = 0; i < previous_.size(); ++i) {
        if (i + kPrefetchAhead < previous_.size()) {
            const Pair& ahead = previous_[i + kPrefetchAhead];
            prefetch(ahead.aOne ? static_cast<const void*>(ahead.aOne) : ahead.ca);
            prefetch(ahead.bOne ? static_cast<const void*>(ahead.bOne) : ahead.cb);
        }
        const Pair& p = previous_[i];
        if (heard(p.aListens)) { deliver(physics, p.ra, p.ca, p.rb, p.cb, p.aOne, false); }
        if (heard(p.bListens)) { deliver(physics, p.rb, p.cb, p.ra, p.ca, p.bOne, false); }
    }
    dropForgotten();
}

void TriggerTracker::deliver(const Physics::Impl& physics, const Ref<Collider>& self, Collider* selfThen,
                             const Ref<Collider>& other, Collider* otherThen, Component* one, bool enter) const {
    auto live = [](const Collider* c) {
        const auto* r = c ? static_cast<const ColliderRecord*>(c->physicsShape) : nullptr;
        return r && r->live && !r->fixtures.empty();
    };
    auto send = [enter](Component* c, Collider& o) {
        if (enter) {
            c->onTriggerEnter(o);
        } else {
            c->onTriggerStay(o);
        }
    };
    const World& world = physics.world;
    size_t i = 0;
    // The common case, an object with one listener and nothing changed since the pairs were read,
    // goes straight to it without reading the object.
    if (one && physics.collidersOutOfPlay() == foundAt_ && world.triggerListenersAdded() == listenedAt_) {
        if (!one->isDestroyed()) { send(one, *otherThen); }
        if (world.triggerListenersAdded() == listenedAt_) { return; }
        i = 1;  // the handler added listeners: they hear it too
    }
    // Index loop: a handler may add components; every component of the object with trigger hooks
    // hears it, enabled or not, as long as both colliders are still in play.
    for (;; ++i) {
        Collider* s = selfThen;
        Collider* o = otherThen;
        // Every pair was in play when found, and a collider leaves play (disabled, destroyed or
        // without shapes) only through the physics, which counts it: while the count stands, the
        // colliders found are the ones the handles name, in play.
        if (physics.collidersOutOfPlay() != foundAt_) {
            s = self.get();
            o = other.get();
            if (!live(s) || !live(o)) { return; }
        }
        const SceneObject& obj = s->gameObject();
        const auto& listeners = obj.triggerListeners();
        if (i >= listeners.size()) { return; }
        Component* c = obj.components()[listeners[i]].get();
        if (!c->isDestroyed()) { send(c, *o); }
    }
}

}  // namespace cloudhop
