#pragma once
// Reads the parts of Tiled layers that need no knowledge of other layers: the attributes every layer
// has, tile data (fixed grids and infinite-map chunks) and image layers. Engine-internal (pugixml).
#include "engine/core/internal/EngineOnly.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/TiledMap.h"
#include "engine/assets/internal/TiledXml.h"

namespace cloudhop {

class TiledLayerReader {
public:
    static constexpr int kMaxSide = 4096;

    /// Id, name, type, offset, opacity, visibility, parallax, tint and properties; composes the look
    /// with `parent` (nullptr at the top). Returns the layer's description for messages.
    static std::string readCommon(const TiledXml& xml, pugi::xml_node node, const TiledLayer* parent,
                                  TiledLayer& layer);

    /// Decodes a tile layer's cells, resolving every gid against the map's tilesets. `cellBudget` is
    /// what the map may still allocate across its tile layers; it is reduced by this layer's grid.
    static void readTiles(const TiledXml& xml, pugi::xml_node node, const TiledMap& map, TiledLayer& layer,
                          const std::string& what, size_t& cellBudget);

    static void readImageLayer(const TiledXml& xml, pugi::xml_node node, TiledLayer& layer, const std::string& what);

private:
    struct Block {
        int x, y, width, height;
        pugi::xml_node node;
    };

    static void allocate(const TiledXml& xml, TiledTileGrid& grid, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                         const std::string& what, size_t& cellBudget);
    /// The block's raw gids, exactly width * height of them.
    static std::vector<uint32_t> decodeBlock(const TiledXml& xml, const Block& block, pugi::xml_node data,
                                             const TiledMap& map, const std::string& what);
    /// Resolves the block's gids into the grid.
    static void place(const TiledXml& xml, const Block& block, const std::vector<uint32_t>& gids, const TiledMap& map,
                      TiledTileGrid& grid, const std::string& what);
};

}  // namespace cloudhop
