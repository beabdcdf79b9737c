// Ambush monsters and the volumes that set them off: the fish's leap directions, the hanging
// monster's release and death, the hidden group, and the one-shot named-message trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/DetectMonsterFalling.h"
#include "enemies/DetectPlayerAndSendMessage.h"
#include "enemies/EnemyWorld.h"
#include "enemies/FlameFire.h"
#include "enemies/MonsterFish.h"
#include "enemies/MonsterFishDetect.h"
#include "enemies/MonsterIV.h"
#include "enemies/MonsterTriggerHelper.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"
#include "flow/GameManager.h"

using namespace cloudhop;
using cloudhop::test::EnemyWorld;

namespace {

Vec3 playerAt(EnemyWorld& e) { return e.w.player().transform().position(); }

/// A trigger volume (layer 0) over the player, so the next physics step reports the player in it.
SceneObject& volumeOnPlayer(EnemyWorld& e, const std::string& name) {
    const Vec3 p = playerAt(e);
    SceneObject& v = e.w.t.world.create(name);
    v.transform().setPosition({p.x, p.y, 0});
    auto& box = v.add<BoxCollider>();
    box.setSize({2, 2});
    // The collider is complete before a caller adds its detector, and callers set the detector's
    // reference before they run any frame.
    box.setTrigger(true);
    return v;
}

// Writes the direction into the template text, so every direction needs its own template and each
// test builds its fish in its own world. The body starts kinematic and without gravity, so until
// its attack the fish stays at (20, 5).
MonsterFish& fish(EnemyWorld& e, Vec2 dir) {
    const std::string json = R"({"name": "Fish", "layer": "Enemies", "components": [
        {"type": "BoxCollider", "size": [0.6, 0.6]},
        {"type": "Rigidbody", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "MonsterFish", "AttackForce": 50, "delayAttack": 0.2, "Attackdirection": [)" +
                             std::to_string(dir.x) + ", " + std::to_string(dir.y) + "]}]}";
    e.w.addTemplate("Fish", json);
    return *e.w.spawn("Fish", {20, 5, 0}).get<MonsterFish>();
}

// parts is pasted into the component list ahead of MonsterIV, so it must be empty or a run of
// component objects that each end with a comma. The Top child is there because a MonsterIV without
// a linePoint is refused when it is built.
SceneObject& hanging(EnemyWorld& e, const std::string& parts) {
    e.w.addTemplate("Hanging", R"({"name": "Hanging", "layer": "Enemies", "components": [
        {"type": "BoxCollider", "size": [0.6, 0.6]},
        {"type": "Rigidbody", "bodyType": "Kinematic"},)" +
                                   parts + R"(
        {"type": "MonsterIV", "scoreRewarded": 40, "linePoint": "./Top"}],
        "children": [{"name": "Top", "position": [0, 3, 0]}]})");
    SceneObject& o = e.w.spawn("Hanging", {30, 6, 0});
    // The thread hangs from a fixed point, not from a child that would fall with the monster.
    SceneObject& top = e.w.t.world.create("Ceiling");
    // The same place as the template's Top, 3 above the monster at height 6, and the same as the
    // spring's connectedAnchor in the tests that add one.
    top.transform().setPosition({30, 9, 0});
    // Swapped after the spawn but before any frame runs, so the thread is drawn from the ceiling
    // from the start.
    o.get<MonsterIV>()->linePoint = &top;
    return o;
}

}  // namespace

