/*
 * Drives the menu's character cards and its shop with scripted clicks on a whole engine, then
 * checks what was stored, shown, logged and played. A test builds a MenuEngine, passing a function
 * that fills the PrefStore where it needs starting values, and clicks or steps from there. Buying
 * and picking are two separate presses on the same card. CharacterHolder::Instance then carries
 * the pick from the menu into a level, where it decides the player and the icons. A preference
 * that reads -999 is not stored, so that number shows that a write did not happen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "flow/CharacterHolder.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "flow/LevelManager.h"
#include "movement/Player.h"
#include "ui/MainMenu_ChracterChoose.h"
#include "ui/MenuEngine.h"

using namespace cloudhop;
using cloudhop::test::MenuEngine;

namespace {

std::string text(MenuEngine& m, const std::string& path) {
    UiText* t = m.get<UiText>(path);
    return t ? t->text : "<none>";
}

MenuEngine withCoins(int coins) {
    return MenuEngine([coins](PrefStore& p) { p.setInt(GlobalValue::Coins, coins); });
}

}  // namespace

TEST(CharactersTest, WithNothingStoredTheFreeHeroIsPickedAndTheOthersWaitToBeBought) {
    MenuEngine m;
    m.click("CharactersButton");  // the cards set themselves up on their first frame
    m.step();
    EXPECT_EQ(text(m, "MainMenu/CharacterChoose/Character1/State"), "Picked");
    EXPECT_FALSE(m.find("MainMenu/CharacterChoose/Character1/Unlock")->activeSelf());
    for (const char* c : {"Character2", "Character3"}) {
        const std::string card = std::string("MainMenu/CharacterChoose/") + c;
        EXPECT_TRUE(m.find(card + "/Unlock")->activeSelf()) << c;
        EXPECT_EQ(text(m, card + "/State"), "Locked") << "a locked card keeps the scene's text";
    }
    // The later tests lean on this price: 100 coins leave 40 after the purchase, and 59 coins are
    // one short.
    EXPECT_EQ(text(m, "MainMenu/CharacterChoose/Character2/Unlock/Price"), "60");
    EXPECT_EQ(CharacterHolder::Instance->CharacterPicked, nullptr) << "no pick yet: levels keep their own player";
}

TEST(CharactersTest, UnlockingTakesTheCoinsButLeavesThePickThenAPickStoresAStableIdentity) {
    MenuEngine m = withCoins(100);
    m.click("CharactersButton");
    m.click("Character2");  // locked: the press tries to buy it
    EXPECT_EQ(m.pref(GlobalValue::Coins), 40);
    EXPECT_EQ(m.pref(GlobalValue::characterKey(2)), 1);
    EXPECT_FALSE(m.find("MainMenu/CharacterChoose/Character2/Unlock")->activeSelf());
    EXPECT_EQ(m.pref(GlobalValue::ChoosenCharacterID), -999) << "unlocking does not pick";
    EXPECT_EQ(CharacterHolder::Instance->CharacterPicked, nullptr);
    EXPECT_EQ(text(m, "MainMenu/CharacterChoose/Character2/State"), "Choose");
    EXPECT_EQ(text(m, "MainMenu/CharacterChoose/Character1/State"), "Picked");

    // The same press means something else now: the card is unlocked, so it picks the hero and
    // stores both the card's number and the template's identity.
    m.click("Character2");
    EXPECT_EQ(m.pref(GlobalValue::Coins), 40) << "a bought hero is picked for free";
    EXPECT_EQ(m.pref(GlobalValue::ChoosenCharacterID), 2);
    // FNV-1a of the template's name: the same in every run, whatever order templates load in.
    EXPECT_EQ(m.pref(GlobalValue::ChoosenCharacterInstanceID), 1942904429);
    ASSERT_NE(CharacterHolder::Instance->CharacterPicked, nullptr);
    EXPECT_EQ(CharacterHolder::Instance->CharacterPicked->name(), "Frost");
    // A frame passes before the labels are read, because Character1 was not the one pressed and
    // still has to give up its Picked text.
    m.step();
    EXPECT_EQ(text(m, "MainMenu/CharacterChoose/Character2/State"), "Picked");
    EXPECT_EQ(text(m, "MainMenu/CharacterChoose/Character1/State"), "Choose");
}

TEST(CharactersTest, BuyingAHeroOneCoinShortOpensTheOfferAndChangesNothing) {
    // One below the price of 60, the highest balance that has to be refused.
    MenuEngine m = withCoins(59);
    m.click("CharactersButton");
    m.click("Character2");
    EXPECT_TRUE(m.shown("MainMenu/NotEnoughCoins/Panel"));
    EXPECT_EQ(m.pref(GlobalValue::Coins), 59);
    EXPECT_EQ(m.pref(GlobalValue::characterKey(2)), -999);
    EXPECT_TRUE(m.find("MainMenu/CharacterChoose/Character2/Unlock")->activeSelf());
}

TEST(CharactersTest, TheStoredPickComesBackOnlyForAnIdentityThatMatchesATemplate) {
    struct Case {
        int stored;
        const char* picked;
    };
    // The three matching identities come first. The rest must find nothing: zero, a negative
    // number, both ends of the int range, and 1942904428, which is one below Frost's and shows
    // that a near miss does not count.
    const Case cases[] = {{1942904429, "Frost"}, {1388928484, "Ember"}, {169311728, "Sprout"}, {0, nullptr},
                          {-1, nullptr},         {INT_MIN, nullptr},    {INT_MAX, nullptr},    {1942904428, nullptr}};
    for (const Case& c : cases) {
        // A new engine for each case, because the pick is restored while the engine starts: the
        // holder is read right after construction, with no click or step between.
        MenuEngine m([&](PrefStore& p) { p.setInt(GlobalValue::ChoosenCharacterInstanceID, c.stored); });
        const Template* t = CharacterHolder::Instance->CharacterPicked;
        if (c.picked) {
            ASSERT_NE(t, nullptr) << c.stored;
            EXPECT_EQ(t->name(), c.picked);
        } else {
            EXPECT_EQ(t, nullptr) << c.stored;
        }
    }
}

// The pick is made by hand, then the scene that holds the menu is loaded again. Comparing the
// pointer shows that the original holder is the survivor, and the count of one shows that no
// second holder stays beside it.
TEST(CharactersTest, TheHolderSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    MenuEngine m = withCoins(100);
    CharacterHolder* first = CharacterHolder::Instance;
    m.click("CharactersButton");
    m.click("Character2");
    m.click("Character2");
    m.engine->scenes().loadScene("MainMenu");
    m.step();
    EXPECT_EQ(CharacterHolder::Instance, first);
    EXPECT_EQ(m.world().findObjectsOfType<CharacterHolder>().size(), 1u);
    ASSERT_NE(first->CharacterPicked, nullptr);
    EXPECT_EQ(first->CharacterPicked->name(), "Frost");
}

TEST(CharactersTest, ThePickedHeroReplacesTheLevelsPlayerAndGivesTheHudItsPortrait) {
    // Only the identity is stored, without a card number or an unlock, and that is enough to bring
    // the hero into the level.
    MenuEngine m([](PrefStore& p) { p.setInt(GlobalValue::ChoosenCharacterInstanceID, 1942904429); });
    m.engine->scenes().loadScene("movement-lab");
    m.step();
    EXPECT_EQ(m.find("Player"), nullptr) << "the level's own player only marks the start";
    SceneObject* hero = m.find("Frost");
    ASSERT_NE(hero, nullptr);
    Player* player = hero->get<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(GameManager::Instance->GetPlayer(), player);
    EXPECT_EQ(player->numberOfJumpMax, 2);
    EXPECT_EQ(m.world().findObjectsOfType<Player>().size(), 1u);
    m.step(130);  // the HUD comes up after the start panel
    UiImage* portrait = m.get<UiImage>("Level/Canvas/GUI/HeadIcon");
    ASSERT_NE(portrait, nullptr);
    ASSERT_NE(portrait->sprite, nullptr);
    EXPECT_EQ(portrait->sprite->name(), "Frost");
}

TEST(CharactersTest, WithoutAPickTheLevelKeepsItsOwnPlayerAndPortraitAndAPickStartsInItsPlace) {
    // Declared outside the block so the position outlives the first engine, which is destroyed at
    // the closing brace before the second one starts. The managers are reached through static
    // Instance pointers, which two live engines would share.
    Vec3 ownStart;
    {
        MenuEngine m;
        m.engine->scenes().loadScene("movement-lab");
        m.step();
        ASSERT_NE(m.find("Player"), nullptr);
        ownStart = m.find("Player")->transform().position();
        m.step(130);
        EXPECT_EQ(m.get<UiImage>("Level/Canvas/GUI/HeadIcon")->sprite->name(), "hud/portrait");
    }
    MenuEngine m([](PrefStore& p) { p.setInt(GlobalValue::ChoosenCharacterInstanceID, 1388928484); });
    m.engine->scenes().loadScene("movement-lab");
    m.step();
    ASSERT_NE(m.find("Ember"), nullptr);
    EXPECT_EQ(m.find("Ember")->transform().position(), ownStart);
}

TEST(CharactersTest, EveryLivesIconShowsThePickedHeroAndWithoutAPickTheScenesOwn) {
    struct Case {
        int pickedInstance;  // 0: nothing picked
        const char* head;
    };
    for (const Case& c : {Case{1942904429, "lives/Frost"}, Case{0, "hud/lives"}}) {
        MenuEngine m([&](PrefStore& p) {
            // For 0 the key is left out altogether, so the second case covers a player who never
            // picked, not a stored 0.
            if (c.pickedInstance) { p.setInt(GlobalValue::ChoosenCharacterInstanceID, c.pickedInstance); }
        });
        m.engine->scenes().loadScene("movement-lab");
        m.step(130);  // the start panel, then the HUD
        LevelManager::Instance->KillPlayer();
        m.step(90);  // the game-over panel
        for (const char* icon : {"Level/Canvas/StartMenu/LivesIcon", "Level/Canvas/GUI/LivesIcon",
                                 "Level/Canvas/Gameover/Frame/LivesRow/LivesIcon"}) {
            const UiImage* image = m.get<UiImage>(icon);
            ASSERT_NE(image, nullptr) << icon;
            ASSERT_NE(image->sprite, nullptr) << icon;
            EXPECT_EQ(image->sprite->name(), c.head) << icon;
        }
        ASSERT_TRUE(m.find("Level/Canvas/Gameover")->activeSelf()) << "the panel was shown";
    }
}

TEST(ShopTest, WithNothingStoredTheShopShowsTenLivesAndThreeBullets) {
    MenuEngine m;
    EXPECT_EQ(text(m, "MainMenu/Shop/Card/Lives"), "Live: 10");
    EXPECT_EQ(text(m, "MainMenu/Shop/Card/Bullets"), "Bullet: 3");
    EXPECT_EQ(text(m, "MainMenu/Shop/Card/BuyLife/Price"), "20");
    EXPECT_EQ(text(m, "MainMenu/CoinBar/Count"), "25");
    // The label does not just show a default: 25 is written to the store, where an absent key
    // would give -999.
    EXPECT_EQ(m.pref(GlobalValue::Coins), 25) << "the coin label's first read gives the starting coins";
}

TEST(ShopTest, BuyingWithExactlyEnoughCoinsAndWithOneCoinShort) {
    // absent is the count a player has while the key was never stored. The expected count after a
    // purchase builds on it: 10 lives become 11, 3 bullets become 4.
    struct Case {
        const char* button;
        const char* key;
        int price, absent;
    };
    for (const Case& c :
         {Case{"BuyLife", GlobalValue::Lives.c_str(), 20, 10}, Case{"BuyBullet", GlobalValue::Bullets.c_str(), 5, 3}}) {
        {
            MenuEngine m = withCoins(c.price);
            m.engine->audio().clearPlayed();
            m.click("ShopButton");
            m.click(c.button);
            EXPECT_EQ(m.pref(GlobalValue::Coins), 0) << c.button;
            EXPECT_EQ(m.pref(c.key), c.absent + 1) << c.button;
            EXPECT_FALSE(m.shown("MainMenu/NotEnoughCoins/Panel"));
            ASSERT_FALSE(m.engine->audio().played().empty());
            // Only the last clip is compared, since opening the shop and pressing the button can
            // add sounds of their own after the clear.
            EXPECT_EQ(m.engine->audio().played().back().clip, "coin");
            m.step();
            EXPECT_EQ(text(m, std::string("MainMenu/Shop/Card/") + (c.absent == 10 ? "Lives" : "Bullets")),
                      std::string(c.absent == 10 ? "Live: " : "Bullet: ") + std::to_string(c.absent + 1));
        }
        {
            MenuEngine m = withCoins(c.price - 1);
            m.click("ShopButton");
            m.click(c.button);
            EXPECT_EQ(m.pref(GlobalValue::Coins), c.price - 1) << c.button;
            // The default count must not be written either; the key stays absent when the purchase
            // is refused.
            EXPECT_EQ(m.pref(c.key), -999) << c.button;
            EXPECT_TRUE(m.shown("MainMenu/NotEnoughCoins/Panel"));
        }
    }
}

// A purchase that would add nothing (the count is as high as an int goes) takes no coins; one short of
// that, or from the lowest count, goes through.
TEST(ShopTest, APurchaseThatWouldAddNothingIsRefusedWithItsCoins) {
    struct Case {
        const char* name;
        const char* key;
        const char* button;
        int coins, owned;
        int coinsAfter, ownedAfter;
        bool refused;
    };
    // A life costs 20 and a bullet 5, so 100 coins become 80 or 95 when the purchase goes through.
    // In the third row 3 coins would not pay for a life, yet the full count decides first, so the
    // refusal is the one for a full count and the coin offer stays closed. INT_MAX - 1 still has
    // room for exactly one more.
    const Case cases[] = {
        {"a full count of lives", "Lives", "BuyLife", 100, INT_MAX, 100, INT_MAX, true},
        {"a full count of bullets", "Bullets", "BuyBullet", 100, INT_MAX, 100, INT_MAX, true},
        {"full and short of coins", "Lives", "BuyLife", 3, INT_MAX, 3, INT_MAX, true},
        {"one short of full", "Lives", "BuyLife", 100, INT_MAX - 1, 80, INT_MAX, false},
        {"the lowest count", "Bullets", "BuyBullet", 100, INT_MIN, 95, INT_MIN + 1, false},
    };
    for (const Case& c : cases) {
        MenuEngine m([&](PrefStore& p) {
            p.setInt(GlobalValue::Coins, c.coins);
            p.setInt(c.key, c.owned);
        });
        m.click("ShopButton");
        m.engine->audio().clearPlayed();
        m.click(c.button);
        EXPECT_EQ(m.pref(GlobalValue::Coins), c.coinsAfter) << c.name;
        EXPECT_EQ(m.pref(c.key), c.ownedAfter) << c.name;
        const auto& played = m.engine->audio().played();
        EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "coin"; }),
                  c.refused ? 0 : 1)
            << c.name;
        const std::string refusal = std::string("Cannot buy another ") +
                                    (c.key == GlobalValue::Lives ? "life" : "bullet") +
                                    ": 2147483647 is the most there can be; no coins taken";
        // The fourth row expects no such message although the first row logged the very same
        // words, so each new MenuEngine has to begin with a log free of earlier cases.
        EXPECT_EQ(Log::instance().contains(refusal), c.refused) << c.name;
        EXPECT_EQ(m.shown("MainMenu/Shop/Card/Full"), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(text(m, "MainMenu/Shop/Card/Full"), std::string("You hold all the ") +
                                                              (c.key == GlobalValue::Lives ? "lives" : "bullets") +
                                                              " you can");
        }
        EXPECT_FALSE(m.shown("MainMenu/NotEnoughCoins/Panel")) << c.name;
    }
}

TEST(ShopTest, TheOfferShowsPlusFiftyOnlyWhenAVideoIsLoadedAsThePanelOpens) {
    MenuEngine m;  // 25 starting coins: a second life is always short
    m.click("ShopButton");
    m.click("BuyLife");
    m.click("BuyLife");  // the video is still loading (it takes 1.5 s)
    EXPECT_TRUE(m.shown("MainMenu/NotEnoughCoins/Panel"));
    EXPECT_EQ(text(m, "MainMenu/NotEnoughCoins/Panel/Card/WatchVideo/Label"), "No Video");
    EXPECT_EQ(m.get<UiImage>("MainMenu/NotEnoughCoins/Panel/Card/WatchVideo/Icon")->sprite->name(), "menu/novideo");
    // Long enough for the video to finish loading, while the panel stays open and keeps its first
    // answer.
    m.step(100);
    EXPECT_EQ(text(m, "MainMenu/NotEnoughCoins/Panel/Card/WatchVideo/Label"), "No Video") << "checked once, on opening";
    m.click("NotEnoughClose");
    EXPECT_FALSE(m.shown("MainMenu/NotEnoughCoins/Panel"));
    // Opening the panel anew is what makes it look again; the 5 coins left are still too few.
    m.click("BuyLife");
    EXPECT_EQ(text(m, "MainMenu/NotEnoughCoins/Panel/Card/WatchVideo/Label"), "+50");
    EXPECT_EQ(m.get<UiImage>("MainMenu/NotEnoughCoins/Panel/Card/WatchVideo/Icon")->sprite->name(), "menu/video");
}
