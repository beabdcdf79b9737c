/*
 * Holds the world and level in play and names the keys under which progress sits in a PrefStore.
 * The progress readers raise low values to 1, while belowFirst looks at the raw value to report
 * what they hide.
 */
#include "flow/GlobalValue.h"

#include <algorithm>

#include "engine/platform/PrefStore.h"

namespace cloudhop {

int GlobalValue::worldPlaying = 1;
int GlobalValue::levelPlaying = 1;

const std::string GlobalValue::WorldReached = "WorldReached";
const std::string GlobalValue::Coins = "Coins";
const std::string GlobalValue::Lives = "Lives";
const std::string GlobalValue::Points = "Points";
const std::string GlobalValue::Bullets = "Bullets";
const std::string GlobalValue::Character = "Character";
const std::string GlobalValue::ChoosenCharacterID = "choosenCharacterID";
const std::string GlobalValue::ChoosenCharacterInstanceID = "ChoosenCharacterInstanceID";

namespace {
constexpr int kStartingCoins = 25;
}

int GlobalValue::SavedCoins(PrefStore& store) {
    // Testing for the key, not for a balance of 0, means a player who has spent everything isn't
    // given 25 coins again.
    if (!store.hasKey(Coins)) { store.setInt(Coins, kStartingCoins); }
    return store.getInt(Coins, 0);
}

void GlobalValue::SetSavedCoins(PrefStore& store, int value) { store.setInt(Coins, value); }

std::string GlobalValue::levelProgressKey(int world) { return std::to_string(world); }

int GlobalValue::levelReached(const PrefStore& store, int world) {
    // The default covers a missing key and max covers a bad value: a stored -3 reads as 1, a
    // stored 4 stays 4.
    return std::max(1, store.getInt(levelProgressKey(world), 1));
}

std::string GlobalValue::characterKey(int n) { return Character + std::to_string(n); }

int GlobalValue::worldReached(const PrefStore& store) { return std::max(1, store.getInt(WorldReached, 1)); }

std::string GlobalValue::belowFirst(const PrefStore& store, const std::string& key) {
    // A missing key reads as 1 here and so gives no message.
    const int stored = store.getInt(key, 1);
    if (stored >= 1) { return {}; }
    return "Stored progress: '" + key + "' is " + std::to_string(stored) + ", below the first " +
           (key == WorldReached ? "world" : "level") + "; it reads as 1";
}

}  // namespace cloudhop
