#include "engine/assets/Template.h"

namespace cloudhop {

uint32_t Template::identity() const {
    // FNV-1a of the name: the same template keeps the same identity in every run.
    uint32_t h = 2166136261u;
    for (unsigned char c : name()) {
        h ^= c;
        h *= 16777619u;
    }
    return h & 0x7FFFFFFFu;  // stored progress keeps it as a positive 32-bit int
}

}  // namespace cloudhop
