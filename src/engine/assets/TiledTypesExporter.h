#pragma once
// Writes Tiled's object types (objecttypes.xml) and the matching property types (a .tiled-project
// file) from the templates and the component reflection, so a designer picks a template as an
// object's type and edits its typed fields, with their defaults, in Tiled.
#include <string>

namespace cloudhop {

class AssetCache;

class TiledTypesExporter {
public:
    /// Writes DIR/objecttypes.xml and DIR/cloudhop.tiled-project; returns false (and logs) on failure.
    static bool exportTo(const AssetCache& assets, const std::string& dir);
    static std::string objectTypesXml(const AssetCache& assets);
    static std::string projectJson(const AssetCache& assets);
};

}  // namespace cloudhop
