#pragma once
// Reads one Tiled <object> as written, before templates and tiles are applied: the loader needs to
// know which attributes the instance set itself so a template can fill in the rest. Shapes are checked
// here. Engine-internal (pugixml).
#include "engine/core/internal/EngineOnly.h"

#include <string>

#include "engine/assets/TiledMap.h"
#include "engine/assets/internal/TiledXml.h"

namespace cloudhop {

class TiledObjectReader {
public:
    struct Parsed {
        TiledObject object;          // type holds the object's own type only
        uint32_t rawGid = 0;         // with flip bits
        std::string templateSource;  // resolved .tx path
        std::string what;            // "object 'Coin' (id 12)"
        bool hasName = false, hasType = false, hasWidth = false, hasHeight = false, hasRotation = false,
             hasVisible = false, hasGid = false, hasShape = false;
    };

    /// Points of the polygon that stands in for an oval: as many as one Box2D shape takes.
    static constexpr int kOvalPoints = 8;
    /// Polygon points closer than this (in pixels) count as one.
    static constexpr float kWeldPixels = 0.01f;

    /// `propertySource` tags the object's own properties ("map 'a.tmx'", "template 'coin.tx'").
    static Parsed read(const TiledXml& xml, pugi::xml_node node, const std::string& propertySource);

private:
    static std::vector<Vec2> readPoints(const TiledXml& xml, pugi::xml_node node, const std::string& what);
    static void checkPoints(const TiledXml& xml, const Parsed& p);
    static TiledText readText(const TiledXml& xml, pugi::xml_node node, const std::string& what);
};

}  // namespace cloudhop
