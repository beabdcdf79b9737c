#include "engine/physics/internal/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TilemapCollider.h"

namespace cloudhop {

namespace {
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// Unity-like surface: some grip, no bounce.
constexpr float kFriction = 0.4f;
// Changes to the broadphase tolerated before a destroy empties Box2D's list of moved proxies.
constexpr int kProxyChangesBeforeFlush = 256;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        break;
    }
    return b2_staticBody;
}

uint64_t creationKey(const Component& c) {
    const SceneObject& o = c.gameObject();
    const auto& comps = o.components();
    uint64_t index = 0;
    for (; index < comps.size(); ++index) {
        if (comps[index].get() == &c) { break; }
    }
    return (static_cast<uint64_t>(static_cast<uint32_t>(o.instanceId())) << 20) | index;
}

ColliderRecord::Kind kindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) { return ColliderRecord::Kind::Box; }
    if (dynamic_cast<const CircleCollider*>(&c)) { return ColliderRecord::Kind::Circle; }
    if (dynamic_cast<const PolygonCollider*>(&c)) { return ColliderRecord::Kind::Polygon; }
    if (dynamic_cast<const TilemapCollider*>(&c)) { return ColliderRecord::Kind::Tilemap; }
    return ColliderRecord::Kind::Other;
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

Physics::Impl::Impl(Physics& o, World& w)
    : owner(o), world(w), b2(b2Vec2(o.gravity.x, o.gravity.y)), still(b2Vec2(0, 0)) {
    b2.SetDestructionListener(this);
    b2.SetContactFilter(this);
    still.SetDestructionListener(this);
    still.SetContactFilter(this);
    // Its only steps are zero-time ones that empty the broadphase's list of moved proxies.
    still.SetAutoClearForces(false);
}

Physics::Impl::~Impl() {
    // Components may outlive the physics (a world torn down after its systems): leave them nothing
    // to reach back into.
    for (auto& [obj, br] : bodies_) {
        if (br->rigidbody) { br->rigidbody->physicsBody = nullptr; }
        for (auto& r : br->colliders) { r->collider->physicsShape = nullptr; }
        br->object->releasePhysics();
    }
    for (auto& j : joints_) { j->joint->physicsJoint = nullptr; }
}

Physics::Impl* Physics::Impl::of(const Component& c) {
    Physics* p = c.world().services().physics;
    return p ? &p->impl() : nullptr;
}

void Physics::Impl::adoptExisting() {
    for (SceneObject* o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) { continue; }
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) { continue; }
            if (auto* col = dynamic_cast<Collider*>(c.get())) { colliderEnabled(*col); }
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) { rigidbodyEnabled(*rb); }
            if (auto* j = dynamic_cast<SpringJoint*>(c.get())) { jointEnabled(*j); }
        }
    }
}

// ---- bodies -----------------------------------------------------------------------------------

BodyRecord* Physics::Impl::findBody(const SceneObject& obj) {
    const size_t slot = obj.handleIndex();
    if (slot < bySlot_.size()) {
        BodyRecord* br = bySlot_[slot];
        if (br && br->object == &obj) { return br; }
    }
    auto it = bodies_.find(&obj);
    return it != bodies_.end() ? it->second.get() : nullptr;
}

BodyRecord& Physics::Impl::ensureBody(SceneObject& obj, bool startStill) {
    if (BodyRecord* found = findBody(obj)) { return *found; }
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& br = *rec;
    br.object = &obj;
    const Transform& t = obj.transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = b2Vec2(finiteOr(p.x, 0), finiteOr(p.y, 0));
    def.angle = finiteOr(t.rotation() * kDeg2Rad, 0);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&br);
    br.still = startStill;
    br.body = (startStill ? still : b2).CreateBody(&def);
    br.syncedVersion = t.version();
    br.lastPosition = def.position;
    br.lastAngle = def.angle;
    obj.retainPhysics();
    bodies_.emplace(&obj, std::move(rec));
    const size_t slot = obj.handleIndex();
    if (slot >= bySlot_.size()) { bySlot_.resize(slot + 1, nullptr); }
    bySlot_[slot] = &br;
    return br;
}

