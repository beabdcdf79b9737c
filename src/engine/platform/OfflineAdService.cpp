/*
 * Plays the part of an advertising SDK with built-in house adverts. A load request goes into a
 * queue with a due time, and endFrame answers it as loaded or failed, so load events arrive from
 * the frame loop and not from inside loadAd. Interstitials and the rewarded video share one
 * full-screen slot, held in shown_; while it is occupied the game's time scale is 0 and all timing
 * uses unscaled time. One lazily built view serves every advert, and refreshView derives what it
 * shows from the state. endFrame must therefore run each frame for loads, rewards and countdowns
 * to advance.
 */
#include "engine/platform/OfflineAdService.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetCache.h"
#include "engine/core/World.h"
#include "engine/platform/HouseAdView.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace cloudhop {

namespace {

constexpr int kViewSortingOrder = 1000;  // above every scene's own canvases
constexpr float kBannerHeight = 72;
constexpr double kRewardAmount = 10;  // what the house video says it pays; the game decides what it gives

struct HouseAd {
    const char* title;
    const char* body;
    const char* sprite;
};
// The game's own worlds and characters.
constexpr HouseAd kHouseAds[] = {
    {"Meet Frost", "The quickest hopper of all,\nwith a second jump in the air.\nUnlock Frost with your coins!",
     "Frost"},
    {"Ember is here", "Tough enough for four hits,\nwith a punch that breaks through.\nUnlock Ember with your coins!",
     "Ember"},
    {"Three worlds to hop", "Meadow, frozen cave and\nember fortress: every level\nyou win opens the next one.",
     "Sprout"},
};
constexpr const char* kBannerText = "Cloudhop: new worlds and heroes are waiting. Hop on!";

// Advances the state by a fixed step and mixes a copy of it into the result, so equal seeds give
// equal sequences of fills and failures.
uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Tolerates an object that is gone, and leaves one alone that is already in the wanted state,
// because refreshView calls this every frame.
void setActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get(); obj && obj->activeSelf() != on) { obj->setActive(on); }
}

UiRect& rect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    UiRect& r = o.add<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

UiText& label(World& w, SceneObject& parent, const char* name, const std::string& text, float size, Vec2 anchorMin,
              Vec2 anchorMax, Vec2 position, Vec2 extent) {
    SceneObject& o = w.create(name, &parent);
    rect(o, anchorMin, anchorMax, {0.5f, 0.5f}, position, extent);
    UiText& t = o.add<UiText>();
    t.text = text;
    t.fontSize = size;
    return t;
}

// Every advert button closes it: Escape or a pad's B do too, once it shows.
SceneObject& button(World& w, SceneObject& parent, const char* name, const std::string& text, Vec2 position,
                    Vec2 size) {
    SceneObject& o = w.create(name, &parent);
    rect(o, {1, 1}, {1, 1}, {1, 1}, position, size);
    UiImage& img = o.add<UiImage>();
    img.color = {0.93f, 0.33f, 0.25f, 1};  // a plain red button when there is no button art
    // The service also works in a world without assets; the button then keeps its plain colour.
    if (w.services().assets) {
        if (const Sprite* art = w.assets().findSprite("ui/button_normal")) {
            img.sprite = art;
            img.color = Color::white();
        }
    }
    UiButton& b = o.add<UiButton>();
    // Resolved by name: it must match the component HouseAdView and the operation "Close" that its
    // describe registers.
    b.onClick = "HouseAdView.Close";
    b.back = true;
    label(w, o, "Label", text, 30, {0, 0}, {1, 1}, {0, 4}, {0, 0});
    return o;
}

}  // namespace

// ---- the advert objects ---------------------------------------------------------------------------

class OfflineAdService::Request {
public:
    Request(OfflineAdService& service, std::string unit) : service_(service), unit_(std::move(unit)) {}
    virtual ~Request() = default;
    virtual void onLoaded() = 0;
    virtual void onFailed(const std::string& message) = 0;

