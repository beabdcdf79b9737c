/*
 * Checks the main menu on a whole engine: which worlds and levels a stored progress opens, how
 * panels switch, and how the way into and out of a level runs through the loading overlay, the
 * banner and the interstitial. Progress is the world reached plus a level progress for each world,
 * and the buttons turn these into locks when their panel shows. The shown calls ask the scene as
 * it is now, while textDrawn and overlayDrawn ask the last rendered frame, which can still be the
 * previous scene's. A load is first pending and happens in a later step, so tests count the steps
 * between.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "ads/AdControl.h"
#include "audio/SoundManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "flow/GlobalValue.h"
#include "ui/MainMenuHomeScene.h"
#include "ui/MainMenu_Level.h"
#include "ui/MenuEngine.h"
#include "ui/MenuManager.h"
#include "ui/ResetData.h"

using namespace cloudhop;
using cloudhop::test::MenuEngine;

namespace {

// Answers for the button's own state only, not whether its panel is on screen. A name that finds
// no button counts as not pressable.
bool pressable(MenuEngine& m, const std::string& button) {
    UiButton* b = m.get<UiButton>(button);
    return b && b->interactable;
}

// The cast is not checked: it holds as long as MenuEngine runs its engine on a NullRenderBackend.
NullRenderBackend& drawn(MenuEngine& m) { return static_cast<NullRenderBackend&>(m.engine->render().backend()); }

/// Whether the last rendered frame drew `text`.
bool textDrawn(MenuEngine& m, const std::string& text) {
    for (const auto& t : drawn(m).lastFrame().texts) {
        if (t.text == text) { return true; }
    }
    return false;
}

/// Whether the last rendered frame drew the loading overlay's text.
bool overlayDrawn(MenuEngine& m) { return textDrawn(m, "Loading..."); }

}  // namespace

TEST(MainMenuTest, WithNothingStoredOnlyTheFirstWorldAndItsFirstLevelAreOpen) {
    MenuEngine m;
    EXPECT_TRUE(m.shown("MainMenu/StartMenu"));
    EXPECT_FALSE(m.shown("MainMenu/WorldsChoose"));
    // Buttons set their locks when their panel shows them, so the panels have to be opened once
    // before the locks are read.
    m.visitAllPanels();
    EXPECT_TRUE(pressable(m, "World1"));
    EXPECT_FALSE(m.find("MainMenu/WorldsChoose/World1/Locked")->activeSelf());
    for (const char* w : {"World2", "World3"}) {
        EXPECT_FALSE(pressable(m, w)) << w;
        EXPECT_TRUE(m.find(std::string("MainMenu/WorldsChoose/") + w + "/Locked")->activeSelf()) << w;
    }
    EXPECT_TRUE(pressable(m, "World1Level1"));
    EXPECT_EQ(m.get<UiText>("MainMenu/LevelsChoose/World1Levels/World1Level1/Number")->text, "1");
    for (const char* l : {"World1Level2", "World1Level5", "World2Level1", "World3Level1"}) {
        EXPECT_FALSE(pressable(m, l)) << l;
    }
    // A locked level hides its number and shows its lock.
    EXPECT_FALSE(m.find("MainMenu/LevelsChoose/World1Levels/World1Level2/Number")->activeSelf());
    EXPECT_TRUE(m.find("MainMenu/LevelsChoose/World1Levels/World1Level2/Locked")->activeSelf());
}

TEST(MainMenuTest, LocksFollowTheStoredProgressWhateverItsValue) {
    struct Case {
        int worldReached;
        int world2Progress;
        bool world2Open, world2Level3Open, world3Open;
    };
    // A world opens when its number is at most worldReached, and a level when its world is open
    // and its number is at most that world's progress. For {2, 3}: 2 <= 2 opens world 2, 3 <= 3
    // opens its level 3, and 3 <= 2 fails, so world 3 stays shut.
    const Case cases[] = {
        {1, 5, false, false, false},              // progress in a world not reached yet opens nothing
        {2, 1, true, false, false},               // the world is open, its level 3 is not
        {2, 3, true, true, false},                // reached exactly
        {3, INT_MAX, true, true, true},           // the largest values
        {INT_MIN, INT_MAX, false, false, false},  // below every world
        {-7, 3, false, false, false},             // negative worlds reached
        {0, 3, false, false, false},
        {INT_MAX, INT_MIN, true, false, true},  // a level progress below 1 opens level 1 only
        {INT_MAX, 0, true, false, true},
    };
    for (const Case& c : cases) {
        MenuEngine m([&](PrefStore& p) {
            p.setInt(GlobalValue::WorldReached, c.worldReached);
            p.setInt(GlobalValue::levelProgressKey(2), c.world2Progress);
        });
        m.visitAllPanels();
        const std::string label = std::to_string(c.worldReached) + "/" + std::to_string(c.world2Progress);
        EXPECT_EQ(pressable(m, "World2"), c.world2Open) << label;
        EXPECT_EQ(pressable(m, "World3"), c.world3Open) << label;
        // Compared with the world's state and not with the progress: level 1 opens along with its
        // world, even where the stored progress is INT_MIN or 0.
        EXPECT_EQ(pressable(m, "World2Level1"), c.world2Open) << label;
        EXPECT_EQ(pressable(m, "World2Level3"), c.world2Level3Open) << label;
        // The first world and its first level are always open; a stored value below them says so once.
        EXPECT_TRUE(pressable(m, "World1")) << label;
        EXPECT_TRUE(pressable(m, "World1Level1")) << label;
        size_t worldLines = 0, levelLines = 0;
        for (const auto& l : Log::instance().tail()) {
            // rfind with position 0 matches only at the start of the line, and the bool adds 0 or
            // 1. The '2' is the key under which world 2's progress is stored.
            worldLines += l.rfind("Stored progress: 'WorldReached' is ", 0) == 0;
            levelLines += l.rfind("Stored progress: '2' is ", 0) == 0;
        }
        // One line for the whole visit, however many buttons it sets up. A stored 0 is reported
        // too, since the first world is 1.
        EXPECT_EQ(worldLines, c.worldReached < 1 ? 1u : 0u) << label;
        EXPECT_EQ(levelLines, c.world2Progress < 1 ? 1u : 0u) << label;
    }
    MenuEngine m([](PrefStore& p) { p.setInt(GlobalValue::WorldReached, -7); });
    m.visitAllPanels();
    EXPECT_TRUE(
        Log::instance().contains("Stored progress: 'WorldReached' is -7, below the first world; it reads as 1"));
}

// The lock is there as soon as a panel shows its buttons: a click in the very frame that shows the
// panel, before any of its buttons has had a frame, finds a locked button locked.
TEST(MainMenuTest, AClickInTheFrameThatShowsAPanelFindsItsLocksInPlace) {
    struct Case {
        std::vector<std::string> clicks;
        const char* name;
    };
    const Case cases[] = {
        {{"PlayButton", "World3"}, "a locked world"},
        {{"PlayButton", "World1", "World1Level3"}, "a locked level of an open world"},
        {{"PlayButton", "World1", "World1Level5"}, "the boss arena"},
    };
    for (const Case& c : cases) {
        MenuEngine m;
        // All clicks are queued before the first step, so they are handled without a frame between
        // them; m.click would run one after each.
        for (const std::string& b : c.clicks) { m.engine->input().queueButton({b, ButtonEvent::Kind::Click}); }
        m.step(3);
        EXPECT_FALSE(m.shown("MainMenu/LevelsChoose/World3Levels")) << c.name;
        EXPECT_EQ(m.engine->scenes().activeSceneName(), "MainMenu") << c.name;
        EXPECT_FALSE(m.engine->scenes().loadPending()) << c.name;
        // The note of the level in play must not move: had a locked click gone through, it would
        // read 3 or 5 here.
        EXPECT_EQ(GlobalValue::levelPlaying, 1) << c.name;
    }
    // The same clicks on open buttons go through, so the frame is the one that matters.
    MenuEngine m;
    for (const char* b : {"PlayButton", "World1", "World1Level1"}) {
        m.engine->input().queueButton({b, ButtonEvent::Kind::Click});
    }
    m.step();
    EXPECT_TRUE(m.engine->scenes().loadPending());
}

TEST(MainMenuTest, LockedButtonsCannotBePressed) {
    MenuEngine m;
    m.click("PlayButton");
    m.click("World2");
    EXPECT_TRUE(m.shown("MainMenu/WorldsChoose")) << "a locked world opens nothing";
    EXPECT_TRUE(Log::instance().contains(
        "Scripted click on 'MainMenu/WorldsChoose/World2' ignored: the button is hidden or not interactable"));
    m.click("World1");
    m.click("World1Level2");
    EXPECT_EQ(m.engine->scenes().activeSceneName(), "MainMenu");
    EXPECT_FALSE(m.engine->scenes().loadPending());
}

TEST(MainMenuTest, OpenWorldShowsOnlyThatWorldsLevelsAndNoneForANumberWithoutAGroup) {
    MenuEngine m;
    MainMenuHomeScene* home = MainMenuHomeScene::Instance;
    ASSERT_NE(home, nullptr);
    const char* groups[] = {"World1Levels", "World2Levels", "World3Levels"};
    // One home scene takes all the numbers in a row, so each call also has to hide the group that
    // the call before it showed. World 2 shows groups[1] alone; 0 and 4 match no index and show
    // none.
    for (int world : {1, 2, 3, 0, 4, -1, INT_MIN, INT_MAX}) {
        home->OpenWorld(world);
        EXPECT_TRUE(m.shown("MainMenu/LevelsChoose"));
        EXPECT_FALSE(m.shown("MainMenu/WorldsChoose"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(m.find(std::string("MainMenu/LevelsChoose/") + groups[i])->activeSelf(), i == world - 1)
                << "world " << world << ", group " << groups[i];
        }
    }
}

TEST(MainMenuTest, TheMenuButtonsSwitchPanelsWithAClickEach) {
    MenuEngine m;
    // Sounds from the start of the engine are dropped, so that the count below is of the ten
    // presses alone.
    m.engine->audio().clearPlayed();
    m.click("PlayButton");
    EXPECT_FALSE(m.shown("MainMenu/StartMenu"));
    EXPECT_TRUE(m.shown("MainMenu/WorldsChoose"));
    m.click("World1");
    EXPECT_TRUE(m.shown("MainMenu/LevelsChoose/World1Levels"));
    m.click("BackToWorlds");
    EXPECT_TRUE(m.shown("MainMenu/WorldsChoose"));
    EXPECT_FALSE(m.shown("MainMenu/LevelsChoose"));
    m.click("BackToStart");
    EXPECT_TRUE(m.shown("MainMenu/StartMenu"));
    m.click("CharactersButton");
    EXPECT_TRUE(m.shown("MainMenu/CharacterChoose"));
    m.click("CharactersBack");
    EXPECT_TRUE(m.shown("MainMenu/StartMenu"));
    m.click("HelpButton");
    EXPECT_TRUE(m.shown("MainMenu/Help"));
    m.click("HelpClose");
    EXPECT_FALSE(m.shown("MainMenu/Help"));
    m.click("ShopButton");
    EXPECT_TRUE(m.shown("MainMenu/Shop"));
    m.click("ShopClose");
    EXPECT_FALSE(m.shown("MainMenu/Shop"));
    size_t clicks = 0;
    for (const auto& s : m.engine->audio().played()) { clicks += s.clip == "click"; }
    EXPECT_EQ(clicks, 10u) << "every button of the menu clicks, the help and shop cards' too";
}

TEST(MainMenuTest, ALevelButtonRecordsTheLevelAndLoadsItBehindTheOverlayWithTheBannerHidden) {
    // Progress 2 in world 1 opens level 2, the one clicked below; world 1 itself needs nothing
    // stored.
    MenuEngine m([](PrefStore& p) { p.setInt(GlobalValue::levelProgressKey(1), 2); });
    m.step(100);  // the banner has loaded and shows
    ASSERT_TRUE(m.engine->ads().bannerShown());
    // These are static and outlive an engine. Set to 1 first, the 2 expected below can only have
    // come from the click.
    GlobalValue::worldPlaying = GlobalValue::levelPlaying = 1;
    m.click("PlayButton");
    m.click("World1");
    m.click("World1Level2");
    EXPECT_EQ(GlobalValue::worldPlaying, 1);
    EXPECT_EQ(GlobalValue::levelPlaying, 2);
    // Banner and overlay change with the press itself, while the load is carried out in the next
    // step.
    EXPECT_FALSE(m.engine->ads().bannerShown());
    EXPECT_TRUE(m.shown("LoadingOverlay"));
    m.step();
    EXPECT_EQ(m.engine->scenes().activeSceneName(), "world1-2");
    EXPECT_TRUE(m.find("Level/LoadingOverlay")) << "the level has its own overlay for the way out";
    EXPECT_FALSE(m.shown("Level/LoadingOverlay"));
}

TEST(MainMenuTest, AWayOutOfALevelDrawsTheOverlayForAFrameBeforeTheNextSceneLoads) {
    MenuEngine m({}, "movement-lab");
    m.step(130);  // the start panel has gone
    m.click("PauseButton");
    ASSERT_TRUE(m.shown("Level/Canvas/GamePause"));
    EXPECT_FALSE(overlayDrawn(m));
    m.click("PauseHome");
    EXPECT_EQ(m.engine->scenes().activeSceneName(), "movement-lab") << "the load waits for the overlay to be seen";
    EXPECT_TRUE(overlayDrawn(m));
    m.step(2);  // the load, then the menu's first drawn frame
    EXPECT_EQ(m.engine->scenes().activeSceneName(), "MainMenu");
    EXPECT_FALSE(overlayDrawn(m)) << "the menu's first frame, with its own overlay hidden";
    EXPECT_FALSE(m.engine->scenes().loadPending());

    m.engine->scenes().loadScene("movement-lab");  // a load without the overlay is not held back
    m.step();
    EXPECT_EQ(m.engine->scenes().activeSceneName(), "movement-lab");
}

TEST(MainMenuTest, AScenesFirstDrawnFrameComesAfterItsStartCodeHidPanels) {
    MenuEngine m({}, "movement-lab");
    m.step(130);
    ASSERT_NE(MenuManager::Instance, nullptr);
    MenuManager::Instance->HomeScene();
    m.step();  // the overlay's frame
    // Counted before the load step: the step that loads must not finish a frame, and the next one
    // must finish exactly one.
    const uint64_t levelFrames = drawn(m).framesEnded();
    m.step();
    ASSERT_EQ(m.engine->scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(drawn(m).framesEnded(), levelFrames) << "the menu, as authored, is not drawn";
    EXPECT_TRUE(overlayDrawn(m)) << "the level's last picture stays up meanwhile";
    m.step();
    ASSERT_EQ(drawn(m).framesEnded(), levelFrames + 1);
    ASSERT_NE(m.find("NotEnoughCoins/Panel"), nullptr);
    EXPECT_FALSE(m.shown("NotEnoughCoins/Panel"));
    EXPECT_FALSE(textDrawn(m, "Not enough coins")) << "a panel the menu hides at start flashed";
    EXPECT_TRUE(m.shown("MainMenu/StartMenu"));
    // A blank frame would also lack the text, so the picture has to hold something.
    EXPECT_FALSE(drawn(m).lastFrame().quads.empty());
}

TEST(MainMenuTest, ALevelButtonForAMissingSceneStaysInTheMenu) {
    MenuEngine m;
    // The banner has to be up first, or its staying up at the end would prove nothing.
    m.step(100);
    MainMenu_Level* button = m.get<MainMenu_Level>("World1Level1");
    ASSERT_NE(button, nullptr);
    // Points a real button at a scene that does not exist. The name has to be checked before the
    // banner is hidden and the overlay shown, or the player would be left with a loading screen
    // and no load.
    button->loadscene = "no-such-level";
    button->LoadScene();
    EXPECT_TRUE(
        Log::instance().contains("There is no scene named 'no-such-level' in the scene list (assets/project.json)"));
    EXPECT_FALSE(m.engine->scenes().loadPending());
    EXPECT_FALSE(m.shown("LoadingOverlay"));
    EXPECT_TRUE(m.engine->ads().bannerShown());
}

TEST(MainMenuTest, SoundOffInTheMenuSilencesTheLevelAndSoundOnRestoresIt) {
    MenuEngine m;
    AudioSystem& audio = m.engine->audio();
    m.click("SoundButton");
    EXPECT_EQ(audio.masterVolume(), 0);
    EXPECT_EQ(m.get<UiImage>("MainMenu/StartMenu/SoundButton/Icon")->sprite->name(), "menu/sound_off");
    // Loaded directly, without the overlay, to carry the silence through two scene changes: into a
    // level, then back to a menu built anew, whose icon has to follow the state of the sound.
    m.engine->scenes().loadScene("movement-lab");
    m.step(2);
    EXPECT_EQ(audio.masterVolume(), 0) << "muting is for the whole run, not the menu";
    m.engine->scenes().loadScene("MainMenu");
    m.step(2);
    EXPECT_EQ(m.get<UiImage>("MainMenu/StartMenu/SoundButton/Icon")->sprite->name(), "menu/sound_off")
        << "the switch shows the state it finds";
    // The reloaded switch must also act on the state it found: this press turns the sound on, not
    // off again.
    m.click("SoundButton");
    EXPECT_EQ(audio.masterVolume(), 1);
    EXPECT_EQ(m.get<UiImage>("MainMenu/StartMenu/SoundButton/Icon")->sprite->name(), "menu/sound_on");
}

TEST(MainMenuTest, ResetWipesEverythingAndUnlockAllOpensEveryWorldAndLevel) {
    // Coins and a bought hero give the test something to lose: unlocking has to keep them and the
    // reset has to wipe them.
    MenuEngine m([](PrefStore& p) {
        p.setInt(GlobalValue::Coins, 400);
        p.setInt(GlobalValue::characterKey(2), 1);
    });
    m.click("ToolsButton");
    EXPECT_TRUE(m.shown("MainMenu/Tools"));
    m.get<ResetData>("MainMenu")->UnlockAll();  // what the tools' button calls
    EXPECT_TRUE(m.shown("LoadingOverlay"));
    EXPECT_TRUE(m.engine->scenes().loadPending());
    EXPECT_EQ(m.pref(GlobalValue::WorldReached), INT_MAX);
    // Samples from both ends and the middle of the range: world 99 is still written, while 100
    // stays absent.
    for (int w : {1, 2, 50, 99}) { EXPECT_EQ(m.pref(GlobalValue::levelProgressKey(w)), 10000) << w; }
    EXPECT_EQ(m.pref(GlobalValue::levelProgressKey(100)), -999);
    EXPECT_EQ(m.pref(GlobalValue::Coins), 400);
    EXPECT_EQ(m.pref(GlobalValue::characterKey(3)), -999) << "characters stay as they are";
    m.step(2);  // the overlay's frame, then the menu reloads
    EXPECT_FALSE(m.shown("LoadingOverlay"));
    m.visitAllPanels();
    EXPECT_TRUE(pressable(m, "World3"));
    EXPECT_TRUE(pressable(m, "World3Level5"));

    m.click("ToolsButton");
    m.click("ResetAll");
    m.step();
    m.visitAllPanels();
    EXPECT_FALSE(pressable(m, "World2"));
    // The reset leaves the key absent and does not store a zero. The coins go the same way, so
    // their label finds nothing and hands out 25 as on a first start.
    EXPECT_EQ(m.pref(GlobalValue::characterKey(2)), -999);
    EXPECT_EQ(m.get<UiText>("MainMenu/CoinBar/Count")->text, "25") << "a fresh start gets the starting coins";
}

TEST(MainMenuTest, HomeFromALevelShowsTheInterstitialAndTheOverlayAndBringsTheBannerBack) {
    MenuEngine m;
    m.step(100);  // banner and interstitial loaded
    m.click("PlayButton");
    m.click("World1");
    m.click("World1Level1");
    m.step();
    ASSERT_EQ(m.engine->scenes().activeSceneName(), "world1-1");
    EXPECT_FALSE(m.engine->ads().bannerShown());
    m.step(130);
    ASSERT_NE(MenuManager::Instance, nullptr);
    // Leaving through HomeScene brings up the advert and the overlay at once; the load follows
    // while the advert is showing.
    MenuManager::Instance->HomeScene();
    EXPECT_TRUE(m.engine->ads().interstitialShown());
    EXPECT_TRUE(m.shown("Level/LoadingOverlay"));
    m.step(2);  // the overlay's frame, then the load
    EXPECT_EQ(m.engine->scenes().activeSceneName(), "MainMenu");
    EXPECT_TRUE(m.shown("MainMenu/StartMenu"));
    EXPECT_EQ(m.world().time().timeScale, 0) << "the menu waits behind the advert";
    // timeScale 0 stops the game's time but not the stepping, so the frames before the advert is
    // closed still pass.
    m.step(180);
    m.click("AdClose");
    EXPECT_FALSE(m.engine->ads().interstitialShown());
    EXPECT_EQ(m.world().time().timeScale, 1);
    EXPECT_TRUE(m.engine->ads().bannerShown());
    EXPECT_EQ(m.world().findObjectsOfType<AdControl>().size(), 1u) << "the menu's own copy removed itself";
}

TEST(MainMenuTest, EachWorldsButtonsOpenItsLevelsInOrderAndTheFifthTheBossArena) {
    // The boss arena wins the world without raising its level progress, so it must be the button
    // that winning level 4 opens, and no button may wait for a level past it.
    const char* const scenes[3][5] = {{"world1-1", "world1-2", "world1-3", "world1-4", "boss-1"},
                                      {"world2-1", "world2-2", "world2-3", "world2-4", "boss-2"},
                                      {"world3-1", "world3-2", "world3-3", "world3-4", "boss-3"}};
    for (int world = 1; world <= 3; ++world) {
        const std::string prefix = "World" + std::to_string(world) + "Level";
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE(prefix + std::to_string(level));
            // Progress is set to exactly the level under test, the lowest value that opens it, so
            // the button after it has to be locked. With progress 4, level 4 opens and level 5
            // does not.
            MenuEngine m([&](PrefStore& p) {
                p.setInt(GlobalValue::WorldReached, world);
                p.setInt(GlobalValue::levelProgressKey(world), level);
            });
            const std::string button = prefix + std::to_string(level);
            m.click("PlayButton");
            m.click("World" + std::to_string(world));
            ASSERT_TRUE(pressable(m, button));
            if (level < 5) { EXPECT_FALSE(pressable(m, prefix + std::to_string(level + 1))); }
            m.click(button);
            m.step();
            EXPECT_EQ(m.engine->scenes().activeSceneName(), scenes[world - 1][level - 1]);
        }
        MenuEngine m;
        const std::string sixth = "MainMenu/LevelsChoose/World" + std::to_string(world) + "Levels/" + prefix + "6";
        EXPECT_EQ(m.find(sixth), nullptr) << "a button no win can open";
    }
}

// A world goes by one name: its card, its level list's title and the start panel of each of its levels
// ("World N-M", no zero padding) agree.
TEST(MainMenuTest, EachWorldHasOneNameOnItsCardItsListAndItsLevels) {
    MenuEngine m;
    // The card shows the name alone and the list adds the number: "Frozen Cave" and "World 2:
    // Frozen Cave".
    const struct {
        int world;
        const char* name;
    } worlds[] = {{1, "Meadow"}, {2, "Frozen Cave"}, {3, "Ember Fortress"}};
    for (const auto& w : worlds) {
        const std::string n = std::to_string(w.world);
        EXPECT_EQ(m.get<UiText>("MainMenu/WorldsChoose/World" + n + "/Name")->text, w.name);
        EXPECT_EQ(m.get<UiText>("MainMenu/LevelsChoose/World" + n + "Levels/Title")->text,
                  "World " + n + ": " + w.name);
        // Four levels, since the fifth button leads to a boss scene with a name of another form.
        for (int level = 1; level <= 4; ++level) {
            const std::string id = n + "-" + std::to_string(level);
            // The level file is read as text, without loading the level. A file that cannot be
            // opened leaves the text empty, so the search fails and the test reports it.
            std::ifstream file(std::string(CLOUDHOP_SOURCE_DIR) + "/assets/levels/world" + id + ".tmx");
            std::stringstream text;
            text << file.rdbuf();
            // The match is literal, with attribute order and spacing, and the closing quote keeps
            // "World 1-1" from matching a longer name such as "World 1-10".
            EXPECT_NE(text.str().find("name=\"LevelName\" type=\"string\" value=\"World " + id + "\""),
                      std::string::npos)
                << "world" << id << " starts as \"World " << id << "\"";
        }
    }
}