void Physics::Impl::releaseBody(BodyRecord& br) {
    if (!br.colliders.empty() || br.rigidbody || br.joints > 0) { return; }
    poses.flush();
    forgetDormant(br);
    // Joints of other objects connected to this body go with it (SayGoodbye clears them).
    (br.still ? still : b2).DestroyBody(br.body);
    br.object->releasePhysics();
    const size_t slot = br.object->handleIndex();
    if (slot < bySlot_.size() && bySlot_[slot] == &br) { bySlot_[slot] = nullptr; }
    bodies_.erase(br.object);
}

void Physics::Impl::toStepped(BodyRecord& br) {
    if (!br.still) { return; }
    poses.flush();
    std::vector<ColliderRecord*> built;
    for (auto& r : br.colliders) {
        if (!r->fixtures.empty()) {
            built.push_back(r.get());
            destroyFixtures(*r);
        }
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = br.body->GetPosition();
    def.angle = br.body->GetAngle();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&br);
    still.DestroyBody(br.body);
    forgetDormant(br);  // the new body is filed in the broadphase until its fixtures say otherwise
    br.body = b2.CreateBody(&def);
    if (br.simulatedSlot >= 0) { seen_[static_cast<size_t>(br.simulatedSlot)].sleeping = nullptr; }
    br.still = false;
    for (ColliderRecord* r : built) { buildFixtures(*r); }
}

void Physics::Impl::place(BodyRecord& br) {
    placePose(br);
    // Its first move, or any move since the last dynamic body went: it may leave the broadphase.
    if (!br.dormant && br.indexMoving && dynamicBodies_ == 0) { settle(br); }
}

void Physics::Impl::placePose(BodyRecord& br) {
    const Transform& t = br.object->transform();
    const uint32_t version = t.version();
    const bool relayered = br.object->layer() != br.indexedLayer;
    br.indexedLayer = br.object->layer();
    if (version == br.syncedVersion) {
        if (relayered) { index.bodyMoved(br); }
        return;
    }
    br.syncedVersion = version;
    for (auto& r : br.colliders) {
        r->attachedEpoch = 0;  // it may have a new parent
        triggerTracker_.changed(*r);
    }
    const Vec3 p = t.position();
    const b2Vec2 pos(finiteOr(p.x, br.lastPosition.x), finiteOr(p.y, br.lastPosition.y));
    const float angle = finiteOr(t.rotation() * kDeg2Rad, br.lastAngle);
    if (pos != br.lastPosition || angle != br.lastAngle) {
        br.lastPosition = pos;
        br.lastAngle = angle;
        poses.add(br);
        index.bodyMoved(br);
    } else if (relayered) {
        index.bodyMoved(br);
    }
    const Vec2 scale = t.lossyScale().xy();
    for (auto& r : br.colliders) {
        if (r->live && !r->queued && fieldsChanged(*r, scale)) { queueRebuild(*r); }
    }
}

bool Physics::Impl::SeenFields::same(const Rigidbody& rb) const {
    // A NaN never matches: it is applied (as the fallback) every step, which is harmless.
    return rb.bodyType == bodyType && rb.gravityScale == gravityScale && rb.mass == mass &&
           rb.fixedRotation == fixedRotation;
}