TEST(MonsterFishTest, LeapsAlongItsDirectionOrItsMirrorImageUpward) {
    struct Case {
        Vec2 dir;
        float angle;
        Vec2 leap;
    };
    // At angle 0 the fish points left, so turning it by -90 degrees points it up. A direction of
    // (0, -1) is expected to give the same angle and the same upward leap as (0, 1): the fish
    // never dives.
    for (const Case c : {Case{{-1, 0}, 0, {-1, 0}}, Case{{0, 1}, -90, {0, 1}}, Case{{0, -1}, -90, {0, 1}}}) {
        EnemyWorld e;
        MonsterFish& f = fish(e, c.dir);
        e.frames(2);
        f.Attack();
        // The turn happens inside Attack itself, while the body lets go only after delayAttack.
        // The checks at 0.1 s and 0.3 s lie on either side of that 0.2 s wait.
        EXPECT_NEAR(f.transform().rotation(), c.angle, 0.01f) << c.dir.x << "," << c.dir.y;
        e.w.t.runSeconds(0.1);
        EXPECT_TRUE(f.rigidBody->isKinematic()) << "still waiting out delayAttack";
        e.w.t.runSeconds(0.2);
        // Must hold before the velocity is read, since normalizing the velocity of a body that has
        // not leapt would say nothing about its direction.
        ASSERT_FALSE(f.rigidBody->isKinematic());
        // Normalized so that only the direction is compared and AttackForce can change without
        // touching this test.
        const Vec2 v = f.rigidBody->velocity().normalized();
        EXPECT_NEAR(v.x, c.leap.x, 0.01f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(v.y, c.leap.y, 0.01f) << c.dir.x << "," << c.dir.y;
    }
}

TEST(MonsterFishTest, ItsDetectorFiresOnceAndADeadFishCannotBeHitAgain) {
    EnemyWorld e;
    e.w.player().gameObject().setTag("Player");
    MonsterFish& f = fish(e, {0, 1});
    SceneObject& v = volumeOnPlayer(e, "FishDetect");
    v.add<MonsterFishDetect>().monster = &f;
    // Enough frames for physics to report the player and for the detector to call the attack. The
    // -90 turn is the first visible sign of it, since the leap still waits.
    e.frames(3);
    EXPECT_NEAR(f.transform().rotation(), -90, 0.01f);
    EXPECT_TRUE(e.w.named("FishDetect").empty()) << "the detector is gone";

    const int before = GameManager::Instance->Point;
    f.TakeDamage(1, {0, 0}, nullptr);
    // The template names no score, so the 200 points do not come from its JSON.
    EXPECT_EQ(GameManager::Instance->Point, before + 200);
    EXPECT_FALSE(f.get<BoxCollider>()->enabled()) << "nothing can hit it twice";
    // Called directly in place of a real respawn. It has to undo the attack and the death
    // together: collider back on, rotation 0, and exactly the starting position.
    f.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    EXPECT_TRUE(f.get<BoxCollider>()->enabled());
    EXPECT_EQ(f.transform().rotation(), 0);
    EXPECT_EQ(f.transform().position(), (Vec3{20, 5, 0}));
}

TEST(AmbushRespawnTest, ALeaptFishAndADroppedHangerComeBackAtRest) {
    EnemyWorld e;
    MonsterFish& f = fish(e, {0, 1});
    SceneObject& m = hanging(e, R"({"type": "SpringJoint", "connectedAnchor": [30, 9], "frequency": 2},)");
    e.frames(2);
    f.Attack();
    // Released by hand here, without a detector, because this test is about the way back.
    m.get<Rigidbody>()->setKinematic(false);
    // The fish waits 0.2 s of this and flies for the rest, and the hanger starts to swing. The two
    // ASSERTs that follow make sure both have really moved, or coming back would prove nothing.
    e.w.t.runSeconds(0.5);
    ASSERT_GT(f.transform().position().y, 5.1f) << "in the air";
    ASSERT_LT(m.transform().position().y, 6) << "swinging";

    f.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    m.get<MonsterIV>()->OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    // Time runs on after the respawn on purpose. Leftover velocity, or a body left non-kinematic,
    // would carry either one away from its start, and the positions are compared exactly.
    e.w.t.runSeconds(0.5);
    EXPECT_EQ(f.transform().position(), (Vec3{20, 5, 0})) << "the fish waits where it began";
    EXPECT_TRUE(f.rigidBody->isKinematic());
    EXPECT_EQ(f.rigidBody->velocity(), Vec2(0, 0));
    EXPECT_EQ(m.transform().position(), (Vec3{30, 6, 0})) << "the hanger hangs still";
    EXPECT_EQ(m.get<Rigidbody>()->velocity(), Vec2(0, 0));
}

TEST(MonsterIVTest, HangsUntilReleasedFollowsWithItsThreadAndDiesOffIt) {
    EnemyWorld e;
    e.w.player().gameObject().setTag("Player");
    SceneObject& m = hanging(e, R"({"type": "SpringJoint", "connectedAnchor": [30, 9], "frequency": 2},
        {"type": "LineRenderer"},)");
    auto& monster = *m.get<MonsterIV>();
    e.frames(30);
    auto& line = *m.get<LineRenderer>();
    // The thread has two ends: point 0 is the fixed ceiling and point 1 the monster. The size is
    // asserted because both are indexed below.
    ASSERT_EQ(line.positions.size(), 2u);
    EXPECT_EQ(line.positions[0], (Vec3{30, 9, 0}));
    EXPECT_EQ(m.transform().position(), (Vec3{30, 6, 0})) << "held still until released";

    // Despite its name, the monsterIV field takes the monster's Rigidbody. The detector's work is
    // to make that body non-kinematic, and the spring then takes over.
    volumeOnPlayer(e, "Release").add<DetectMonsterFalling>().monsterIV = m.get<Rigidbody>();
    e.frames(30);
    EXPECT_FALSE(m.get<Rigidbody>()->isKinematic());
    EXPECT_LT(m.transform().position().y, 6) << "drops on its spring";
    EXPECT_EQ(line.positions[1], m.transform().position()) << "the thread follows";

    // Death switches off the thread, the spring and the collider together, so a dead monster is
    // neither held nor hit. The respawn below has to turn all three back on and make the body
    // kinematic again.
    monster.TakeDamage(1, {0, 0}, nullptr);
    EXPECT_FALSE(line.enabled());
    EXPECT_FALSE(m.get<SpringJoint>()->enabled());
    EXPECT_FALSE(m.get<BoxCollider>()->enabled());
    monster.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    EXPECT_TRUE(m.get<Rigidbody>()->isKinematic());
    EXPECT_TRUE(line.enabled());
    EXPECT_TRUE(m.get<SpringJoint>()->enabled());
    EXPECT_EQ(m.transform().position(), (Vec3{30, 6, 0}));
}

TEST(MonsterIVTest, ShotWhileHangingItStaysInTheAirAndWithoutItsPartsItSaysSo) {
    EnemyWorld e;
    SceneObject& m = hanging(e, "");
    // Without its optional parts the monster still builds and runs, and each absence is logged
    // once with the object's name. A missing linePoint, by contrast, is refused outright.
    e.frames(2);
    EXPECT_EQ(Log::instance().count("MonsterIV on 'Hanging' has no LineRenderer: its thread is not drawn"), 1u);
    EXPECT_EQ(Log::instance().count("MonsterIV on 'Hanging' has no SpringJoint: released, it falls without bouncing"),
              1u);
    m.get<MonsterIV>()->TakeDamage(1, {0, 0}, nullptr);
    e.frames(30);
    EXPECT_EQ(m.transform().position(), (Vec3{30, 6, 0})) << "kinematic: the jump does not act";
}

TEST(MonsterTriggerHelperTest, HidesItsGroupAMomentInAndShowsItOnEveryEntry) {
    EnemyWorld e;
    SceneObject& a = e.w.t.world.create("A");
    SceneObject& b = e.w.t.world.create("B");
    SceneObject& helperObject = e.w.t.world.create("Group");
    // Away from the player, so the first checks see the group before any entry.
    helperObject.transform().setPosition({40, 0, 0});
    auto& box = helperObject.add<BoxCollider>();
    box.setSize({2, 2});
    box.setTrigger(true);
    auto& helper = helperObject.add<MonsterTriggerHelper>();
    // The empty entry sits between the two real ones, so B is hidden and shown only if the loop
    // skips a null and carries on.
    helper.Monsters = {&a, nullptr, &b};
    // Three frames are too short for the hiding delay, and the 0.1 s that follows is long enough.
    // Hiding at once would fail the first check.
    e.frames(3);
    EXPECT_TRUE(a.activeSelf()) << "still there when the level manager looks";
    e.w.t.runSeconds(0.1);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());

    // The volume is moved onto the player, which counts as an entry just as well as the player
    // walking in.
    helperObject.transform().setPosition(playerAt(e));
    e.frames(3);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    // The player is still inside the volume, yet the group has to stay hidden: remaining in it is
    // not a new entry.
    helper.OnPlayerRespawnInThisCheckPoint(*e.w.level.checkpoints[0], e.w.player());
    e.w.t.runSeconds(0.15);
    EXPECT_FALSE(a.activeSelf()) << "hidden again after a respawn";
}

