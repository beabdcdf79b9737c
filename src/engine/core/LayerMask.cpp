/*
 * Keeps the process-wide table of layer names and turns names into indices and bit masks. Masks
 * are built through the name lookup, so they reflect the names set at the time of the call.
 */
#include "engine/core/LayerMask.h"

namespace cloudhop {

Layers& Layers::instance() {
    static Layers layers;
    return layers;
}

void Layers::reset() {
    for (auto& n : names_) { n.clear(); }
    names_[0] = "Default";
}

void Layers::setName(int index, std::string name) {
    if (index >= 0 && index < kCount) { names_[index] = std::move(name); }
}

const std::string& Layers::name(int index) const {
    static const std::string none;
    return index >= 0 && index < kCount ? names_[index] : none;
}

int Layers::index(std::string_view name) const {
    for (int i = 0; i < kCount; ++i) {
        // Unnamed layers never match, and of two layers with the same name the lower index wins.
        if (!names_[i].empty() && names_[i] == name) { return i; }
    }
    return -1;
}

LayerMask Layers::mask(std::string_view names, std::string* unknown) const {
    LayerMask m;
    size_t start = 0;
    // Using <= visits the last part as well; blank parts are skipped, so "A | | B" equals "A|B".
    while (start <= names.size()) {
        size_t end = names.find('|', start);
        if (end == std::string_view::npos) { end = names.size(); }
        std::string_view part = names.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') { part.remove_prefix(1); }
        while (!part.empty() && part.back() == ' ') { part.remove_suffix(1); }
        if (!part.empty()) {
            int i = index(part);
            if (i < 0) {
                // Only the first unknown name is kept, and only if the caller's string starts out
                // empty.
                if (unknown && unknown->empty()) { *unknown = std::string(part); }
            } else {
                m.bits |= 1u << i;
            }
        }
        start = end + 1;
    }
    return m;
}

}  // namespace cloudhop