void Physics::Impl::applySettings(BodyRecord& br) {
    poses.flush();  // a type change re-files the fixtures where the body stands
    Rigidbody* rb = br.rigidbody;
    b2Body* b = br.body;
    if (rb && br.simulatedSlot >= 0) {
        seen_[static_cast<size_t>(br.simulatedSlot)] = {rb, rb->bodyType, rb->gravityScale, rb->mass,
                                                        rb->fixedRotation};
    }
    const b2BodyType want = (rb && br.rigidbodyLive) ? toB2(rb->bodyType) : b2_staticBody;
    const auto had = static_cast<b2BodyType>(br.appliedType);
    const bool wasMoving = br.moving;
    br.moving = want != b2_staticBody;
    // Which pairs count depends on it, for this body's colliders and those of its children.
    if (br.moving != wasMoving) { triggerTracker_.changedAll(); }
    if (had != want) {
        if (want == b2_staticBody && rb) {
            // Kept for when the body moves again (a re-enabled rigid body carries on).
            const b2Vec2 v = b->GetLinearVelocity();
            rb->pendingVelocity = {v.x, v.y};
            rb->pendingAngularVelocity = b->GetAngularVelocity() * kRad2Deg;
        }
        const int dynamicBefore = dynamicBodies_;
        dynamicBodies_ += (want == b2_dynamicBody) - (had == b2_dynamicBody);
        b->SetType(want);
        br.appliedType = want;
        if (dynamicBefore == 0 && dynamicBodies_ > 0) { settleDormant(); }
        // Only kinematic bodies sleep: a still one then costs nothing, and only a new velocity (which
        // wakes it) can move it. A dynamic body at rest may be held up by a force or by ground that
        // is about to be moved by its transform: Box2D would not wake it for either.
        b->SetSleepingAllowed(want == b2_kinematicBody);
        if (had == b2_staticBody && rb) {
            b->SetLinearVelocity(b2Vec2(rb->pendingVelocity.x, rb->pendingVelocity.y));
            b->SetAngularVelocity(rb->pendingAngularVelocity * kDeg2Rad);
        }
        br.appliedMass = -1;
    }
    settle(br);
    if (!rb) { return; }
    const float gravityScale = finiteOr(rb->gravityScale, 1);
    if (br.appliedGravityScale != gravityScale) {
        b->SetGravityScale(gravityScale);
        b->SetAwake(true);
        br.appliedGravityScale = gravityScale;
    }
    if (br.appliedFixedRotation != rb->fixedRotation) {
        b->SetFixedRotation(rb->fixedRotation);
        br.appliedFixedRotation = rb->fixedRotation;
        br.appliedMass = -1;
    }
    if (want == b2_dynamicBody && br.appliedMass != rb->mass) { applyMass(br); }
}

void Physics::Impl::applyMass(BodyRecord& br) {
    poses.flush();
    b2Body* b = br.body;
    if (b->GetType() != b2_dynamicBody || !br.rigidbody) { return; }
    const float mass = std::max(finiteOr(br.rigidbody->mass, 1), 1e-4f);
    br.appliedMass = br.rigidbody->mass;
    // Same density everywhere, chosen so the whole body weighs `mass`: the inertia follows the shapes.
    float area = 0;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
    }
    if (area > 0) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) { f->SetDensity(mass / area); }
        b->ResetMassData();
    } else {
        // No shapes (yet): a small disc's inertia keeps torque meaningful.
        b2MassData md;
        md.mass = mass;
        md.center = b2Vec2_zero;
        md.I = mass * 0.125f;
        b->SetMassData(&md);
    }
}

void Physics::Impl::wakeTouching(b2Body* b) {
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) { e->other->SetAwake(true); }
}

void Physics::Impl::flushMovedProxies() {
    // A step of zero time only pairs up the moved proxies; keep the forces meant for the real step.
    b2.SetAutoClearForces(false);
    b2.Step(0.0f, 0, 0);
    b2.SetAutoClearForces(true);
    still.Step(0.0f, 0, 0);
    proxyChanges_ = 0;
}

void Physics::Impl::writeBack() {
    const size_t n = simulated_.size();
    for (size_t i = 0; i < n; ++i) {
        // The record two turns of the prefetch distance ahead, and the body of the one in between.
        if (i + 2 * kPrefetchAhead < n && !seen_[i + 2 * kPrefetchAhead].sleeping) {
            prefetch(simulated_[i + 2 * kPrefetchAhead]);
        }
        if (i + kPrefetchAhead < n) {
            if (const b2Body* asleep = seen_[i + kPrefetchAhead].sleeping) {
                prefetch(asleep);
            } else if (const BodyRecord* ahead = simulated_[i + kPrefetchAhead]) {
                prefetch(ahead->body);
            }
        }
        SeenFields& seen = seen_[i];
        if (seen.sleeping && !seen.sleeping->IsAwake()) { continue; }
        seen.sleeping = nullptr;
        BodyRecord* br = simulated_[i];
        // A dormant body is not stepped: nothing but its transform moves it.
        if (!br || !br->rigidbodyLive || br->appliedType == b2_staticBody || br->dormant) { continue; }
        const b2Body* body = br->body;
        if (!body->IsAwake()) { seen.sleeping = body; }
        const b2Vec2 pos = body->GetPosition();
        const float angle = body->GetAngle();
        if (pos == br->lastPosition && angle == br->lastAngle) { continue; }
        Transform& t = br->object->transform();
        if (pos != br->lastPosition) { t.setPosition({pos.x, pos.y, t.position().z}); }
        if (angle != br->lastAngle) { t.setRotation(angle * kRad2Deg); }
        br->lastPosition = pos;
        br->lastAngle = angle;
        index.bodyMoved(*br);
        for (auto& r : br->colliders) { triggerTracker_.changed(*r); }
        // The transform now matches the body: the move it just recorded is not one to apply back.
        br->syncedVersion = t.version();
    }
}

