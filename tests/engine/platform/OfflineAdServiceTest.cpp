/*
 * Drives the offline advert service frame by frame through a real FrameLoop and World, with no
 * network or waiting. Each test makes a service, loads an advert, runs a counted number of frames
 * and then compares the recorded events and the scene objects. The frame counts take one frame as
 * 1/60 s, so they pin each delay to the exact frame. An advert has to be loaded before it is
 * shown, and an interstitial or video once more after each showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/platform/OfflineAdService.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"

using namespace cloudhop;

namespace {

class OfflineAdServiceTest : public ::testing::Test {
protected:
    // The service advances only through the loop, so it is registered here, while the caller keeps
    // ownership. With a delay of 0 the tests still run one frame before they expect the advert to
    // be loaded.
    std::unique_ptr<OfflineAdService> make(float delay = 1.0f, float fill = 1.0f, uint64_t seed = 1) {
        OfflineAdService::Options o;
        o.loadDelaySeconds = delay;
        o.fillRate = fill;
        o.seed = seed;
        auto s = std::make_unique<OfflineAdService>(world, o);
        loop.addSystem(*s);
        return s;
    }
    void frames(int n) { loop.run(n); }
    /// Records the events of an interstitial into `log`.
    void watch(InterstitialAd& ad) {
        ad.events.loaded = [this] { log.push_back("loaded"); };
        ad.events.failedToLoad = [this](const std::string& m) { log.push_back("failed: " + m); };
        ad.events.opening = [this] { log.push_back("opening"); };
        ad.events.closed = [this] { log.push_back("closed"); };
    }
    // Adds the two events an interstitial lacks. The amount is cut to an int because
    // std::to_string on a double would give "10.000000" instead of "10".
    void watch(RewardBasedVideoAd& ad) {
        ad.events.loaded = [this] { log.push_back("loaded"); };
        ad.events.failedToLoad = [this](const std::string& m) { log.push_back("failed: " + m); };
        ad.events.opening = [this] { log.push_back("opening"); };
        ad.events.started = [this] { log.push_back("started"); };
        ad.events.rewarded = [this](const std::string& type, double amount) {
            log.push_back("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
        };
        ad.events.closed = [this] { log.push_back("closed"); };
    }
    // Presses a button as the player could: one that takes no input fails the test instead of
    // being clicked. A failed ASSERT leaves only this helper, and the calling test goes on.
    void clickClose(const char* name) {
        SceneObject* o = world.find(name);
        ASSERT_NE(o, nullptr) << name;
        UiButton* b = o->get<UiButton>();
        ASSERT_TRUE(b && b->takesInput()) << name << " is not offered";
        b->click();
    }

    World world;
    FrameLoop loop{world};
    std::vector<std::string> log;
};

}  // namespace

TEST_F(OfflineAdServiceTest, AnAdvertLoadsAfterTheSetDelayAndAnEmptyUnitFails) {
    auto ads = make(1.5f);
    auto good = ads->createInterstitial("house-interstitial");
    auto bad = ads->createInterstitial("");
    watch(*good);
    good->loadAd(AdRequest{});
    // 1.5 s is 90 frames, so nothing may have happened after 89 and the next frame must bring the
    // advert.
    frames(89);
    EXPECT_FALSE(good->isLoaded());
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_TRUE(good->isLoaded());
    EXPECT_EQ(log, std::vector<std::string>{"loaded"});
    log.clear();
    watch(*bad);
    bad->loadAd(AdRequest{});
    frames(90);
    EXPECT_FALSE(bad->isLoaded());
    EXPECT_EQ(log, std::vector<std::string>{"failed: No ad unit identifier is set for this advert"});
}

// Each run makes 40 adverts on a new service and notes one digit per advert, 1 for loaded and 0
// for failed, so whole runs compare as strings. Rates 0 and 1 must give pure strings, and 0.5 a
// mixture that depends on the seed.
TEST_F(OfflineAdServiceTest, FillFollowsTheRateAndRepeatsForTheSameSeed) {
    auto outcomes = [this](float fill, uint64_t seed) {
        auto ads = make(0, fill, seed);
        std::string got;
        for (int i = 0; i < 40; ++i) {
            auto ad = ads->createInterstitial("unit");
            ad->loadAd(AdRequest{});
            frames(1);
            got += ad->isLoaded() ? '1' : '0';
        }
        // The service is destroyed when the lambda returns, but the loop belongs to the fixture
        // and runs again in the next call, so it must let go of the service first.
        loop.removeSystem(*ads);
        return got;
    };
    EXPECT_EQ(outcomes(0, 7), std::string(40, '0'));
    EXPECT_EQ(outcomes(1, 7), std::string(40, '1'));
    const std::string half = outcomes(0.5f, 7);
    EXPECT_EQ(outcomes(0.5f, 7), half);
    EXPECT_NE(half.find('0'), std::string::npos);
    EXPECT_NE(half.find('1'), std::string::npos);
    EXPECT_NE(outcomes(0.5f, 8), half);
}

TEST_F(OfflineAdServiceTest, TheInterstitialPausesTheGameAndOffersItsCloseButtonAfterThreeSeconds) {
    auto ads = make(0);
    auto ad = ads->createInterstitial("unit");
    watch(*ad);
    ad->loadAd(AdRequest{});
    frames(1);
    world.time().timeScale = 1;
    ad->show();
    EXPECT_TRUE(ads->interstitialShown());
    EXPECT_FALSE(ad->isLoaded()) << "an advert is shown once";
    EXPECT_EQ(world.time().timeScale, 0);
    // The countdown has to run on while timeScale is 0, or the advert could never be closed. After
    // 179 of 180 frames 1/60 s is left, which the text rounds up to "Close in 1".
    frames(179);
    EXPECT_FALSE(ads->closeOffered());
    EXPECT_FALSE(world.find("AdClose")->activeInHierarchy());
    ads->closeShown();
    EXPECT_TRUE(ads->interstitialShown()) << "no closing before the button is there";
    EXPECT_EQ(world.find("HouseAds/HouseFullScreen/Card/Countdown")->get<UiText>()->text, "Close in 1");
    frames(1);
    clickClose("AdClose");
    EXPECT_FALSE(ads->interstitialShown());
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "closed"}));
    ad->show();
    EXPECT_FALSE(ads->interstitialShown()) << "a shown advert must be loaded again";
}

TEST_F(OfflineAdServiceTest, TheRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    auto ads = make(0);
    RewardBasedVideoAd& video = ads->rewardBasedVideo();
    watch(video);
    video.loadAd(AdRequest{}, "unit");
    frames(1);
    video.show();
    EXPECT_EQ(world.find("HouseAds/HouseFullScreen/Card/Countdown")->get<UiText>()->text, "Reward in 5");
    // 299 frames are just short of the 5 s, and the rest rounds up to 1. Unlike the interstitial,
    // the video can be closed early, at the price of the reward: the log goes from started
    // straight to closed.
    frames(299);
    EXPECT_EQ(ads->rewardedSecondsLeft(), 1);
    clickClose("RewardedClose");  // a frame early
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));

    log.clear();
    video.loadAd(AdRequest{}, "unit");
    frames(1);
    video.show();
    frames(300);
    EXPECT_EQ(ads->rewardedSecondsLeft(), 0);
    // A further second with the finished video still open would reveal a reward paid on each
    // frame.
    frames(60);
    clickClose("RewardedClose");
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "started", "rewarded coins 10", "closed"}))
        << "paid once, however long the player stays";
}

TEST_F(OfflineAdServiceTest, TheBannerShowsWhenLoadedAndHidesAndReturnsOnRequest) {
    auto ads = make(0.5f);
    auto banner = ads->createBanner("unit", AdSize::SmartBanner, AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    EXPECT_FALSE(ads->bannerShown());
    // 0.5 s is 30 frames. The banner appears on loading, without a call to show().
    frames(30);
    EXPECT_TRUE(ads->bannerShown());
    EXPECT_TRUE(world.find("HouseAds/HouseBanner")->activeInHierarchy());
    banner->hide();
    frames(1);
    EXPECT_FALSE(world.find("HouseAds/HouseBanner")->activeInHierarchy());
    banner->show();
    frames(1);
    EXPECT_TRUE(ads->bannerShown());
    banner->destroy();
    // After destroy() a show() must not bring the banner back.
    banner->show();
    frames(1);
    EXPECT_FALSE(ads->bannerShown());
    EXPECT_TRUE(world.find("HouseAds")->keepAlive()) << "the adverts outlive the scene that asked for them";
}
