#pragma once
// Trigger events after each physics step. Each trigger collider asks the query index for what
// overlaps its fixtures, so the cost follows the overlapping pairs rather than all pairs. The pairs
// of the previous step tell a new overlap (enter, then stay) from a continuing one (stay).
#include "engine/core/internal/EngineOnly.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

class b2Fixture;

namespace cloudhop {

class Collider;
struct ColliderRecord;

class TriggerTracker {
public:
    /// Finds this step's pairs and sends the events, in collider creation order.
    void step(Physics::Impl& physics);
    /// The collider left the simulation: an overlap after it returns counts as new.
    void forget(uint64_t key);
    size_t pairCount() const { return previous_.size(); }

private:
    struct Pair {
        uint64_t a, b;  // keys, a < b
        Collider* ca;
        Collider* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Call {
        Ref<Collider> a, b;
        bool entered;
    };
    void collect(Physics::Impl& physics);
    static void deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool enter);

    std::vector<std::pair<const ColliderRecord*, const ColliderRecord*>> found_;
    std::vector<Pair> current_, previous_;
    std::vector<Call> calls_;
};

}  // namespace cloudhop