// ---- colliders --------------------------------------------------------------------------------

void Physics::Impl::colliderEnabled(Collider& c) {
    auto* r = static_cast<ColliderRecord*>(c.physicsShape);
    if (!r) {
        // Still until a solid shape is built on it (fields are set after the collider is enabled).
        BodyRecord& br = ensureBody(c.gameObject(), true);
        auto rec = std::make_unique<ColliderRecord>();
        r = rec.get();
        r->collider = &c;
        r->body = &br;
        r->kind = kindOf(c);
        r->key = creationKey(c);
        br.colliders.push_back(std::move(rec));
        c.physicsShape = r;
    }
    r->live = true;
    r->attachedEpoch = 0;
    queueRebuild(*r);
}

void Physics::Impl::colliderDisabled(Collider& c) {
    auto* r = static_cast<ColliderRecord*>(c.physicsShape);
    if (!r) { return; }
    ++outOfPlay_;
    r->live = false;
    destroyFixtures(*r);
    triggerTracker_.forget(r->key);
}

void Physics::Impl::colliderDestroyed(Collider& c) {
    auto* r = static_cast<ColliderRecord*>(c.physicsShape);
    if (!r) { return; }
    colliderDisabled(c);
    if (r->queued) { rebuild_[r->rebuildSlot] = nullptr; }  // no search: a level's teardown stays linear
    triggerTracker_.dropped(*r);
    BodyRecord& br = *r->body;
    c.physicsShape = nullptr;
    auto& list = br.colliders;
    list.erase(std::remove_if(list.begin(), list.end(), [r](const auto& p) { return p.get() == r; }), list.end());
    releaseBody(br);
}

void Physics::Impl::shapeChanged(Collider& c) {
    auto* r = static_cast<ColliderRecord*>(c.physicsShape);
    if (r && r->live) { queueRebuild(*r); }
}

void Physics::Impl::queueRebuild(ColliderRecord& r) {
    if (r.queued) { return; }
    r.queued = true;
    r.rebuildSlot = rebuild_.size();
    rebuild_.push_back(&r);
}

bool Physics::Impl::fieldsChanged(const ColliderRecord& r, Vec2 scale) const {
    const Collider& c = *r.collider;
    if (scale != r.builtScale || c.offset != r.builtOffset || c.isTrigger != r.builtTrigger) { return true; }
    switch (r.kind) {
    case ColliderRecord::Kind::Box:
        return static_cast<const BoxCollider&>(c).size != r.builtSize;
    case ColliderRecord::Kind::Circle:
        return static_cast<const CircleCollider&>(c).radius != r.builtRadius;
    default:
        return false;  // outlines change through their setters
    }
}

void Physics::Impl::destroyFixtures(ColliderRecord& r) {
    if (r.fixtures.empty()) { return; }
    ++outOfPlay_;
    poses.flush();
    if (proxyChanges_ > kProxyChangesBeforeFlush) { flushMovedProxies(); }
    wakeTouching(r.body->body);
    index.remove(r);
    // Newest first: Box2D looks a fixture up from the head of its body's list, where the newest one
    // sits, so this order finds each at once and a tile layer's many fixtures go in linear time.
    for (auto it = r.fixtures.rbegin(); it != r.fixtures.rend(); ++it) { r.body->body->DestroyFixture(*it); }
    r.fixtures.clear();
    if (r.triggerSlot >= 0) {
        ColliderRecord* last = triggers.back();
        triggers[static_cast<size_t>(r.triggerSlot)] = last;
        last->triggerSlot = r.triggerSlot;
        triggers.pop_back();
        r.triggerSlot = -1;
    }
    applyMass(*r.body);
    settle(*r.body);
}

