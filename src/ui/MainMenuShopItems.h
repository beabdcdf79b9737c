#pragma once
// The shop: one life or one bullet per purchase, paid in coins; the counts owned are shown live.
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class UiText;

class MainMenuShopItems : public Component {
public:
    int livePrice = 0;
    int bulletPrice = 0;
    const AudioClip* boughtSound = nullptr;
    float boughtSoundVolume = 0.5f;
    Ref<UiText> livePriceTxt;
    Ref<UiText> bulletPriceTxt;
    Ref<UiText> livesTxt;
    Ref<UiText> bulletTxt;
    /// Optional: tells the player that a count is as high as it goes when a purchase is refused for it.
    Ref<UiText> fullTxt;

    void BuyLive();
    void BuyBullet();

    static constexpr int kDefaultLives = 10;
    static constexpr int kDefaultBullets = 3;

    static void describe(Describe<MainMenuShopItems>& d);
    void start() override;
    void update() override;

private:
    void buy(int price, const std::string& key, int absent, const char* item, const char* items);
    void showFull(const std::string& text);
    // The labels are rewritten only when a count changes.
    int shownLives_ = 0;
    int shownBullets_ = 0;
    bool shown_ = false;
};

}  // namespace cloudhop
