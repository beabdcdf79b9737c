#pragma once
// The advert service the game ships with: house adverts for the game's own worlds and characters, drawn by
// the game, so every advert path works without a network or an account. A request is answered after
// `loadDelaySeconds` of real time, filled with the chance `fillRate` (drawn from its own generator seeded
// by the run's seed, so headless runs repeat exactly and the game's own random numbers are not disturbed);
// a request without an ad unit identifier fails. The banner is a strip along the bottom; the interstitial
// covers the screen and offers its close button after `interstitialCloseDelay` seconds; the rewarded video
// counts down `rewardedSeconds` and pays only when the count reaches zero. While a full-screen advert is
// up the game is paused (time scale 0) and its buttons are out of reach; closing restores the time scale.
// The close buttons are named "AdClose" and "RewardedClose", so scripted input can press them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/platform/AdService.h"

namespace cloudhop {

class SceneObject;
class UiText;
class World;

class OfflineAdService : public AdService, public EngineSystem {
public:
    struct Options {
        float loadDelaySeconds = 1.0f;
        float fillRate = 1.0f;
        uint64_t seed = 0;
        float interstitialCloseDelay = 3.0f;
        float rewardedSeconds = 5.0f;
    };

    OfflineAdService(World& world, Options options);
    ~OfflineAdService() override;

    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd& rewardBasedVideo() override;

    /// Step 8, once the frame's time has passed: answers requests whose time has come and runs the
    /// shown advert's clock (real time), so a delay of 1.5 s is exactly 90 frames.
    void endFrame(World& world) override;

    /// The close button of the full-screen advert (ignored until it is offered).
    void closeShown();

    // What is on screen, for tests and the state of the view.
    bool bannerShown() const;
    bool interstitialShown() const;
    bool rewardedShown() const;
    bool closeOffered() const;
    /// Whole seconds left before the rewarded video pays (0 once it has).
    int rewardedSecondsLeft() const;

    class Request;
    class Banner;
    class Interstitial;
    class Rewarded;

private:
    friend class Banner;
    friend class Interstitial;
    friend class Rewarded;

    enum class Shown { None, Interstitial, Rewarded };

    void schedule(Request& request);
    bool drawFill();
    void showFullScreen(Shown kind);
    void buildView();
    void refreshView();

    World& world_;
    Options options_;
    uint64_t rng_;
    std::vector<std::weak_ptr<Request>> pending_;
    std::vector<std::weak_ptr<Banner>> banners_;
    std::shared_ptr<Rewarded> rewarded_;
    std::shared_ptr<Interstitial> shownInterstitial_;
    Shown shown_ = Shown::None;
    double shownAt_ = 0;
    bool rewardPaid_ = false;
    float savedTimeScale_ = 1;
    int adsShown_ = 0;  ///< picks the next house advert

    Ref<SceneObject> view_;
    Ref<SceneObject> bannerView_;
    Ref<SceneObject> fullView_;
    Ref<SceneObject> closeButton_;
    Ref<SceneObject> rewardedClose_;
    Ref<UiText> title_;
    Ref<UiText> body_;
    Ref<UiText> countdown_;
    Ref<SceneObject> picture_;
};

}  // namespace cloudhop
