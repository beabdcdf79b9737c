#pragma once
// Draws one tile layer of a map; only the cells the camera sees are drawn.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Sprite;

class TileLayerRenderer : public Component {
public:
    struct Cell {
        const Sprite* sprite = nullptr;  // null: empty
        uint8_t flags = 0;               // 1 flip x, 2 flip y, 4 diagonal
    };
    int width = 0, height = 0;
    float tileSize = 1;       // world units per cell
    Vec2 origin;              // world position of cell (0, 0)'s top-left corner
    std::vector<Cell> cells;  // row-major, row 0 at the top
    Color tint = Color::white();
    int sortingOrder = 0;
    ~TileLayerRenderer() override;
    static void describe(Describe<TileLayerRenderer>& d);
};

}  // namespace cloudhop
