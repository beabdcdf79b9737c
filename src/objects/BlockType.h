#pragma once
// What a block does after its last hit: break apart, or stay as a used-up rock.
#include <span>

#include "engine/core/Reflection.h"

namespace cloudhop {

enum class BlockType { Destroyable = 0, Rocky = 1 };
inline constexpr EnumEntry kBlockTypeNames[] = {{0, "Destroyable"}, {1, "Rocky"}};
inline std::span<const EnumEntry> enumEntries(BlockType) { return kBlockTypeNames; }

}  // namespace cloudhop
