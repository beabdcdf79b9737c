#pragma once
// One map load: reads the map, then its tilesets, layers and objects, loading each template once and
// merging tile, template and instance data into every object. Engine-internal (pugixml).
#include "engine/core/internal/EngineOnly.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TiledLoader.h"
#include "engine/assets/internal/TiledObjectReader.h"
#include "engine/assets/internal/TiledXml.h"

namespace cloudhop {

class TiledLoadSession {
public:
    explicit TiledLoadSession(const TiledFileReader& reader) : reader_(reader) {}

    TiledMap load(std::string_view text, const std::string& path);

private:
    struct Template {
        std::string path;
        TiledObjectReader::Parsed object;
        TiledTileRef tile;  // in the map's gid space
    };
    /// A template's own gid range and where it lands among the map's gids.
    struct GidRemap {
        uint32_t templateFirstGid, mapFirstGid, span;
    };

    void readMapAttributes(const TiledXml& xml, pugi::xml_node root);
    void readTilesets(const TiledXml& xml, pugi::xml_node root);
    TiledTileset readExternalTileset(const TiledXml& referrer, const std::string& what, const std::string& path,
                                     uint32_t firstGid);
    /// The first gid past every tileset in use: where a tileset that only a template names is placed.
    uint32_t nextFreeGid() const;
    void readLayers(const TiledXml& xml, pugi::xml_node parent, int parentIndex);
    void readObjectGroup(const TiledXml& xml, pugi::xml_node node, TiledLayer& layer, const std::string& what);
    TiledObject resolveObject(const TiledXml& xml, const TiledObjectReader::Parsed& instance);
    const Template& loadTemplate(const TiledXml& referrer, const std::string& what, const std::string& path);
    void indexObjects(const TiledXml& xml);
    std::string readFile(const TiledXml& referrer, const std::string& what, const char* field, const std::string& path);

    const TiledFileReader& reader_;
    TiledMap map_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    size_t cellBudget_ = 0;
    size_t declaredTilesets_ = 0;  // the map's own; later ones come from templates only
};

}  // namespace cloudhop
