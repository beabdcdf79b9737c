/*
 * Links the game to the platform's advert service through one shared instance, reached by the
 * static control pointer. Waking claims that pointer, initialises the service, hooks up the
 * rewarded video and puts the banner up; the first interstitial is requested later, in start. From
 * then on the service's events drive the flow: a closed advert triggers the next request, and an
 * earned reward adds coins to the stored preferences. Without a service the requests return early
 * and the advert pointers stay null.
 */
#include "ads/AdControl.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/AdService.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/Settings.h"
#include "flow/GlobalValue.h"

namespace cloudhop {

AdControl* AdControl::control = nullptr;

namespace {
enum Unit { kBanner, kInterstitial, kRewarded };

/// The five handlers every banner and interstitial gets.
void attachCommonHandlers(AdEvents& e, AdControl& ads) {
    e.loaded = [] { logInfo("HandleAdLoaded event received"); };
    e.failedToLoad = [](const std::string& message) {
        logInfo("HandleFailedToReceiveAd event received with message: " + message);
    };
    e.opening = [] { logInfo("HandleAdOpened event received"); };
    // Also when it is the banner that closed: a fresh interstitial is asked for either way.
    e.closed = [&ads] {
        logInfo("HandleAdClosed event received");
        ads.loadGoogleAd();
    };
    e.leavingApplication = [] { logInfo("HandleAdLeavingApplication event received"); };
}

// Stream formatting drops trailing zeros: 10.0 reads "10" in the log, where std::to_string would
// give "10.000000".
std::string doubleText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void AdControl::describe(Describe<AdControl>& d) {
    d.op("showGoogleAd", &AdControl::showGoogleAd)
        .op("loadGoogleAd", &AdControl::loadGoogleAd)
        .op("ShowBannerAD", &AdControl::ShowBannerAD)
        .op("RemoveBannerAD", &AdControl::RemoveBannerAD)
        .op("RequestRewardBasedVideo", &AdControl::RequestRewardBasedVideo)
        .op("showRewardedAd", &AdControl::showRewardedAd)
        .op("RewardAdEvent", &AdControl::RewardAdEvent);
}

AdService* AdControl::service() const { return world().services().ads; }

// Takes the enum as a plain int because Unit is private to this source file; a value other than
// banner or interstitial gets the rewarded identifier.
std::string AdControl::unit(int which) const {
    const Settings* s = world().services().settings;
    if (!s) { return {}; }
    switch (which) {
    case kBanner:
        return s->adUnits.banner;
    case kInterstitial:
        return s->adUnits.interstitial;
    default:
        return s->adUnits.rewarded;
    }
}

void AdControl::awake() {
    if (control) {
        // The first instance stays; this copy goes at once and sets nothing up again.
        duplicate_ = true;
        world().destroyNow(gameObject());
        return;
    }
    control = this;
    gameObject().setKeepAlive(true);
    // Comes before the banner, so that the service is initialised by the time the first advert is
    // requested.
    InitAds();
    ShowBannerAD();
}

void AdControl::start() {
    // A copy that lost to the first instance may still get here and must not request an
    // interstitial of its own.
    if (!duplicate_) { loadGoogleAd(); }
}

void AdControl::onDestroy() {
    // A duplicate being destroyed must leave the surviving instance's pointer and handlers alone.
    if (control != this) { return; }
    control = nullptr;
    // The service outlives this component: its shared video must not call back into it.
    if (rewardBasedVideo) { rewardBasedVideo->events = {}; }
    // These handlers hold a reference to this component too, and a shared advert may live on with
    // another owner.
    if (bannerView) { bannerView->events = {}; }
    if (interstitial) { interstitial->events = {}; }
}

void AdControl::InitAds() {
    AdService* ads = service();
    if (!ads) { return; }
    ads->initialize([] {});
    // Borrowed from the service, unlike the banner and interstitial, which are held through shared
    // pointers.
    rewardBasedVideo = &ads->rewardBasedVideo();
    // Handlers go in before the request, so that its outcome finds them in place.
    RewardAdEvent();
    RequestRewardBasedVideo();
    logInfo("admob inited -------------");
}

void AdControl::showGoogleAd() {
    if (interstitial && interstitial->isLoaded()) {
        interstitial->show();
    } else {
        // Nothing is shown on this call; the interstitial requested here can serve a later one.
        loadGoogleAd();
    }
}

void AdControl::loadGoogleAd() {
    AdService* ads = service();
    if (!ads) { return; }
    interstitial = ads->createInterstitial(unit(kInterstitial));
    attachCommonHandlers(interstitial->events, *this);
    interstitial->loadAd(AdRequest{});
}

void AdControl::ShowBannerAD() {
    AdService* ads = service();
    if (!ads) { return; }
    bannerView = ads->createBanner(unit(kBanner), AdSize::SmartBanner, AdPosition::Bottom);
    attachCommonHandlers(bannerView->events, *this);
    bannerView->loadAd(AdRequest{});
}

void AdControl::RemoveBannerAD() {
    if (bannerView) { bannerView->destroy(); }
}

void AdControl::RequestRewardBasedVideo() {
    if (rewardBasedVideo) { rewardBasedVideo->loadAd(AdRequest{}, unit(kRewarded)); }
}

void AdControl::showRewardedAd() {
    // A video that is not ready is skipped without a new request; those come from InitAds, the
    // closed handler or the bound operation.
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) { rewardBasedVideo->show(); }
}

void AdControl::RewardAdEvent() {
    if (!rewardBasedVideo) { return; }
    RewardedAdEvents& e = rewardBasedVideo->events;
    e.loaded = [] { logInfo("HandleRewardBasedVideoLoaded event received"); };
    e.failedToLoad = [](const std::string& message) {
        logInfo("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    e.opening = [] { logInfo("HandleRewardBasedVideoOpened event received"); };
    e.started = [] { logInfo("HandleRewardBasedVideoStarted event received"); };
    e.rewarded = [this](const std::string& type, double amount) {
        logInfo("HandleRewardBasedVideoRewarded event received for " + doubleText(amount) + " " + type);
        // The reward is the game's, whatever the service reports.
        PrefStore& prefs = world().prefs();
        // A missing balance counts as 0, so the first reward leaves 50; near the top of the int
        // range the sum stops at the limit instead of wrapping.
        prefs.setInt(GlobalValue::Coins, Mathf::AddSaturating(prefs.getInt(GlobalValue::Coins, 0), kRewardCoins));
    };
    e.closed = [this] {
        logInfo("HandleRewardBasedVideoClosed event received");
        RequestRewardBasedVideo();
    };
    e.leavingApplication = [] { logInfo("HandleRewardBasedVideoLeftApplication event received"); };
}

CLOUDHOP_COMPONENT(AdControl)

}  // namespace cloudhop
