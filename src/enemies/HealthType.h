#pragma once
#include <span>

#include "engine/core/Reflection.h"

namespace cloudhop {

/// How an enemy counts the damage it takes: hits against `maxHitToKill`, or damage against `health`.
enum class HealthType { HitToKill = 0, HealthAmount = 1 };

inline constexpr EnumEntry kHealthTypeNames[] = {{0, "HitToKill"}, {1, "HealthAmount"}};
inline std::span<const EnumEntry> enumEntries(HealthType) { return kHealthTypeNames; }

}  // namespace cloudhop
