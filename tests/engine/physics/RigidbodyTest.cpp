#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsFixture.h"

using namespace cloudhop;

namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    /// A dynamic 1 × 1 box of the given mass at `at`.
    Rigidbody& crate(Vec2 at, float mass = 1) {
        auto& b = box("crate", at);
        auto& rb = body(b.gameObject());
        rb.setMass(mass);
        return rb;
    }
};

constexpr float kStep = Time::kPhysicsStep;
constexpr float kG = 9.81f;

}  // namespace

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPlaceBack) {
    Rigidbody& rb = crate({0, 10});
    steps(50);
    EXPECT_NEAR(rb.velocity().y, -kG, 1e-3f);  // one second
    const float y = rb.transform().position().y;
    EXPECT_LT(y, 10 - 0.5f * kG * 0.95f);
    EXPECT_GT(y, 10 - 0.5f * kG * 1.05f);
    // The written-back place is where queries find it.
    EXPECT_NEAR(physics.raycast({0, -20}, {0, 1}, 40, kAll).distance, y - 0.5f + 20, 1e-3f);
}

TEST_F(RigidbodyTest, ForceOfWeightUpwardCancelsGravity) {
    Rigidbody& rb = crate({0, 0}, 2.5f);
    for (int i = 0; i < 25; ++i) {
        rb.addForce({0, 2.5f * kG});  // lasts one step, so it is added before each
        steps(1);
    }
    EXPECT_NEAR(rb.velocity().y, 0, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 0, 1e-4f);

    // Without the force again, one step falls by g × step.
    steps(1);
    EXPECT_NEAR(rb.velocity().y, -kG * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, ImpulseChangesVelocityByImpulseOverMassAtOnce) {
    Rigidbody& rb = crate({0, 0}, 4);
    rb.gravityScale = 0;
    rb.addForce({8, -2}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -0.5f, 1e-5f);
    // A force of the same size gives only a step's worth.
    Rigidbody& other = crate({5, 0}, 4);
    other.gravityScale = 0;
    other.addForce({8, 0});
    EXPECT_EQ(other.velocity().x, 0);
    steps(1);
    EXPECT_NEAR(other.velocity().x, 8.0f / 4 * kStep, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
}

TEST_F(RigidbodyTest, MassHoldsWhateverTheShapesAre) {
    // A big box and a small circle of mass 3 each get the same push from the same impulse.
    auto& big = box("big", {0, 0}, {4, 2});
    auto& ball = circle("ball", {0, 0.5f}, 0.25f);
    big.gameObject().add<CircleCollider>().radius = 1;  // a second shape on the same body
    Rigidbody& a = body(big.gameObject());
    Rigidbody& b = body(ball.gameObject());
    a.mass = 3;  // written directly: applied with the next step
    b.setMass(3);
    a.gravityScale = b.gravityScale = 0;
    steps(1);
    a.addForce({6, 0}, ForceMode::Impulse);
    b.addForce({6, 0}, ForceMode::Impulse);
    EXPECT_NEAR(a.velocity().x, 2, 1e-4f);
    EXPECT_NEAR(b.velocity().x, 2, 1e-4f);
    // Growing a shape keeps the mass.
    ball.setRadius(2);
    physics.sync();
    b.setVelocity({0, 0});
    b.addForce({6, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b.velocity().x, 2, 1e-4f);
}

TEST_F(RigidbodyTest, RelativeForceTurnsWithTheBody) {
    Rigidbody& rb = crate({0, 0}, 2);
    rb.gravityScale = 0;
    rb.transform().setRotation(90);
    rb.addRelativeForce({10, 0}, ForceMode::Impulse);  // its own +x points up the world
    EXPECT_NEAR(rb.velocity().x, 0, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, 5, 1e-5f);
    rb.addRelativeForce({-10, 0}, ForceMode::Force);
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 5 - 5 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, TorqueSpinsAndRotationIsWrittenInDegrees) {
    Rigidbody& rb = crate({0, 0});
    rb.gravityScale = 0;
    rb.setAngularVelocity(90);
    EXPECT_NEAR(rb.angularVelocity(), 90, 1e-3f);
    steps(50);
    EXPECT_NEAR(rb.transform().rotation(), 90, 0.01f);
    rb.setAngularVelocity(0);
    rb.addTorque(1);  // box 1 × 1 of mass 1: inertia 1/6
    steps(1);
    EXPECT_NEAR(rb.angularVelocity(), 6 * kStep * kRad2Deg, 0.01f);
    rb.fixedRotation = true;
    steps(1);
    const float r = rb.transform().rotation();
    rb.addTorque(100);
    steps(5);
    EXPECT_FLOAT_EQ(rb.transform().rotation(), r);
}

TEST_F(RigidbodyTest, KinematicMovesByItsVelocityAndIgnoresForces) {
    auto& b = box("platform", {0, 0});
    Rigidbody& rb = body(b.gameObject(), BodyType::Kinematic);
    steps(50);  // waiting long enough to fall asleep
    rb.setVelocity({3, 0});
    rb.addForce({0, 1000}, ForceMode::Impulse);
    steps(10);
    EXPECT_NEAR(rb.transform().position().x, 0.6f, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 0, 1e-6f);

    // Released: it falls, keeping its sideways speed.
    rb.setKinematic(false);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, -kG * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, ForcesSurviveBroadphaseHousekeeping) {
    // Many colliders made and dropped between two steps (a level being built, a burst of debris).
    Rigidbody& rb = crate({0, 0}, 1);
    rb.gravityScale = 0;
    rb.addForce({50, 0});
    for (int i = 0; i < 400; ++i) {
        auto& b = box("shard", {static_cast<float>(i), 10});
        physics.sync();
        world.destroyNow(b.gameObject());
    }
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 50 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, GravityScaleZeroFloatsAndFieldsTakeEffectNextStep) {
    Rigidbody& rb = crate({0, 0});
    rb.gravityScale = 0;
    steps(20);
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));
    EXPECT_EQ(rb.transform().position().y, 0);
    rb.gravityScale = 2;
    steps(1);
    EXPECT_NEAR(rb.velocity().y, -2 * kG * kStep, 1e-4f);
    rb.bodyType = BodyType::Static;
    steps(3);
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));
}