    bool loading = false;
    bool loaded = false;
    bool destroyed = false;
    // In unscaled seconds, so requests are still answered while a full-screen advert has stopped
    // game time.
    double readyAt = 0;
    const std::string& unit() const { return unit_; }

protected:
    // Starts a load, or starts it over: an advert already loaded is given up until the new answer
    // comes. Even with a delay of 0 the answer waits for the next endFrame, so the caller can
    // finish its own set-up first. A destroyed advert ignores the call and sends no event.
    void request() {
        if (destroyed) { return; }
        loaded = false;
        loading = true;
        readyAt = service_.world_.time().unscaledTime + service_.options_.loadDelaySeconds;
        service_.schedule(*this);
    }
    OfflineAdService& service_;
    std::string unit_;
};

// The game sees the BannerAd side, the service's queue the Request side. It must be created as a
// shared_ptr, since schedule calls shared_from_this to queue it.
class OfflineAdService::Banner : public BannerAd, public Request, public std::enable_shared_from_this<Banner> {
public:
    using Request::Request;
    void loadAd(const AdRequest&) override { request(); }
    void show() override { hidden = false; }
    void hide() override { hidden = true; }
    // A load still under way is not taken out of the queue; endFrame finds the flag when it falls
    // due and drops it without an event.
    void destroy() override {
        destroyed = true;
        loaded = false;
    }
    void onLoaded() override {
        if (events.loaded) { events.loaded(); }
    }
    void onFailed(const std::string& m) override {
        if (events.failedToLoad) { events.failedToLoad(m); }
    }
    // Read by refreshView, so show, hide and destroy reach the screen at the next endFrame. Hiding
    // does not undo a load: showing again needs no new request.
    bool visible() const { return loaded && !hidden && !destroyed; }
    bool hidden = false;
};

class OfflineAdService::Interstitial : public InterstitialAd,
                                       public Request,
                                       public std::enable_shared_from_this<Interstitial> {
public:
    using Request::Request;
    void loadAd(const AdRequest&) override { request(); }
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override {
        // Refused while another full-screen advert is up; this one stays loaded and can be shown
        // later.
        if (!isLoaded() || service_.shown_ != Shown::None) { return; }
        loaded = false;  // an advert is shown once
        // Keeps the object alive while it is on screen, so its closed event still arrives if the
        // game lets go of its own reference.
        service_.shownInterstitial_ = shared_from_this();
        service_.showFullScreen(Shown::Interstitial);
        if (events.opening) { events.opening(); }
    }
    void destroy() override {
        destroyed = true;
        loaded = false;
    }
    void onLoaded() override {
        if (events.loaded) { events.loaded(); }
    }
    void onFailed(const std::string& m) override {
        if (events.failedToLoad) { events.failedToLoad(m); }
    }
};

// Has no destroy and no shared_from_this: the service makes one instance and keeps it in
// rewarded_, where schedule finds it by address.
class OfflineAdService::Rewarded : public RewardBasedVideoAd, public Request {
public:
    using Request::Request;
    void loadAd(const AdRequest&, const std::string& adUnitId) override {
        // Each load names its unit afresh; an empty one is queued like any other and fails in
        // endFrame.
        unit_ = adUnitId;
        request();
    }
    bool isLoaded() const override { return loaded; }
    void show() override {
        if (!loaded || service_.shown_ != Shown::None) { return; }
        loaded = false;
        // The slot is taken before the events go out, so a handler that asks already sees the
        // advert as shown.
        service_.showFullScreen(Shown::Rewarded);
        if (events.opening) { events.opening(); }
        if (events.started) { events.started(); }
    }
    void onLoaded() override {
        if (events.loaded) { events.loaded(); }
    }
    void onFailed(const std::string& m) override {
        if (events.failedToLoad) { events.failedToLoad(m); }
    }
};

// ---- the service ----------------------------------------------------------------------------------

