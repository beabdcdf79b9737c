/*
 * Records what is asked of an advert service and leaves every outcome to the test. Loading and
 * showing only count calls or note the unit; no method here sets a loaded flag or fires an advert
 * event. The adverts handed out stay reachable through public members, where a test reads
 * counters, sets flags and calls the event handlers.
 */
#pragma once
// An advert service whose adverts load, show and report only when a test says so.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"

namespace cloudhop::test {

class FakeAdService : public AdService {
public:
    struct Banner : BannerAd {
        std::string unit;
        int loads = 0, shows = 0, hides = 0, destroys = 0;
        void loadAd(const AdRequest&) override { ++loads; }
        void show() override { ++shows; }
        void hide() override { ++hides; }
        void destroy() override { ++destroys; }
    };
    struct Interstitial : InterstitialAd {
        std::string unit;
        int loads = 0, shows = 0;
        bool loaded = false;
        void loadAd(const AdRequest&) override { ++loads; }
        bool isLoaded() const override { return loaded; }
        // Leaves loaded as it is, so an advert counts as loaded after being shown until the test
        // clears the flag.
        void show() override { ++shows; }
        void destroy() override {}
    };
    struct Rewarded : RewardBasedVideoAd {
        // The unit comes with each load, as one video object serves all requests; the length of
        // this list is the number of loads.
        std::vector<std::string> requests;  ///< unit of each load
        int shows = 0;
        bool loaded = false;
        void loadAd(const AdRequest&, const std::string& unit) override { requests.push_back(unit); }
        bool isLoaded() const override { return loaded; }
        void show() override { ++shows; }
    };

    void initialize(std::function<void()> done) override {
        ++initializations;
        // Runs inside the call, so whatever the callback sets up is in place when initialize
        // returns. An empty callback is skipped.
        if (done) { done(); }
    }
    std::shared_ptr<BannerAd> createBanner(const std::string& unit, AdSize, AdPosition position) override {
        auto b = std::make_shared<Banner>();
        b->unit = unit;
        // Holds the position of the latest banner only.
        bottom = position == AdPosition::Bottom;
        // The list is a second owner, so the counters can still be read after the caller lets go
        // of its banner.
        banners.push_back(b);
        return b;
    }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unit) override {
        auto i = std::make_shared<Interstitial>();
        i->unit = unit;
        // Kept in order of creation: index 0 is the first request, and the size counts them all.
        interstitials.push_back(i);
        return i;
    }
    // Hands out the same object every time, valid for as long as this service lives.
    RewardBasedVideoAd& rewardBasedVideo() override { return rewarded; }

    int initializations = 0;
    bool bottom = false;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    Rewarded rewarded;
};

}  // namespace cloudhop::test
