#pragma once
#include <span>

#include "engine/core/Reflection.h"

namespace cloudhop {

/// The level's game state, read by the timer, the touch controls, enemies and spawners.
enum class GameState { Menu = 0, Playing = 1, Dead = 2, Finish = 3 };

inline constexpr EnumEntry kGameStateNames[] = {{0, "Menu"}, {1, "Playing"}, {2, "Dead"}, {3, "Finish"}};
inline std::span<const EnumEntry> enumEntries(GameState) { return kGameStateNames; }

}  // namespace cloudhop
