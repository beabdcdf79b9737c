#pragma once
// What the physics world keeps for one collider: its fixtures and the fields they were built from.
#include "engine/core/internal/EngineOnly.h"

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class b2Fixture;

namespace cloudhop {

class Collider;
struct BodyRecord;

struct ColliderRecord {
    enum class Kind { Box, Circle, Polygon, Tilemap, Other };

    // What the trigger step reads for every pair comes first, in one cache line.
    Collider* collider = nullptr;
    BodyRecord* body = nullptr;
    /// Creation order (object id, then place on the object): queries and trigger events are sorted by it.
    uint64_t key = 0;
    // The body of the rigid body this collider belongs to (its object's or an ancestor's), worked
    // out again when a rigid body comes or goes or the collider's object moves in the hierarchy.
    BodyRecord* attached = nullptr;
    uint64_t attachedEpoch = 0;
    std::vector<b2Fixture*> fixtures;
    bool live = false;       ///< between the collider's onEnable and onDisable
    bool queued = false;     ///< waiting for its fixtures to be (re)built
    size_t rebuildSlot = 0;  ///< its place in the rebuild queue while queued
    bool reported = false;   ///< a content problem has been logged once
    Kind kind = Kind::Other;
    int triggerSlot = -1;          ///< place in the list of trigger colliders while it has fixtures there
    std::vector<int32_t> proxies;  ///< the fixtures' places in the query index
    int changeSlot = -1;           ///< place in the trigger tracker's list of changes, while there
    bool asks = false;             ///< a trigger the tracker asks again this step
    bool asksBothWays = false;     ///< and it reports its pairs with earlier triggers too

    // What the fixtures were built from, to notice changed fields when the object moves.
    Vec2 builtScale;
    Vec2 builtOffset;
    Vec2 builtSize;
    float builtRadius = 0;
    bool builtTrigger = false;
};

}  // namespace cloudhop
