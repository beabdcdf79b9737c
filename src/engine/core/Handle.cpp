/*
 * Hands out slots for weak handles, taking the most recently freed one before growing the table.
 * Release advances the generation, so old handles to a slot stay empty after it is reused.
 */
#include "engine/core/Handle.h"

namespace cloudhop {

HandleRegistry& HandleRegistry::instance() {
    static HandleRegistry registry;
    return registry;
}

uint32_t HandleRegistry::acquire(void* target, uint32_t& generation) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].target = target;
    // No bump is needed here: a new slot gives 1, and its next user gets 2.
    generation = slots_[index].generation;
    return index;
}

void HandleRegistry::release(uint32_t index) {
    Slot& s = slots_[index];
    s.target = nullptr;
    // Generation 0 means "no handle"; skip it when the counter wraps.
    if (++s.generation == 0) { s.generation = 1; }
    free_.push_back(index);
}

}  // namespace cloudhop
