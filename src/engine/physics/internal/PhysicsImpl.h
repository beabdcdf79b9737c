#pragma once
// The Box2D side of Physics. Every scene object with colliders, a rigid body or a joint has one
// b2Body, static unless the object's own Rigidbody makes it dynamic or kinematic; its colliders are
// fixtures on that body. (A collider on a child of a rigid body is a body of its own that follows
// the child's transform; it never collides with, nor triggers, the colliders of that rigid body.)
//
// Box2D walks every body of a world on every step, asleep or not. A body that only carries triggers
// and has no rigid body or joint (a pickup, a trigger zone) takes no part in the simulation: it lives
// in a second world that is never stepped, so a level full of them costs the step nothing. It moves
// to the stepped world when it gains a solid shape, a rigid body or a joint, and stays there.
//
// Bodies are made when their first component is enabled; fixtures are built lazily by sync(),
// which every query and step runs first, so fields set right after adding a collider still count.
// Moves reach the bodies through the world's list of moved objects.
#include "engine/core/internal/EngineOnly.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyRecord.h"
#include "engine/physics/internal/ColliderRecord.h"
#include "engine/physics/internal/JointRecord.h"
#include "engine/physics/internal/PendingPoses.h"
#include "engine/physics/internal/QueryIndex.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/physics/internal/TriggerTracker.h"

namespace cloudhop {

/// Asks for memory that a loop over scattered records will read a few turns later: the walks over
/// every body and every trigger pair are otherwise bound by one cache miss after another.
inline void prefetch(const void* p) { __builtin_prefetch(p); }
/// How far ahead those loops ask: far enough to hide a miss, near enough to stay in the cache.
inline constexpr size_t kPrefetchAhead = 8;

class Component;
class SpringJoint;
class SceneObject;

struct Physics::Impl final : b2DestructionListener, b2ContactFilter {
    /// Longest ray or sweep: "unlimited" queries are cut here (far beyond any level).
    static constexpr float kMaxQueryDistance = 1e5f;

    Impl(Physics& owner, World& world);
    ~Impl() override;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// The physics of a component's world, or null in a world without physics.
    static Impl* of(const Component& c);

    // ---- component lifecycle ----
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void colliderDestroyed(Collider& c);
    void shapeChanged(Collider& c);
    void rigidbodyEnabled(Rigidbody& rb);
    void rigidbodyDisabled(Rigidbody& rb);
    void rigidbodyDestroyed(Rigidbody& rb);
    /// Body type, gravity scale, mass or fixed rotation changed.
    void rigidbodyChanged(Rigidbody& rb);
    void jointEnabled(SpringJoint& j);
    void jointDisabled(SpringJoint& j);
    void jointDestroyed(SpringJoint& j);
    /// Registers what already exists in the world (physics made after the scene).
    void adoptExisting();
    /// A kinematic body's velocity was set: it may need to be stepped now, or no longer.
    void velocityChanged(Rigidbody& rb);
    /// Queries answered from Box2D's own broadphase (every body filed there) or from the index.
    void setPlainQueries(bool on);

    // ---- frame ----
    void sync();
    void step(float dt);

    // ---- queries (sync() first) ----
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
    void overlapShape(const b2Shape& probe, const b2AABB& box, LayerMask mask, std::vector<Collider*>* all,
                      Collider** first);
    RaycastHit circleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask);
    /// Candidates for a query: the index's, or with `plainQueries` Box2D's own tree (what the index
    /// is checked against).
    void candidates(const b2AABB& box, LayerMask mask, b2QueryCallback& cb);
    void candidates(b2Vec2 p1, b2Vec2 p2, LayerMask mask, b2RayCastCallback& cb);

