/*
 * Steps a level through time to check which checkpoint counts as reached, which objects are reset
 * on a respawn, and how the countdown runs, stops and is restored. Checkpoints are sorted by the
 * time build() returns, listeners are handed to them once the loop has stepped, and the player is
 * placed a tenth of a second in. Tests that start the game therefore run 0.2 s first, so that this
 * placing does not undo their own moves. The loop takes sixty steps a second, so exact timer
 * values can be expected after a given time.
 */
#include <gtest/gtest.h>

#include "flow/IPlayerRespawnListener.h"
#include "support/FlowTestWorld.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;

namespace {

/// A level object that only records its resets.
struct ResetProbe : Component, IPlayerRespawnListener {
    // Keeps the checkpoint that came with each reset, so a test can count the resets and see which
    // checkpoint caused them.
    std::vector<CheckPoint*> resets;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player&) override { resets.push_back(&checkpoint); }
};
CLOUDHOP_COMPONENT(ResetProbe)

class LevelManagerTest : public ::testing::Test {
protected:
    FlowTestWorld t;
    FlowTestWorld::Level level;

    /// A level without the menu, so that only the test starts the game.
    void build(std::vector<float> checkpointXs, std::function<void(FlowTestWorld::Level&)> configure = {}) {
        // No loop step is taken here, so the test itself decides when the level starts and can
        // look at it before that.
        FlowTestWorld::Options o;
        o.checkpointXs = std::move(checkpointXs);
        o.withMenu = false;
        o.configure = std::move(configure);
        level = t.build(o);
    }

    // The level is passed in because this is called from configure, when build() has not yet
    // assigned the fixture's own level.
    ResetProbe& probeAt(float x, FlowTestWorld::Level& l) {
        SceneObject& o = l.player->world().create("Probe");
        o.transform().setPosition({x, 0, 0});
        return o.add<ResetProbe>();
    }

    void movePlayerTo(float x) { level.player->transform().setPosition({x, 0, 0}); }
    // Only for a level with checkpoints: the index is -1 without them and selects nothing.
    CheckPoint* current() const {
        return level.lm->checkpoints[static_cast<size_t>(level.lm->currentCheckpointIndex)].get();
    }
};

}  // namespace

// By x the order is 0, 10, 10, 20, which are the built checkpoints 2, 1, 3 and 0. The two at 10
// must stay in the order 1, 3; a sort that is not stable could swap them.
TEST_F(LevelManagerTest, CheckpointsAreSortedByXKeepingTheSearchOrderOfEqualOnes) {
    build({20, 10, 0, 10});
    ASSERT_EQ(level.lm->checkpoints.size(), 4u);
    EXPECT_EQ(level.lm->checkpoints[0].get(), level.checkpoints[2]);
    EXPECT_EQ(level.lm->checkpoints[1].get(), level.checkpoints[1]);
    EXPECT_EQ(level.lm->checkpoints[2].get(), level.checkpoints[3]);
    EXPECT_EQ(level.lm->checkpoints[3].get(), level.checkpoints[0]);
    EXPECT_EQ(level.lm->currentCheckpointIndex, 0);
    EXPECT_EQ(level.lm->currentTimer, 120);
    // The copy starts at the full time, so a respawn before any further checkpoint has a time to
    // return to.
    EXPECT_EQ(level.lm->timerAtCheckpoint, 120);
}

TEST_F(LevelManagerTest, ALevelWithoutCheckpointsKeepsThePlayerWhereTheSceneHasIt) {
    build({});
    EXPECT_EQ(level.lm->currentCheckpointIndex, -1);
    movePlayerTo(7);
    // Half a second is well past the moment at which a player would be placed at a first
    // checkpoint.
    t.runSeconds(0.5);
    EXPECT_FLOAT_EQ(level.player->transform().position().x, 7);
    level.lm->GotoCheckPoint();  // the respawn step is skipped, the rest still happens
    EXPECT_TRUE(level.camera->isFollowing());
}

