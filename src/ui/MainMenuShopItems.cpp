/*
 * Sells lives and bullets against the saved coin balance. Both operations go through buy(), which
 * either refuses or writes the new balance and count to the preferences. update() polls the same
 * keys and rewrites the count labels, so a purchase needs no call to refresh them.
 */
#include "ui/MainMenuShopItems.h"

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiText.h"
#include "flow/GlobalValue.h"
#include "ui/NotEnoughCoins.h"

namespace cloudhop {

void MainMenuShopItems::describe(Describe<MainMenuShopItems>& d) {
    d.field("livePrice", &MainMenuShopItems::livePrice)
        .field("bulletPrice", &MainMenuShopItems::bulletPrice)
        .field("boughtSound", &MainMenuShopItems::boughtSound)
        .field("boughtSoundVolume", &MainMenuShopItems::boughtSoundVolume)
        .field("livePriceTxt", &MainMenuShopItems::livePriceTxt)
        .field("bulletPriceTxt", &MainMenuShopItems::bulletPriceTxt)
        .field("livesTxt", &MainMenuShopItems::livesTxt)
        .field("bulletTxt", &MainMenuShopItems::bulletTxt)
        .field("fullTxt", &MainMenuShopItems::fullTxt)
        .op("BuyLive", &MainMenuShopItems::BuyLive)
        .op("BuyBullet", &MainMenuShopItems::BuyBullet);
}

void MainMenuShopItems::start() {
    if (UiText* t = livePriceTxt.get()) { t->text = std::to_string(livePrice); }
    if (UiText* t = bulletPriceTxt.get()) { t->text = std::to_string(bulletPrice); }
    // Empty text switches the message's object off, so it starts hidden.
    showFull({});
}

void MainMenuShopItems::showFull(const std::string& text) {
    if (UiText* t = fullTxt.get()) {
        t->text = text;
        t->gameObject().setActive(!text.empty());
    }
}

void MainMenuShopItems::update() {
    const PrefStore& prefs = world().prefs();
    // A count that was never saved reads as its default, the same one a purchase starts from.
    const int lives = prefs.getInt(GlobalValue::Lives, kDefaultLives);
    const int bullets = prefs.getInt(GlobalValue::Bullets, kDefaultBullets);
    // shown_ forces the first write; counts of 0 and 0 would otherwise match the initial fields
    // and leave the labels unset.
    if (shown_ && lives == shownLives_ && bullets == shownBullets_) { return; }
    if (UiText* t = livesTxt.get()) { t->text = "Live: " + std::to_string(lives); }
    if (UiText* t = bulletTxt.get()) { t->text = "Bullet: " + std::to_string(bullets); }
    shownLives_ = lives;
    shownBullets_ = bullets;
    shown_ = true;
}

// `absent` is the count assumed when `key` is not saved: the first life bought then stores 10 + 1
// = 11. `item` and `items` are the singular and plural used in the messages.
void MainMenuShopItems::buy(int price, const std::string& key, int absent, const char* item, const char* items) {
    PrefStore& prefs = world().prefs();
    const int coins = prefs.getInt(GlobalValue::Coins, 0);
    const int owned = prefs.getInt(key, absent);
    // At the top of the int range the saturating sum equals `owned`, which is how a full count is
    // recognised; a plain + 1 would overflow.
    const int more = Mathf::AddSaturating(owned, 1);
    if (more == owned) {
        // At the most a count can hold, a purchase would take the coins and add nothing (and earning
        // coins for it would not help either).
        logLine(std::string("Cannot buy another ") + item + ": " + std::to_string(owned) +
                " is the most there can be; no coins taken");
        showFull(std::string("You hold all the ") + items + " you can");
        return;
    }
    // Clears the message of an earlier refusal, even if this purchase then fails for lack of
    // coins.
    showFull({});
    // Exactly the price is enough: 30 coins at price 30 leave 0.
    if (coins < price) {
        if (NotEnoughCoins::Instance) { NotEnoughCoins::Instance->ShowUp(); }
        return;
    }
    // The coins go only together with the item.
    {
        PrefStore::Batch purchase(prefs);
        prefs.setInt(GlobalValue::Coins, Mathf::AddSaturating(coins, -price));
        prefs.setInt(key, more);
    }
    SoundManager::PlaySfx(boughtSound, boughtSoundVolume);
}

void MainMenuShopItems::BuyLive() { buy(livePrice, GlobalValue::Lives, kDefaultLives, "life", "lives"); }
void MainMenuShopItems::BuyBullet() { buy(bulletPrice, GlobalValue::Bullets, kDefaultBullets, "bullet", "bullets"); }

CLOUDHOP_COMPONENT(MainMenuShopItems)

}  // namespace cloudhop
