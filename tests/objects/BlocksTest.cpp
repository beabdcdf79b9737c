/*
 * Hits blocks from below and checks what comes out, what the block becomes and what a checkpoint
 * respawn restores. A test usually calls start() for a level with a player, block() for a wired
 * block, changes its fields, steps the loop once so the block takes them up, then calls bump().
 * Since bump() calls onTriggerEnter directly, results can be read at once, without a physics step;
 * the trigger-volume test instead lets physics report the entry. The level, the sounds played and
 * the spawned copies live in one shared world, so tests that loop over cases compare against
 * counts taken beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/Block.h"
#include "objects/ObjectsTestWorld.h"
#include "support/DamageReceiver.h"

using namespace cloudhop;
using cloudhop::test::DamageReceiver;
using cloudhop::test::FlowTestWorld;
using cloudhop::test::kEnemiesLayer;
using cloudhop::test::ObjectsTestWorld;
using Text = ObjectsTestWorld::Text;

namespace {

constexpr Vec3 kBlockAt{3, 3, 0};
constexpr Vec3 kJustBelow{3, 2.2f, 0};  // the player's top at 2.7, within 0.5 of the block's origin

// The clips, sprites and templates are told apart by address or name, and blocks hold plain
// pointers to them, so they have to stay alive as long as the test uses its blocks.
class BlocksTest : public ::testing::Test {
protected:
    ObjectsTestWorld t;
    FlowTestWorld::Level level;
    AudioClip spawnClip{"treasure"}, destroyClip{"break"};
    Sprite intact{"block/intact"}, bumped{"block/bumped"}, usedUp{"block/used"};
    const Template* gem = nullptr;
    const Template* heart = nullptr;
    const Template* debris = nullptr;

    void SetUp() override {
        gem = t.addTemplate("Gem");
        heart = t.addTemplate("Heart");
        debris = t.addTemplate("Debris");
    }

    /// Checkpoints at 0 and 10; `configure` places what must exist when the level starts.
    void start(std::function<void(FlowTestWorld::Level&)> configure = {}) {
        FlowTestWorld::Options o;
        o.checkpointXs = {0, 10};
        o.configure = std::move(configure);
        level = t.play(o);
    }

    /// A block with its look, sounds and a spawn point 0.6 above its origin.
    Block& block(Vec3 at = kBlockAt) {
        // Treasure, maxHit and the block type are left at their defaults, which means one hit and
        // nothing inside. Set them on the returned block before the first loop step, because
        // hitsLeft() is worked out from maxHit when the block starts.
        SceneObject& o = t.world.create("Block");
        o.transform().setPosition(at);
        o.add<SpriteRenderer>().sprite = &intact;
        o.add<BoxCollider>().isTrigger = true;
        SceneObject& point = t.world.create("SpawnPoint", &o);
        point.transform().setLocalPosition({0, 0.6f, 0});
        auto& b = o.add<Block>();
        b.spawnPoint = &point;
        b.imageBlockStatic = &usedUp;
        b.soundSpawn = &spawnClip;
        b.soundDestroy = &destroyClip;
        b.DestroyEffect = debris;
        return b;
    }

    /// The player jumps into the block from just below at `velocity`.
    void bump(Block& b, Vec2 velocity = {2, 8}) {
        // Keeps the player at the same offset from whichever block is hit: for a block at (12, 3)
        // the player lands at (12, 2.2). The sideways speed is not zero by default, so a test can
        // see that only the upward part is stopped.
        level.player->transform().setPosition(kJustBelow + (b.transform().position() - kBlockAt));
        level.player->velocity = {velocity.x, velocity.y, 0};
        b.onTriggerEnter(*t.playerBox);
    }

    // Names come in the order of the world's object list, which lets a caller check the sequence
    // of spawns as well as their number. Positions are compared exactly, so `where` must be built
    // from the same sums as the spawn point.
    std::vector<std::string> copiesAt(Vec3 where) const {
        std::vector<std::string> names;
        for (SceneObject* o : t.world.objects()) {
            if ((o->name() == "Gem" || o->name() == "Heart") && o->transform().position() == where) {
                names.push_back(o->name());
            }
        }
        return names;
    }
};

}  // namespace

TEST_F(BlocksTest, OnlyThePlayerJustBelowHitsTheBlockAndItsRiseStopsThere) {
    start();
    struct Case {
        const char* name;
        Vec3 playerAt;
        bool hits;
    };
    // The player's top is 0.5 above its position. At y 1.9 it is at 2.4, which is 0.6 under the
    // block's origin and too far; at 3.8 the player is above the block; at x 4.2 the height would
    // matter little, as it is 1.2 to the side.
    const std::vector<Case> cases = {
        {"just below", kJustBelow, true},
        {"too far below", {3, 1.9f, 0}, false},
        {"beside", {4.2f, 3, 0}, false},
        {"standing on it", {3, 3.8f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block& b = block();
        t.loop.step();
        level.player->transform().setPosition(c.playerAt);
        level.player->velocity = {2, 8, 0};
        b.onTriggerEnter(*t.playerBox);
        // maxHit is left at its default, so one accepted hit takes hitsLeft() from 1 to 0.
        EXPECT_EQ(b.hitsLeft(), c.hits ? 0 : 1);
        EXPECT_EQ(level.player->velocity, c.hits ? Vec3(2, 0, 0) : Vec3(2, 8, 0));
        // The next case puts its block on the same spot, so this one has to be gone first.
        t.world.destroyNow(b.gameObject());
    }

    // Something else coming up from below is not the player.
    Block& b = block();
    t.loop.step();
    SceneObject& crate = t.world.create("Crate");
    crate.transform().setPosition(kJustBelow);
    // With the player's position and layer both copied, only being the actual player is left to
    // tell the two apart.
    crate.setLayer(cloudhop::test::kPlayerLayer);
    auto& crateBox = crate.add<BoxCollider>();
    b.onTriggerEnter(crateBox);
    EXPECT_EQ(b.hitsLeft(), 1);
}

TEST_F(BlocksTest, EveryHitDrawsItsOwnTreasureFromTheSeededGenerator) {
    start();
    Block& b = block();
    b.maxHit = 3;
    b.Treasure = {gem, heart};
    t.loop.step();

    // The expected names are drawn first, then the seed is set again so the block repeats the same
    // draws. This holds only while a hit makes exactly one range(0, 2) draw, with 0 picking the
    // gem and 1 the heart, and nothing else draws between the bumps. Adding another random call to
    // the hit would shift the sequence.
    Random::seed(2024);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) { expected.push_back(Random::range(0, 2) == 0 ? "Gem" : "Heart"); }
    Random::seed(2024);
    for (int i = 0; i < 3; ++i) { bump(b); }

    const Vec3 spawnAt = kBlockAt + Vec3(0, 0.6f, 0);
    // Comparing whole vectors checks the order of the treasures too, not just how many there are.
    EXPECT_EQ(copiesAt(spawnAt), expected);
    for (SceneObject* o : t.world.objects()) {
        if (o->name() == "Gem" || o->name() == "Heart") { EXPECT_FLOAT_EQ(o->transform().rotation(), 0); }
    }
    EXPECT_EQ(t.played("treasure").size(), 3u);
    EXPECT_FALSE(b.gameObject().activeSelf()) << "broken on the third hit";
    EXPECT_TRUE(t.played("break").empty()) << "a last hit that released treasure breaks silently";
}

TEST_F(BlocksTest, ADestroyableBlockBreaksIntoDebrisAndShowsItsNumberWithoutPayingIt) {
    start();
    struct Case {
        const char* name;
        std::vector<const Template*> treasure;
        int pointToAdd;
        std::vector<Text> texts;
        size_t breakSounds;
        size_t treasures;
    };
    // Columns are the treasure slots, the number to show, the texts expected, then how many break
    // and treasure sounds. The break sound is expected when the last hit releases nothing; a null
    // slot counts as nothing.
    const std::vector<Case> cases = {
        {"nothing inside", {}, 100, {{"100", Color::white()}}, 1, 0},
        {"an empty treasure slot gives nothing", {nullptr}, 100, {{"100", Color::white()}}, 1, 0},
        {"no number to show", {}, 0, {}, 1, 0},
        {"treasure on the last hit", {gem}, 40, {{"40", Color::white()}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block& b = block();
        b.Treasure = c.treasure;
        b.pointToAdd = c.pointToAdd;
        t.loop.step();
        // Earlier cases leave their texts, sounds and debris in the world, so each case checks
        // only what was added since these snapshots.
        const int points = level.gm->Point;
        const size_t texts = t.texts().size();
        const size_t breaks = t.played("break").size();
        const size_t debrisBefore = t.copiesOf("Debris").size();
        const size_t treasures = t.played("treasure").size();

        bump(b);
        EXPECT_FALSE(b.gameObject().activeSelf());
        EXPECT_FALSE(b.gameObject().isPendingDestroy()) << "hidden, never destroyed";
        // The number floats up as text only; the score must not move.
        EXPECT_EQ(level.gm->Point, points);
        const std::vector<Text> all = t.texts();
        // Skips the texts that were there before the bump and compares the rest.
        EXPECT_EQ(std::vector<Text>(all.begin() + static_cast<long>(texts), all.end()), c.texts);
        EXPECT_EQ(t.played("break").size() - breaks, c.breakSounds);
        EXPECT_EQ(t.played("treasure").size() - treasures, c.treasures);
        const std::vector<SceneObject*> pieces = t.copiesOf("Debris");
        ASSERT_EQ(pieces.size(), debrisBefore + 1);
        // The newest copy is taken to be last in the list, and it belongs at the block's origin,
        // not at its spawn point.
        EXPECT_EQ(pieces.back()->transform().position(), kBlockAt);
    }

    // Without a debris template the block still breaks.
    Block& bare = block();
    bare.DestroyEffect = nullptr;
    t.loop.step();
    const size_t pieces = t.copiesOf("Debris").size();
    bump(bare);
    EXPECT_FALSE(bare.gameObject().activeSelf());
    EXPECT_EQ(t.copiesOf("Debris").size(), pieces);
}

TEST_F(BlocksTest, ARockyBlockTurnsIntoItsUsedUpLookAndTakesNoMoreHits) {
    // The bump animation swaps the picture and settles back on the intact one.
    AnimatorController bounce("block");
    // A "hit" leads to the bump state, which shows `bumped` and then returns to idle, where the
    // animator shows `intact`. That return is what could overwrite a used-up picture.
    bounce.parameters = {{"hit", AnimParamType::Trigger}};
    bounce.states = {{"idle", {&intact}}, {"bump", {&bumped}, {}, 10, false}};
    bounce.transitions = {{-1, 1, {{"hit"}}}, {1, 0, {}, true, 1}};
    start();
    Block& b = block();
    b.blockTyle = BlockType::Rocky;
    b.maxHit = 2;
    b.Treasure = {gem};
    b.gameObject().add<Animator>().controller = &bounce;
    t.loop.step();

    bump(b);
    t.loop.step();
    EXPECT_EQ(b.gameObject().get<Animator>()->currentState(), "bump");
    // Long enough for the bump to finish and idle to show its picture again.
    t.runSeconds(0.5);
    EXPECT_EQ(b.gameObject().get<SpriteRenderer>()->sprite, &intact) << "one hit left: still intact";

    bump(b);
    // Read without a step in between: the last hit changes the picture immediately, even though
    // the bump animation is about to play.
    EXPECT_EQ(b.gameObject().get<SpriteRenderer>()->sprite, &usedUp);
    t.runSeconds(0.5);
    EXPECT_EQ(b.gameObject().get<SpriteRenderer>()->sprite, &usedUp) << "the bump settling does not undo it";
    EXPECT_TRUE(b.gameObject().activeSelf());
    // One gem for each of the two hits, the last included.
    EXPECT_EQ(copiesAt(kBlockAt + Vec3(0, 0.6f, 0)).size(), 2u);
    EXPECT_TRUE(t.copiesOf("Debris").empty());

    // A speed other than the default makes it plain that the value was kept; a hit that counted
    // would leave (1, 0, 0).
    bump(b, {1, 6});
    EXPECT_EQ(level.player->velocity, Vec3(1, 6, 0)) << "a used-up rock does not stop the player";
    EXPECT_EQ(copiesAt(kBlockAt + Vec3(0, 0.6f, 0)).size(), 2u);
}

TEST_F(BlocksTest, NoHitsOrLessCountAsOne) {
    start();
    // Covers zero and a negative number, since a block that started with no hits left could never
    // be broken.
    for (int maxHit : {0, -3}) {
        Block& b = block();
        b.maxHit = maxHit;
        t.loop.step();
        EXPECT_EQ(b.hitsLeft(), 1);
        bump(b);
        EXPECT_FALSE(b.gameObject().activeSelf()) << maxHit;
    }
}

TEST_F(BlocksTest, AHitKnocksOutEachDamageableEnemyStandingOnTheBlockOnce) {
    start();
    Block& b = block();
    // Two hits, so the block is still standing after the bump that is checked.
    b.maxHit = 2;
    b.pushEnemyUp = 9;
    auto enemyAt = [&](const char* name, Vec2 at, int layer) -> SceneObject& {
        SceneObject& o = t.world.create(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.add<BoxCollider>().setSize({0.5f, 0.5f});
        return o;
    };
    // The circle is 0.25 around the spawn point at (3, 3.6).
    auto& onTop = enemyAt("on top", {3.3f, 3.8f}, kEnemiesLayer).add<DamageReceiver>();
    // Both its box and its circle overlap the area, so a query returns the same object twice; it
    // must still be damaged once.
    SceneObject& twoBodies = enemyAt("two colliders", {2.8f, 3.6f}, kEnemiesLayer);
    twoBodies.add<CircleCollider>().radius = 0.3f;
    auto& bigOne = twoBodies.add<DamageReceiver>();
    // Its box starts at x 4.25, which is 1.25 from the spawn point.
    auto& elsewhere = enemyAt("next block over", {4.5f, 3.6f}, kEnemiesLayer).add<DamageReceiver>();
    auto& notAnEnemy = enemyAt("damageable, on another layer", {3, 3.6f}, 0).add<DamageReceiver>();
    // Has the right layer but no damage receiver, so the block has to pass over it.
    enemyAt("scenery on the enemies' layer", {3.1f, 3.5f}, kEnemiesLayer);
    t.loop.step();

    bump(b);
    ASSERT_EQ(onTop.hits.size(), 1u);
    EXPECT_FLOAT_EQ(onTop.hits[0].damage, 10000);
    // pushEnemyUp becomes the upward part of the force, with no sideways push.
    EXPECT_EQ(onTop.hits[0].force, Vec2(0, 9));
    EXPECT_EQ(onTop.hits[0].instigator, &b.gameObject());
    EXPECT_EQ(bigOne.hits.size(), 1u);
    EXPECT_TRUE(elsewhere.hits.empty());
    EXPECT_TRUE(notAnEnemy.hits.empty());
}

TEST_F(BlocksTest, AfterADeathTheCheckpointsBlocksAreWholeAgainWithWhatTheyReleasedLeftAlone) {
    Block* brick = nullptr;
    Block* rock = nullptr;
    Block* before = nullptr;
    // The blocks are created in the configure callback so that they exist when the level starts.
    // Two stand past the checkpoint at 10; the one at 5 belongs to the stretch before it.
    start([&](FlowTestWorld::Level&) {
        brick = &block({12, 3, 0});
        brick->Treasure = {gem};
        rock = &block({14, 3, 0});
        rock->blockTyle = BlockType::Rocky;
        rock->maxHit = 2;
        before = &block({5, 3, 0});
    });
    // The rock is listed twice because it takes two hits to use up.
    for (Block* b : {brick, rock, rock, before}) { bump(*b); }
    ASSERT_FALSE(brick->gameObject().activeSelf());
    ASSERT_EQ(rock->hitsLeft(), 0);
    // Comparing with these after the respawn shows that released objects are neither removed nor
    // released again.
    const size_t gems = t.copiesOf("Gem").size();
    const size_t pieces = t.copiesOf("Debris").size();

    // Passing x 10 and stepping makes the second checkpoint, index 1, the current one before the
    // player dies. With index 0 the block at 5 would no longer lie before the checkpoint.
    level.player->transform().setPosition({11, 1, 0});
    t.loop.step();
    ASSERT_EQ(level.lm->currentCheckpointIndex, 1);
    level.lm->KillPlayer();
    level.gm->GotoCheckPoint();

    for (Block* b : {brick, rock}) {
        EXPECT_TRUE(b->gameObject().activeSelf());
        EXPECT_EQ(b->hitsLeft(), b->maxHit);
        EXPECT_EQ(b->gameObject().get<SpriteRenderer>()->sprite, &intact);
    }
    EXPECT_FALSE(before->gameObject().activeSelf()) << "an earlier checkpoint's block stays broken";
    EXPECT_EQ(t.copiesOf("Gem").size(), gems);
    EXPECT_EQ(t.copiesOf("Debris").size(), pieces);
    bump(*brick);
    EXPECT_EQ(t.copiesOf("Gem").size(), gems + 1) << "and it can be broken again";
}

TEST_F(BlocksTest, APlayerJumpingIntoTheTriggerVolumeHitsTheBlockOnce) {
    start();
    Block& b = block();
    b.maxHit = 3;
    // The volume reaches 0.6 below the origin, to y 2.4. From y 1 the player's top is at 1.5,
    // outside it; at kJustBelow the top is at 2.7, inside.
    b.gameObject().get<BoxCollider>()->setSize({1, 1.2f});
    // With a kinematic body the player takes part in trigger detection but moves only where the
    // test puts it.
    level.player->gameObject().add<Rigidbody>().setBodyType(BodyType::Kinematic);
    level.player->transform().setPosition({3, 1, 0});
    t.loop.step();
    EXPECT_EQ(b.hitsLeft(), 3);
    level.player->transform().setPosition(kJustBelow);
    // The player stays inside the volume for several frames, yet only the entry counts: 3 becomes
    // 2, not less.
    t.runSeconds(0.2);
    EXPECT_EQ(b.hitsLeft(), 2);
}

// These blocks are built in code. Blocks loaded from content are held to a stricter rule:
// ObjectsContentTest expects a missing spawn point to be refused.
TEST_F(BlocksTest, LeftOutPartsOfABlockFallBackToTheBlockItself) {
    start();
    Block& noPoint = block();
    noPoint.spawnPoint = nullptr;
    noPoint.Treasure = {gem};
    Block& plainRock = block({6, 3, 0});
    plainRock.blockTyle = BlockType::Rocky;
    plainRock.imageBlockStatic = nullptr;
    t.loop.step();

    bump(noPoint);
    EXPECT_EQ(copiesAt(kBlockAt), std::vector<std::string>{"Gem"}) << "treasure comes out at the block";
    bump(plainRock);
    t.loop.step();
    EXPECT_EQ(plainRock.gameObject().get<SpriteRenderer>()->sprite, &intact) << "a rock without a used-up picture "
                                                                                "keeps its own, never turns invisible";
    EXPECT_EQ(plainRock.hitsLeft(), 0);
}
