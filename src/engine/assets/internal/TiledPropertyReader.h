#pragma once
// Reads a Tiled <properties> block into typed properties. Engine-internal (pugixml).
#include "engine/core/internal/EngineOnly.h"

#include <string>

#include "engine/assets/TiledMap.h"
#include "engine/assets/internal/TiledXml.h"

namespace cloudhop {

class TiledPropertyReader {
public:
    /// The properties of `owner` (its <properties> child), each tagged with `source`. `what` names the
    /// owner in messages ("object 'Coin' (id 12)").
    static TiledProperties read(const TiledXml& xml, pugi::xml_node owner, const std::string& what,
                                const std::string& source);

private:
    static TiledProperty readOne(const TiledXml& xml, pugi::xml_node node, const std::string& what,
                                 const std::string& source);
};

}  // namespace cloudhop
