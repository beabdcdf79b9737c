#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsFixture.h"

using namespace cloudhop;

namespace {

std::vector<std::string> events;

/// Writes "<object>.enter(<other>)" and "<object>.stay(<other>)"; may act on an enter.
struct TriggerProbe : Component {
    std::function<void(Collider&)> onEnter;
    void onTriggerEnter(Collider& other) override {
        events.push_back(gameObject().name() + ".enter(" + other.gameObject().name() + ")");
        if (onEnter) { onEnter(other); }
    }
    void onTriggerStay(Collider& other) override {
        events.push_back(gameObject().name() + ".stay(" + other.gameObject().name() + ")");
    }
};
CLOUDHOP_COMPONENT(TriggerProbe)

class TriggerTest : public PhysicsFixture {
protected:
    TriggerTest() { events.clear(); }

    BoxCollider& zone(const char* name, Vec2 at, Vec2 size = {1, 1}) {
        auto& b = box(name, at, size);
        b.isTrigger = true;
        b.gameObject().add<TriggerProbe>();
        return b;
    }
    /// A solid box carried by a kinematic body.
    BoxCollider& mover(const char* name, Vec2 at) {
        auto& b = box(name, at);
        body(b.gameObject(), BodyType::Kinematic);
        b.gameObject().add<TriggerProbe>();
        return b;
    }
    std::vector<std::string> step() {
        events.clear();
        steps(1);
        return events;
    }
    using Events = std::vector<std::string>;
};

}  // namespace

TEST_F(TriggerTest, EnterThenStayThenStayEveryStepBothWays) {
    zone("coin", {0, 0});
    auto& player = mover("player", {-3, 0});
    EXPECT_EQ(step(), Events{});

    player.transform().setPosition({-1, 0});  // touching counts
    EXPECT_EQ(step(), (Events{"coin.enter(player)", "player.enter(coin)", "coin.stay(player)", "player.stay(coin)"}));
    EXPECT_EQ(step(), (Events{"coin.stay(player)", "player.stay(coin)"}));
    EXPECT_EQ(step(), (Events{"coin.stay(player)", "player.stay(coin)"}));

    player.transform().setPosition({-3, 0});
    EXPECT_EQ(step(), Events{});
    player.transform().setPosition({0.2f, 0.3f});
    EXPECT_EQ(step(), (Events{"coin.enter(player)", "player.enter(coin)", "coin.stay(player)", "player.stay(coin)"}));

    // Switched off for a step and back on: that is a new overlap.
    player.setEnabled(false);
    EXPECT_EQ(step(), Events{});
    player.setEnabled(true);
    EXPECT_EQ(step(), (Events{"coin.enter(player)", "player.enter(coin)", "coin.stay(player)", "player.stay(coin)"}));
}