void Physics::Impl::buildFixtures(ColliderRecord& r) {
    destroyFixtures(r);
    poses.flush();  // a new fixture is filed where its body stands
    Collider& c = *r.collider;
    if (!c.isTrigger) { toStepped(*r.body); }
    const Vec2 scale = c.transform().lossyScale().xy();
    r.builtScale = scale;
    r.builtOffset = c.offset;
    r.builtTrigger = c.isTrigger;
    if (r.kind == ColliderRecord::Kind::Box) { r.builtSize = static_cast<const BoxCollider&>(c).size; }
    if (r.kind == ColliderRecord::Kind::Circle) { r.builtRadius = static_cast<const CircleCollider&>(c).radius; }

    shapes_.clear();
    std::string problem;
    ShapeBuilder::build(c, scale, shapes_, problem);
    if (!problem.empty() && !r.reported) {
        r.reported = true;
        logLine(c.typeName() + " on '" + c.gameObject().path() + "': " + problem + "; that part has no collision");
    }
    b2Body* body = r.body->body;
    for (const BuiltShape& s : shapes_) {
        b2FixtureDef def;
        def.shape = &s.shape();
        def.density = 1.0f;
        def.friction = kFriction;
        def.isSensor = c.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
        r.fixtures.push_back(body->CreateFixture(&def));
    }
    proxyChanges_ += static_cast<int>(r.fixtures.size());
    index.add(r);
    if (c.isTrigger && !r.fixtures.empty()) {
        r.triggerSlot = static_cast<int>(triggers.size());
        triggers.push_back(&r);
    }
    triggerTracker_.changed(r);
    applyMass(*r.body);
    settle(*r.body);
}

// ---- Box2D's broadphase ----------------------------------------------------------------------
//
// Box2D makes contacts only between solid shapes with a dynamic body on one side, and re-files every
// proxy of a moved body in its broadphase, where each step pairs it up with whatever it overlaps.
// Our queries and triggers use the index, never that broadphase. So while no dynamic body is about,
// a body that has moved is taken out of it (a disabled b2Body: a move only sets its transform),
// unless Box2D steps it by its velocity or a joint holds it. Bodies that have never moved keep their
// proxies, which cost a step nothing. The first dynamic body puts every dormant one back: which
// proxies the broadphase holds decides the order contacts are made and solved in, so only a world
// where Box2D has nothing to solve goes without them.

bool Physics::Impl::needsBroadphase(const BodyRecord& br) const {
    if (plainQueries || dynamicBodies_ > 0 || br.jointed || br.joints > 0 || !br.indexMoving) { return true; }
    const b2Body* b = br.body;
    // Box2D moves a kinematic body by its velocity.
    return b->GetType() == b2_kinematicBody && (b->GetLinearVelocity() != b2Vec2_zero || b->GetAngularVelocity() != 0);
}

void Physics::Impl::settle(BodyRecord& br) {
    const bool dormant = !needsBroadphase(br);
    if (dormant == br.dormant) { return; }
    poses.flush();  // proxies are made where the body stands
    if (dormant) {
        br.dormantSlot = static_cast<int>(dormant_.size());
        dormant_.push_back(&br);
    } else {
        forgetDormant(br);
        proxyChanges_ += static_cast<int>(br.colliders.size());
    }
    br.dormant = dormant;
    br.body->SetEnabled(!dormant);
}

void Physics::Impl::forgetDormant(BodyRecord& br) {
    if (br.dormantSlot < 0) { return; }
    BodyRecord* last = dormant_.back();
    dormant_[static_cast<size_t>(br.dormantSlot)] = last;
    last->dormantSlot = br.dormantSlot;
    dormant_.pop_back();
    br.dormantSlot = -1;
    br.dormant = false;
}

