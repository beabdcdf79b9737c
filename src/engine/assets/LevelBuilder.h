#pragma once
// Turns a Tiled map into a level scene: the shared level template, tile layers (drawing and merged
// collision), template objects with their property overrides, trigger sizes, waypoints, object links
// and the map's own properties. Bad content is refused with file, object and field.
#include <string>
#include <string_view>

#include "engine/assets/TiledLoader.h"

namespace cloudhop {

class AssetCache;
class World;

class LevelBuilder {
public:
    /// `path` is the file to read (through `reader`, with its tilesets and templates); `shownPath`
    /// is how messages name it.
    static void build(World& world, const AssetCache& assets, const std::string& path, const std::string& shownPath,
                      const TiledFileReader& reader = TiledLoader::diskReader());
    /// Builds from map text; `virtualPath` places it (tilesets resolve beside it through `reader`).
    static void buildFromText(World& world, const AssetCache& assets, std::string_view text,
                              const std::string& virtualPath, const TiledFileReader& reader);
};

}  // namespace cloudhop
