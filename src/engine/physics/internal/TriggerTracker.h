#pragma once
// Trigger events after each physics step. Each trigger collider asks the query index for what
// overlaps its fixtures, so the cost follows the overlapping pairs rather than all pairs. The pairs
// of the previous step tell a new overlap (enter, then stay) from a continuing one (stay).
//
// Most colliders stand still from one step to the next, and a pair of colliders neither of which
// changed overlaps as it did. So, as Box2D's contact manager does, only the triggers a change may
// concern are found again: a changed trigger asks for all its pairs (those with the triggers made
// before it too), and a changed collider that is not a trigger is tested against the triggers near
// where it now is. Every pair of two unchanged colliders carries over. A new or
// departed rigid body, or one that starts or stops moving, has every trigger ask again.
#include "engine/core/internal/EngineOnly.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

class b2Fixture;

namespace cloudhop {

class Collider;
class Component;
struct ColliderRecord;

class TriggerTracker {
public:
    /// Finds this step's pairs and sends the events, in collider creation order.
    void step(Physics::Impl& physics);
    /// The collider left the simulation: an overlap after it returns counts as new.
    void forget(uint64_t key);
    /// Its fixtures, pose or place in the hierarchy changed since the last step.
    void changed(ColliderRecord& r);
    /// The record goes away.
    void dropped(ColliderRecord& r);
    /// Every trigger asks again at the next step.
    void changedAll() { all_ = true; }

private:
    struct Pair {
        uint64_t a, b;  // keys, a < b
        Collider* ca;
        Collider* cb;
        ColliderRecord* trigger;  // the trigger whose query found it: the one with key a, or b
        bool triggerIsA;
        bool aListens, bListens;  // its object has components with trigger hooks (see listenedAt_)
        bool entered;             // new at the last step
        Component* aOne;          // the object's only listener; null: none, or several
        Component* bOne;
        Ref<Collider> ra, rb;  // taken when the pair was found, kept while it lasts
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    /// Takes the pairs of forgotten colliders out.
    void dropForgotten();
    void collect(Physics::Impl& physics);
    /// Only the triggers the changes since the last step may concern ask again. False when none
    /// does: the last step's pairs stand as they are, and current_ is left empty.
    bool collectChanged(Physics::Impl& physics);
    /// `bothWays`: it also reports its pairs with triggers made before it (they need not ask).
    void ask(Physics::Impl& physics, ColliderRecord& trigger, bool bothWays = false);
    /// The trigger's pairs with one other collider, tested as its query would test them.
    void test(Physics::Impl& physics, ColliderRecord& trigger, const ColliderRecord& other);
    void markAsking(ColliderRecord& trigger);
    /// found_ as pairs, sorted and without repeats, at the end of current_.
    void appendFound(size_t from);
    /// Every component of `self`'s object hears about `other`, while both stay in play.
    /// `one`: the object's only listener when the pair's flags were read, else null.
    void deliver(const Physics::Impl& physics, const Ref<Collider>& self, Collider* selfThen,
                 const Ref<Collider>& other, Collider* otherThen, Component* one, bool enter) const;

    std::vector<std::pair<ColliderRecord*, const ColliderRecord*>> found_;
    std::vector<Pair> current_, previous_;
    std::vector<uint64_t> forgotten_;       ///< keys forgotten since the pairs were last cleaned
    bool anyEntered_ = false;               ///< some pair of previous_ is marked entered
    std::vector<ColliderRecord*> changed_;  ///< null: dropped since
    std::vector<ColliderRecord*> asking_;
    std::vector<ColliderRecord*> nearby_;  ///< triggers near one changed collider
    std::vector<uint64_t> changedKeys_;    // sorted, for the pairs with a changed collider
    std::vector<Pair> merged_;
    bool all_ = true;
    uint64_t foundAt_ = 0;     ///< the world's count of colliders out of play when the pairs were found
    uint64_t epoch_ = 0;       ///< the world's rigid-body epoch the pairs were found under
    uint64_t listenedAt_ = 0;  ///< the world's count of trigger listeners added when aListens/bListens were read
};

}  // namespace cloudhop
