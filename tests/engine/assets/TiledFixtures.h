/*
 * Builds the text of small Tiled maps from pieces and loads them without touching the disk. A test
 * fills in a MapText, often giving it a body from groundLayer or objectLayer, and passes str() to
 * load, which parses it as levels/test.tmx. References to other files are resolved against the
 * file that makes them and then looked up in a MemoryFiles.
 */
#pragma once
// Small Tiled maps written in code for the loader tests, plus an in-memory file system serving the
// tilesets and templates they refer to.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TiledLoader.h"
#include "engine/assets/TiledWriter.h"

namespace cloudhop::tiledtest {

// Flag bits that share the 32-bit cell value with the gid: 2 | H is tile 2 flipped horizontally.
// The loader has to mask off all four to get the gid back.
constexpr uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u, R = 0x10000000u;

// Gids 1-8: a 4 x 2 sheet of 16 px tiles. Tile 1 is animated, tile 2 has collision shapes.
inline const std::string kTerrain = R"(
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="16" tilecount="8" columns="4">
  <image source="../art/terrain.png" width="64" height="32"/>
  <tile id="1" type="Water">
   <animation><frame tileid="1" duration="100"/><frame tileid="5" duration="150"/></animation>
  </tile>
  <tile id="2">
   <properties><property name="solid" type="bool" value="true"/></properties>
   <objectgroup draworder="index">
    <object id="1" name="box" type="Through" x="0" y="8" width="16" height="8"/>
    <object id="2" x="0" y="0" width="4" height="2" rotation="90"/>
    <object id="3" x="2" y="2" width="6" height="6"><ellipse/></object>
    <object id="4" x="0" y="0" width="16" height="8"><ellipse/></object>
    <object id="5" x="0" y="16"><polygon points="0,0 16,-16 16,0"/></object>
   </objectgroup>
  </tile>
 </tileset>)";

// Gids 9 and 12: an image collection with a gap in its ids.
inline const std::string kProps = R"(
 <tileset firstgid="9" name="props" tilewidth="32" tileheight="48" tilecount="2" columns="0">
  <tile id="0" type="Crate"><image source="crate.png" width="32" height="32"/></tile>
  <tile id="3"><image source="tree.png" width="32" height="48"/></tile>
 </tileset>)";

/// A 4 x 3 map of 16 px tiles with both tilesets unless told otherwise.
struct MapText {
    // A test that sets this replaces the whole list, so the new value must carry the map and tile
    // sizes too.
    std::string attrs =
        R"(orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="16" tileheight="16" infinite="0")";
    // With both tilesets in place, gids 10, 11 and everything from 13 up belong to no tile.
    std::string tilesets = kTerrain + kProps;
    std::string body;

    std::string str() const {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" tiledversion=\"1.8.2\" " + attrs +
               " nextlayerid=\"9\" nextobjectid=\"99\">" + tilesets + body + "</map>";
    }
};

/// The tile layer "Ground" (id 1) around a <data> element.
inline std::string groundLayer(const std::string& data, int w = 4, int h = 3) {
    // The sizes must agree with the number of cells in data: the default 4 x 3 needs twelve.
    return "<layer id=\"1\" name=\"Ground\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\">" +
           data + "</layer>";
}

// Uses layer id 2, so it can stand beside groundLayer, which uses 1, in the same map.
inline std::string objectLayer(const std::string& objects) {
    return "<objectgroup id=\"2\" name=\"Things\">" + objects + "</objectgroup>";
}

/// The files the maps under "levels/" refer to.
inline std::map<std::string, std::string> sharedFiles() {
    // Keys are paths after resolving: "../tilesets/items.tsx" in a map under levels/ becomes
    // tilesets/items.tsx.
    std::map<std::string, std::string> f;
    // The property names show who sets them: fromTile is set by the tile alone, shared by the
    // template as well, and both is meant to be set by the placed object too.
    f["tilesets/items.tsx"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="items" tilewidth="16" tileheight="16" tilecount="4" columns="4">
 <image source="../art/items.png" width="64" height="16"/>
 <tile id="0" type="Pickup">
  <properties>
   <property name="fromTile" value="tile"/>
   <property name="shared" value="tile"/>
   <property name="both" value="tile"/>
   <property name="sound" type="file" value="../sounds/coin.wav"/>
  </properties>
 </tile>
 <tile id="1" type="Gem"/>
</tileset>)";
    // The gid counts in the template's own numbering, where items.tsx starts at 1. A map may place
    // that tileset elsewhere, so the loader has to translate it.
    f["templates/coin.tx"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="../tilesets/items.tsx"/>
 <object name="Coin" type="Coin" gid="1" width="16" height="16">
  <properties>
   <property name="shared" value="template"/>
   <property name="both" value="template"/>
   <property name="coinToAdd" type="int" value="1"/>
  </properties>
 </object>
</template>)";
    f["templates/door.tx"] = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <object name="Door" type="Door" width="32" height="48" rotation="0">
  <properties><property name="locked" type="bool" value="true"/></properties>
 </object>
</template>)";
    return f;
}

// Each instance starts with its own copy of the shared files, which a test can extend before
// loading.
struct MemoryFiles {
    std::map<std::string, std::string> files = sharedFiles();
    TiledFileReader reader() const {
        // The lambda keeps a pointer to this object, so the reader must not be called after the
        // MemoryFiles is gone. A path without an entry gives nullopt, which the loader treats as
        // an unreadable file.
        return [this](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            if (it == files.end()) { return std::nullopt; }
            return it->second;
        };
    }
};

// The default MemoryFiles lives until the calling expression ends, so it is still there while the
// map loads.
inline TiledMap load(const std::string& text, const MemoryFiles& fs = MemoryFiles{}) {
    return TiledLoader::loadMapFromString(text, "levels/test.tmx", fs.reader());
}

}  // namespace cloudhop::tiledtest
