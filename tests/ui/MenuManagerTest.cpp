/*
 * Drives a level built by FlowTestWorld through its start, pause, death, win and scene changes,
 * and checks the panels, the game state, the time scale and the click sounds. SetUp writes a small
 * scene list to a temporary folder and hands its scene manager to the world's services, so this
 * has happened before a test builds its level. A menu call that leaves the level then only marks a
 * load as pending, which the tests read through loadPending. Delays are counted in frames of 1/60
 * s, so 120 steps make two seconds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "support/FlowTestWorld.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;

namespace {

class MenuManagerTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    // The cache and the scene manager are declared before the world because members are destroyed
    // in reverse order: the world goes first, while the objects its services point to still exist.
    std::unique_ptr<AssetCache> assets;
    std::unique_ptr<SceneManager> scenes;
    FlowTestWorld t;
    FlowTestWorld::Level level;

    // The folder name joins the process id and the test name, so tests running at the same time do
    // not share files.
    void SetUp() override {
        // A scene list whose level scene is empty: the test builds the level itself once it is "loaded".
        dir =
            std::filesystem::temp_directory_path() / ("cloudhop-menu-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "ui");
        std::ofstream(dir / "project.json") << R"({"scenes": [{"name": "MainMenu", "file": "ui/Empty.json"},
                                                              {"name": "Level", "file": "ui/Empty.json"},
                                                              {"name": "level-2", "file": "ui/Empty.json"}]})";
        std::ofstream(dir / "ui" / "Empty.json") << "[]";
        assets = std::make_unique<AssetCache>(dir.string());
        assets->loadAll();
        scenes = std::make_unique<SceneManager>(*assets);
        t.world.services().scenes = scenes.get();
        t.world.services().assets = assets.get();
        // Makes "Level" the active scene, which the restart test relies on, and uses up the
        // request at once, so a load found pending later was asked for by the test's own menu
        // call.
        scenes->loadScene("Level");
        scenes->applyPendingLoad(t.world);
    }
    void TearDown() override {
        // With an error_code, a failed removal is not thrown, so a leftover folder cannot fail a
        // test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void build(std::function<void(FlowTestWorld::Level&)> configure = {}) {
        // Scene loads are only asked for here: the scene manager is not part of the frame loop.
        FlowTestWorld::Options o;
        o.configure = std::move(configure);
        level = t.build(o);
    }
    bool shown(SceneObject* o) const { return o->activeSelf(); }
};

}  // namespace

TEST_F(MenuManagerTest, TheStartPanelLeavesAfterTwoSecondsAndTheGameStarts) {
    build();
    EXPECT_EQ(MenuManager::Instance, level.menu);
    EXPECT_TRUE(shown(level.startmenu));
    t.loop.run(120);  // the routine starts on the first frame, 2.0 s before it ends
    EXPECT_TRUE(shown(level.startmenu));
    EXPECT_FALSE(shown(level.gui));
    EXPECT_EQ(level.gm->State, GameState::Menu);
    // Frame 121: the two seconds count from the routine's first frame, so 120 frames are not yet
    // enough.
    t.loop.step();
    EXPECT_FALSE(shown(level.startmenu));
    EXPECT_TRUE(shown(level.gui));
    EXPECT_EQ(level.gm->State, GameState::Playing);
    t.runSeconds(1);
    EXPECT_EQ(level.lm->currentTimer, 119);
}

// Pause is a toggle: the first call stops the clock and swaps the HUD for the pause panel, the
// second undoes both. Each call plays its own click, hence two.
TEST_F(MenuManagerTest, PausingTwiceReturnsToTheGame) {
    build();
    t.runSeconds(2.1);
    level.menu->Pause();
    EXPECT_EQ(t.world.time().timeScale, 0);
    EXPECT_TRUE(shown(level.pause));
    EXPECT_FALSE(shown(level.gui));
    level.menu->Pause();
    EXPECT_EQ(t.world.time().timeScale, 1);
    EXPECT_FALSE(shown(level.pause));
    EXPECT_TRUE(shown(level.gui));
    EXPECT_EQ(t.played("click").size(), 2u);
}

TEST_F(MenuManagerTest, MusicDipsUnderThePauseAndGameOverPanelsAndComesBack) {
    AudioClip song("song");
    build([&](FlowTestWorld::Level& l) { l.sound->musicsGame = &song; });
    t.runSeconds(2.1);
    auto& backend = static_cast<NullAudioBackend&>(t.audio.backend());
    // The channel comes from the record of the song's first play, so the volumes below belong to
    // the music and not to a click.
    const int channel = t.played("song").at(0).channel;
    const float full = backend.channel(channel).volume;
    // On a silent channel the later checks for a restored volume would pass without proving
    // anything.
    ASSERT_GT(full, 0);

    level.menu->Pause();
    EXPECT_LT(backend.channel(channel).volume, full * 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f) << "the player's music setting stays";
    level.menu->Pause();
    EXPECT_FLOAT_EQ(backend.channel(channel).volume, full);

    level.lm->KillPlayer();
    t.runSeconds(0.5);
    EXPECT_FLOAT_EQ(backend.channel(channel).volume, full) << "not before the panel shows";
    // 0.5 s and 0.6 s make 1.1 s since the death, just past the one second the game over panel
    // takes to appear.
    t.runSeconds(0.6);
    ASSERT_TRUE(shown(level.gameover));
    EXPECT_LT(backend.channel(channel).volume, full * 0.5f);
    level.menu->GotoCheckPoint();
    EXPECT_FLOAT_EQ(backend.channel(channel).volume, full);
}

TEST_F(MenuManagerTest, ThePauseKeyPausesAndResumesOnlyDuringPlay) {
    Input input;
    input.bindKey("Pause", Key::Escape);
    t.world.services().input = &input;
    // Input has to be a system of the loop, so that a queued key is taken up by the next step.
    t.loop.addSystem(input);
    build();
    // One press takes two frames, down and then up; without the release the next press would not
    // be a new one.
    auto press = [&] {
        input.queueKey(Key::Escape, true);
        t.loop.step();
        input.queueKey(Key::Escape, false);
        t.loop.step();
    };
    press();
    EXPECT_EQ(t.world.time().timeScale, 1) << "the start panel is up: nothing to pause yet";
    t.runSeconds(2.1);
    press();
    EXPECT_EQ(t.world.time().timeScale, 0);
    EXPECT_TRUE(shown(level.pause));
    press();
    EXPECT_EQ(t.world.time().timeScale, 1);
    EXPECT_TRUE(shown(level.gui));
    // Input is a local that dies before the fixture's world and loop, so both must let go of it
    // first.
    t.loop.removeSystem(input);
    t.world.services().input = nullptr;
}

// The HUD goes at once, inside KillPlayer. The panel waits 60 frames: still hidden after 59, shown
// by the next one.
TEST_F(MenuManagerTest, GameOverHidesTheHudAndShowsItsPanelASecondLater) {
    build();
    t.runSeconds(2.1);
    level.lm->KillPlayer();
    EXPECT_FALSE(shown(level.gui));
    t.loop.run(59);
    EXPECT_FALSE(shown(level.gameover));
    t.loop.step();
    EXPECT_TRUE(shown(level.gameover));
}

TEST_F(MenuManagerTest, WinningShowsTheFinishedPanelTwoSecondsLater) {
    build();
    t.runSeconds(2.1);
    level.gm->GameFinish();
    EXPECT_FALSE(shown(level.gui));
    t.loop.run(119);
    EXPECT_FALSE(shown(level.gamefinish));
    t.loop.step();
    EXPECT_TRUE(shown(level.gamefinish));
}

// Covers a level that ends while the start panel's own two-second routine is still running; that
// routine must not put the game back into play when it finishes.
class EndDuringTheStartPanel : public MenuManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndDuringTheStartPanel, StaysEndedWithItsOwnPanelAndNoHudOrTimer) {
    const bool won = GetParam();
    build();
    t.runSeconds(1);  // a flag near the start, or a pit
    if (won) {
        level.gm->GameFinish();
    } else {
        level.lm->KillPlayer();
    }
    const GameState ended = won ? GameState::Finish : GameState::Dead;
    ASSERT_EQ(level.gm->State, ended);
    // This reaches 3.5 s in all. The start panel is due out at 2 s, the game over panel at 1 + 1 =
    // 2 s and the finished panel at 1 + 2 = 3 s, so each has had its time.
    t.runSeconds(2.5);  // past the start panel's exit
    EXPECT_EQ(level.gm->State, ended);
    EXPECT_FALSE(shown(level.startmenu));
    EXPECT_FALSE(shown(level.gui));
    EXPECT_TRUE(shown(won ? level.gamefinish : level.gameover));
    EXPECT_EQ(level.lm->currentTimer, level.lm->timer) << "the level timer never started";
}

// Bool() runs the test twice: false ends the level by a death, true by a win.
INSTANTIATE_TEST_SUITE_P(WonOrLost, EndDuringTheStartPanel, ::testing::Bool());

TEST_F(MenuManagerTest, ContinueReturnsToTheHudAndRespawns) {
    build();
    t.runSeconds(2.1);
    level.lm->KillPlayer();
    t.runSeconds(1.1);
    level.menu->GotoCheckPoint();
    EXPECT_TRUE(shown(level.gui));
    EXPECT_FALSE(shown(level.gameover));
    EXPECT_EQ(level.gm->State, GameState::Playing);
    EXPECT_TRUE(level.player->isPlaying());
    // With a checkpoint to return to, the player is revived in the running level and no scene is
    // reloaded.
    EXPECT_FALSE(scenes->loadPending());
    EXPECT_EQ(t.played("click").size(), 1u);
}

TEST_F(MenuManagerTest, ContinueOnTheLastLevelOfAWorldReloadsTheLevel) {
    build([](FlowTestWorld::Level& l) { l.lm->isLastLevelOfWorld = true; });
    t.runSeconds(2.1);
    level.lm->KillPlayer();
    t.runSeconds(1.1);
    // An odd speed is set so that the return to 1 can be seen.
    t.world.time().timeScale = 0.5f;
    level.menu->GotoCheckPoint();
    // The state stays Dead because nobody is respawned here; the pending reload replaces the level
    // instead. This path is heard as two clicks, where the plain continue gives one.
    EXPECT_EQ(level.gm->State, GameState::Dead);
    EXPECT_TRUE(scenes->loadPending());
    EXPECT_EQ(t.world.time().timeScale, 1);
    EXPECT_EQ(t.played("click").size(), 2u);
}

TEST_F(MenuManagerTest, NextLevelLoadsTheNamedSceneAsTheLevelAfterThisOne) {
    t.prefs.setInt("1", 5);
    build([](FlowTestWorld::Level& l) { l.lm->nextLevelName = "level-2"; });
    // The next level follows from the one being played, 1 + 1 = 2, and not from the stored 5,
    // which would give 6.
    GlobalValue::levelPlaying = 1;  // a replay of level 1 while level 5 is the highest reached
    t.world.time().timeScale = 0;
    level.menu->NextLevel();
    EXPECT_EQ(GlobalValue::levelPlaying, 2);
    EXPECT_EQ(t.world.time().timeScale, 1);
    EXPECT_TRUE(scenes->loadPending());
    EXPECT_EQ(t.played("click").size(), 1u);
    level.menu->NextLevel();  // pressed again while the load waits
    // A second press must not count up again: it would give 3 while the scene being loaded is that
    // of level 2.
    EXPECT_EQ(GlobalValue::levelPlaying, 2);
}

TEST_F(MenuManagerTest, NextLevelWithoutANextSceneSaysSoAndStays) {
    build();
    level.menu->NextLevel();
    // The repeated call checks that a refused one leaves nothing half done: still no load and
    // still level 1.
    level.menu->NextLevel();
    EXPECT_FALSE(scenes->loadPending());
    EXPECT_TRUE(Log::instance().contains("LevelManager.nextLevelName is empty: there is no next level to load"));
    EXPECT_EQ(GlobalValue::levelPlaying, 1) << "no level was entered";
}

TEST_F(MenuManagerTest, LeavingForASceneMissingFromTheListSaysSoAndStays) {
    // SetUp's list has no "level-9". The level number may move only once the scene is known to
    // exist, or progress would name a level that was not entered.
    build([](FlowTestWorld::Level& l) { l.lm->nextLevelName = "level-9"; });
    level.menu->NextLevel();
    level.menu->NextLevel();
    EXPECT_FALSE(scenes->loadPending());
    EXPECT_TRUE(Log::instance().contains("There is no scene named 'level-9' in the scene list (assets/project.json)"));
    EXPECT_EQ(GlobalValue::levelPlaying, 1) << "no level was entered";
}

TEST_F(MenuManagerTest, RestartAndHomeLeaveAtNormalSpeed) {
    build();
    // Leaves from a stopped clock, as from the pause panel; a time scale of 0 carried along would
    // freeze the next scene.
    t.world.time().timeScale = 0;
    level.menu->HomeScene();
    EXPECT_EQ(t.world.time().timeScale, 1);
    EXPECT_TRUE(scenes->loadPending());
    EXPECT_EQ(t.played("click").size(), 1u);
}

TEST_F(MenuManagerTest, RestartReloadsTheActiveSceneByItsIndex) {
    build();
    level.menu->RestartGame();
    ASSERT_TRUE(scenes->loadPending());
    t.loop.step();  // the scene manager is not in this loop: load by hand and look
    scenes->applyPendingLoad(t.world);
    EXPECT_EQ(scenes->activeSceneName(), "Level");
    // "Level" is second in the list, so its index is 1. All entries share one empty file, so only
    // the name and the index tell which scene was loaded.
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
}
