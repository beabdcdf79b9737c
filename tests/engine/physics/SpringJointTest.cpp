#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsFixture.h"

using namespace cloudhop;

namespace {

class SpringJointTest : public PhysicsFixture {
protected:
    SpringJointTest() { physics.gravity = {0, 0}; }

    /// A dynamic ball hung 2 below (0, 0) on a spring; its rest length comes from that placement.
    SpringJoint& hang(float frequency, float dampingRatio) {
        auto& ball = circle("ball", {0, -2}, 0.25f);
        body(ball.gameObject());
        auto& j = ball.gameObject().add<SpringJoint>();
        j.connectedAnchor = {0, 0};
        j.frequency = frequency;
        j.dampingRatio = dampingRatio;
        physics.sync();
        return j;
    }
    float length(const SpringJoint& j) { return Vec2::distance(j.transform().position().xy(), {0, 0}); }
};

}  // namespace

TEST_F(SpringJointTest, OscillatesAboutItsRestLengthAndDampingSettlesIt) {
    struct Swing {
        float firstLow = 10, secondHigh = 0;
        int crossings = 0;
    };
    // Stretched by 1 and let go; two periods at 1 Hz.
    auto swing = [&](SpringJoint& j) {
        j.transform().setPosition({0, -3});
        Swing s;
        float prev = length(j);
        for (int i = 0; i < 100; ++i) {
            steps(1);
            const float l = length(j);
            if (i < 50) {
                s.firstLow = std::min(s.firstLow, l);
            } else {
                s.secondHigh = std::max(s.secondHigh, l);
            }
            s.crossings += (prev - 2) * (l - 2) < 0;
            prev = l;
        }
        return s;
    };
    SpringJoint& free = hang(1, 0);
    EXPECT_FLOAT_EQ(free.distance, 2);
    const Swing undamped = swing(free);
    EXPECT_EQ(undamped.crossings, 4);      // twice through the rest length each period
    EXPECT_LT(undamped.firstLow, 1.25f);   // swings well past it (Box2D's implicit spring loses a little)
    EXPECT_GT(undamped.secondHigh, 2.5f);  // and keeps swinging

    world.destroyNow(free.gameObject());
    SpringJoint& damped = hang(1, 0.7f);
    const Swing settled = swing(damped);
    EXPECT_GT(settled.firstLow, 1.8f);
    EXPECT_LT(settled.secondHigh, 2.02f);
    EXPECT_NEAR(length(damped), 2, 0.01f);
    EXPECT_NEAR(damped.gameObject().get<Rigidbody>()->velocity().y, 0, 0.02f);
}

TEST_F(SpringJointTest, HangsStillWhileKinematicAndSpringsOnceReleased) {
    // The hanging monster: kinematic until something lets it drop, under gravity.
    physics.gravity = {0, -9.81f};
    SpringJoint& j = hang(1, 0.1f);
    Rigidbody* rb = j.gameObject().get<Rigidbody>();
    rb->setKinematic(true);
    steps(20);
    EXPECT_FLOAT_EQ(j.transform().position().y, -2);
    rb->setKinematic(false);
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        lowest = std::min(lowest, j.transform().position().y);
    }
    // It dips below the rest point (gravity stretches the spring) and bounces back up, not falling away.
    EXPECT_LT(lowest, -2.2f);
    EXPECT_GT(lowest, -3.0f);
}

TEST_F(SpringJointTest, DisablingReleasesAndEnablingReattaches) {
    SpringJoint& j = hang(1, 0);
    Rigidbody* rb = j.gameObject().get<Rigidbody>();
    j.setEnabled(false);
    rb->setVelocity({0, -1});
    steps(50);
    EXPECT_NEAR(j.transform().position().y, -3, 1e-3f);  // nothing pulls it back
    j.setEnabled(true);                                  // rest length taken again from here
    physics.sync();
    EXPECT_NEAR(j.distance, 3, 1e-3f);
    rb->setVelocity({0, 0});
    j.transform().setPosition({0, -4});
    steps(10);
    EXPECT_GT(j.transform().position().y, -4);
}

TEST_F(SpringJointTest, FixedDistanceAndZeroFrequencyActAsARod) {
    auto& ball = circle("ball", {3, 0}, 0.25f);
    Rigidbody& rb = body(ball.gameObject());
    auto& j = ball.gameObject().add<SpringJoint>();
    j.autoConfigureDistance = false;
    j.distance = 3;
    j.frequency = 0;
    rb.setVelocity({0, 5});  // swings round the anchor at (0, 0)
    steps(50);
    EXPECT_NEAR(length(j), 3, 0.02f);
    EXPECT_GT(std::fabs(ball.transform().position().y), 1);
}

TEST_F(SpringJointTest, ConnectsTwoBodies) {
    auto& a = circle("a", {0, 0}, 0.25f);
    auto& b = circle("b", {2, 0}, 0.25f);
    Rigidbody& ra = body(a.gameObject());
    Rigidbody& rb = body(b.gameObject());
    auto& j = a.gameObject().add<SpringJoint>();
    j.connectedBody = &rb;
    j.frequency = 2;
    j.dampingRatio = 1;
    physics.sync();
    EXPECT_FLOAT_EQ(j.distance, 2);
    b.transform().setPosition({4, 0});
    steps(100);
    const float gap = b.transform().position().x - a.transform().position().x;
    EXPECT_NEAR(gap, 2, 0.02f);
    EXPECT_NEAR(ra.velocity().x + rb.velocity().x, 0, 1e-3f);  // momentum is shared, nothing drifts

    // The connected body going away leaves the joint harmlessly off: nothing pulls any more.
    world.destroyNow(b.gameObject());
    ra.setVelocity({1, 0});
    const float x = a.transform().position().x;
    steps(5);
    EXPECT_NEAR(a.transform().position().x, x + 0.1f, 1e-4f);
}
