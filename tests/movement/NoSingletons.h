#pragma once
// The game's single instances outlive the test worlds that made them; a movement test runs with none
// and leaves none behind.
#include "audio/SoundManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/Player.h"  // GameManager.h needs the complete type

namespace cloudhop::test {

struct NoSingletons {
    NoSingletons() { clear(); }
    ~NoSingletons() { clear(); }
    NoSingletons(const NoSingletons&) = delete;
    NoSingletons& operator=(const NoSingletons&) = delete;
    static void clear() {
        GameManager::Instance = nullptr;
        LevelManager::Instance = nullptr;
        SoundManager::Instance = nullptr;
    }
};

}  // namespace cloudhop::test