OfflineAdService::OfflineAdService(World& world, Options options)
    : world_(world), options_(options), rng_(options.seed ^ 0xAD5EED0000000000ull) {
    // Keeps the delay within a minute and the fill rate a probability, whatever the options say.
    options_.loadDelaySeconds = std::clamp(options_.loadDelaySeconds, 0.0f, 60.0f);
    options_.fillRate = std::clamp(options_.fillRate, 0.0f, 1.0f);
    // Made up front, so rewardBasedVideo can return a reference at any time; the unit stays empty
    // until the first loadAd.
    rewarded_ = std::make_shared<Rewarded>(*this, std::string());
}

OfflineAdService::~OfflineAdService() = default;

void OfflineAdService::initialize(std::function<void()> onComplete) {
    // Nothing needs setting up, so the callback runs before initialize returns.
    if (onComplete) { onComplete(); }
}

std::shared_ptr<BannerAd> OfflineAdService::createBanner(const std::string& adUnitId, AdSize, AdPosition) {
    // The house banner is always the full-width strip along the bottom.
    auto b = std::make_shared<Banner>(*this, adUnitId);
    banners_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> OfflineAdService::createInterstitial(const std::string& adUnitId) {
    // The queue holds weak references, so an interstitial the game drops while it loads disappears
    // without an event.
    return std::make_shared<Interstitial>(*this, adUnitId);
}

RewardBasedVideoAd& OfflineAdService::rewardBasedVideo() { return *rewarded_; }

void OfflineAdService::schedule(Request& request) {
    // Requests answer in the order they were made; a repeated request of the same object moves it back.
    for (auto& w : pending_) {
        // Empties the old entry instead of erasing it during the loop; endFrame sweeps out expired
        // entries.
        if (w.lock().get() == &request) { w.reset(); }
    }
    if (&request == rewarded_.get()) {
        pending_.push_back(rewarded_);
    } else if (auto* b = dynamic_cast<Banner*>(&request)) {
        pending_.push_back(b->shared_from_this());
    } else if (auto* i = dynamic_cast<Interstitial*>(&request)) {
        pending_.push_back(i->shared_from_this());
    }
}

// The top 53 bits of the draw, scaled by 2 to the power -53, give a number from 0 up to but not
// including 1. A fill rate of 1 therefore always fills and a rate of 0 never does.
bool OfflineAdService::drawFill() {
    const double u = static_cast<double>(splitmix(rng_) >> 11) * (1.0 / 9007199254740992.0);
    return u < options_.fillRate;
}

void OfflineAdService::endFrame(World& world) {
    const double now = world.time().unscaledTime;
    // Answer due requests; a handler may make new requests, which wait for a later frame.
    std::vector<std::shared_ptr<Request>> due;
    // Due requests move to a separate list of strong references before any handler runs. Handlers
    // can then add to pending_ without disturbing this loop, and no advert dies halfway through
    // its own event.
    for (auto& w : pending_) {
        auto r = w.lock();
        if (r && r->loading && r->readyAt <= now) {
            due.push_back(r);
            w.reset();
        }
    }
    std::erase_if(pending_, [](const std::weak_ptr<Request>& w) { return w.expired(); });
    for (auto& r : due) {
        r->loading = false;
        // Checked here and not while collecting, because the handler of an earlier request in the
        // list may have destroyed this one.
        if (r->destroyed) { continue; }
        if (r->unit().empty()) {
            r->onFailed("No ad unit identifier is set for this advert");
        } else if (!drawFill()) {
            r->onFailed("No fill: no house advert to show right now");
        } else {
            // Set before the event, so a handler that calls show at once finds the advert loaded.
            r->loaded = true;
            r->onLoaded();
        }
    }
    // The small tolerance keeps rounding in the time values from delaying the reward by a frame.
    if (shown_ == Shown::Rewarded && !rewardPaid_ && now - shownAt_ >= options_.rewardedSeconds - 1e-6) {
        // Marked before the event goes out, so one showing pays at most once.
        rewardPaid_ = true;
        if (rewarded_->events.rewarded) { rewarded_->events.rewarded("coins", kRewardAmount); }
    }
    refreshView();
}

// Occupies the full-screen slot; callers have checked that it is free. The game's time scale is
// saved for closeShown to restore, so calling this with an advert already up would save the 0 set
// here and leave the game stopped.
void OfflineAdService::showFullScreen(Shown kind) {
    shown_ = kind;
    shownAt_ = world_.time().unscaledTime;
    rewardPaid_ = false;
    savedTimeScale_ = world_.time().timeScale;
    world_.time().timeScale = 0;
    // Interstitials and rewarded videos share the counter. With three adverts, showings 1, 2 and 3
    // take entries 0, 1 and 2, and the fourth starts again at 0.
    const HouseAd& ad = kHouseAds[static_cast<size_t>(adsShown_++) % std::size(kHouseAds)];
    // Must come before the references below are read, since they are empty until the view exists.
    buildView();
    if (UiText* t = title_.get()) { t->text = kind == Shown::Rewarded ? "Watch to the end: +50 coins" : ad.title; }
    if (UiText* t = body_.get()) { t->text = ad.body; }
    if (SceneObject* p = picture_.get()) {
        UiImage* img = p->get<UiImage>();
        const Sprite* s = world_.services().assets ? world_.assets().findSprite(ad.sprite) : nullptr;
        if (img) { img->sprite = s; }
        // Without art the picture is switched off rather than drawn as a blank box.
        p->setActive(s != nullptr);
    }
    refreshView();
}

// Does nothing when no advert is up or an interstitial may not be closed yet. A rewarded video
// closed before its time gets no reward, because endFrame pays only while it is shown.
void OfflineAdService::closeShown() {
    if (shown_ == Shown::None || !closeOffered()) { return; }
    const Shown was = shown_;
    // Slot, time scale and view are all put back before the closed event, so its handler finds the
    // game running and may show another advert.
    shown_ = Shown::None;
    world_.time().timeScale = savedTimeScale_;
    refreshView();
    if (was == Shown::Interstitial) {
        // Moved out first: the handler may show a new interstitial, which stores itself in the
        // same member, and the local reference keeps this one alive until its event returns.
        std::shared_ptr<Interstitial> ad = std::move(shownInterstitial_);
        if (ad && ad->events.closed) { ad->events.closed(); }
    } else if (rewarded_->events.closed) {
        rewarded_->events.closed();
    }
}

// True if at least one banner wants to be seen, even while a full-screen advert hides the strip.
// Several banners share the one strip.
bool OfflineAdService::bannerShown() const {
    return std::any_of(banners_.begin(), banners_.end(), [](const std::weak_ptr<Banner>& w) {
        auto b = w.lock();
        return b && b->visible();
    });
}

bool OfflineAdService::interstitialShown() const { return shown_ == Shown::Interstitial; }
bool OfflineAdService::rewardedShown() const { return shown_ == Shown::Rewarded; }

bool OfflineAdService::closeOffered() const {
    if (shown_ == Shown::Rewarded) { return true; }  // closing early gives up the reward
    return shown_ == Shown::Interstitial &&
           world_.time().unscaledTime - shownAt_ >= options_.interstitialCloseDelay - 1e-6;
}

// Rounds up, so the number falls to 1 and stays there until the reward is paid: with 10 seconds to
// watch, 7.2 seconds in leaves 2.8 and shows 3. The lower bound of 1 covers the moment when the
// time is up but endFrame has not yet paid.
int OfflineAdService::rewardedSecondsLeft() const {
    if (shown_ != Shown::Rewarded || rewardPaid_) { return 0; }
    const double left = options_.rewardedSeconds - (world_.time().unscaledTime - shownAt_);
    return std::max(1, static_cast<int>(std::ceil(left - 1e-6)));
}

// ---- the view -------------------------------------------------------------------------------------

void OfflineAdService::buildView() {
    // Builds again if the objects have gone since, as the reference then reads as null.
    if (view_.get()) { return; }
    World& w = world_;
    SceneObject& root = w.create("HouseAds");
    root.setKeepAlive(true);
    Canvas& canvas = root.add<Canvas>();
    canvas.sortingOrder = kViewSortingOrder;
    root.add<HouseAdView>().service = this;
    view_ = &root;

    SceneObject& banner = w.create("HouseBanner", &root);
    rect(banner, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight});
    banner.add<UiImage>().color = {0.11f, 0.16f, 0.33f, 0.96f};
    label(w, banner, "Text", kBannerText, 28, {0, 0}, {1, 1}, {0, 0}, {-120, 0});
    label(w, banner, "AdTag", "Ad", 20, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {48, 32});
    bannerView_ = &banner;

    SceneObject& full = w.create("HouseFullScreen", &root);
    rect(full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    full.add<UiImage>().color = {0.02f, 0.03f, 0.08f, 0.88f};
    fullView_ = &full;
    SceneObject& card = w.create("Card", &full);
    rect(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 480});
    UiImage& cardImage = card.add<UiImage>();
    cardImage.color = {0.98f, 0.92f, 0.76f, 1};
    cardImage.sliced = true;  // a framed card like the menus' panels, its border at the art's pixel size
    if (w.services().assets) { cardImage.sprite = w.assets().findSprite("ui/panel"); }
    label(w, card, "AdTag", "Ad", 22, {0, 1}, {0, 1}, {70, -44}, {56, 32}).color = {0.35f, 0.3f, 0.25f, 1};
    UiText& title = label(w, card, "Title", "", 40, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 60});
    title.color = {0.2f, 0.14f, 0.1f, 1};
    title_ = &title;
    UiText& body = label(w, card, "Body", "", 26, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -10}, {500, 160});
    body.color = {0.3f, 0.22f, 0.16f, 1};
    body_ = &body;
    SceneObject& picture = w.create("Picture", &card);
    rect(picture, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {160, -10}, {160, 160});
    picture.add<UiImage>().preserveAspect = true;
    picture_ = &picture;
    UiText& count = label(w, card, "Countdown", "", 32, {0.5f, 0}, {0.5f, 0}, {0, 60}, {600, 48});
    count.color = {0.7f, 0.25f, 0.12f, 1};
    countdown_ = &count;
    // Both close buttons sit in the same corner of the card; refreshView turns on at most one of
    // them, according to the kind of advert.
    closeButton_ = &button(w, card, "AdClose", "X", {-28, -28}, {72, 64});
    rewardedClose_ = &button(w, card, "RewardedClose", "Close", {-28, -28}, {150, 64});
}