void Physics::Impl::settleDormant() {
    settling_.assign(dormant_.begin(), dormant_.end());
    for (BodyRecord* br : settling_) { settle(*br); }
}

void Physics::Impl::velocityChanged(Rigidbody& rb) {
    if (auto* br = static_cast<BodyRecord*>(rb.physicsBody)) { settle(*br); }
}

void Physics::Impl::setPlainQueries(bool on) {
    if (on == plainQueries) { return; }
    plainQueries = on;
    if (on) {
        settleDormant();
        return;
    }
    // In creation order, so that the broadphase is the same from run to run.
    for (SceneObject* o : world.objects()) {
        if (BodyRecord* br = findBody(*o)) { settle(*br); }
    }
}

// ---- rigid bodies -----------------------------------------------------------------------------

void Physics::Impl::rigidbodyEnabled(Rigidbody& rb) {
    BodyRecord& br = ensureBody(rb.gameObject());
    toStepped(br);
    if (!rb.physicsBody) {
        if (br.rigidbody && br.rigidbody != &rb) {
            logLine("Rigidbody on '" + rb.gameObject().path() + "': the object already has one; this one is ignored");
            return;
        }
        br.rigidbody = &rb;
        rb.physicsBody = &br;
        ++rigidbodyEpoch_;
        br.simulatedSlot = static_cast<int>(simulated_.size());
        simulated_.push_back(&br);
        seen_.emplace_back();
    }
    br.rigidbodyLive = true;
    place(br);  // start moving from where the object stands now
    applySettings(br);
}

void Physics::Impl::rigidbodyDisabled(Rigidbody& rb) {
    auto* br = static_cast<BodyRecord*>(rb.physicsBody);
    if (!br) { return; }
    br->rigidbodyLive = false;
    applySettings(*br);
}

void Physics::Impl::rigidbodyDestroyed(Rigidbody& rb) {
    ++rigidbodyEpoch_;
    auto* br = static_cast<BodyRecord*>(rb.physicsBody);
    if (!br) { return; }
    rigidbodyDisabled(rb);
    br->rigidbody = nullptr;
    rb.physicsBody = nullptr;
    // Keep the simulated list in registration order (the write-back order is then deterministic)
    // without shifting it on every removal: the slot is emptied and the list closes up once half of
    // it is holes, so removing many bodies costs linear time.
    simulated_[static_cast<size_t>(br->simulatedSlot)] = nullptr;
    seen_[static_cast<size_t>(br->simulatedSlot)] = {};
    br->simulatedSlot = -1;
    if (++simulatedHoles_ * 2 > simulated_.size()) { compactSimulated(); }
    releaseBody(*br);
}

void Physics::Impl::rigidbodyChanged(Rigidbody& rb) {
    if (auto* br = static_cast<BodyRecord*>(rb.physicsBody)) { applySettings(*br); }
}

b2Body* Physics::Impl::liveBody(const Rigidbody& rb) {
    auto* br = static_cast<const BodyRecord*>(rb.physicsBody);
    return (br && br->rigidbodyLive && br->rigidbody == &rb) ? br->body : nullptr;
}

BodyRecord* Physics::Impl::attachedOf(ColliderRecord& r) {
    // Any rigid body registering or going away changes the epoch, so a cached record never dangles.
    if (r.attachedEpoch != rigidbodyEpoch_) {
        const Rigidbody* rb = r.collider->attachedRigidbody();
        r.attached = rb ? static_cast<BodyRecord*>(rb->physicsBody) : nullptr;
        r.attachedEpoch = rigidbodyEpoch_;
    }
    return r.attached;
}

bool Physics::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers are found by the trigger tracker; Box2D need not keep contacts for them.
    if (a->IsSensor() || b->IsSensor()) { return false; }
    if (!b2ContactFilter::ShouldCollide(a, b)) { return false; }
    ColliderRecord* ra = recordOf(a);
    ColliderRecord* rb = recordOf(b);
    if (!ra || !rb) { return true; }
    const BodyRecord* bodyA = attachedOf(*ra);
    return !bodyA || bodyA != attachedOf(*rb);
}

