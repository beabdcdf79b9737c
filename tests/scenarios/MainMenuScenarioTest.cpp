// Plays the game from its main menu on the real binary, driven by button clicks the way a player
// taps them, and checks what each path stores.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "scenarios/ScenarioRun.h"

using cloudhop::Value;
using cloudhop::test::ScenarioRun;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

/// Writes an input file: `lines` as given, plus world1-1's winning run shifted to start at `levelStart`.
std::filesystem::path script(const ScenarioRun& run, const std::string& lines, int levelStart = -1) {
    const auto path = run.dir() / "input.txt";
    std::ofstream out(path);
    out << lines;
    if (levelStart >= 0) {
        std::ifstream win(kSource / "tests/scenarios/inputs/world1-1.in");
        std::string line;
        const std::regex event(R"(^(\d+)\s+(.*)$)");
        std::smatch m;
        while (std::getline(win, line)) {
            if (std::regex_match(line, m, event)) { out << std::stoi(m[1]) + levelStart << ' ' << m[2] << '\n'; }
        }
    }
    return path;
}

bool active(const ScenarioRun& run, const std::string& path) {
    const Value* o = run.object(path);
    return o && o->find("active")->asBool();
}

bool noClickIgnored(const ScenarioRun& run) { return run.output().find("ignored") == std::string::npos; }

}  // namespace

TEST(MainMenuScenario, FromNothingWinLevelOneGoHomeAndEnterTheLevelItOpened) {
    ScenarioRun run("menu-win");
    // The menu's buttons take input from their second frame; level 1 is pressed in frame 9 and loads
    // at the end of frame 10, once the overlay has been drawn.
    const std::string clicks = "5 click PlayButton\n7 click World1\n9 click World1Level1\n"
                               // Won and its time counted by frame 1780; home shows the interstitial,
                               // closable 3 s later.
                               "1786 click FinishHome\n1971 click AdClose\n"
                               "1976 click PlayButton\n1979 click World1\n1982 click World1Level2\n";
    ASSERT_EQ(run.run("MainMenu", script(run, clicks, 10), 1991), 0) << run.output();
    EXPECT_TRUE(noClickIgnored(run)) << run.output();
    EXPECT_EQ(run.state().find("scene")->asString(), "world1-2") << "level 2 of world 1";
    EXPECT_EQ(run.pref("1", -1), 2) << "winning level 1 opened level 2";
    EXPECT_TRUE(run.logged("Unlock new level"));
    EXPECT_TRUE(run.logged("HandleAdOpened event received")) << "going home showed the interstitial";
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));
    const Value* gm = run.fields("GameManager");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->find("State")->asString(), "Menu") << "level 2 has just started";
    EXPECT_FALSE(active(run, "HouseAds/HouseBanner")) << "no banner during a level";
}

TEST(MainMenuScenario, BuyALifeWithTheStartingCoins) {
    ScenarioRun run("menu-shop");
    ASSERT_EQ(run.run("MainMenu", script(run, "5 click ShopButton\n7 click BuyLife\n"), 20), 0) << run.output();
    EXPECT_TRUE(noClickIgnored(run)) << run.output();
    EXPECT_EQ(run.pref("Coins", -1), 5);  // 25 to start with, a life costs 20
    EXPECT_EQ(run.pref("Lives", -1), 11);
    EXPECT_EQ(run.soundsOf("coin"), 1);
}

TEST(MainMenuScenario, WatchARewardedVideoToTheEndForFiftyCoins) {
    ScenarioRun run("menu-reward");
    // Two lives cost 40 of the 25 coins: the second purchase offers the video (loaded after 1.5 s).
    const std::string clicks = "5 click ShopButton\n7 click BuyLife\n100 click BuyLife\n"
                               "102 click WatchVideo\n410 click RewardedClose\n";
    ASSERT_EQ(run.run("MainMenu", script(run, clicks), 420), 0) << run.output();
    EXPECT_TRUE(noClickIgnored(run)) << run.output();
    EXPECT_EQ(run.pref("Lives", -1), 11);
    EXPECT_EQ(run.pref("Coins", -1), 55);
    EXPECT_TRUE(run.logged("HandleRewardBasedVideoRewarded event received for 10 coins"));
    EXPECT_TRUE(run.logged("HandleRewardBasedVideoClosed event received"));
    EXPECT_FALSE(active(run, "MainMenu/NotEnoughCoins/Panel"));
}