// Brings the view in line with the state; it runs at each endFrame and whenever a full-screen
// advert opens or closes. Until the first advert is due on screen no view is built, so a game that
// shows none gets no extra objects.
void OfflineAdService::refreshView() {
    const bool banner = bannerShown();
    if (!view_.get()) {
        if (!banner && shown_ == Shown::None) { return; }
        buildView();
    }
    // The strip gives way to a full-screen advert and comes back when that closes.
    setActive(bannerView_, banner && shown_ == Shown::None);
    setActive(fullView_, shown_ != Shown::None);
    setActive(closeButton_, shown_ == Shown::Interstitial && closeOffered());
    setActive(rewardedClose_, shown_ == Shown::Rewarded);
    if (UiText* c = countdown_.get()) {
        std::string text;
        if (shown_ == Shown::Rewarded) {
            text =
                rewardPaid_ ? "Reward earned! Close to collect." : "Reward in " + std::to_string(rewardedSecondsLeft());
        } else if (shown_ == Shown::Interstitial && !closeOffered()) {
            // Same rounding as for the reward: with a delay of 5 seconds, 3.4 seconds in leaves
            // 1.6 and reads "Close in 2". Once closing is offered the text is empty and the button
            // takes over.
            const double left = options_.interstitialCloseDelay - (world_.time().unscaledTime - shownAt_);
            text = "Close in " + std::to_string(std::max(1, static_cast<int>(std::ceil(left - 1e-6))));
        }
        // The text changes about once a second while this runs every frame, so equal text is not
        // assigned again.
        if (c->text != text) { c->text = text; }
    }
}

}  // namespace cloudhop
