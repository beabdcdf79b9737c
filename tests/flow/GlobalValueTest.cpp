/*
 * Checks the key names and the reading rules for coins and progress, with a fresh in-memory store
 * wherever one is needed. The names are compared with literal text because progress saved under
 * one name is no longer found once the name changes. A missing coin balance is seeded by the read
 * itself, while missing progress simply reads as 1.
 */
#include <gtest/gtest.h>

#include "engine/platform/MemoryPrefStore.h"
#include "flow/GlobalValue.h"

using namespace cloudhop;

TEST(GlobalValue, KeyNamesAreTheStoredOnes) {
    EXPECT_EQ(GlobalValue::WorldReached, "WorldReached");
    EXPECT_EQ(GlobalValue::Coins, "Coins");
    EXPECT_EQ(GlobalValue::Lives, "Lives");
    EXPECT_EQ(GlobalValue::Points, "Points");
    EXPECT_EQ(GlobalValue::Bullets, "Bullets");
    EXPECT_EQ(GlobalValue::Character, "Character");
    // This key begins with a lower-case c, unlike the next one; both spellings are part of the
    // stored format.
    EXPECT_EQ(GlobalValue::ChoosenCharacterID, "choosenCharacterID");
    EXPECT_EQ(GlobalValue::ChoosenCharacterInstanceID, "ChoosenCharacterInstanceID");
}

TEST(GlobalValue, PerWorldAndPerCharacterKeysArePlainDecimal) {
    EXPECT_EQ(GlobalValue::levelProgressKey(1), "1");
    EXPECT_EQ(GlobalValue::levelProgressKey(12), "12");
    EXPECT_EQ(GlobalValue::characterKey(2), "Character2");
    EXPECT_EQ(GlobalValue::characterKey(10), "Character10");
}

TEST(GlobalValue, FirstReadOfTheBalanceSeedsTwentyFiveCoins) {
    MemoryPrefStore store;
    EXPECT_EQ(store.getInt("Coins", 0), 0);
    // The read both answers 25 and writes it, which the -1 fallback in the next check proves.
    EXPECT_EQ(GlobalValue::SavedCoins(store), 25);
    EXPECT_EQ(store.getInt("Coins", -1), 25);
    // Spending down to nothing is a balance of 0, not a fresh install.
    GlobalValue::SetSavedCoins(store, 0);
    EXPECT_EQ(GlobalValue::SavedCoins(store), 0);
}

TEST(GlobalValue, StoredBalanceIsReadAsIs) {
    MemoryPrefStore store;
    store.setInt("Coins", 7);
    EXPECT_EQ(GlobalValue::SavedCoins(store), 7);
}

TEST(GlobalValue, ProgressReadsOneWhenNeverStored) {
    MemoryPrefStore store;
    EXPECT_EQ(GlobalValue::levelReached(store, 3), 1);
    EXPECT_EQ(GlobalValue::worldReached(store), 1);
    store.setInt("3", 6);
    store.setInt("WorldReached", 4);
    EXPECT_EQ(GlobalValue::levelReached(store, 3), 6);
    EXPECT_EQ(GlobalValue::worldReached(store), 4);
    EXPECT_FALSE(store.hasKey("Coins"));
}
