#pragma once
// Drives the three adverts through the platform's advert service: the banner along the bottom of the
// main menu, an interstitial on every way out of a level and the rewarded video that pays 50 coins. One
// instance survives scene loads; a later copy removes itself. The ad unit identifiers come from the
// settings and are never logged.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class AdService;
class BannerAd;
class InterstitialAd;
class RewardBasedVideoAd;

class AdControl : public Component {
public:
    /// The one instance; empty before the first is made.
    static AdControl* control;

    std::shared_ptr<BannerAd> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;

    void showGoogleAd();
    void loadGoogleAd();
    void ShowBannerAD();
    void RemoveBannerAD();
    void RequestRewardBasedVideo();
    void showRewardedAd();
    void RewardAdEvent();

    static constexpr int kRewardCoins = 50;

    static void describe(Describe<AdControl>& d);
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void InitAds();
    AdService* service() const;
    std::string unit(int which) const;
    bool duplicate_ = false;
};

}  // namespace cloudhop