TEST_F(TriggerTest, EventsComeOnceForEachFixedStepOfTheFrameLoop) {
    zone("coin", {0, 0});
    mover("player", {0, 0});
    // Six frames of 1/60 s hold five 0.02 s steps.
    loop.run(6);
    int enters = 0, stays = 0;
    for (const auto& e : events) {
        enters += e == "coin.enter(player)";
        stays += e == "coin.stay(player)";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(stays, 5);
}

TEST_F(TriggerTest, APairNeedsARigidBodyOnOneSide) {
    zone("spikes", {0, 0});
    auto& rock = box("rock", {0.3f, 0});  // static
    rock.gameObject().add<TriggerProbe>();
    auto& statue = box("statue", {-0.3f, 0});
    body(statue.gameObject(), BodyType::Static);  // a static Rigidbody moves nothing either
    EXPECT_EQ(step(), Events{});

    // A dynamic body counts like a kinematic one, and non-trigger pairs never do.
    auto& crate = box("crate", {0, 0.2f});
    crate.gameObject().add<TriggerProbe>();
    body(crate.gameObject()).gravityScale = 0;
    EXPECT_EQ(step(),
              (Events{"spikes.enter(crate)", "crate.enter(spikes)", "spikes.stay(crate)", "crate.stay(spikes)"}));
}

TEST_F(TriggerTest, TwoTriggersTriggerEachOtherOnce) {
    zone("a", {0, 0});
    auto& b = zone("b", {0.5f, 0});
    body(b.gameObject(), BodyType::Kinematic);
    EXPECT_EQ(step(), (Events{"a.enter(b)", "b.enter(a)", "a.stay(b)", "b.stay(a)"}));
    EXPECT_EQ(step(), (Events{"a.stay(b)", "b.stay(a)"}));
}

TEST_F(TriggerTest, PairsAreSentInCreationOrder) {
    // Zones made right to left, movers left to right: the order is the colliders', not space's.
    zone("z1", {4, 0});
    zone("z2", {0, 0});
    mover("m1", {0, 0});
    mover("m2", {4, 0});
    EXPECT_EQ(step(), (Events{"z1.enter(m2)", "m2.enter(z1)", "z2.enter(m1)", "m1.enter(z2)", "z1.stay(m2)",
                              "m2.stay(z1)", "z2.stay(m1)", "m1.stay(z2)"}));
}

TEST_F(TriggerTest, ShapesMustReallyOverlapNotJustTheirBoundingBoxes) {
    zone("block", {0, 0});
    auto& ball = circle("ball", {0.75f, 0.75f}, 0.3f);  // bounding boxes meet, the corner is out of reach
    body(ball.gameObject(), BodyType::Kinematic);
    EXPECT_EQ(step(), Events{});
    ball.transform().setPosition({0.65f, 0.65f});
    EXPECT_EQ(step(), (Events{"block.enter(ball)", "block.stay(ball)"}));
}

TEST_F(TriggerTest, PartsOfOneBodyDoNotTriggerEachOther) {
    // An enemy with a child "hurt zone": the zone belongs to the enemy's body.
    auto& enemy = mover("enemy", {0, 0});
    SceneObject& hurt = world.create("hurt", &enemy.gameObject());
    auto& hz = hurt.add<BoxCollider>();
    hz.isTrigger = true;
    hurt.add<TriggerProbe>();
    EXPECT_EQ(hz.attachedRigidbody(), enemy.gameObject().get<Rigidbody>());
    EXPECT_EQ(step(), Events{});
    mover("player", {0.5f, 0});
    EXPECT_EQ(step(), (Events{"hurt.enter(player)", "player.enter(hurt)", "hurt.stay(player)", "player.stay(hurt)"}));
}

TEST_F(TriggerTest, DisabledComponentsStillHearTriggers) {
    auto& coin = zone("coin", {0, 0});
    mover("player", {0, 0});
    coin.gameObject().get<TriggerProbe>()->setEnabled(false);
    const Events got = step();
    EXPECT_EQ(got.front(), "coin.enter(player)");
}

TEST_F(TriggerTest, OnlyComponentsWithTriggerHooksHearAndOneAddedByAHandlerHearsAtOnce) {
    auto& coin = zone("coin", {0, 0});
    auto& player = box("player", {0, 0});  // a body and a collider: nothing that listens
    body(player.gameObject(), BodyType::Kinematic);
    // The coin's one listener gives the player one, and the coin a second.
    coin.gameObject().get<TriggerProbe>()->onEnter = [&](Collider& other) {
        if (!other.gameObject().get<TriggerProbe>()) { other.gameObject().add<TriggerProbe>(); }
        if (coin.gameObject().triggerListeners().size() == 1) { coin.gameObject().add<TriggerProbe>(); }
    };
    EXPECT_EQ(step(), (Events{"coin.enter(player)", "coin.enter(player)", "player.enter(coin)", "coin.stay(player)",
                              "coin.stay(player)", "player.stay(coin)"}));
    EXPECT_EQ(step(), (Events{"coin.stay(player)", "coin.stay(player)", "player.stay(coin)"}));
}

TEST_F(TriggerTest, HandlersMayDeactivateOrDestroyWhatTheyTouch) {
    // The first pickup hides itself, the second destroys the player outright: later calls for the
    // gone colliders are skipped, and nothing dangles.
    auto& coin = zone("coin", {0, 0});
    auto& gem = zone("gem", {0, 0});
    mover("player", {0, 0});
    coin.gameObject().get<TriggerProbe>()->onEnter = [&](Collider&) { coin.gameObject().setActive(false); };
    gem.gameObject().get<TriggerProbe>()->onEnter = [&](Collider& other) { world.destroyNow(other.gameObject()); };
    EXPECT_EQ(step(), (Events{"coin.enter(player)", "gem.enter(player)"}));
    EXPECT_EQ(step(), Events{});
    world.endOfFrame();

    // Brought back, the coin sees a new player as a new overlap.
    coin.gameObject().setActive(true);
    mover("player2", {0, 0});
    const Events again = step();
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "coin.enter(player2)");
}

