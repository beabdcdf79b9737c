#pragma once
// Loads Tiled 1.8 orthogonal maps (.tmx) with their external tilesets (.tsx) and object templates
// (.tx) into the plain TiledMap data model (see TiledMap.h for its conventions). Bad content is refused
// with a ContentError naming the file, the object or layer and the field; nothing in a file, however
// hostile, can crash the loader or make it read out of bounds.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/TiledMap.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

/// Reads a whole file by its (resolved, '/'-separated) path; nullopt when it cannot be read.
using TiledFileReader = std::function<std::optional<std::string>(const std::string& path)>;

class TiledLoader {
public:
    static constexpr int kMaxSide = 4096;

    /// Reads `path` and every file it refers to through `reader`.
    static TiledMap loadMap(const std::string& path, const TiledFileReader& reader = diskReader());
    /// Loads a map held in memory; `virtualPath` names it in messages and anchors its relative paths,
    /// which `reader` serves.
    static TiledMap loadMapFromString(std::string_view text, const std::string& virtualPath,
                                      const TiledFileReader& reader);
    /// A reader over the local file system.
    static TiledFileReader diskReader();
};

}  // namespace cloudhop
