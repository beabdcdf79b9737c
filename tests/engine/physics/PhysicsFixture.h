/*
 * Sets up the shared ground for physics tests: the constructor hooks physics into the frame loop
 * and silences the log, and the helpers build objects through one common path. A test can advance
 * physics alone in fixed steps or run whole frames through the loop. The log is one shared
 * instance, so its echo is switched back on when the fixture is destroyed.
 */
#pragma once
// A world with physics and a frame loop, and quick ways to place colliders in it.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/TilemapCollider.h"

namespace cloudhop {

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr LayerMask kAll = LayerMask::everything();

    PhysicsFixture() {
        loop.addSystem(physics);
        Log::instance().setEcho(false);
        Log::instance().clear();
    }
    ~PhysicsFixture() override { Log::instance().setEcho(true); }

    SceneObject& object(const char* name, Vec2 at, int layer = 0) {
        SceneObject& o = world.create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o;
    }
    BoxCollider& box(const char* name, Vec2 at, Vec2 size = {1, 1}, int layer = 0) {
        auto& b = object(name, at, layer).add<BoxCollider>();
        b.size = size;
        return b;
    }
    CircleCollider& circle(const char* name, Vec2 at, float radius, int layer = 0) {
        auto& c = object(name, at, layer).add<CircleCollider>();
        c.radius = radius;
        return c;
    }
    Rigidbody& body(SceneObject& o, BodyType type = BodyType::Dynamic) {
        auto& rb = o.add<Rigidbody>();
        rb.setBodyType(type);
        return rb;
    }
    /// Fixed physics steps, without the rest of the frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) { physics.fixedStep(world, Time::kPhysicsStep); }
    }

    // Order matters: physics and loop are built from world, so it must be declared first. Members
    // are destroyed in reverse, so both go before the world they refer to.
    World world;
    Physics physics{world};
    FrameLoop loop{world};
};

}  // namespace cloudhop