// ---- joints -----------------------------------------------------------------------------------

void Physics::Impl::jointEnabled(SpringJoint& j) {
    auto* jr = static_cast<JointRecord*>(j.physicsJoint);
    if (!jr) {
        auto rec = std::make_unique<JointRecord>();
        jr = rec.get();
        jr->joint = &j;
        jr->own = &ensureBody(j.gameObject());
        toStepped(*jr->own);
        ++jr->own->joints;
        jr->own->jointed = true;
        settle(*jr->own);
        joints_.push_back(std::move(rec));
        j.physicsJoint = jr;
    }
    jr->live = true;
    if (!jr->queued) {
        jr->queued = true;
        pendingJoints_.push_back(jr);
    }
}

void Physics::Impl::jointDisabled(SpringJoint& j) {
    auto* jr = static_cast<JointRecord*>(j.physicsJoint);
    if (!jr) { return; }
    jr->live = false;
    destroyJoint(*jr);
}

void Physics::Impl::jointDestroyed(SpringJoint& j) {
    auto* jr = static_cast<JointRecord*>(j.physicsJoint);
    if (!jr) { return; }
    jointDisabled(j);
    if (jr->queued) { eraseValue(pendingJoints_, jr); }
    j.physicsJoint = nullptr;
    BodyRecord& own = *jr->own;
    --own.joints;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [jr](const auto& p) { return p.get() == jr; }),
                  joints_.end());
    releaseBody(own);
}

void Physics::Impl::destroyJoint(JointRecord& jr) {
    poses.flush();
    if (jr.b2joint) {
        b2.DestroyJoint(jr.b2joint);
        jr.b2joint = nullptr;
    }
    if (jr.anchor) {
        b2.DestroyBody(jr.anchor);
        jr.anchor = nullptr;
    }
}

void Physics::Impl::createJoint(JointRecord& jr) {
    destroyJoint(jr);
    SpringJoint& sj = *jr.joint;
    b2Body* a = jr.own->body;
    const Vec2 worldA = sj.transform().transformPoint(sj.anchor);
    b2Body* b = nullptr;
    Vec2 worldB = sj.connectedAnchor;
    if (sj.connectedBody) {
        Rigidbody& other = *sj.connectedBody;
        auto* br = static_cast<BodyRecord*>(other.physicsBody);
        if (!br || br == jr.own) {
            logLine("SpringJoint on '" + sj.gameObject().path() +
                    "': connectedBody must be the active Rigidbody of another object; the joint is off");
            return;
        }
        br->jointed = true;
        settle(*br);
        b = br->body;
        worldB = other.transform().transformPoint(sj.connectedAnchor);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = b2Vec2(worldB.x, worldB.y);
        jr.anchor = b2.CreateBody(&def);
        b = jr.anchor;
    }
    if (sj.autoConfigureDistance) { sj.distance = Vec2::distance(worldA, worldB); }
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = a->GetLocalPoint(b2Vec2(worldA.x, worldA.y));
    def.localAnchorB = b->GetLocalPoint(b2Vec2(worldB.x, worldB.y));
    def.length = std::max(finiteOr(sj.distance, 0), b2_linearSlop);
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&jr);
    jr.b2joint = static_cast<b2DistanceJoint*>(b2.CreateJoint(&def));
    jr.appliedStiffness = jr.appliedDamping = jr.appliedMin = jr.appliedMax = jr.appliedLength = -1;
    applySpring(jr);
}