// A listener goes to the last checkpoint whose x is not greater than its own: 10 goes to the one
// at 10, 9.9 to the one at 0, 35 to the one at 20. The probe at -1 has none on its left and ends
// up in no list, as the sizes of 1 show.
TEST_F(LevelManagerTest, ListenersBelongToTheNearestCheckpointOnTheirLeft) {
    ResetProbe *atTen = nullptr, *justLeft = nullptr, *beforeAll = nullptr, *far = nullptr;
    build({0, 10, 20}, [&](FlowTestWorld::Level& l) {
        atTen = &probeAt(10, l);
        justLeft = &probeAt(9.9f, l);
        beforeAll = &probeAt(-1, l);
        far = &probeAt(35, l);
    });
    t.loop.step();
    const auto& cps = level.lm->checkpoints;
    ASSERT_EQ(cps[0]->respawnListeners.size(), 1u);
    EXPECT_EQ(cps[0]->respawnListeners[0].get(), justLeft);
    ASSERT_EQ(cps[1]->respawnListeners.size(), 1u);
    EXPECT_EQ(cps[1]->respawnListeners[0].get(), atTen);
    ASSERT_EQ(cps[2]->respawnListeners.size(), 1u);
    EXPECT_EQ(cps[2]->respawnListeners[0].get(), far);
    (void)beforeAll;
}

// Both checkpoints qualify, and the later in sorted order takes the probe. It is held by one list
// only, so a respawn cannot reset it twice.
TEST_F(LevelManagerTest, AListenerAtTwoCheckpointsOfEqualXGoesToTheLaterOne) {
    ResetProbe* probe = nullptr;
    build({10, 10}, [&](FlowTestWorld::Level& l) { probe = &probeAt(10, l); });
    t.loop.step();
    EXPECT_TRUE(level.lm->checkpoints[0]->respawnListeners.empty());
    ASSERT_EQ(level.lm->checkpoints[1]->respawnListeners.size(), 1u);
    EXPECT_EQ(level.lm->checkpoints[1]->respawnListeners[0].get(), probe);
}

TEST_F(LevelManagerTest, ThePlayerStartsAtTheFirstCheckpointATenthOfASecondIn) {
    ResetProbe* first = nullptr;
    ResetProbe* second = nullptr;
    // The first checkpoint is the one at 4, by x and not by the order of building. Each probe
    // belongs to a different checkpoint, so a reset from either would show.
    build({30, 4}, [&](FlowTestWorld::Level& l) {
        first = &probeAt(5, l);
        second = &probeAt(31, l);
        l.player->transform().setPosition({-50, 3, 0});
    });
    t.loop.run(5);  // 0.083 s
    EXPECT_FLOAT_EQ(level.player->transform().position().x, -50);
    t.loop.run(2);  // past 0.1 s
    EXPECT_FLOAT_EQ(level.player->transform().position().x, 4);
    EXPECT_FLOAT_EQ(level.player->transform().position().y, 1);
    // Nothing is reset at the start: what began in the first tenth of a second goes on.
    EXPECT_TRUE(first->resets.empty());
    EXPECT_TRUE(second->resets.empty());
}

