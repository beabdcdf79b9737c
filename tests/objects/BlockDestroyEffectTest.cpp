/*
 * Creates debris pieces in a real world, steps the frame loop and reads back velocity, spin,
 * collider state and alpha. The fixture connects Physics to both the world's services and the
 * loop, and piece() builds the object that each test then steps. Expected timings are counted in
 * frames, so they depend on the loop's fixed step of about 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/BlockDestroyEffect.h"

using namespace cloudhop;

namespace {

class BlockDestroyEffectTest : public ::testing::Test {
protected:
    World world;
    Physics physics{world};
    FrameLoop loop{world};

    void SetUp() override {
        Log::instance().setEcho(false);
        world.services().physics = &physics;
        loop.addSystem(physics);
        loop.setRendering(false);
    }
    // Members are destroyed in reverse order, so physics would go before world; clearing the scene
    // here lets the bodies and colliders go while Physics still exists.
    void TearDown() override { world.clearScene(); }

    // Gravity is off so that a velocity read after a step is the drawn one alone. Passing the same
    // vector twice leaves the draw a single possible result.
    BlockDestroyEffect& piece(Vec2 forceMin, Vec2 forceMax) {
        SceneObject& o = world.create("Debris");
        o.add<SpriteRenderer>().color = {1, 0.5f, 0.25f, 1};
        o.add<BoxCollider>().setSize({0.25f, 0.25f});
        o.add<Rigidbody>().gravityScale = 0;
        auto& e = o.add<BlockDestroyEffect>();
        e.forceMin = forceMin;
        e.forceMax = forceMax;
        return e;
    }
};

}  // namespace

TEST_F(BlockDestroyEffectTest, PiecesFlyOffWithinTheirRangeAndSpin) {
    Random::seed(11);
    std::vector<BlockDestroyEffect*> pieces;
    for (int i = 0; i < 20; ++i) { pieces.push_back(&piece({-2, 3}, {2, 6})); }
    BlockDestroyEffect& exact = piece({1.5f, 4}, {1.5f, 4});
    loop.step();
    // Both start outside the -2 to 2 range, so the first piece replaces them.
    float lowest = 10, highest = -10;
    for (BlockDestroyEffect* p : pieces) {
        const Vec2 v = p->gameObject().get<Rigidbody>()->velocity();
        EXPECT_GE(v.x, -2);
        EXPECT_LE(v.x, 2);
        EXPECT_GE(v.y, 3);
        EXPECT_LE(v.y, 6);
        lowest = std::min(lowest, v.x);
        highest = std::max(highest, v.x);
    }
    EXPECT_GT(highest - lowest, 1) << "each piece draws its own speed";
    EXPECT_EQ(exact.gameObject().get<Rigidbody>()->velocity(), Vec2(1.5f, 4)) << "both ends are in the range";
    loop.run(2);  // through a physics step: the torque turns into spin
    EXPECT_GT(exact.gameObject().get<Rigidbody>()->angularVelocity(), 0);
}

TEST_F(BlockDestroyEffectTest, APieceCollidesAfterItsDelayThenFadesOutAndGoes) {
    BlockDestroyEffect& p = piece({0, 0}, {0, 0});
    SceneObject& o = p.gameObject();
    auto* box = o.get<BoxCollider>();
    auto* sprite = o.get<SpriteRenderer>();
    loop.step();
    EXPECT_FALSE(box->enabled()) << "pieces start inside one another";
    loop.run(16);  // 0.283 s
    EXPECT_FALSE(box->enabled());
    loop.run(2);  // 0.317 s
    EXPECT_TRUE(box->enabled());

    // Frames already run: 1 + 16 + 2.
    int solidFrames = 19;
    while (sprite->color.a == 1 && solidFrames < 200) {
        loop.step();
        ++solidFrames;
    }
    EXPECT_NEAR(solidFrames, 120, 1) << "two seconds before the fade starts (within float steps)";
    EXPECT_FLOAT_EQ(sprite->color.a, 0.95f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f) << "only the alpha changes";
    // The Ref turns false once the object is destroyed, which the plain reference o cannot show.
    Ref<SceneObject> ref(&o);
    // Starts at 1 because the loop above ended on the first fade step, at 0.95. After 58 steps
    // alpha is about 0.051, after 59 about 0.0485.
    int fadeFrames = 1;
    while (ref && fadeFrames < 200) {
        loop.step();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 59) << "0.95 per frame falls below 0.05 on the 59th";
}
