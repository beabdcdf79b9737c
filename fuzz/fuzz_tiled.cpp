// Feeds arbitrary bytes to the Tiled loader as a .tmx. Refusals are the expected outcome; a crash, a
// sanitizer report or any other exception is a bug.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/TiledLoader.h"

namespace {

// Served for any .tsx or .tx the input names, so tilesets and templates get exercised too.
constexpr const char* kTileset = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="fz" tilewidth="16" tileheight="16" tilecount="4" columns="2">
 <image source="fz.png" width="32" height="32"/>
 <tile id="0" type="Pickup">
  <properties><property name="p" type="int" value="1"/><property name="f" type="file" value="a.wav"/></properties>
  <objectgroup><object id="1" x="0" y="0" width="16" height="8"/><object id="2" x="0" y="0" width="8" height="4"><ellipse/></object></objectgroup>
 </tile>
 <tile id="1"><animation><frame tileid="0" duration="100"/><frame tileid="3" duration="100"/></animation></tile>
</tileset>)";

constexpr const char* kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<template>
 <tileset firstgid="1" source="fz.tsx"/>
 <object name="T" type="Coin" gid="1" width="16" height="16">
  <properties><property name="q" type="class"><properties><property name="n" type="float" value="2"/></properties></property></properties>
 </object>
</template>)";

bool endsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const cloudhop::TiledFileReader reader = [](const std::string& path) -> std::optional<std::string> {
        if (endsWith(path, ".tsx")) { return std::string(kTileset); }
        if (endsWith(path, ".tx")) { return std::string(kTemplate); }
        return std::nullopt;
    };
    try {
        const cloudhop::TiledMap map = cloudhop::TiledLoader::loadMapFromString(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/input.tmx", reader);
        // Touch what a scene builder would walk, so bad indices show up here and not later.
        size_t seen = 0;
        for (const cloudhop::TiledLayer& layer : map.layers) {
            for (const cloudhop::TiledTileRef& c : layer.tiles.cells) {
                if (!c.empty() && map.tilesetOf(c) && map.tileOf(c)) { ++seen; }
            }
            for (const cloudhop::TiledObject& o : layer.objects) {
                if (map.findObject(o.id)) { ++seen; }
                if (o.shape == cloudhop::TiledShape::Tile && map.tilesetOf(o.tile)) { ++seen; }
            }
        }
        (void)seen;
    } catch (const cloudhop::ContentError&) {}
    return 0;
}