TEST_F(LevelManagerTest, CheckpointsAreReachedOnlyStrictlyPastTheirXOnePerFrame) {
    build({0, 10, 20});
    t.runSeconds(0.2);
    level.gm->StartGame();
    level.gm->Point = 25;
    // Standing exactly at the checkpoint's x is not enough to reach it.
    movePlayerTo(10);
    t.loop.step();
    EXPECT_EQ(level.lm->currentCheckpointIndex, 0);
    EXPECT_TRUE(t.played("checkpoint").empty());

    // The checkpoint is taken in the first frame of these three seconds, so its timer copy stays
    // at 120 while the countdown goes on to 117, the value the next checkpoint copies.
    movePlayerTo(10.01f);
    t.runSeconds(3);  // some time goes by: the timer copy shows it
    EXPECT_EQ(level.lm->currentCheckpointIndex, 1);
    EXPECT_EQ(level.gm->checkpointPoint, 25);
    ASSERT_EQ(t.played("checkpoint").size(), 1u);
    EXPECT_FLOAT_EQ(t.played("checkpoint")[0].volume, 0.5f);
    EXPECT_EQ(level.lm->timerAtCheckpoint, 120);

    movePlayerTo(40);  // past two at once: they are taken one per frame
    t.loop.step();
    EXPECT_EQ(level.lm->currentCheckpointIndex, 2);
    EXPECT_EQ(level.lm->timerAtCheckpoint, 117);
    movePlayerTo(-10);  // going back never undoes a checkpoint
    t.loop.step();
    EXPECT_EQ(level.lm->currentCheckpointIndex, 2);
}

TEST_F(LevelManagerTest, TheTimerWarnsAtTheAlarmAndKillsAtZeroAfterItsFullTime) {
    t.prefs.setInt("Lives", 5);
    build({0});
    t.runSeconds(0.2);
    level.gm->StartGame();
    // One step short of a full second: the first tick must not come early.
    t.loop.run(59);
    EXPECT_EQ(level.lm->currentTimer, 120);
    t.loop.step();
    EXPECT_EQ(level.lm->currentTimer, 119);

    // 119 less 58 is 61, one above the alarm, so the warning must still be silent here.
    t.runSeconds(58);
    EXPECT_EQ(level.lm->currentTimer, 61);
    EXPECT_TRUE(t.played("hurryup").empty());
    t.runSeconds(1);
    EXPECT_EQ(level.lm->currentTimer, 60);
    ASSERT_EQ(t.played("hurryup").size(), 1u);
    EXPECT_FLOAT_EQ(t.played("hurryup")[0].volume, 0.5f);

    t.runSeconds(59);
    EXPECT_EQ(level.lm->currentTimer, 1);
    EXPECT_EQ(level.gm->State, GameState::Playing);
    EXPECT_TRUE(t.played("timeup").empty());
    t.runSeconds(1);  // the 120th tick
    EXPECT_EQ(level.lm->currentTimer, 0);
    EXPECT_EQ(t.played("timeup").size(), 1u);
    EXPECT_EQ(level.gm->State, GameState::Dead);
    EXPECT_FALSE(level.player->isPlaying());
    EXPECT_FALSE(level.camera->isFollowing());
    EXPECT_EQ(t.prefs.getInt("Lives", -1), 4);

    t.runSeconds(3);  // the chain has ended
    EXPECT_EQ(level.lm->currentTimer, 0);
    EXPECT_EQ(t.played("timeup").size(), 1u);
}

TEST_F(LevelManagerTest, AnAlarmAtZeroStillLetsTheTimeRunOut) {
    build({0}, [](FlowTestWorld::Level& l) {
        l.lm->timer = 3;
        // The alarm and the end now fall on the same tick. The end has to win, or the player would
        // outlive the countdown.
        l.lm->alarmTimeLess = 0;
    });
    t.runSeconds(0.2);
    level.gm->StartGame();
    t.runSeconds(3);
    EXPECT_EQ(level.lm->currentTimer, 0);
    EXPECT_EQ(level.gm->State, GameState::Dead);
    EXPECT_EQ(t.played("timeup").size(), 1u);
    EXPECT_TRUE(t.played("hurryup").empty());
}

TEST_F(LevelManagerTest, TheTimerStopsWhenTheGameIsNotPlayingAndKeepsItsValue) {
    build({0});
    t.runSeconds(0.2);
    level.gm->StartGame();
    t.runSeconds(5);
    // Five seconds of play take 120 to 115, and the five after leaving Playing take nothing more.
    level.gm->State = GameState::Finish;
    t.runSeconds(5);
    EXPECT_EQ(level.lm->currentTimer, 115);
}

