#pragma once
// The 32 named layers and masks over them; names come from the project file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cloudhop {

struct LayerMask {
    uint32_t bits = 0;
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask of(int layer) { return {1u << layer}; }
    static constexpr LayerMask everything() { return {0xFFFFFFFFu}; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

class Layers {
public:
    static constexpr int kCount = 32;
    static Layers& instance();
    void setName(int index, std::string name);
    const std::string& name(int index) const;
    /// Layer index by name, or -1.
    int index(std::string_view name) const;
    /// Mask of the named layers; unknown names are reported through `unknown` (the first one).
    LayerMask mask(std::string_view namesSeparatedByPipe, std::string* unknown = nullptr) const;
    void reset();

private:
    Layers() { reset(); }
    std::array<std::string, kCount> names_;
};

}  // namespace cloudhop
