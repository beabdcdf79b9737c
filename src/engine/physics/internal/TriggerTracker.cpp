#include "engine/physics/internal/TriggerTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/PhysicsImpl.h"
#include "engine/physics/internal/ShapeQueries.h"

namespace cloudhop {

namespace {
struct TriggerQuery final : b2QueryCallback {
    Physics::Impl* physics = nullptr;
    const ColliderRecord* trigger = nullptr;
    const b2Fixture* fixture = nullptr;
    const BodyRecord* triggerBody = nullptr;  // the rigid body the trigger's collider belongs to
    bool triggerMoves = false;                // that body is live and not static
    std::vector<std::pair<const ColliderRecord*, const ColliderRecord*>>* out = nullptr;

    bool ReportFixture(b2Fixture* f) override {
        ColliderRecord* other = Physics::Impl::recordOf(f);
        if (!other || other == trigger) { return true; }
        // Two triggers find each other; the one made first reports the pair.
        if (f->IsSensor() && other->key < trigger->key) { return true; }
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
};
}  // namespace

void TriggerTracker::forget(uint64_t key) {
    previous_.erase(
        std::remove_if(previous_.begin(), previous_.end(), [key](const Pair& p) { return p.a == key || p.b == key; }),
        previous_.end());
}

void TriggerTracker::collect(Physics::Impl& physics) {
    current_.clear();
    found_.clear();
    TriggerQuery q;
    q.physics = &physics;
    q.out = &found_;
    for (ColliderRecord* t : physics.triggers) {
        q.trigger = t;
        q.triggerBody = physics.attachedOf(*t);
        q.triggerMoves = q.triggerBody && q.triggerBody->moving;
        for (const b2Fixture* f : t->fixtures) {
            q.fixture = f;
            if (physics.plainQueries) {
                physics.b2.QueryAABB(&q, f->GetAABB(0));
            } else {
                physics.index.queryEverything(f->GetAABB(0), q);
            }
        }
    }
    for (const auto& [x, y] : found_) {
        if (x->key < y->key) {
            current_.push_back({x->key, y->key, x->collider, y->collider});
        } else {
            current_.push_back({y->key, x->key, y->collider, x->collider});
        }
    }
    std::sort(current_.begin(), current_.end());
    // Colliders with several fixtures can meet more than once.
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());
}

void TriggerTracker::step(Physics::Impl& physics) {
    collect(physics);
    // Both lists are sorted: one merge tells new pairs from continuing ones.
    calls_.clear();
    auto prev = previous_.begin();
    for (const Pair& p : current_) {
        while (prev != previous_.end() && *prev < p) { ++prev; }
        const bool entered = prev == previous_.end() || !(*prev == p);
        calls_.push_back({Ref<Collider>(p.ca), Ref<Collider>(p.cb), entered});
    }
    previous_.swap(current_);
    // From here on game code runs: it may disable, move or destroy anything, so every call checks
    // its colliders again through their handles.
    for (const Call& c : calls_) {
        if (!c.entered) { continue; }
        deliver(c.a, c.b, true);
        deliver(c.b, c.a, true);
    }
    for (const Call& c : calls_) {
        deliver(c.a, c.b, false);
        deliver(c.b, c.a, false);
    }
}

void TriggerTracker::deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    auto live = [](const Collider* c) {
        const auto* r = c ? static_cast<const ColliderRecord*>(c->physicsShape) : nullptr;
        return r && r->live && !r->fixtures.empty();
    };
    // Index loop: a handler may add components; every component of the object hears it, enabled
    // or not, as long as both colliders are still in play.
    for (size_t i = 0;; ++i) {
        Collider* s = self.get();
        Collider* o = other.get();
        if (!live(s) || !live(o)) { return; }
        const auto& comps = s->gameObject().components();
        if (i >= comps.size()) { return; }
        Component* c = comps[i].get();
        if (c->isDestroyed()) { continue; }
        if (enter) {
            c->onTriggerEnter(*o);
        } else {
            c->onTriggerStay(*o);
        }
    }
}

}  // namespace cloudhop