TEST_F(RigidbodyTest, VelocitySetBeforeTheBodyExistsIsKept) {
    SceneObject& o = object("shot", {0, 0});
    o.setActive(false);
    o.add<BoxCollider>();
    Rigidbody& rb = o.add<Rigidbody>();
    rb.gravityScale = 0;
    rb.setVelocity({5, 1});
    EXPECT_EQ(rb.velocity(), (Vec2{5, 1}));
    o.setActive(true);
    EXPECT_EQ(rb.velocity(), (Vec2{5, 1}));
    steps(5);
    EXPECT_NEAR(rb.transform().position().x, 0.5f, 1e-4f);

    // Deactivated it holds still and remembers; reactivated it carries on.
    o.setActive(false);
    steps(5);
    EXPECT_NEAR(rb.transform().position().x, 0.5f, 1e-4f);
    o.setActive(true);
    steps(5);
    EXPECT_NEAR(rb.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 5, 1e-5f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& rb = crate({0, 0});
    rb.gravityScale = 0;
    rb.setVelocity({1, 0});
    steps(1);
    rb.transform().setPosition({10, 3});
    steps(1);
    EXPECT_NEAR(rb.transform().position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb.transform().position().y, 3, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}

TEST_F(RigidbodyTest, CrateLandsAndRestsOnTheGround) {
    box("ground", {0, -0.5f}, {20, 1});  // top at y = 0
    Rigidbody& rb = crate({0, 3});
    steps(150);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.velocity().y, 0, 0.05f);
    // Debris that should not hit its own parent: a child collider of the body is ignored.
    SceneObject& part = world.create("part", &rb.gameObject());
    part.add<BoxCollider>();
    steps(10);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, WithoutPhysicsOrBeforeItTheComponentsStillWork) {
    // A bare world: fields and pending values only.
    World bare;
    SceneObject& o = bare.create("o");
    auto& rb = o.add<Rigidbody>();
    auto& b = o.add<BoxCollider>();
    rb.setVelocity({1, 2});
    rb.addForce({3, 3}, ForceMode::Impulse);
    EXPECT_EQ(rb.velocity(), (Vec2{1, 2}));
    EXPECT_EQ(b.bounds().size, (Vec2{1, 1}));

    // Physics made after the scene takes over what is already there.
    Physics late(bare);
    EXPECT_EQ(late.raycast({-3, 0}, {1, 0}, 5, kAll).collider, &b);
    EXPECT_EQ(rb.velocity(), (Vec2{1, 2}));
}

// Removing bodies leaves holes that close up later: every survivor, and a body added afterwards,
// still falls and has its place written back, whichever bodies went and in which order.
TEST_F(RigidbodyTest, BodiesLeftAfterManyRemovalsStillFall) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = object("b", {static_cast<float>(i) * 3, 0});
        o.add<BoxCollider>();
        body(o);
        objects.push_back(&o);
    }
    steps(1);
    for (int i : {0, 5, 1, 11, 7, 2, 3}) { world.destroyNow(*objects[static_cast<size_t>(i)]); }
    SceneObject& late = object("late", {100, 0});
    late.add<BoxCollider>();
    body(late);
    world.destroyNow(*objects[4]);
    steps(30);
    for (int i : {6, 8, 9, 10}) {
        EXPECT_LT(objects[static_cast<size_t>(i)]->transform().position().y, -0.5f) << "body " << i;
    }
    EXPECT_LT(late.transform().position().y, -0.5f);
}

// A still kinematic body falls asleep and the step stops reading it back; whatever sets it moving
// again, its moves reach the transform.
TEST_F(RigidbodyTest, ASleepingKinematicBodyIsFollowedAgainWhenItMoves) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 5; ++i) {
        SceneObject& o = object("lift", {static_cast<float>(i) * 10, 0});
        o.add<BoxCollider>();
        bodies.push_back(&body(o, BodyType::Kinematic));
    }
    steps(60);  // over a second at rest: asleep
    bodies[0]->setVelocity({0, 3});
    bodies[1]->setAngularVelocity(90);
    bodies[2]->bodyType = BodyType::Dynamic;  // written directly: falls from the next step
    bodies[3]->setEnabled(false);
    bodies[3]->setVelocity({2, 0});  // kept for when it is enabled again
    steps(1);
    bodies[3]->setEnabled(true);
    steps(30);
    EXPECT_NEAR(bodies[0]->transform().position().y, 3 * 31 * kStep, 1e-3f) << "given a velocity";
    EXPECT_NEAR(bodies[1]->transform().rotation(), 90 * 31 * kStep, 1e-2f) << "given a spin";
    EXPECT_LT(bodies[2]->transform().position().y, -1) << "made dynamic";
    EXPECT_NEAR(bodies[3]->transform().position().x, 30 + 2 * 30 * kStep, 1e-3f) << "enabled again";
    EXPECT_EQ(bodies[4]->transform().position(), (Vec3{40, 0, 0})) << "left alone";
    // Stopped, it sleeps again, and moves again when told to.
    bodies[0]->setVelocity({0, 0});
    steps(60);
    bodies[0]->setVelocity({-1, 0});
    steps(30);
    EXPECT_NEAR(bodies[0]->transform().position().x, -30 * kStep, 1e-3f);
}
