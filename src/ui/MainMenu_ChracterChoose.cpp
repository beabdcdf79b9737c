/*
 * Runs one character card from the saved preferences. start() works out whether the character is
 * unlocked; update() labels an unlocked card by comparing its ID with the saved choice, so picking
 * one card turns the others back without the cards knowing each other. Pick() on a locked card
 * becomes a purchase attempt through Unlock(), and it takes a later press to pick the character.
 */
#include "ui/MainMenu_ChracterChoose.h"

#include "audio/SoundManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiText.h"
#include "flow/CharacterHolder.h"
#include "flow/GlobalValue.h"
#include "ui/NotEnoughCoins.h"

namespace cloudhop {

namespace {
constexpr const char* kPicked = "Picked";
constexpr const char* kChoose = "Choose";
}  // namespace

void MainMenu_ChracterChoose::describe(Describe<MainMenu_ChracterChoose>& d) {
    d.field("characterID", &MainMenu_ChracterChoose::characterID)
        .field("price", &MainMenu_ChracterChoose::price)
        .field("CharacterPrefab", &MainMenu_ChracterChoose::CharacterPrefab)
        .field("unlockDefault", &MainMenu_ChracterChoose::unlockDefault)
        .field("UnlockButton", &MainMenu_ChracterChoose::UnlockButton)
        .field("pricetxt", &MainMenu_ChracterChoose::pricetxt)
        .field("state", &MainMenu_ChracterChoose::state)
        .state("isUnlocked", &MainMenu_ChracterChoose::isUnlocked_)
        .state("soundManager", &MainMenu_ChracterChoose::soundManager)
        .op("Pick", &MainMenu_ChracterChoose::Pick)
        .op("Unlock", &MainMenu_ChracterChoose::Unlock);
}

void MainMenu_ChracterChoose::start() {
    soundManager = world().findObjectOfType<SoundManager>();
    // Only a saved 1 counts as bought; a missing key reads as 0, which is locked.
    isUnlocked_ = unlockDefault || world().prefs().getInt(GlobalValue::characterKey(characterID), 0) == 1;
    if (SceneObject* b = UnlockButton.get()) { b->setActive(!isUnlocked_); }
    if (UiText* t = pricetxt.get()) { t->text = std::to_string(price); }
}

void MainMenu_ChracterChoose::update() {
    // A locked card leaves its state label as the scene has it.
    if (!isUnlocked_) { return; }
    UiText* t = state.get();
    if (!t) { return; }
    // While no choice is saved, the card with ID 1 counts as picked.
    const bool picked = world().prefs().getInt(GlobalValue::ChoosenCharacterID, 1) == characterID;
    const char* want = picked ? kPicked : kChoose;
    if (t->text != want) { t->text = want; }
}

void MainMenu_ChracterChoose::click() {
    if (SoundManager* s = soundManager.get()) { SoundManager::PlaySfx(s->soundClick); }
}

void MainMenu_ChracterChoose::Pick() {
    click();
    if (!isUnlocked_) {
        Unlock();
        return;
    }
    PrefStore& prefs = world().prefs();
    // Both keys describe the same choice, so they are written in one batch; a card without a
    // prefab stores 0 for the second.
    PrefStore::Batch pick(prefs);
    prefs.setInt(GlobalValue::ChoosenCharacterID, characterID);
    prefs.setInt(GlobalValue::ChoosenCharacterInstanceID,
                 CharacterPrefab ? CharacterHolder::identityOf(*CharacterPrefab) : 0);
    // HeadIcon and LivesIcon take their sprite name from this field, so it has to follow the saved
    // choice.
    if (CharacterHolder::Instance) { CharacterHolder::Instance->CharacterPicked = CharacterPrefab; }
}

void MainMenu_ChracterChoose::Unlock() {
    click();
    PrefStore& prefs = world().prefs();
    const int coins = prefs.getInt(GlobalValue::Coins, 0);
    // Refused before anything is written, so the card stays locked and the coins stay.
    if (coins < price) {
        if (NotEnoughCoins::Instance) { NotEnoughCoins::Instance->ShowUp(); }
        return;
    }
    // The coins go only together with the character; a negative price in content must not wrap the
    // balance round.
    {
        PrefStore::Batch unlock(prefs);
        prefs.setInt(GlobalValue::Coins, Mathf::AddSaturating(coins, -price));
        prefs.setInt(GlobalValue::characterKey(characterID), 1);
    }
    // start() reads the saved flag just once, so the field is set here too; the next update() then
    // labels the card.
    isUnlocked_ = true;
    if (SceneObject* b = UnlockButton.get()) { b->setActive(false); }
}

CLOUDHOP_COMPONENT(MainMenu_ChracterChoose)

}  // namespace cloudhop