    // ---- helpers shared with the trigger tracker and the components ----
    static ColliderRecord* recordOf(const b2Fixture* f) {
        return reinterpret_cast<ColliderRecord*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    /// The record when a query with `mask` sees this fixture.
    ColliderRecord* accept(const b2Fixture* f, LayerMask mask) const;
    /// The body a live rigid body drives (null when it is disabled or has no physics).
    static b2Body* liveBody(const Rigidbody& rb);
    /// The body of the rigid body a collider belongs to (its object's, or the nearest one above).
    BodyRecord* attachedOf(ColliderRecord& r);
    /// Whether that rigid body is enabled and dynamic or kinematic.
    bool moves(ColliderRecord& r) {
        const BodyRecord* b = attachedOf(r);
        return b && b->moving;
    }

    /// Moves on whenever a rigid body registers or goes away.
    uint64_t rigidbodyEpoch() const { return rigidbodyEpoch_; }
    /// Moves on whenever a collider is disabled or loses its fixtures.
    uint64_t collidersOutOfPlay() const { return outOfPlay_; }

    Physics& owner;
    World& world;
    b2World b2;
    b2World still;                          ///< never stepped: bodies with nothing but triggers
    int proxyChanges_ = 0;                  ///< fixtures made or moved since the last step
    std::vector<ColliderRecord*> triggers;  ///< colliders with trigger fixtures
    PendingPoses poses{proxyChanges_};
    QueryIndex index{poses};
    bool plainQueries = false;

private:
    /// A new object's body starts in the still world when a collider asks for it.
    BodyRecord& ensureBody(SceneObject& obj, bool still = false);
    /// Into the stepped world, with its fixtures rebuilt there.
    void toStepped(BodyRecord& br);
    BodyRecord* findBody(const SceneObject& obj);
    void releaseBody(BodyRecord& br);
    void queueRebuild(ColliderRecord& r);
    void compactSimulated();
    void buildFixtures(ColliderRecord& r);
    void destroyFixtures(ColliderRecord& r);
    bool fieldsChanged(const ColliderRecord& r, Vec2 scale) const;
    void place(BodyRecord& br);
    void placePose(BodyRecord& br);
    /// Whether anything in Box2D's broadphase may need the body there: its own step, a contact or a
    /// joint, or Box2D's own queries.
    bool needsBroadphase(const BodyRecord& br) const;
    /// Takes the body out of Box2D's broadphase, or puts it back, as needsBroadphase says.
    void settle(BodyRecord& br);
    /// Off the list of dormant bodies (its b2Body goes or is made anew).
    void forgetDormant(BodyRecord& br);
    /// Every dormant body asks again (a dynamic body came, or Box2D's queries are wanted).
    void settleDormant();
    void applySettings(BodyRecord& br);
    void applyMass(BodyRecord& br);
    void writeBack();
    /// Wakes the bodies resting against `b` (it moved or lost shapes under them).
    static void wakeTouching(b2Body* b);
    /// Box2D keeps every new or moved proxy in a list that only a step empties; destroying a proxy
    /// scans that list. Many changes without a step (loading, a paused game) empty it here.
    void flushMovedProxies();
    void createJoint(JointRecord& jr);
    void destroyJoint(JointRecord& jr);
    void applySpring(JointRecord& jr);

    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    std::unordered_map<const SceneObject*, std::unique_ptr<BodyRecord>> bodies_;
    /// The same records by the object's handle slot: a moved object's record without hashing. A
    /// slot taken over by another object only misses, and the map answers.
    std::vector<BodyRecord*> bySlot_;
    std::vector<BodyRecord*> simulated_;  ///< bodies with a registered rigid body, in registration order; null: a hole
    /// Beside simulated_, the rigid body's fields as they were when last applied: a step compares
    /// them without reading the body record, and applies only what was written since.
    struct SeenFields {
        const Rigidbody* rigidbody = nullptr;  // null: a hole, or not applied yet
        BodyType bodyType = BodyType::Dynamic;
        float gravityScale = 1, mass = 1;
        bool fixedRotation = false;
        /// The body, when it was asleep at the last write-back: while it sleeps on, Box2D has not
        /// moved it (whatever wakes a body, a move by Box2D included, leaves it awake for half a
        /// second), and the write-back need not read the record. Null after anything else.
        const b2Body* sleeping = nullptr;
        bool same(const Rigidbody& rb) const;
    };
    std::vector<SeenFields> seen_;
    size_t simulatedHoles_ = 0;
    /// Bodies taken out of Box2D's broadphase, in the order they went (the order they come back in
    /// when a dynamic body arrives).
    std::vector<BodyRecord*> dormant_;
    int dynamicBodies_ = 0;  ///< live dynamic bodies in the stepped world
    std::vector<BodyRecord*> settling_;
    std::vector<ColliderRecord*> rebuild_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<JointRecord*> pendingJoints_;
    TriggerTracker triggerTracker_;
    uint64_t rigidbodyEpoch_ = 1;
    uint64_t outOfPlay_ = 0;
    // Scratch, reused so that steady frames do not allocate.
    std::vector<SceneObject*> moved_;
    std::vector<BuiltShape> shapes_;
    std::vector<ColliderRecord*> found_;
};

}  // namespace cloudhop
