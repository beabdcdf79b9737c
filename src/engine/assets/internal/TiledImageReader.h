#pragma once
// Reads a Tiled <image> element (tileset sheets, image-collection tiles, image layers).
// Engine-internal (pugixml).
#include "engine/core/internal/EngineOnly.h"

#include <string>

#include "engine/assets/TiledMap.h"
#include "engine/assets/internal/TiledXml.h"

namespace cloudhop {

class TiledImageReader {
public:
    static constexpr int kMaxSide = 4096;

    static TiledImage read(const TiledXml& xml, pugi::xml_node node, const std::string& what);
};

}  // namespace cloudhop
