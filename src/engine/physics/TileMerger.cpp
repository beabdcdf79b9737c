#include "engine/physics/TileMerger.h"

#include <stdexcept>
#include <string>

namespace cloudhop {

std::vector<TileRect> TileMerger::merge(const std::vector<uint8_t>& solid, int width, int height) {
    std::vector<TileRect> out;
    if (width <= 0 || height <= 0) { return out; }
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    if (solid.size() != w * h) {
        throw std::invalid_argument("TileMerger: " + std::to_string(solid.size()) + " cells for a " +
                                    std::to_string(width) + " x " + std::to_string(height) + " grid");
    }
    // runEnd[i] > x marks cell i as the start of a maximal run of solid cells ending (exclusive) there;
    // consumed runs are cleared as rectangles take them.
    std::vector<int> runEnd(w * h, -1);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w;) {
            if (!solid[y * w + x]) {
                ++x;
                continue;
            }
            size_t end = x;
            while (end < w && solid[y * w + end]) { ++end; }
            runEnd[y * w + x] = static_cast<int>(end);
            x = end;
        }
    }
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            const int end = runEnd[y * w + x];
            if (end < 0) { continue; }
            // Stack the same run from the rows below while they have exactly this run.
            size_t rows = 1;
            while (y + rows < h && runEnd[(y + rows) * w + x] == end) {
                runEnd[(y + rows) * w + x] = -1;
                ++rows;
            }
            out.push_back(
                {static_cast<int>(x), static_cast<int>(y), end - static_cast<int>(x), static_cast<int>(rows)});
            x = static_cast<size_t>(end) - 1;
        }
    }
    return out;
}

}  // namespace cloudhop
