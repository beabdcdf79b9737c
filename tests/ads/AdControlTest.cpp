/*
 * Exercises AdControl against a fake advert service and a preference store held in memory. The
 * fixture hands both to a world, make() adds the component and steps one frame, and each test then
 * fires advert events by hand. Results are read from the fake's counters, the stored coins and the
 * log.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ads/AdControl.h"
#include "ads/FakeAdService.h"
#include "ads/ServiceCalling.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/platform/Settings.h"
#include "flow/GlobalValue.h"

using namespace cloudhop;
using cloudhop::test::FakeAdService;

namespace {

class AdControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().setEcho(false);
        // The log is one instance shared by the whole program, so lines left by an earlier test
        // could otherwise satisfy logged().
        Log::instance().clear();
        // The three units share a prefix, which lets one search find any of them in the log.
        settings.adUnits = {"secret-banner-unit", "secret-interstitial-unit", "secret-rewarded-unit"};
        world.services().prefs = &prefs;
        world.services().ads = &ads;
        world.services().settings = &settings;
    }
    // The frame step lets the new component set itself up before the test looks at it. Services
    // must therefore be changed before this call, not after.
    AdControl& make(const std::string& name = "AdControl") {
        AdControl& a = world.create(name).add<AdControl>();
        loop.step();
        return a;
    }
    bool logged(const std::string& line) const { return Log::instance().contains(line); }

    // Members are destroyed in reverse order, so the loop and the world go first, while the
    // services whose addresses the world holds still exist.
    MemoryPrefStore prefs;
    FakeAdService ads;
    Settings settings;
    World world;
    FrameLoop loop{world};
};

}  // namespace

// One frame must yield exactly one of each: a single initialization, banner, video request and
// interstitial request.
TEST_F(AdControlTest, SetsUpOnceWithABottomBannerAVideoRequestAndAnInterstitialRequest) {
    AdControl& a = make();
    EXPECT_EQ(AdControl::control, &a);
    EXPECT_TRUE(a.gameObject().keepAlive());
    EXPECT_EQ(ads.initializations, 1);
    ASSERT_EQ(ads.banners.size(), 1u);
    EXPECT_EQ(ads.banners[0]->unit, "secret-banner-unit");
    EXPECT_EQ(ads.banners[0]->loads, 1);
    EXPECT_EQ(ads.banners[0]->shows, 0) << "a loaded banner shows by itself";
    EXPECT_TRUE(ads.bottom);
    EXPECT_EQ(ads.rewarded.requests, std::vector<std::string>{"secret-rewarded-unit"});
    ASSERT_EQ(ads.interstitials.size(), 1u) << "requested before the first frame";
    EXPECT_EQ(ads.interstitials[0]->unit, "secret-interstitial-unit");
    EXPECT_EQ(ads.interstitials[0]->loads, 1);
    EXPECT_TRUE(logged("admob inited -------------"));
}

// Every count stays at 1 after the second component's frame, and the static pointer still names
// the first.
TEST_F(AdControlTest, ASecondAdControlRemovesItselfAndSetsNothingUpAgain) {
    AdControl& first = make();
    SceneObject& second = world.create("Later");
    second.add<AdControl>();
    loop.step();
    EXPECT_TRUE(second.isDestroyed());
    EXPECT_EQ(AdControl::control, &first);
    EXPECT_EQ(ads.initializations, 1);
    EXPECT_EQ(ads.banners.size(), 1u);
    EXPECT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(ads.rewarded.requests.size(), 1u);
}

TEST_F(AdControlTest, ShowingAnInterstitialShowsTheLoadedOneOrElseAsksForAFreshOne) {
    AdControl& a = make();
    // make() already requested interstitial 0, which the fake never marks as loaded by itself.
    // This call therefore creates interstitial 1, and the component now holds that one.
    a.showGoogleAd();  // nothing loaded yet: a new request, nothing shown
    ASSERT_EQ(ads.interstitials.size(), 2u);
    EXPECT_EQ(ads.interstitials[0]->shows, 0);
    EXPECT_EQ(a.interstitial, ads.interstitials[1]);
    ads.interstitials[1]->loaded = true;
    a.showGoogleAd();
    EXPECT_EQ(ads.interstitials[1]->shows, 1);
    // Still two: showing a loaded advert makes no request, only closing it does.
    EXPECT_EQ(ads.interstitials.size(), 2u);
    // Closing it asks for the next one, with the five common lines on the way.
    a.interstitial->events.opening();
    // The count goes from 2 to 3 here, and the banner's closing below takes it to 4.
    a.interstitial->events.closed();
    EXPECT_EQ(ads.interstitials.size(), 3u);
    EXPECT_EQ(ads.interstitials[2]->loads, 1);
    EXPECT_TRUE(logged("HandleAdOpened event received"));
    EXPECT_TRUE(logged("HandleAdClosed event received"));
    // A closing banner asks for an interstitial too.
    ads.banners[0]->events.closed();
    EXPECT_EQ(ads.interstitials.size(), 4u);
}

// The reported type and amount reach only the log line. Five reports, among them zero, a negative
// and a huge amount, must add 50 each and end at 250.
TEST_F(AdControlTest, TheRewardIsExactlyFiftyCoinsWhateverTheServiceReports) {
    struct Report {
        const char* type;
        double amount;
        const char* line;
    };
    const Report reports[] = {{"coins", 10, "HandleRewardBasedVideoRewarded event received for 10 coins"},
                              {"", 0, "HandleRewardBasedVideoRewarded event received for 0 "},
                              {"gems", 2.5, "HandleRewardBasedVideoRewarded event received for 2.5 gems"},
                              {"coins", 1e9, "HandleRewardBasedVideoRewarded event received for 1e+09 coins"},
                              {"coins", -40, "HandleRewardBasedVideoRewarded event received for -40 coins"}};
    make();
    int expected = 0;  // no stored balance reads as 0 here
    for (const Report& r : reports) {
        ads.rewarded.events.rewarded(r.type, r.amount);
        expected += 50;
        // The fallback of -1 tells a missing balance apart from a stored 0.
        EXPECT_EQ(prefs.getInt(GlobalValue::Coins, -1), expected) << r.line;
        EXPECT_TRUE(logged(r.line)) << r.line;
    }
    // Only 10 below the maximum, so adding 50 would overflow; the balance must stop at INT_MAX.
    prefs.setInt(GlobalValue::Coins, INT_MAX - 10);
    ads.rewarded.events.rewarded("coins", 50);
    EXPECT_EQ(prefs.getInt(GlobalValue::Coins, -1), INT_MAX) << "a full purse stays full";
}

// Coins depend on the rewarded event and new requests on the closed event, so the two are checked
// apart.
TEST_F(AdControlTest, ClosingTheVideoAsksForANewOneWithOrWithoutAReward) {
    make();
    ads.rewarded.events.opening();
    ads.rewarded.events.started();
    ads.rewarded.events.closed();  // closed early: no rewarded event
    // Not even a zero may be stored: a video closed early leaves the key absent.
    EXPECT_FALSE(prefs.hasKey(GlobalValue::Coins));
    EXPECT_EQ(ads.rewarded.requests.size(), 2u);
    ads.rewarded.events.rewarded("coins", 10);
    ads.rewarded.events.closed();
    EXPECT_EQ(prefs.getInt(GlobalValue::Coins, -1), 50);
    // One request from the setup and one for each of the two closings make three; the failed load
    // below must leave it at three.
    EXPECT_EQ(ads.rewarded.requests.size(), 3u);
    EXPECT_EQ(Log::instance().count("HandleRewardBasedVideoClosed event received"), 2u);
    // A failed load is not retried.
    ads.rewarded.events.failedToLoad("No fill");
    EXPECT_TRUE(logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    EXPECT_EQ(ads.rewarded.requests.size(), 3u);
}

// The same button is pressed twice, and only the loaded flag differs between the presses.
TEST_F(AdControlTest, TheVideoButtonShowsALoadedVideoAndDoesNothingOtherwise) {
    make();
    ServiceCalling& button = world.create("Button").add<ServiceCalling>();
    button.WatchVideoAds();
    EXPECT_EQ(ads.rewarded.shows, 0);
    ads.rewarded.loaded = true;
    button.WatchVideoAds();
    EXPECT_EQ(ads.rewarded.shows, 1);
}

// Fires the load, failure and closing events and removes the banner, so that many logging paths
// have run before the lines are searched.
TEST_F(AdControlTest, UnitIdentifiersNeverReachTheLog) {
    AdControl& a = make();
    ads.banners[0]->events.loaded();
    ads.banners[0]->events.failedToLoad("No fill");
    a.interstitial->events.failedToLoad("timeout");
    ads.rewarded.events.loaded();
    ads.rewarded.events.closed();
    a.showGoogleAd();
    a.RemoveBannerAD();
    EXPECT_EQ(ads.banners[0]->destroys, 1);
    EXPECT_TRUE(logged("HandleFailedToReceiveAd event received with message: No fill"));
    // Looks for the shared prefix rather than whole units, so a partly printed unit is caught too.
    for (const std::string& line : Log::instance().tail()) {
        EXPECT_EQ(line.find("secret-"), std::string::npos) << line;
    }
}

TEST_F(AdControlTest, WithoutAServiceNothingIsAskedAndNothingBreaks) {
    // Cleared before make(), because the component picks up its adverts while setting up.
    world.services().ads = nullptr;
    AdControl& a = make();
    // These calls need no expectations of their own: getting past them without a crash is the
    // test, and the null pointers below show that nothing was created.
    a.showGoogleAd();
    a.showRewardedAd();
    a.RemoveBannerAD();
    EXPECT_EQ(a.bannerView, nullptr);
    EXPECT_EQ(a.rewardBasedVideo, nullptr);
}