TEST(DetectPlayerAndSendMessageTest, NamedMessagesReachTheirTargetsOnceAndAnUnknownOneIsNamed) {
    EnemyWorld e;
    SceneObject& jetObject = e.w.t.world.create("Jet");
    jetObject.transform().setPosition({50, 0, 0});
    auto& jet = jetObject.add<FlameFire>();
    jet.fireRate = 100;
    SceneObject& plain = e.w.t.world.create("Plain");

    SceneObject& fire = volumeOnPlayer(e, "FireTrigger");
    auto& send = fire.add<DetectPlayerAndSendMessage>();
    send.message = "Fire";
    send.detectSound = e.w.assets.findSound("spawn");
    send.setTargets({&jetObject});
    SceneObject& unknown = volumeOnPlayer(e, "OddTrigger");
    auto& odd = unknown.add<DetectPlayerAndSendMessage>();
    odd.message = "Explode";
    // Neither target knows the message. Both must be reported, so a failure on the first may not
    // stop the second from being tried.
    odd.setTargets({&plain, &jetObject});
    // Both volumes lie over the player, so both triggers go off within these frames.
    e.frames(3);

    EXPECT_TRUE(jet.isFiring()) << "Fire reached the jet";
    EXPECT_EQ(e.w.t.played("spawn").size(), 1u);
    EXPECT_FALSE(fire.activeSelf()) << "spent";
    EXPECT_EQ(Log::instance().count("DetectPlayerAndSendMessage on 'OddTrigger': 'Plain' has no operation 'Explode'"),
              1u);
    EXPECT_EQ(Log::instance().count("DetectPlayerAndSendMessage on 'OddTrigger': 'Jet' has no operation 'Explode'"),
              1u);

    // Stops the jet by hand, then takes the player out and back in. A step of 5 clears the 2 by 2
    // volume, so a trigger that still worked would see a new entry and fire the jet again.
    jet.Stopped();
    e.w.player().transform().translate({5, 0, 0});
    e.frames(3);
    e.w.player().transform().translate({-5, 0, 0});
    e.frames(3);
    EXPECT_FALSE(jet.isFiring());
}

