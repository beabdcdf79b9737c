#pragma once
// What the game asks of an advertising SDK: set-up, a banner made with a size and a position, interstitial
// objects and the one shared rewarded-video object, each with load, is-loaded, show and their events. The
// adverts belong to the service; the game holds references. A real SDK and the offline house adverts
// implement the same interface, so every advert path of the game runs the same way with either.
#include <functional>
#include <memory>
#include <string>

namespace cloudhop {

/// A request for an advert. The game never targets its adverts, so it is always empty.
struct AdRequest {};

enum class AdSize { SmartBanner };  ///< the full width of the screen, the SDK's height
enum class AdPosition { Top, Bottom };

/// The events of banners and interstitials. Each may be left empty.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

/// The events of the rewarded video.
struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> started;
    std::function<void(const std::string& rewardType, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    /// Asks for an advert; once loaded it shows at its position unless hidden.
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Takes the banner off the screen for good; the object stays valid but does nothing more.
    virtual void destroy() = 0;
    AdEvents events;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows it full screen if loaded; otherwise does nothing.
    virtual void show() = 0;
    virtual void destroy() = 0;
    AdEvents events;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows it full screen if loaded; otherwise does nothing.
    virtual void show() = 0;
    RewardedAdEvents events;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerAd> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    /// The one rewarded-video object of the service.
    virtual RewardBasedVideoAd& rewardBasedVideo() = 0;
};

}  // namespace cloudhop
