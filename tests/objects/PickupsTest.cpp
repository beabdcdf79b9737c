/*
 * Tests the collectable components by placing one in a running level, handing the player's
 * collider to its trigger handler and comparing the game's counters with a baseline taken just
 * before. Because results are differences, several cases can share one level without a reset. A
 * probe on the effect template samples the same counters in the middle of the handler, which pins
 * down the order of payout, text, effect, sound and hiding. The checkpoint tests place their
 * pickups from the configure callback, before the level starts, then kill the player and continue
 * to see which ones return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/physics/Rigidbody.h"
#include "objects/Coin.h"
#include "objects/GiveBullet.h"
#include "objects/GiveHealth.h"
#include "objects/ItemAddPoint.h"
#include "objects/ObjectsTestWorld.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;
using cloudhop::test::ObjectsTestWorld;
using Text = ObjectsTestWorld::Text;

namespace {

/// Sits on the effect template: its awake sees the game at the moment the pickup spawns the effect.
struct PickupEffectProbe : Component {
    // Static because the effect is created inside the pickup's handler, where a test has no
    // instance to attach a callback to. It outlives a single test, so TearDown has to clear it.
    static inline std::function<void(SceneObject&)> onMade;
    void awake() override {
        if (onMade) { onMade(gameObject()); }
    }
    static void describe(Describe<PickupEffectProbe>&) {}
};
// SetUp puts this component on the effect template by its type name, as a string, so the name
// there and the type here must stay the same.
CLOUDHOP_COMPONENT(PickupEffectProbe)

const Color kWhite = Color::white();
const Color kRed{1, 0, 0, 1};

/// What the game shows, relative to just before the pickup is touched.
struct Seen {
    // The case tables fill this struct by position: coins, points, bullets, health, texts, sounds,
    // shown. {1, 25, 0, 0, 1, 1, false} is one coin, 25 points, one text, one sound and a hidden
    // pickup; reordering the fields would silently change the meaning of the tables.
    int coins = 0, points = 0, bullets = 0, health = 0;
    size_t texts = 0, sounds = 0;
    // Not a difference like the others but the pickup's own active flag. With this default, Seen{}
    // means that nothing changed and the pickup is still there.
    bool pickupShown = true;
    bool operator==(const Seen&) const = default;
};

// GoogleTest uses this to print both sides of a failed comparison.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "coins " << s.coins << " points " << s.points << " bullets " << s.bullets << " health " << s.health
              << " texts " << s.texts << " sounds " << s.sounds << (s.pickupShown ? " shown" : " hidden");
}

using Make = std::function<Component&(SceneObject&, const Template* effect, const AudioClip* clip)>;

// The amounts are captured by value, so the returned function can sit in a case table and be
// called long after coin() has returned.
Make coin(int coins, int points) {
    return [=](SceneObject& o, const Template* effect, const AudioClip* clip) -> Component& {
        auto& c = o.add<Coin>();
        c.coinToAdd = coins;
        c.pointToAdd = points;
        c.Effect = effect;
        c.sound = clip;
        return c;
    };
}
Make pointItem(int points) {
    return [=](SceneObject& o, const Template* effect, const AudioClip* clip) -> Component& {
        auto& c = o.add<ItemAddPoint>();
        c.pointToAdd = points;
        c.PointEffect = effect;
        c.soundEffect = clip;
        // Differs from the 0.5 expected of the pickups whose volume is left alone, so a volume
        // that was not passed on to the sound would show up.
        c.soundEffectVolume = 0.7f;
        return c;
    };
}
Make heart(int health) {
    return [=](SceneObject& o, const Template* effect, const AudioClip* clip) -> Component& {
        auto& c = o.add<GiveHealth>();
        c.healthToGive = health;
        c.Effect = effect;
        c.soundEffect = clip;
        return c;
    };
}
// Takes no amounts: the one bullet and five points in the tables come from the component's
// defaults.
Make ammo() {
    return [=](SceneObject& o, const Template* effect, const AudioClip* clip) -> Component& {
        auto& c = o.add<GiveBullet>();
        c.Effect = effect;
        c.sound = clip;
        return c;
    };
}

class PickupsTest : public ::testing::Test {
protected:
    ObjectsTestWorld t;
    ObjectsTestWorld::Level level;
    AudioClip pickupClip{"pickup"};
    const Template* sparkle = nullptr;

    void SetUp() override { sparkle = t.addTemplate("Sparkle", {"PickupEffectProbe"}); }

    /// Checkpoints at 0 and 10; `configure` places what must exist when the level starts.
    void start(std::function<void(FlowTestWorld::Level&)> configure = {}) {
        FlowTestWorld::Options o;
        o.checkpointXs = {0, 10};
        o.configure = std::move(configure);
        level = t.play(o);
    }
    /// Takes the player past the second checkpoint, dies and continues there.
    void dieAfterTheSecondCheckpoint() {
        // x 11 is just past the checkpoint at 10, and one frame is enough for the level manager to
        // register it. Without that step the continue would go back to checkpoint 0.
        level.player->transform().setPosition({11, 1, 0});
        t.loop.step();
        ASSERT_EQ(level.lm->currentCheckpointIndex, 1);
        level.lm->KillPlayer();
        level.gm->GotoCheckPoint();
    }
    // The hook set by a test captures that test's locals by reference, so it must not survive into
    // the next test.
    void TearDown() override { PickupEffectProbe::onMade = nullptr; }

    // Text and sound counts are unsigned, so a count below the baseline would wrap to a huge
    // number. Callers run no frame between baseline() and now(), so a text cannot expire in
    // between.
    Seen now(const Seen& base, const SceneObject& pickup) const {
        return {level.gm->Coin - base.coins,
                level.gm->Point - base.points,
                level.gm->Bullet - base.bullets,
                level.player->Health() - base.health,
                t.texts().size() - base.texts,
                t.played("pickup").size() - base.sounds,
                pickup.activeSelf()};
    }
    // The final true only fills the slot: now() reads the flag from the pickup and ignores the one
    // in the baseline.
    Seen baseline() const {
        return {level.gm->Coin,
                level.gm->Point,
                level.gm->Bullet,
                level.player->Health(),
                t.texts().size(),
                t.played("pickup").size(),
                true};
    }
    // Uses only the world, the template and the clip, not `level`, so it also works inside the
    // configure callback, when `level` has not been assigned yet. The pickup component is added
    // last, which callers rely on when they take components().back().
    SceneObject& place(const Make& make, float x, bool withEffect = true, float rotation = 0) {
        SceneObject& o = t.world.create("Pickup");
        o.transform().setPosition({x, 1, 0});
        o.transform().setRotation(rotation);
        make(o, withEffect ? sparkle : nullptr, &pickupClip);
        return o;
    }
};

}  // namespace

TEST_F(PickupsTest, EachPickupPaysOutInItsOwnOrderWithItsTextsSoundAndEffect) {
    struct Case {
        const char* name;
        Make make;
        bool withEffect;
        // Empty means that no effect may be made at all: the probe then never runs and the sampled
        // value stays empty too.
        std::optional<Seen> atEffect;  ///< what has happened when the effect is made
        Seen after;
        std::vector<Text> texts;
        float volume;
        bool effectTurnsWithPickup;
    };
    // Coin and ammo pay and play their sound before the effect, and a coin's text follows it.
    // Point item and heart pay and show their text first, and their sound follows the effect. In
    // each case with an effect the pickup is still shown when the effect appears and hidden by the
    // end.
    const std::vector<Case> cases = {
        {"coin",
         coin(1, 25),
         true,
         Seen{1, 25, 0, 0, 0, 1, true},
         {1, 25, 0, 0, 1, 1, false},
         {{"25", kWhite}},
         0.5f,
         true},
        {"coin worth no points", coin(3, 0), false, std::nullopt, {3, 0, 0, 0, 0, 1, false}, {}, 0.5f, false},
        {"point item",
         pointItem(40),
         true,
         Seen{0, 40, 0, 0, 1, 0, true},
         {0, 40, 0, 0, 1, 1, false},
         {{"+40", kWhite}},
         0.7f,
         false},
        {"point item worth nothing",
         pointItem(0),
         false,
         std::nullopt,
         {0, 0, 0, 0, 1, 1, false},
         {{"+0", kWhite}},
         0.7f,
         false},
        {"heart", heart(1), true, Seen{0, 0, 0, 1, 1, 0, true}, {0, 0, 0, 1, 1, 1, false}, {{"+1", kRed}}, 0.5f, false},
        {"ammo", ammo(), true, Seen{0, 5, 1, 0, 0, 1, true}, {0, 5, 1, 0, 0, 1, false}, {}, 0.5f, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.player->TakeDamage(2, {0, 0}, nullptr);  // room for the heart: 1 of 3
        // The 30 degree turn separates effects that copy the pickup's rotation (coin, ammo) from
        // those made upright at 0.
        SceneObject& pickup = place(c.make, 3, c.withEffect, 30);
        const Seen base = baseline();
        std::optional<Seen> atEffect;
        std::optional<float> effectRotation;
        // Replaced in each round, since it refers to that round's locals. The effect is made
        // during the onTriggerEnter call below, while they are still alive.
        PickupEffectProbe::onMade = [&](SceneObject& effect) {
            atEffect = now(base, pickup);
            effectRotation = effect.transform().rotation();
            EXPECT_EQ(effect.transform().position(), Vec3(3, 1, 0));
        };

        pickup.components().back()->onTriggerEnter(*t.playerBox);

        EXPECT_EQ(atEffect, c.atEffect);
        if (c.atEffect) {
            ASSERT_TRUE(effectRotation.has_value());
            EXPECT_FLOAT_EQ(*effectRotation, c.effectTurnsWithPickup ? 30.f : 0.f);
        }
        EXPECT_EQ(now(base, pickup), c.after);
        const std::vector<Text> all = t.texts();
        // Texts are listed oldest first, so those beyond the baseline count are the ones this
        // pickup made.
        EXPECT_EQ(std::vector<Text>(all.begin() + static_cast<long>(base.texts), all.end()), c.texts);
        ASSERT_FALSE(t.played("pickup").empty());
        EXPECT_FLOAT_EQ(t.played("pickup").back().volume, c.volume);
        // Heals after the checks, because each of the six rounds starts with two points of damage.
        // Side effects of the healing fall before the next baseline.
        level.player->GiveHealth(5, nullptr);
    }
}

TEST_F(PickupsTest, OnlyThePlayersBodyCollectsAPickup) {
    start();
    SceneObject& crate = t.world.create("Crate");
    auto& crateBox = crate.add<BoxCollider>();
    // The pickups carry the effect template here, so the absence of copies at the end shows that
    // the handler stopped before making one.
    for (const Make& make : {coin(1, 25), pointItem(10), heart(1), ammo()}) {
        SceneObject& pickup = place(make, 3);
        const Seen base = baseline();
        pickup.components().back()->onTriggerEnter(crateBox);
        EXPECT_EQ(now(base, pickup), Seen{});
    }
    EXPECT_TRUE(t.copiesOf("Sparkle").empty());
}

TEST_F(PickupsTest, APickupIsCollectedWhenThePlayerRunsIntoItsTriggerVolume) {
    start();
    SceneObject& pickup = place(coin(2, 25), 2, false);
    // Here contact comes from the physics step rather than a direct call. The player starts at x 0
    // with a box 0.8 wide, so it reaches only to 0.4 while the pickup is centred on 2.
    pickup.add<BoxCollider>().isTrigger = true;
    level.player->gameObject().add<Rigidbody>().setBodyType(BodyType::Kinematic);
    const int coins = level.gm->Coin;
    t.loop.step();
    EXPECT_TRUE(pickup.activeSelf()) << "still out of reach";
    level.player->transform().setPosition({2, 1.2f, 0});
    // Runs several frames with the player inside the volume, so a repeated payout would raise the
    // count by more than 2.
    t.runSeconds(0.1);
    EXPECT_FALSE(pickup.activeSelf());
    EXPECT_EQ(level.gm->Coin, coins + 2) << "paid once, though the player stays inside";
}

namespace {

/// Collects a pickup by hand, the way its trigger volume would.
void collect(SceneObject& pickup, Collider& playerBox) {
    for (const auto& c : pickup.components()) { c->onTriggerEnter(playerBox); }
}

}  // namespace

TEST_F(PickupsTest, AfterADeathThePickupsOfTheCheckpointComeBackAsTheyAreSet) {
    struct Row {
        const char* name;
        Make make;
        bool comesBack;
    };
    const std::vector<Row> rows = {
        {"coin", coin(1, 25), true},
        {"coin that stays taken", coin(1, 25), false},
        {"point item", pointItem(10), true},
        {"heart", heart(1), true},
        {"heart that stays taken", heart(1), false},
        {"ammo", ammo(), true},
        {"ammo that stays taken", ammo(), false},
    };
    // Placed before the level starts, past the second checkpoint, so they listen to it.
    std::vector<SceneObject*> pickups;
    start([&](FlowTestWorld::Level&) {
        for (const Row& r : rows) {
            SceneObject& p = place(r.make, 12, false);
            // The point item has no flag to set here and is expected to come back regardless.
            if (auto* c = p.get<Coin>()) { c->isRespawnCheckPoint = r.comesBack; }
            if (auto* c = p.get<GiveHealth>()) { c->isRespawnCheckPoint = r.comesBack; }
            if (auto* c = p.get<GiveBullet>()) { c->isRespawnCheckPoint = r.comesBack; }
            pickups.push_back(&p);
        }
    });
    // Collected by hand while the player is still at the first checkpoint; only the later continue
    // has to happen at the second.
    for (SceneObject* p : pickups) { collect(*p, *t.playerBox); }
    dieAfterTheSecondCheckpoint();
    for (size_t i = 0; i < rows.size(); ++i) { EXPECT_EQ(pickups[i]->activeSelf(), rows[i].comesBack) << rows[i].name; }

    // A coin that came back pays in full again, and hides again.
    const int coins = level.gm->Coin;
    const int points = level.gm->Point;
    collect(*pickups[0], *t.playerBox);
    EXPECT_EQ(level.gm->Coin, coins + 1);
    EXPECT_EQ(level.gm->Point, points + 25);
    EXPECT_FALSE(pickups[0]->activeSelf());
}

// Point items return after a continue at their own checkpoint, so each one here stays away for a
// reason of its own: x -3 lies before the first checkpoint, x 5 belongs to the one at 0 rather
// than the one at 10, and the one at 12 was inactive when the level started.
TEST_F(PickupsTest, PickupsOfNoCheckpointOrOfAnEarlierOneStayCollectedAfterAContinue) {
    SceneObject* leftOfAll = nullptr;
    SceneObject* hiddenAtStart = nullptr;
    SceneObject* earlier = nullptr;
    start([&](FlowTestWorld::Level&) {
        leftOfAll = &place(pointItem(1), -3, false);
        hiddenAtStart = &place(pointItem(1), 12, false);
        hiddenAtStart->setActive(false);
        earlier = &place(pointItem(1), 5, false);
    });
    hiddenAtStart->setActive(true);  // shown later by something else

    for (SceneObject* p : {leftOfAll, hiddenAtStart, earlier}) { collect(*p, *t.playerBox); }
    dieAfterTheSecondCheckpoint();
    EXPECT_FALSE(leftOfAll->activeSelf());
    EXPECT_FALSE(hiddenAtStart->activeSelf());
    EXPECT_FALSE(earlier->activeSelf());
}