TEST_F(LevelManagerTest, PausingFreezesTheCountdown) {
    build({0});
    t.runSeconds(0.2);
    level.gm->StartGame();
    t.runSeconds(2);
    // The loop goes on stepping, but no game time passes, so ten seconds of steps leave the 118
    // alone.
    t.world.time().timeScale = 0;
    t.runSeconds(10);
    EXPECT_EQ(level.lm->currentTimer, 118);
    t.world.time().timeScale = 1;
    t.runSeconds(1);
    EXPECT_EQ(level.lm->currentTimer, 117);
}

// The time goes from 80 to 70 when the checkpoint at 10 is passed, then to 10 before the death.
// Continuing brings back 70, neither the full 80 nor the 10 that were left.
TEST_F(LevelManagerTest, ContinuingRespawnsAtTheReachedCheckpointWithItsTimeAndListeners) {
    ResetProbe *early = nullptr, *mine = nullptr;
    build({0, 10}, [&](FlowTestWorld::Level& l) {
        l.lm->timer = 80;
        early = &probeAt(3, l);
        mine = &probeAt(12, l);
    });
    t.runSeconds(0.2);
    level.gm->StartGame();
    t.runSeconds(10);  // 70 left
    movePlayerTo(11);
    t.loop.step();
    EXPECT_EQ(level.lm->timerAtCheckpoint, 70);
    t.runSeconds(60);  // 10 left
    movePlayerTo(15);
    level.lm->KillPlayer();
    EXPECT_EQ(level.gm->State, GameState::Dead);
    EXPECT_FALSE(level.camera->isFollowing());
    t.runSeconds(2);
    EXPECT_EQ(level.lm->currentTimer, 10);

    // Counted just before the continue, so that only resets caused by it matter.
    const size_t earlyResets = early->resets.size();
    level.gm->GotoCheckPoint();
    EXPECT_EQ(level.lm->currentTimer, 70);
    EXPECT_FLOAT_EQ(level.player->transform().position().x, 10);
    EXPECT_TRUE(level.player->isPlaying());
    EXPECT_EQ(level.player->Health(), 3);
    EXPECT_TRUE(level.camera->isFollowing());
    ASSERT_EQ(mine->resets.size(), 1u);
    EXPECT_EQ(mine->resets[0], current());
    EXPECT_EQ(early->resets.size(), earlyResets);  // earlier checkpoints' objects stay as they are
    // The death ended the countdown, so the respawn must start it again, and only once: two
    // running together would take two off in this second.
    t.runSeconds(1);
    EXPECT_EQ(level.lm->currentTimer, 69);
}

TEST_F(LevelManagerTest, ContinuingBeforeAnyCheckpointRestoresTheFullTime) {
    build({0, 50});
    t.runSeconds(0.2);
    level.gm->StartGame();
    t.runSeconds(30);
    level.lm->KillPlayer();
    level.gm->GotoCheckPoint();
    // 90 were left at the death, but no checkpoint had been passed, so the copy still holds the
    // full time.
    EXPECT_EQ(level.lm->currentTimer, 120);
    EXPECT_FLOAT_EQ(level.player->transform().position().x, 0);
}

TEST_F(LevelManagerTest, InactiveListenersAreStillResetAndDestroyedOnesAreSkipped) {
    ResetProbe *hidden = nullptr, *gone = nullptr;
    build({0}, [&](FlowTestWorld::Level& l) {
        hidden = &probeAt(1, l);
        gone = &probeAt(2, l);
    });
    // This step puts both probes in the checkpoint's list. Only then is one hidden and the other
    // destroyed, so the respawn meets a list made before those changes.
    t.loop.step();
    hidden->gameObject().setActive(false);
    t.world.destroy(gone->gameObject());
    t.loop.step();
    level.lm->GotoCheckPoint();
    EXPECT_EQ(hidden->resets.size(), 1u);
}