TEST(DetectPlayerAndSendMessageTest, AnEmptyTargetEntryIsRefusedNamingTheField) {
    EnemyWorld e;
    try {
        // Registering and spawning are both inside the try, so the test accepts the refusal from
        // either step.
        e.w.addTemplate("Send", R"({"name": "Send", "components": [
            {"type": "DetectPlayerAndSendMessage", "message": "Play", "Targets": [null]}]})");
        e.w.spawn("Send");
        ADD_FAILURE() << "a trigger with an empty target was built";
    } catch (const ContentError& err) {
        EXPECT_EQ(err.field, "DetectPlayerAndSendMessage.Targets");
        // The message counts entries from 0, so the only entry in the list is item 0.
        EXPECT_NE(err.problem.find("item 0 is empty"), std::string::npos) << err.what();
        EXPECT_NE(std::string(err.what()).find("templates/Send.json"), std::string::npos) << err.what();
    }
}

TEST(DetectorsTest, ADetectorWithoutItsMonsterOrAHangerWithoutItsThreadTopIsRefused) {
    for (const char* type : {"BirdDetectPlayerHelper", "MonsterFishDetect", "DetectMonsterFalling", "MonsterIV"}) {
        EnemyWorld e;
        // Every template's JSON says "Loose", but each is registered under its own name, such as
        // LooseMonsterIV. The file name in the error can therefore be checked for each type.
        const std::string name = std::string("Loose") + type;
        try {
            e.w.addTemplate(name, R"({"name": "Loose", "components": [{"type": ")" + std::string(type) + R"("}]})");
            e.w.spawn(name);
            ADD_FAILURE() << type << " was built without its reference";
        } catch (const ContentError& err) {
            // rfind with position 0 is a starts-with test: the field has to begin with, for
            // example, "MonsterIV.", whatever the reference itself is called.
            EXPECT_EQ(err.field.rfind(std::string(type) + ".", 0), 0u) << err.what();
            EXPECT_NE(err.problem.find("required"), std::string::npos) << err.what();
            EXPECT_NE(std::string(err.what()).find("templates/" + name + ".json"), std::string::npos) << err.what();
        }
    }
}
