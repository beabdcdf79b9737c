#pragma once
// The names of every stored-progress key and the two values that outlive a scene: the world and the
// level being played. Nothing ever makes an instance of it.
#include <cstdint>
#include <string>

namespace cloudhop {

class PrefStore;

class GlobalValue {
public:
    GlobalValue() = delete;

    /// World of the level being played, counted from 1 (memory only: 1 at every program start).
    static int worldPlaying;
    /// Level being played within that world, counted from 1 (memory only).
    static int levelPlaying;

    static const std::string WorldReached;
    static const std::string Coins;
    static const std::string Lives;
    static const std::string Points;
    static const std::string Bullets;
    /// Prefix of the per-character unlock keys ("Character2").
    static const std::string Character;
    static const std::string ChoosenCharacterID;
    static const std::string ChoosenCharacterInstanceID;

    /// The coin balance; a store without a balance is given 25 coins on this first read.
    static int SavedCoins(PrefStore& store);
    static void SetSavedCoins(PrefStore& store, int value);

    /// Key of world `world`'s highest level reached: the number in plain decimal ("12").
    static std::string levelProgressKey(int world);
    /// Highest level reached in `world`: 1 when never stored, and at least 1 whatever is stored, so the
    /// first level of a world is always open (see levelReachedBelowFirst).
    static int levelReached(const PrefStore& store, int world);
    /// Key of character `n`'s unlock flag: "Character" followed by n.
    static std::string characterKey(int n);
    /// Highest world the player may enter: 1 when never stored, and at least 1 whatever is stored, so
    /// world 1 is always open.
    static int worldReached(const PrefStore& store);
    /// The line that tells of a stored value under `key` below the first world or level, which is read
    /// as 1; empty when the stored value is fine.
    static std::string belowFirst(const PrefStore& store, const std::string& key);
};

}  // namespace cloudhop