TEST_F(TriggerTest, DestroyedAtTheEndOfTheFrameStillHearsThisStep) {
    auto& coin = zone("coin", {0, 0});
    coin.gameObject().get<TriggerProbe>()->onEnter = [&](Collider&) { world.destroy(coin.gameObject()); };
    mover("player", {0, 0});
    EXPECT_EQ(step().size(), 4u);
    world.endOfFrame();
    EXPECT_EQ(step(), Events{});
}

TEST_F(TriggerTest, ABodyJitteringOnASharedEdgeStaysInside) {
    // A player resting on the ground shakes by float noise; its bottom edge lies on the zone's.
    zone("flag", {0.5f, 1.0f}, {2, 2});
    auto& player = mover("player", {0.5f, 0.5f});
    player.setSize({0.8f, 1.0f});
    zone("roof", {0.5f, -0.5f}, {2, 1});  // its top edge touches the player's bottom from below
    int enters = 0, roofEnters = 0;
    for (int i = 0; i < 100; ++i) {
        float jitter = (i % 2 ? 2e-6f : -2e-6f) + (i % 3) * 1e-6f;
        player.transform().setPosition({0.5f + i * 0.001f, 0.5f + jitter});
        for (const auto& e : step()) {
            enters += e == "flag.enter(player)";
            roofEnters += e == "roof.enter(player)";
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_LE(roofEnters, 1) << "touching and not touching must not alternate through noise";
}

// Objects made of triggers alone are kept out of the simulation until they need it: a solid shape, a
// rigid body or a joint brings them in, triggers and all.
TEST_F(TriggerTest, AnObjectOfTriggersAloneTakesItsFullPartOnceItGainsASolidShapeOrABody) {
    // A solid shape added to a trigger zone holds up a falling crate.
    auto& ledge = zone("ledge", {0, 0}, {4, 1.2f});  // reaches a little above its solid top
    ledge.gameObject().add<BoxCollider>().size = {4, 1};
    auto& crate = box("crate", {0, 2});
    body(crate.gameObject());
    // A trigger that gains a kinematic body moves by its velocity and sets off what it reaches.
    auto& bee = zone("bee", {10, 0});
    auto& rock = box("rock", {12, 0});
    rock.gameObject().add<TriggerProbe>();
    EXPECT_EQ(step(), Events{});
    body(bee.gameObject(), BodyType::Kinematic).setVelocity({5, 0});

    Events all;
    for (int i = 0; i < 50; ++i) {
        const Events e = step();
        all.insert(all.end(), e.begin(), e.end());
    }
    auto heard = [&](const char* e) { return std::find(all.begin(), all.end(), e) != all.end(); };
    EXPECT_TRUE(heard("bee.enter(rock)"));
    EXPECT_TRUE(heard("rock.enter(bee)"));
    EXPECT_GT(bee.transform().position().x, 11.0f);
    // Ledge top at 0.5, crate half a unit tall: it rests on the ledge instead of falling through,
    // and the ledge's own trigger, rebuilt in the simulation, hears it arrive.
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
    EXPECT_TRUE(heard("ledge.enter(crate)"));
}