TEST(MainMenuScenario, PickTheSecondHeroAndPlayTheLevelWithIt) {
    ScenarioRun run("menu-hero");
    run.seed("Coins", 100);
    const std::string clicks = "5 click CharactersButton\n7 click Character2\n9 click Character2\n"
                               "11 click CharactersBack\n13 click PlayButton\n15 click World1\n17 click World1Level1\n";
    ASSERT_EQ(run.run("MainMenu", script(run, clicks), 160), 0) << run.output();
    EXPECT_TRUE(noClickIgnored(run)) << run.output();
    EXPECT_EQ(run.pref("Coins", -1), 40);
    EXPECT_EQ(run.pref("choosenCharacterID", -1), 2);
    EXPECT_EQ(run.state().find("scene")->asString(), "world1-1");
    EXPECT_EQ(run.object("Player"), nullptr);
    ASSERT_NE(run.object("Frost"), nullptr) << run.output();
    EXPECT_TRUE(active(run, "Level/Canvas/GUI"));
    const Value* portrait = nullptr;
    for (const Value& c : run.object("Level/Canvas/GUI/HeadIcon")->find("components")->asArray()) {
        if (c.find("type")->asString() == "UiImage") { portrait = c.find("fields"); }
    }
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->find("sprite")->asString(), "Frost");
}

TEST(MainMenuScenario, AdvertUnitIdentifiersStayOutOfTheLogAndTheDump) {
    ScenarioRun run("menu-secrets");
    std::ofstream(run.dir() / "data" / "settings.json")
        << R"({"ads": {"units": {"banner": "acct-secret-banner", "interstitial": "", "rewarded": "acct-secret-video"}}})";
    const std::string clicks = "5 click ShopButton\n7 click BuyLife\n100 click BuyLife\n102 click WatchVideo\n";
    ASSERT_EQ(run.run("MainMenu", script(run, clicks), 200), 0) << run.output();
    EXPECT_TRUE(run.logged("HandleFailedToReceiveAd event received with message: No ad unit identifier is set for "
                           "this advert"))
        << "the empty interstitial unit fails to load";
    EXPECT_TRUE(run.logged("HandleRewardBasedVideoOpened event received"));
    std::ifstream dump(run.dir() / "state.json");
    const std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("acct-secret"), std::string::npos);
    EXPECT_EQ(run.output().find("acct-secret"), std::string::npos) << run.output();
}

// Keys alone: Enter through the menu into level 1, the level won, down to Home on its complete panel,
// the interstitial closed with Escape once it offers a close, and Enter on the menu again.
TEST(MainMenuScenario, KeysAloneWinALevelGoHomeAndCloseTheAdvert) {
    ScenarioRun run("menu-keys");
    const std::string keys = "5 press Return\n8 press Return\n11 press Return\n"
                             "1788 press Down\n1790 press Down\n1792 press Return\n"
                             "1900 press Escape\n"  // the advert offers no close yet
                             "1974 press Escape\n1978 press Return\n";
    ASSERT_EQ(run.run("MainMenu", script(run, keys, 12), 1985), 0) << run.output();
    EXPECT_EQ(run.pref("1", -1), 2) << "level 1 was won";
    EXPECT_EQ(run.state().find("scene")->asString(), "MainMenu") << "Home, not Next";
    EXPECT_TRUE(run.logged("HandleAdClosed event received"));
    EXPECT_FALSE(active(run, "HouseAds/HouseFullScreen"));
    EXPECT_TRUE(active(run, "MainMenu/WorldsChoose")) << "Enter pressed Play";
}

// A pad alone: the d-pad and stick move the focus, A presses, B backs out, Start pauses.
TEST(MainMenuScenario, APadAloneBuysALifeEntersALevelAndPausesAndResumes) {
    ScenarioRun run("menu-pad");
    std::string lines;
    for (auto [frame, action] : std::vector<std::pair<int, const char*>>{{5, "Down"},
                                                                         {7, "Down"},
                                                                         {9, "MoveRight"},
                                                                         {11, "Jump"},   // Shop
                                                                         {13, "Jump"},   // Buy a life
                                                                         {15, "Shoot"},  // B: close
                                                                         {17, "Jump"},
                                                                         {19, "Jump"},
                                                                         {21, "Jump"},  // world 1 level 1
                                                                         {200, "Pause"},
                                                                         {203, "Down"},
                                                                         {206, "Shoot"}}) {
        lines += std::to_string(frame) + " pad down " + action + "\n" + std::to_string(frame + 1) + " pad up " +
                 action + "\n";
    }
    ASSERT_EQ(run.run("MainMenu", script(run, lines), 205), 0) << run.output();
    EXPECT_EQ(run.pref("Lives", -1), 11);
    EXPECT_EQ(run.pref("Coins", -1), 5);
    EXPECT_EQ(run.state().find("scene")->asString(), "world1-1");
    EXPECT_TRUE(active(run, "Level/Canvas/GamePause")) << "Start paused";

    ScenarioRun on("menu-pad-on");
    ASSERT_EQ(on.run("MainMenu", script(on, lines), 240), 0) << on.output();
    EXPECT_FALSE(active(on, "Level/Canvas/GamePause")) << "B resumed";
    EXPECT_TRUE(active(on, "Level/Canvas/GUI"));
}

TEST(MainMenuScenario, QuitEndsTheRunAtOnce) {
    ScenarioRun run("menu-quit");
    ASSERT_EQ(run.run("MainMenu", script(run, "5 click QuitButton\n"), 100), 0) << run.output();
    EXPECT_EQ(run.state().find("frame")->asInt(), 5);
}
