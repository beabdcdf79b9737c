#pragma once
// Reads a Tiled <tileset> (embedded in a map or the root of a .tsx): the sheet or image collection,
// and per-tile types, properties, collision shapes and animations. Engine-internal (pugixml).
#include "engine/core/internal/EngineOnly.h"

#include <string>

#include "engine/assets/TiledMap.h"
#include "engine/assets/internal/TiledXml.h"

namespace cloudhop {

class TiledTilesetReader {
public:
    static constexpr int kMaxSide = 4096;
    /// Gids live below the flip bits and Tiled's hexagonal rotation bit.
    static constexpr uint32_t kGidLimit = 0x10000000u;
    /// The most tiles one tileset may have: a 4096-pixel square sheet of 4-pixel tiles.
    static constexpr int64_t kMaxTiles = 1 << 20;

    /// `source` is the resolved .tsx path, empty for an embedded tileset.
    static TiledTileset read(const TiledXml& xml, pugi::xml_node node, uint32_t firstGid, const std::string& source);

private:
    static void readSheet(const TiledXml& xml, pugi::xml_node node, TiledTileset& ts, const std::string& what);
    static TiledTile readTile(const TiledXml& xml, pugi::xml_node node, const TiledTileset& ts,
                              const std::string& what);
    static void readCollision(const TiledXml& xml, pugi::xml_node group, TiledTile& tile, const std::string& what);
    static void checkAnimations(const TiledXml& xml, const TiledTileset& ts);
};

}  // namespace cloudhop
