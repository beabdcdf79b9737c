#include "ui/MainMenuShopItems.h"

#include <algorithm>
#include <cstdint>

#include "audio/SoundManager.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiText.h"
#include "flow/GlobalValue.h"
#include "ui/NotEnoughCoins.h"

namespace cloudhop {

namespace {
int32_t clampInt(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void MainMenuShopItems::describe(Describe<MainMenuShopItems>& d) {
    d.field("livePrice", &MainMenuShopItems::livePrice)
        .field("bulletPrice", &MainMenuShopItems::bulletPrice)
        .field("boughtSound", &MainMenuShopItems::boughtSound)
        .field("boughtSoundVolume", &MainMenuShopItems::boughtSoundVolume)
        .field("livePriceTxt", &MainMenuShopItems::livePriceTxt)
        .field("bulletPriceTxt", &MainMenuShopItems::bulletPriceTxt)
        .field("livesTxt", &MainMenuShopItems::livesTxt)
        .field("bulletTxt", &MainMenuShopItems::bulletTxt)
        .op("BuyLive", &MainMenuShopItems::BuyLive)
        .op("BuyBullet", &MainMenuShopItems::BuyBullet);
}

void MainMenuShopItems::start() {
    if (UiText* t = livePriceTxt.get()) { t->text = std::to_string(livePrice); }
    if (UiText* t = bulletPriceTxt.get()) { t->text = std::to_string(bulletPrice); }
}

void MainMenuShopItems::update() {
    const PrefStore& prefs = world().prefs();
    const int lives = prefs.getInt(GlobalValue::Lives, kDefaultLives);
    const int bullets = prefs.getInt(GlobalValue::Bullets, kDefaultBullets);
    if (shown_ && lives == shownLives_ && bullets == shownBullets_) { return; }
    if (UiText* t = livesTxt.get()) { t->text = "Live: " + std::to_string(lives); }
    if (UiText* t = bulletTxt.get()) { t->text = "Bullet: " + std::to_string(bullets); }
    shownLives_ = lives;
    shownBullets_ = bullets;
    shown_ = true;
}

void MainMenuShopItems::buy(int price, const std::string& key, int absent) {
    PrefStore& prefs = world().prefs();
    const int coins = prefs.getInt(GlobalValue::Coins, 0);
    if (coins < price) {
        if (NotEnoughCoins::Instance) { NotEnoughCoins::Instance->ShowUp(); }
        return;
    }
    prefs.setInt(GlobalValue::Coins, clampInt(static_cast<int64_t>(coins) - price));
    prefs.setInt(key, clampInt(static_cast<int64_t>(prefs.getInt(key, absent)) + 1));
    SoundManager::PlaySfx(boughtSound, boughtSoundVolume);
}

void MainMenuShopItems::BuyLive() { buy(livePrice, GlobalValue::Lives, kDefaultLives); }
void MainMenuShopItems::BuyBullet() { buy(bulletPrice, GlobalValue::Bullets, kDefaultBullets); }

CLOUDHOP_COMPONENT(MainMenuShopItems)

}  // namespace cloudhop
