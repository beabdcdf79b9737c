/*
 * Checks what the panels write and show when they are attached to a level from FlowTestWorld. The
 * configure callback adds a panel component and its child labels and groups while the level is
 * being built, and the test keeps plain pointers to them. Tests then change the managers or the
 * stored preferences, run frames and read the texts and active flags back. Where timing matters,
 * the frame just before a change is checked as well as the change itself.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiText.h"
#include "support/FlowTestWorld.h"
#include "ui/HealthBar.h"
#include "ui/Menu_GUI.h"
#include "ui/Menu_Gamefinish.h"
#include "ui/Menu_Gameover.h"
#include "ui/Menu_StartScreen.h"

using namespace cloudhop;
using cloudhop::test::FlowTestWorld;

namespace {

class PanelsTest : public ::testing::Test {
protected:
    FlowTestWorld t;
    FlowTestWorld::Level level;

    // The initial text stands for what the scene file would hold; a test that passes a marker can
    // tell whether the panel has written to the label. The world owns the object, so callers keep
    // only its address.
    UiText& label(SceneObject& parent, const std::string& name, const std::string& initial = "") {
        UiText& text = t.world.create(name, &parent).add<UiText>();
        text.text = initial;
        return text;
    }
    SceneObject& group(SceneObject& parent, const std::string& name, bool active = true) {
        SceneObject& o = t.world.create(name, &parent);
        o.setActive(active);
        return o;
    }
};

}  // namespace

TEST_F(PanelsTest, StartPanelShowsTheLevelNameAndLives) {
    Menu_StartScreen* start = nullptr;
    t.prefs.setInt("Lives", 4);
    level = t.build({.configure = [&](FlowTestWorld::Level& l) {
        l.lm->LevelName = "World 2-3";
        start = &l.startmenu->add<Menu_StartScreen>();
        start->levelName = &label(*l.startmenu, "LevelName");
        start->lives = &label(*l.startmenu, "Lives");
    }});
    // The texts are read after a frame has run, since the panel fills its labels from the level
    // and the preferences and not during build.
    t.loop.step();
    EXPECT_EQ(start->levelName->text, "World 2-3");
    EXPECT_EQ(start->lives->text, "x4");
}

// Score is padded to seven digits and the timer to three, coins and bullets are plain, and lives
// get an x in front. The values are set once the HUD is up, and one frame is enough to carry them
// to the labels.
TEST_F(PanelsTest, HudWritesEveryCounterInItsForm) {
    Menu_GUI* hud = nullptr;
    level = t.build({.configure = [&](FlowTestWorld::Level& l) {
        hud = &l.gui->add<Menu_GUI>();
        hud->scoreText = &label(*l.gui, "Score");
        hud->coinText = &label(*l.gui, "Coins");
        hud->timerText = &label(*l.gui, "Timer");
        hud->bulletText = &label(*l.gui, "Bullets");
        hud->liveText = &label(*l.gui, "Lives");
    }});
    t.runSeconds(2.1);  // the HUD is up
    level.gm->Point = 42;
    level.gm->Coin = 1234;
    level.gm->Bullet = 3;
    level.lm->currentTimer = 7;
    t.prefs.setInt("Lives", 12);
    t.loop.step();
    EXPECT_EQ(hud->scoreText->text, "0000042");
    EXPECT_EQ(hud->coinText->text, "1234");
    EXPECT_EQ(hud->timerText->text, "007");
    EXPECT_EQ(hud->bulletText->text, "3");
    EXPECT_EQ(hud->liveText->text, "x12");
}

TEST_F(PanelsTest, HealthBarFollowsThePlayersHealth) {
    HealthBar* bar = nullptr;
    SceneObject* fill = nullptr;
    level = t.build({.configure = [&](FlowTestWorld::Level& l) {
        SceneObject& o = group(*l.gui, "HealthBar");
        bar = &o.add<HealthBar>();
        fill = &group(o, "Fill");
        bar->forceGroundSprite = fill;
    }});
    t.runSeconds(2.1);
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 1);
    level.player->TakeDamage(1, {}, nullptr);
    t.loop.step();
    // One point of damage leaves 2 of 3 health, and the fill's x scale is that fraction; y stays
    // 1, so the bar shrinks only in length.
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 2.f / 3.f);
    EXPECT_FLOAT_EQ(fill->transform().localScale().y, 1);
}

namespace {

// Pointers into the level's world, filled in by build and not owned here.
struct GameoverPanel {
    Menu_Gameover* panel = nullptr;
    SceneObject *next = nullptr, *startOver = nullptr, *buttons = nullptr, *timeUp = nullptr;
};

}  // namespace

class GameoverPanelTest : public PanelsTest {
protected:
    GameoverPanel g;
    void build(std::function<void(FlowTestWorld::Level&)> extra = {}) {
        level = t.build({.configure = [&](FlowTestWorld::Level& l) {
            g.panel = &l.gameover->add<Menu_Gameover>();
            g.panel->liveText = &label(*l.gameover, "Lives", "??");
            g.buttons = &group(*l.gameover, "Buttons");
            g.next = &group(*g.buttons, "Next");
            // StartOver and TimeUp begin hidden while Buttons and Next begin shown, so each check
            // for the opposite state proves that the panel changed it.
            g.startOver = &group(*l.gameover, "StartOver", false);
            g.panel->Next = g.next;
            g.panel->Buttons = g.buttons;
            g.panel->StartOver = g.startOver;
            g.timeUp = &group(*l.gameover, "TimeUp", false);
            g.panel->timeUpText = g.timeUp;
            // The extra setup comes last, so it can override what was set above it.
            if (extra) { extra(l); }
        }});
        t.runSeconds(2.1);
    }
    // Needs a level already in play, which build provides by running past the start panel. One
    // second is exactly the panel's delay, so frames run after this count from its appearance.
    void die() {
        level.lm->KillPlayer();
        t.runSeconds(1.0);  // the panel is shown
    }
};

// The panel first shows the count from before the death, 03, for a second. On the 60th frame it
// drops to 02 and the buttons appear with it.
TEST_F(GameoverPanelTest, WithLivesLeftCountsTheLostLifeThenOffersTheButtons) {
    t.prefs.setInt("Lives", 3);
    build();
    die();
    EXPECT_EQ(g.panel->liveText->text, "03");
    EXPECT_FALSE(g.buttons->activeSelf());
    t.loop.run(59);
    EXPECT_EQ(g.panel->liveText->text, "03");
    t.loop.step();
    EXPECT_EQ(g.panel->liveText->text, "02");
    EXPECT_TRUE(g.buttons->activeSelf());
    EXPECT_FALSE(g.startOver->activeSelf());
}

TEST_F(GameoverPanelTest, WithNoLivesLeftOffersOnlyStartingOver) {
    t.prefs.setInt("Lives", 1);
    build();
    die();
    // The store already holds the starting lives again: the panel goes by isNoLives.
    EXPECT_EQ(t.prefs.getInt("Lives", -1), 10);
    EXPECT_EQ(g.panel->liveText->text, "01");
    t.runSeconds(1.0);
    EXPECT_EQ(g.panel->liveText->text, "00");
    EXPECT_TRUE(g.startOver->activeSelf());
    EXPECT_FALSE(g.buttons->activeSelf());
}

TEST_F(GameoverPanelTest, NextIsOfferedOnlyBelowTheHighestLevelReached) {
    // The key is the world number: in world 2 the highest level reached is 3. Level 2 is below it,
    // so Next is offered; levels 3 and 4 are not.
    t.prefs.setInt("2", 3);
    build();
    GlobalValue::worldPlaying = 2;
    struct Case {
        int levelPlaying;
        bool nextShown;
    };
    for (Case c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
        GlobalValue::levelPlaying = c.levelPlaying;
        // Starts from the wrong state, so the check passes only if the panel sets Next itself.
        g.next->setActive(!c.nextShown);
        // Next is decided when the panel becomes active, so switching it off and on decides again
        // for the new level without running a frame.
        level.gameover->setActive(false);
        level.gameover->setActive(true);
        EXPECT_EQ(g.next->activeSelf(), c.nextShown) << "level " << c.levelPlaying;
    }
}

TEST_F(GameoverPanelTest, SaysTimeUpOnlyWhenTheClockEndedTheLife) {
    t.prefs.setInt("Lives", 5);
    build([](FlowTestWorld::Level& l) { l.lm->timer = 3; });
    // The clock starts when the start panel leaves, at about 2 s. Build has used 2.1 s, so 3.2 s
    // more brings the three-second timer to 0.
    t.runSeconds(3.2);
    ASSERT_EQ(level.lm->currentTimer, 0);
    t.runSeconds(1.0);
    ASSERT_TRUE(level.gameover->activeSelf());
    EXPECT_TRUE(g.timeUp->activeSelf());

    level.menu->GotoCheckPoint();
    // Continuing must clear the flag, or the next death, by whatever cause, would still be blamed
    // on the clock.
    EXPECT_FALSE(level.lm->timeUp);
    die();
    ASSERT_TRUE(level.gameover->activeSelf());
    EXPECT_FALSE(g.timeUp->activeSelf()) << "a hazard's death after a time-up says nothing of the clock";
}

TEST_F(GameoverPanelTest, NextIsHiddenOnTheLastLevelOfAWorld) {
    build([](FlowTestWorld::Level& l) { l.lm->isLastLevelOfWorld = true; });
    die();
    EXPECT_FALSE(g.next->activeSelf());
}

class GamefinishPanelTest : public PanelsTest {
protected:
    Menu_Gamefinish* panel = nullptr;
    SceneObject* buttons = nullptr;
    void build() {
        level = t.build({.configure = [&](FlowTestWorld::Level& l) {
            panel = &l.gamefinish->add<Menu_Gamefinish>();
            // The marker texts show whether the panel has written to its labels; with no time left
            // they must stay.
            panel->scoreText = &label(*l.gamefinish, "Score", "scene score");
            panel->timerText = &label(*l.gamefinish, "Timer", "scene timer");
            buttons = &group(*l.gamefinish, "Buttons");
            panel->Buttons = buttons;
            panel->soundCouting = &t.tickClip;
        }});
        t.runSeconds(2.1);
    }
    // The timer and points are set before the win because the panel reads them when its count
    // begins. After 2.0 s the panel is up, and the extra frame starts the count without moving a
    // second yet.
    void winWith(int secondsLeft, int points) {
        level.lm->currentTimer = secondsLeft;
        level.gm->Point = points;
        level.gm->GameFinish();
        t.runSeconds(2.0);  // the panel is shown
        t.loop.step();      // its first frame: the count begins
    }
};

TEST_F(GamefinishPanelTest, CountsTheSecondsLeftIntoTheScoreOnePerFrame) {
    build();
    winWith(5, 100);
    EXPECT_FALSE(buttons->activeSelf());
    // Each frame moves one second into the score with one tick sound: 5 frames take the timer from
    // 5 to 0 and the score from 100 to 105. The buttons wait for the frame after the last one.
    for (int i = 0; i < 5; ++i) { t.loop.step(); }
    EXPECT_EQ(panel->timerText->text, "000");
    EXPECT_EQ(panel->scoreText->text, "0000105");
    EXPECT_EQ(t.played("tick").size(), 5u);
    EXPECT_FALSE(buttons->activeSelf());
    t.loop.step();
    EXPECT_TRUE(buttons->activeSelf());
    // Only the panel counts: the game's own values are untouched.
    EXPECT_EQ(level.gm->Point, 100);
    EXPECT_EQ(level.lm->currentTimer, 5);
}

// With 0 seconds there is nothing to count, so the buttons come on the very next frame, without a
// tick.
TEST_F(GamefinishPanelTest, WithNoTimeLeftShowsTheButtonsAndLeavesTheLabels) {
    build();
    winWith(0, 100);
    EXPECT_FALSE(buttons->activeSelf());
    t.loop.step();
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(panel->timerText->text, "scene timer");
    EXPECT_EQ(panel->scoreText->text, "scene score");
    EXPECT_TRUE(t.played("tick").empty());
}