void Physics::Impl::applySpring(JointRecord& jr) {
    b2DistanceJoint* j = jr.b2joint;
    if (!j) { return; }
    const SpringJoint& sj = *jr.joint;
    const float length = std::max(finiteOr(sj.distance, 0), b2_linearSlop);
    float stiffness = 0, damping = 0, lo = length, hi = length;
    if (sj.frequency > 0) {
        // The masses change when a body turns dynamic, so this is worked out again every step.
        b2LinearStiffness(stiffness, damping, sj.frequency, std::max(sj.dampingRatio, 0.0f), j->GetBodyA(),
                          j->GetBodyB());
        lo = 0;
        // Far, but finite: Box2D scales its limit bias by the slack, and an infinite slack between two
        // bodies that cannot move (a kinematic monster on its anchor) turns into NaN.
        hi = length + kMaxQueryDistance;
    }
    // Only what changed: setting a length drops the joint's warm-start impulse.
    bool changed = false;
    if (length != jr.appliedLength) {
        j->SetLength(jr.appliedLength = length);
        changed = true;
    }
    if (lo != jr.appliedMin) {
        j->SetMinLength(jr.appliedMin = lo);
        changed = true;
    }
    if (hi != jr.appliedMax) {
        j->SetMaxLength(jr.appliedMax = hi);
        changed = true;
    }
    if (stiffness != jr.appliedStiffness) {
        j->SetStiffness(jr.appliedStiffness = stiffness);
        changed = true;
    }
    if (damping != jr.appliedDamping) {
        j->SetDamping(jr.appliedDamping = damping);
        changed = true;
    }
    if (changed) {
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void Physics::Impl::SayGoodbye(b2Joint* joint) {
    // The connected body went away; the spring stays off until it is enabled again.
    if (auto* jr = reinterpret_cast<JointRecord*>(joint->GetUserData().pointer)) { jr->b2joint = nullptr; }
}

// ---- frame ------------------------------------------------------------------------------------

void Physics::Impl::compactSimulated() {
    size_t out = 0;
    for (size_t i = 0; i < simulated_.size(); ++i) {
        BodyRecord* br = simulated_[i];
        if (!br) { continue; }
        br->simulatedSlot = static_cast<int>(out);
        seen_[out] = seen_[i];
        simulated_[out++] = br;
    }
    simulated_.resize(out);
    seen_.resize(out);
    simulatedHoles_ = 0;
}

void Physics::Impl::sync() {
    // Every query starts here: most find nothing to do.
    if (world.hasMovedPhysicsObjects()) {
        world.takeMovedPhysicsObjects(moved_);
        for (SceneObject* o : moved_) {
            if (BodyRecord* br = findBody(*o)) { place(*br); }
        }
    }
    if (!rebuild_.empty()) {
        for (size_t i = 0; i < rebuild_.size(); ++i) {
            ColliderRecord* r = rebuild_[i];
            if (!r) { continue; }  // destroyed while queued
            r->queued = false;
            if (r->live) { buildFixtures(*r); }
        }
        rebuild_.clear();
    }
    if (!pendingJoints_.empty()) {
        for (size_t i = 0; i < pendingJoints_.size(); ++i) {
            JointRecord* jr = pendingJoints_[i];
            jr->queued = false;
            if (jr->live) { createJoint(*jr); }
        }
        pendingJoints_.clear();
    }
}

void Physics::Impl::step(float dt) {
    sync();
    index.fit();
    poses.flush();
    const b2Vec2 g(finiteOr(owner.gravity.x, 0), finiteOr(owner.gravity.y, 0));
    if (b2.GetGravity() != g) {
        b2.SetGravity(g);
        for (BodyRecord* br : simulated_) {
            if (br) { br->body->SetAwake(true); }
        }
    }
    // Fields may have been written directly since the last step.
    for (size_t i = 0; i < simulated_.size(); ++i) {
        if (i + kPrefetchAhead < seen_.size()) { prefetch(seen_[i + kPrefetchAhead].rigidbody); }
        const SeenFields& s = seen_[i];
        if (simulated_[i] && !(s.rigidbody && s.same(*s.rigidbody))) { applySettings(*simulated_[i]); }
    }
    for (auto& jr : joints_) { applySpring(*jr); }
    b2.Step(dt, kVelocityIterations, kPositionIterations);
    // The still world's moved proxies are emptied here, as the step above empties the other's.
    if (proxyChanges_ > 0) { still.Step(0.0f, 0, 0); }
    proxyChanges_ = 0;
    // A step that long could wake a body, move it and put it back to sleep.
    if (dt >= b2_timeToSleep) {
        for (SeenFields& s : seen_) { s.sleeping = nullptr; }
    }
    writeBack();
    triggerTracker_.step(*this);
}

}  // namespace cloudhop
