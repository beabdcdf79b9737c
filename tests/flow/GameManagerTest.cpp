/*
 * Puts a level into a chosen situation, ends or continues it through the game manager, and checks
 * the state, the live counters and what was written to the preference store. Seeds for the
 * counters go into the store before build(), because its single loop step is where they are read.
 * After that the tests set State, Point, Coin and Bullet directly instead of playing up to a
 * situation. A win also depends on GlobalValue's worldPlaying and levelPlaying, which live outside
 * the fixture and choose the progress key. The later tests cover the order in which menus are told
 * of an end, and where floating texts appear.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiText.h"
#include "flow/IGameFlowListener.h"
#include "support/FlowTestWorld.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;

namespace {

// The level is not built by the fixture itself, so a test can fill the store before anything reads
// it.
class GameManagerTest : public ::testing::Test {
protected:
    FlowTestWorld t;
    FlowTestWorld::Level level;

    // configure changes fields of the level's objects while the level is being built, so start()
    // already sees the changed values.
    void build(std::function<void(FlowTestWorld::Level&)> configure = {}) {
        FlowTestWorld::Options o;
        o.configure = std::move(configure);
        level = t.build(o);
        t.loop.step();  // start(): the counters are loaded
    }
};

}  // namespace

TEST_F(GameManagerTest, StartsInMenuAndLoadsTheCountersFromTheStoreWithTheirDefaults) {
    build();
    EXPECT_EQ(GameManager::Instance, level.gm);
    EXPECT_EQ(level.gm->State, GameState::Menu);
    EXPECT_EQ(level.gm->GetPlayer(), level.player);
    // An unset balance reads 0 here, while GlobalValue::SavedCoins answers 25 and stores it. If
    // this read went that way, merely opening a level would hand out the starting coins.
    EXPECT_EQ(level.gm->Coin, 0);
    EXPECT_EQ(level.gm->Bullet, 3);
    EXPECT_EQ(level.gm->Point, 0);
    EXPECT_EQ(level.gm->SavedLives(), 10);
    // The game manager's coin read does not seed the starting balance.
    EXPECT_FALSE(t.prefs.hasKey("Coins"));
}

TEST_F(GameManagerTest, CountersComeFromStoredProgress) {
    t.prefs.setInt("Coins", 40);
    t.prefs.setInt("Bullets", 7);
    t.prefs.setInt("Points", 1200);
    build();
    EXPECT_EQ(level.gm->Coin, 40);
    EXPECT_EQ(level.gm->Bullet, 7);
    EXPECT_EQ(level.gm->Point, 1200);
}

TEST_F(GameManagerTest, DeathWithLivesLeftStoresOneLess) {
    t.prefs.setInt("Lives", 3);
    build();
    level.gm->State = GameState::Playing;
    level.gm->GameOver();
    EXPECT_EQ(level.gm->State, GameState::Dead);
    // The fallback -99 is no count this test could produce, so a key that was never written fails
    // the check instead of passing by chance.
    EXPECT_EQ(t.prefs.getInt("Lives", -99), 2);
    EXPECT_FALSE(level.gm->isNoLives);
    ASSERT_EQ(t.played("gameover").size(), 1u);
    EXPECT_FLOAT_EQ(t.played("gameover")[0].volume, 0.5f);
}

// zeroLiveAction keeps its default here. Spending the only life writes defaultLive and
// defaultBullet to the store and takes the points from 900 to 0, while the coins and the progress
// under WorldReached and "2" stay as they were.
TEST_F(GameManagerTest, LastLifeWithResetHighestWorldsRestoresStartingValuesButNotCoins) {
    t.prefs.setInt("Lives", 1);
    t.prefs.setInt("Coins", 55);
    t.prefs.setInt("Points", 900);
    t.prefs.setInt("Bullets", 0);
    t.prefs.setInt("WorldReached", 3);
    t.prefs.setInt("2", 4);
    build([](FlowTestWorld::Level& l) {
        // 6 and 2 differ from the 10 lives and 3 bullets that an empty store gives, so the results
        // show that these fields are what gets restored.
        l.gm->defaultLive = 6;
        l.gm->defaultBullet = 2;
    });
    level.gm->GameOver();
    EXPECT_TRUE(level.gm->isNoLives);
    EXPECT_EQ(t.prefs.getInt("Lives", -99), 6);
    EXPECT_EQ(t.prefs.getInt("Bullets", -99), 2);
    EXPECT_EQ(t.prefs.getInt("Points", -99), 0);
    EXPECT_EQ(t.prefs.getInt("Coins", -99), 55);
    EXPECT_EQ(t.prefs.getInt("WorldReached", -99), 3);
    EXPECT_EQ(t.prefs.getInt("2", -99), 4);
}

// With ResetAllWorlds a death changes nothing in the store but the lives. They have no floor at
// zero: 1 goes to 0, and the next death takes them to -1.
TEST_F(GameManagerTest, LastLifeWithResetAllWorldsOnlyCountsLivesDown) {
    t.prefs.setInt("Lives", 1);
    t.prefs.setInt("Points", 900);
    t.prefs.setInt("Bullets", 5);
    build([](FlowTestWorld::Level& l) { l.gm->zeroLiveAction = ZeroLiveAction::ResetAllWorlds; });
    level.gm->GameOver();
    EXPECT_TRUE(level.gm->isNoLives);
    EXPECT_EQ(t.prefs.getInt("Lives", -99), 0);
    EXPECT_EQ(t.prefs.getInt("Points", -99), 900);
    EXPECT_EQ(t.prefs.getInt("Bullets", -99), 5);
    // Continuing works even with no lives left, and makes the second GameOver a new death rather
    // than a repeat of the first.
    level.gm->GotoCheckPoint();
    level.gm->GameOver();
    EXPECT_EQ(t.prefs.getInt("Lives", -99), -1);
}

TEST_F(GameManagerTest, WinningStoresTheCountersAndStopsThePlayer) {
    build();
    t.loop.run(10);  // the player is placed at the first checkpoint and playing
    level.gm->State = GameState::Playing;
    // All three values differ from the 0, 0 and 3 loaded at the start, so the numbers found in the
    // store can only come from the win.
    level.gm->Coin = 12;
    level.gm->Point = 340;
    level.gm->Bullet = 1;
    level.gm->GameFinish();
    EXPECT_EQ(level.gm->State, GameState::Finish);
    EXPECT_TRUE(level.player->isFinish());
    EXPECT_FALSE(level.player->isPlaying());
    EXPECT_EQ(t.prefs.getInt("Coins", -1), 12);
    EXPECT_EQ(t.prefs.getInt("Points", -1), 340);
    EXPECT_EQ(t.prefs.getInt("Bullets", -1), 1);
    ASSERT_EQ(t.played("levelwon").size(), 1u);
    EXPECT_FLOAT_EQ(t.played("levelwon")[0].volume, 0.5f);
}

// One win and the progress around it. As 0 means an absent key in both stored and expected, a key
// that really holds 0 cannot be written as a case.
struct LevelUnlockCase {
    int world, level;
    int stored;    ///< progress stored for the world before the win; 0: none
    int expected;  ///< progress stored after it; 0: still none
    bool unlocks;
};

// The parameter comes in through WithParamInterface because GameManagerTest is already a
// testing::Test; TestWithParam would bring in a second one.
class LevelUnlock : public GameManagerTest, public ::testing::WithParamInterface<LevelUnlockCase> {};

// A world's key holds the highest level open there, and a win moves it only when the level played
// equals it: level 3 with 3 stored gives 4, level 2 with 3 stored leaves 3. A missing value or one
// below 1 counts as 1, so winning level 1 with -3 stored gives 2.
TEST_P(LevelUnlock, OnlyTheHighestLevelReachedMovesProgressOnByOne) {
    const LevelUnlockCase c = GetParam();
    const std::string key = std::to_string(c.world);
    if (c.stored) { t.prefs.setInt(key, c.stored); }
    build();
    // The win takes its world and level from these two, so they must be set before GameFinish.
    GlobalValue::worldPlaying = c.world;
    GlobalValue::levelPlaying = c.level;
    level.gm->Point = 5;
    level.gm->GameFinish();
    if (c.expected) {
        EXPECT_EQ(t.prefs.getInt(key, -1), c.expected);
    } else {
        EXPECT_FALSE(t.prefs.hasKey(key));
    }
    // The stored number alone would not show whether an unchanged value was written again as an
    // unlock; the log line does.
    EXPECT_EQ(Log::instance().contains("Unlock new level"), c.unlocks);
    EXPECT_EQ(t.prefs.getInt("Points", -1), 5);  // stored whether or not anything unlocked
    EXPECT_FALSE(t.prefs.hasKey("WorldReached"));
}

INSTANTIATE_TEST_SUITE_P(GameManager, LevelUnlock,
                         ::testing::Values(LevelUnlockCase{2, 3, 3, 4, true},     // the frontier level
                                           LevelUnlockCase{2, 2, 3, 3, false},    // a replay
                                           LevelUnlockCase{1, 1, 0, 2, true},     // nothing stored reads 1
                                           LevelUnlockCase{1, 2, 0, 0, false},    // beyond the frontier
                                           LevelUnlockCase{1, 1, -3, 2, true},    // below 1 reads 1
                                           LevelUnlockCase{12, 7, 7, 8, true}));  // two-digit world key

// isLastLevelOfWorld sends the win down another path: WorldReached becomes the world played plus
// one, 1 + 1 = 2, and the world's own key stays at 5 instead of opening a sixth level.
TEST_F(GameManagerTest, WinningTheLastLevelOfAWorldOpensTheNextWorldOnly) {
    t.prefs.setInt("1", 5);
    build([](FlowTestWorld::Level& l) { l.lm->isLastLevelOfWorld = true; });
    GlobalValue::worldPlaying = 1;
    GlobalValue::levelPlaying = 5;
    level.gm->GameFinish();
    EXPECT_EQ(t.prefs.getInt("WorldReached", -1), 2);
    EXPECT_EQ(t.prefs.getInt("1", -1), 5);
    EXPECT_TRUE(Log::instance().contains("Completed the last level, if this is not the final level, please uncheck "
                                         "isLastLevelOfWorld in LevelManager script"));
    EXPECT_FALSE(Log::instance().contains("Unlock new level"));
}

// Winning world 1 would open world 2, which is below the stored 4. WorldReached may only be
// raised, or a replay would close worlds 3 and 4 again.
TEST_F(GameManagerTest, ReplayingTheLastLevelOfAnEarlierWorldKeepsLaterWorldsOpen) {
    t.prefs.setInt("WorldReached", 4);
    build([](FlowTestWorld::Level& l) { l.lm->isLastLevelOfWorld = true; });
    GlobalValue::worldPlaying = 1;
    level.gm->GameFinish();
    EXPECT_EQ(t.prefs.getInt("WorldReached", -1), 4);
}

TEST_F(GameManagerTest, SaveCheckPointCopiesTheCounters) {
    build();
    level.gm->Point = 30;
    level.gm->Coin = 4;
    level.gm->Bullet = 2;
    level.gm->SaveCheckPoint();
    // Changing the live counter after the save shows that the checkpoint fields are copies and do
    // not follow it.
    level.gm->Point = 99;
    EXPECT_EQ(level.gm->checkpointPoint, 30);
    EXPECT_EQ(level.gm->checkpointCoin, 4);
    EXPECT_EQ(level.gm->checkpointBullet, 2);
}

// The points copied at the checkpoint decide where a continue gets its counters. A copy of 0
// counts as no checkpoint, so everything is read from the store: coins go from 20 to the stored
// 10, not to the copied 15.
TEST_F(GameManagerTest, ContinueWithoutCheckpointPointsReloadsTheStore) {
    t.prefs.setInt("Coins", 10);
    t.prefs.setInt("Bullets", 4);
    t.prefs.setInt("Points", 100);
    build();
    // Passed a checkpoint with no points: the copy of coins and bullets is ignored all the same.
    level.gm->Point = 0;
    level.gm->Coin = 15;
    level.gm->Bullet = 1;
    level.gm->SaveCheckPoint();
    level.gm->Coin = 20;
    level.gm->Point = 50;
    level.gm->State = GameState::Dead;
    level.gm->GotoCheckPoint();
    EXPECT_EQ(level.gm->State, GameState::Playing);
    EXPECT_EQ(level.gm->Coin, 10);
    EXPECT_EQ(level.gm->Bullet, 4);
    EXPECT_EQ(level.gm->Point, 100);
}

// With 70 points copied, all three counters come from the checkpoint. Coins show it best: 13 is
// neither the live 18 nor the stored 10.
TEST_F(GameManagerTest, ContinueAfterACheckpointWithPointsReturnsToItsCopies) {
    t.prefs.setInt("Coins", 10);
    build();
    level.gm->Point = 70;
    level.gm->Coin = 13;
    level.gm->Bullet = 2;
    level.gm->SaveCheckPoint();
    level.gm->Point = 120;
    level.gm->Coin = 18;
    level.gm->Bullet = 0;
    level.gm->GotoCheckPoint();
    EXPECT_EQ(level.gm->Point, 70);
    EXPECT_EQ(level.gm->Coin, 13);
    EXPECT_EQ(level.gm->Bullet, 2);
}

// Counters move freely between the ends of int and stop there on every path: pickups, the win that
// stores them, a life lost at the lowest count.
TEST_F(GameManagerTest, CountersStopAtTheEndsOfIntInsteadOfWrapping) {
    struct Case {
        const char* name;
        int start, add, expected;
    };
    // INT_MAX - 2 plus 7 would end five past the top, so it stops at INT_MAX. The two widest steps
    // add up to exactly -1, which fits, so a large step alone must not cause a stop.
    const Case cases[] = {
        {"a pickup", 5, 3, 8},
        {"below zero", 2, -5, -3},
        {"full", INT_MAX, 1, INT_MAX},
        {"nearly full", INT_MAX - 2, 7, INT_MAX},
        {"lowest", INT_MIN, -1, INT_MIN},
        {"back from full", INT_MAX, -1, INT_MAX - 1},
        {"the widest step up", INT_MIN, INT_MAX, -1},
        {"the widest step down", INT_MAX, INT_MIN, -1},
    };
    t.prefs.setInt("Lives", INT_MIN);
    // ResetAllWorlds only counts the lives down, so what GameOver stores below is the bare
    // subtraction and not a restored defaultLive.
    build([](FlowTestWorld::Level& l) { l.gm->zeroLiveAction = ZeroLiveAction::ResetAllWorlds; });
    GameManager& gm = *level.gm;
    for (const Case& c : cases) {
        // Each case sets its own start, so a counter stopped at an end in one case does not carry
        // over into the next.
        gm.Point = gm.Coin = gm.Bullet = c.start;
        gm.AddPoint(c.add);
        gm.AddCoin(c.add);
        gm.AddBullet(c.add);
        EXPECT_EQ(gm.Point, c.expected) << c.name;
        EXPECT_EQ(gm.Coin, c.expected) << c.name;
        EXPECT_EQ(gm.Bullet, c.expected) << c.name;
    }
    gm.GameOver();
    EXPECT_EQ(t.prefs.getInt("Lives", 0), INT_MIN) << "a life less than the lowest count";
    // The last case leaves the counters at -1, so they are put back at the top. One more coin and
    // point must not turn the totals that the win stores negative.
    gm.Coin = gm.Point = INT_MAX;
    gm.AddCoin(1);
    gm.AddPoint(1);
    gm.GameFinish();
    EXPECT_EQ(t.prefs.getInt("Coins", 0), INT_MAX);
    EXPECT_EQ(t.prefs.getInt("Points", 0), INT_MAX);
}

namespace {

/// Menus of any kind: what they saw of the game when they were told.
class RecordingMenus : public Component, public IGameFlowListener {
public:
    // A snapshot taken inside the call. The state and the store move on once the menus have been
    // told, so reading them afterwards could not show the order of the steps.
    struct Heard {
        const char* what;
        GameState state;
        int storedLives;
        int storedCoins;
        bool playerFinished;
    };
    std::vector<Heard> heard;
    void GameOver() override { hear("over"); }
    void Gamefinish() override { hear("finish"); }

private:
    // Reads through GameManager::Instance, so a game manager with a player must exist when the
    // call comes. A stored value of -1 means that the key was absent.
    void hear(const char* what) {
        const GameManager* gm = GameManager::Instance;
        heard.push_back({what, gm->State, world().prefs().getInt("Lives", -1), world().prefs().getInt("Coins", -1),
                         gm->GetPlayer()->isFinish()});
    }
};

}  // namespace

// The fixture's build() is not used because it already takes the first step. Here the menus have
// to be added between building the level and that step, in which the game manager finds them.
TEST_F(GameManagerTest, TheLevelsMenusHearOfTheEndAtTheirStepWhateverMenusTheyAre) {
    FlowTestWorld::Options o;
    // Without the usual menu, RecordingMenus is the one the game manager has to find, through the
    // listener interface and not by a concrete menu type.
    o.withMenu = false;
    level = t.build(o);
    auto& menus = t.world.create("Menus").add<RecordingMenus>();
    t.prefs.setInt("Lives", 3);
    t.loop.step();
    EXPECT_EQ(level.gm->menuManager.get(), &menus);

    level.gm->State = GameState::Playing;
    level.gm->GameOver();
    ASSERT_EQ(menus.heard.size(), 1u);
    EXPECT_STREQ(menus.heard[0].what, "over");
    EXPECT_EQ(menus.heard[0].state, GameState::Dead);
    EXPECT_EQ(menus.heard[0].storedLives, 2) << "told after the life is spent";

    level.gm->GotoCheckPoint();
    // These coins are in the live counter only. The -1 recorded for Coins below means that the key
    // was still absent when the menus heard of the win.
    level.gm->AddCoin(5);
    level.gm->GameFinish();
    ASSERT_EQ(menus.heard.size(), 2u);
    EXPECT_STREQ(menus.heard[1].what, "finish");
    EXPECT_EQ(menus.heard[1].state, GameState::Finish);
    EXPECT_TRUE(menus.heard[1].playerFinished) << "told after the player stops";
    EXPECT_EQ(menus.heard[1].storedCoins, -1) << "told before the counters are stored";
}

TEST_F(GameManagerTest, StartGameStartsTheLevelTimer) {
    build();
    level.gm->StartGame();
    EXPECT_EQ(level.gm->State, GameState::Playing);
    // Comparing with the value read just before keeps the test independent of how much time the
    // level starts with.
    const int before = level.lm->currentTimer;
    t.runSeconds(1.0);
    EXPECT_EQ(level.lm->currentTimer, before - 1);
}

namespace {

/// A floating-text template made in code: a label that FloatingText writes to.
std::unique_ptr<Template> floatingTextTemplate() {
    // Both components go on the root object, so the test can read the written text back from the
    // same object it finds under the menu.
    auto t = std::make_unique<Template>("FloatingText");
    t->root.name = "FloatingText";
    TemplateComponent text;
    text.type = "UiText";
    TemplateComponent floating;
    floating.type = "FloatingText";
    floating.fields["floatingText"] = Value(".");
    t->root.components = {text, floating};
    return t;
}

}  // namespace

TEST_F(GameManagerTest, FloatingTextsAppearOnTheMenuCanvasWhereTheWorldPointIsSeen) {
    AssetCache assets(".");
    assets.addTemplate(floatingTextTemplate());
    t.world.services().assets = &assets;
    SceneObject& camObj = t.world.create("Main Camera");
    camObj.setTag("MainCamera");
    Camera& cam = camObj.add<Camera>();
    // The camera looks at (10, 4) and the text goes to (12, 3), two units right of the view's
    // centre and one below it. The signs checked at the end follow from this.
    camObj.transform().setPosition({10, 4, -10});
    build([&](FlowTestWorld::Level& l) {
        l.gm->FloatingText = assets.findTemplate("FloatingText");
        // A scale factor other than 1 makes a forgotten division show: a point 100 screen pixels
        // from the centre belongs at 50 canvas units.
        l.menu->gameObject().add<Canvas>().setScaleFactor(2);
    });

    const Color yellow = Color::bytes(255, 235, 4);
    level.gm->ShowFloatingText("+5", {12, 3}, yellow);
    SceneObject* copy = nullptr;
    // Searching only the menu's children also checks the parent: a copy made elsewhere in the
    // world would not be found.
    for (Transform* child : level.menu->transform().children()) {
        if (child->gameObject().name() == "FloatingText") { copy = &child->gameObject(); }
    }
    ASSERT_NE(copy, nullptr);
    const Vec3 screen = cam.worldToScreen({12, 3, 0});
    const Vec2 size = cam.screenSize();
    // Screen positions count from the top left with y downwards, canvas positions from the centre
    // with y upwards. So half the width is taken off x, y is subtracted from half the height, and
    // both are divided by the scale factor of 2.
    EXPECT_NEAR(copy->transform().localPosition().x, (screen.x - size.x / 2) / 2, 1e-3);
    EXPECT_NEAR(copy->transform().localPosition().y, (size.y / 2 - screen.y) / 2, 1e-3);
    EXPECT_GT(copy->transform().localPosition().x, 0);  // right of the view's centre
    EXPECT_LT(copy->transform().localPosition().y, 0);  // below it
    const UiText* label = copy->get<UiText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+5");
    EXPECT_EQ(label->color, yellow);
    // The cache is a local and is gone before the fixture's world, so the world must let go of the
    // pointer first.
    t.world.services().assets = nullptr;
}

TEST_F(GameManagerTest, WithoutAFloatingTextTemplateNothingIsShown) {
    build();
    // Counting all the world's objects also catches a copy that was made but not put under the
    // menu.
    const size_t before = t.world.objects().size();
    level.gm->ShowFloatingText("+1", {0, 0}, Color::white());
    EXPECT_EQ(t.world.objects().size(), before);
}
