#pragma once
// Merges a grid of solid cells into few axis-aligned rectangles (greedy: runs along rows, then
// equal runs stacked down), so a level's ground is a handful of shapes instead of thousands.
#include <cstdint>
#include <vector>

namespace cloudhop {

struct TileRect {
    int x, y, w, h;  // in cells; y grows with the row index
    bool operator==(const TileRect&) const = default;
};

class TileMerger {
public:
    /// `solid` is width × height, row-major; non-zero cells are solid.
    static std::vector<TileRect> merge(const std::vector<uint8_t>& solid, int width, int height);
};

}  // namespace cloudhop
