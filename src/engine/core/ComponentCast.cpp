/*
 * Numbers classes 0, 1, 2 and so on in order of first request; a repeated request returns the
 * number already given.
 */
#include "engine/core/ComponentCast.h"

#include <typeindex>
#include <unordered_map>

namespace cloudhop {

uint32_t ComponentCast::slotOf(const std::type_info& concrete) {
    static std::unordered_map<std::type_index, uint32_t> slots;
    auto [it, added] = slots.try_emplace(std::type_index(concrete), static_cast<uint32_t>(slots.size()));
    return it->second;
}

}  // namespace cloudhop
