/*
 * Builds a tileset from its element, either one sheet image cut into a grid or a collection with
 * one image per tile. The order matters: the sheet's tile count comes first because tile ids are
 * checked against it, then the tiles are read, sorted and checked for duplicates, and animations
 * are checked last. Collision objects go through TiledObjectReader and have their rotation worked
 * into their points. An invalid value throws, so no half-read tileset is returned.
 */
#include "engine/assets/internal/TiledTilesetReader.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/internal/TiledImageReader.h"
#include "engine/assets/internal/TiledObjectReader.h"
#include "engine/assets/internal/TiledPropertyReader.h"

namespace cloudhop {
namespace {

// Turns v about the origin; (1,0) by 90 degrees gives about (0,1), which is clockwise where y
// points down. Zero degrees returns v unchanged, free of rounding.
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) { return v; }
    const double a = double(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return {float(v.x * c - v.y * s), float(v.x * s + v.y * c)};
}

std::string tileWhat(const TiledTileset& ts, uint32_t id) {
    return "tile " + std::to_string(id) + " of " + TiledXml::describe("tileset", ts.name, 0);
}

// The fallback is range-checked too. With fallback 0 and lo 1, as for tilewidth, a missing
// attribute is refused; with both 0, as for spacing, it may be left out.
int sideAttr(const TiledXml& xml, pugi::xml_node n, const char* name, int fallback, int lo, const std::string& what) {
    const int v = xml.intAttr(n, name, fallback, what);
    if (v < lo || v > TiledTilesetReader::kMaxSide) {
        xml.fail(what, name,
                 "must be between " + std::to_string(lo) + " and " + std::to_string(TiledTilesetReader::kMaxSide) +
                     ", found " + std::to_string(v));
    }
    return v;
}

}  // namespace

TiledTileset TiledTilesetReader::read(const TiledXml& xml, pugi::xml_node node, uint32_t firstGid,
                                      const std::string& source) {
    TiledTileset ts;
    ts.name = node.attribute("name").value();
    ts.type = TiledXml::typeAttr(node);
    ts.source = source;
    ts.firstGid = firstGid;
    const std::string what = TiledXml::describe("tileset", ts.name, 0);
    ts.tileWidth = sideAttr(xml, node, "tilewidth", 0, 1, what);
    ts.tileHeight = sideAttr(xml, node, "tileheight", 0, 1, what);
    ts.spacing = sideAttr(xml, node, "spacing", 0, 0, what);
    ts.margin = sideAttr(xml, node, "margin", 0, 0, what);
    if (pugi::xml_attribute a = node.attribute("objectalignment")) { ts.objectAlignment = a.value(); }
    if (pugi::xml_node off = node.child("tileoffset")) {
        ts.tileOffset = {xml.floatAttr(off, "x", 0, what), xml.floatAttr(off, "y", 0, what)};
    }
    ts.properties = TiledPropertyReader::read(xml, node, what, "tileset '" + ts.name + "' (" + xml.path() + ")");
    // Must come before the tiles: readTile relies on the collection flag and the tile count set
    // here.
    readSheet(xml, node, ts, what);

    for (pugi::xml_node t : node.children("tile")) { ts.tiles.push_back(readTile(xml, t, ts, what)); }
    // Sorting puts equal ids side by side, so one pass over neighbours finds every duplicate.
    std::sort(ts.tiles.begin(), ts.tiles.end(), [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
    for (size_t i = 1; i < ts.tiles.size(); ++i) {
        if (ts.tiles[i].id == ts.tiles[i - 1].id) { xml.fail(tileWhat(ts, ts.tiles[i].id), "id", "is used twice"); }
    }
    if (ts.collection) {
        // A collection's count is the number of tile elements read; a declared tilecount is only
        // checked for its sign and then replaced.
        ts.tileCount = static_cast<int>(ts.tiles.size());
        ts.columns = 0;
    }
    // Added in 64 bits so that a large firstGid cannot wrap round to a small sum. The sum is one
    // past the last gid, so it may equal the limit.
    if (uint64_t(firstGid) + ts.gidSpan() > kGidLimit) {
        xml.fail(what, "tilecount", "its tiles run past the largest gid Tiled can store");
    }
    checkAnimations(xml, ts);
    return ts;
}

// The fallback of -1 marks columns and tilecount as not given, which differs from a declared 0. A
// written negative is refused, so below zero afterwards means missing.
void TiledTilesetReader::readSheet(const TiledXml& xml, pugi::xml_node node, TiledTileset& ts,
                                   const std::string& what) {
    pugi::xml_node img = node.child("image");
    ts.collection = !img;
    const int columns = xml.intAttr(node, "columns", -1, what);
    const int count = xml.intAttr(node, "tilecount", -1, what);
    if (node.attribute("columns") && columns < 0) { xml.fail(what, "columns", "must not be negative"); }
    if (node.attribute("tilecount") && count < 0) { xml.fail(what, "tilecount", "must not be negative"); }
    if (ts.collection) { return; }
    ts.image = TiledImageReader::read(xml, img, what);
    // A row of n tiles has only n - 1 gaps, so one extra spacing is added to let every tile count
    // as tile plus spacing. With width 68, margin 1, spacing 2 and 32-pixel tiles: 68 - 2 + 2 =
    // 68, and 68 / 34 = 2 columns.
    const int usableW = ts.image.width - 2 * ts.margin + ts.spacing;
    const int usableH = ts.image.height - 2 * ts.margin + ts.spacing;
    ts.columns = columns;
    if (ts.columns < 0) {
        if (ts.image.width <= 0) { xml.fail(what, "columns", "is missing and the image has no width"); }
        // Margins wider than the image make the usable width negative; the clamp turns that into 0
        // columns.
        ts.columns = std::max(0, usableW / (ts.tileWidth + ts.spacing));
    }
    // Kept in 64 bits because columns times rows can pass the int range; the kMaxTiles check comes
    // before the narrowing to int.
    int64_t tiles = count;
    if (tiles < 0) {
        if (ts.image.height <= 0) { xml.fail(what, "tilecount", "is missing and the image has no height"); }
        tiles = int64_t(ts.columns) * std::max(0, usableH / (ts.tileHeight + ts.spacing));
    }
    if (tiles > kMaxTiles) {
        // Without a declared tilecount the number came from columns times rows, so the message
        // names columns instead.
        xml.fail(what, count < 0 ? "columns" : "tilecount",
                 "has " + std::to_string(tiles) + " tiles, more than the " + std::to_string(kMaxTiles) +
                     " a tileset may have");
    }
    ts.tileCount = static_cast<int>(tiles);
    // A sheet with 0 columns is accepted only when it also has no tiles.
    if (ts.columns == 0 && ts.tileCount > 0) { xml.fail(what, "columns", "is 0 but the tileset has tiles"); }
}

TiledTile TiledTilesetReader::readTile(const TiledXml& xml, pugi::xml_node node, const TiledTileset& ts,
                                       const std::string& what) {
    TiledTile tile;
    const int64_t id = xml.intAttr(node, "id", -1, what);
    // A missing id reads as -1 and is refused together with written negatives.
    if (id < 0) { xml.fail(what, "tile", "a tile has no valid id"); }
    tile.id = static_cast<uint32_t>(id);
    const std::string tw = tileWhat(ts, tile.id);
    // Ids start at 0, so a sheet of 4 tiles takes ids 0 to 3. A collection is exempt, as its count
    // is not known until its tiles have been read.
    if (!ts.collection && tile.id >= static_cast<uint32_t>(ts.tileCount)) {
        xml.fail(tw, "id", "lies outside the tileset's " + std::to_string(ts.tileCount) + " tiles");
    }
    tile.type = TiledXml::typeAttr(node);
    tile.probability = xml.floatAttr(node, "probability", 1, tw);
    if (pugi::xml_node img = node.child("image")) { tile.image = TiledImageReader::read(xml, img, tw); }
    if (ts.collection && tile.image.source.empty()) {
        xml.fail(tw, "image", "a tile of an image collection needs an image");
    }
    tile.properties = TiledPropertyReader::read(xml, node, tw, tw + " (" + xml.path() + ")");
    if (pugi::xml_node group = node.child("objectgroup")) { readCollision(xml, group, tile, tw); }
    if (pugi::xml_node anim = node.child("animation")) {
        for (pugi::xml_node f : anim.children("frame")) {
            TiledFrame frame;
            const int fid = xml.intAttr(f, "tileid", -1, tw);
            // Only the sign is checked here; whether the tile exists is left to checkAnimations.
            if (fid < 0) { xml.fail(tw, "animation", "a frame has no valid tileid"); }
            frame.tileId = static_cast<uint32_t>(fid);
            frame.durationMs = xml.intAttr(f, "duration", 0, tw);
            // A missing duration reads as 0 and is refused here too.
            if (frame.durationMs <= 0) {
                xml.fail(tw, "animation",
                         "frame duration must be at least 1 ms, found " + std::to_string(frame.durationMs));
            }
            tile.animation.push_back(frame);
        }
    }
    return tile;
}

// Turns each object of the group into one collision shape in the tile's own pixel space. The shape
// is given no angle, so a rotated object is stored by its turned points.
void TiledTilesetReader::readCollision(const TiledXml& xml, pugi::xml_node group, TiledTile& tile,
                                       const std::string& what) {
    using Kind = TiledCollisionShape::Kind;
    for (pugi::xml_node node : group.children("object")) {
        TiledObjectReader::Parsed p = TiledObjectReader::read(xml, node, what + " (" + xml.path() + ")");
        const TiledObject& o = p.object;
        const std::string sw = what + ", collision " + p.what;
        if (!p.templateSource.empty()) { xml.fail(sw, "template", "collision shapes cannot use templates"); }
        TiledCollisionShape s;
        s.id = o.id;
        s.name = o.name;
        s.type = o.type;
        s.properties = o.properties;
        // An object's points are relative to its position, and it turns about that position, not
        // its centre. With position (10,20) and rotation 90, the local point (4,0) lands at about
        // (10,24).
        auto place = [&](Vec2 local) { return o.position + rotate(local, o.rotation); };
        auto needSize = [&]() {
            if (o.size.x <= 0 || o.size.y <= 0) {
                xml.fail(sw, o.size.x <= 0 ? "width" : "height", "a collision shape needs a positive size");
            }
        };
        switch (o.shape) {
        case TiledShape::Rectangle:
            needSize();
            // Position and size describe only an upright rectangle, so a turned one becomes a
            // polygon of its four corners, taken in order round the outline.
            if (o.rotation == 0) {
                s.kind = Kind::Rectangle;
                s.position = o.position;
                s.size = o.size;
            } else {
                s.kind = Kind::Polygon;
                s.points = {place({0, 0}), place({o.size.x, 0}), place(o.size), place({0, o.size.y})};
            }
            break;
        case TiledShape::Ellipse: {
            needSize();
            const Vec2 half = o.size * 0.5f;
            // The tolerance is a thousandth of the longer side, and never below 0.001. A size of
            // 100 by 100.05 differs by 0.05, within 0.1, so it becomes a circle of radius 50.0125.
            if (std::fabs(o.size.x - o.size.y) <= 1e-3f * std::max(1.f, std::max(o.size.x, o.size.y))) {
                s.kind = Kind::Circle;
                s.position = place(half);
                s.radius = (half.x + half.y) * 0.5f;
            } else {
                // An oval has no Box2D shape: the largest polygon it allows stands in for it.
                s.kind = Kind::Polygon;
                const int n = TiledObjectReader::kOvalPoints;
                // Steps of 45 degrees for 8 points, all on the oval, so the polygon lies inside
                // it. For a size of 20 by 10, i = 0 gives local (20,5) and i = 2 gives about
                // (10,10).
                for (int i = 0; i < n; ++i) {
                    const double a = 2.0 * 3.14159265358979323846 * i / n;
                    s.points.push_back(
                        place({half.x + half.x * float(std::cos(a)), half.y + half.y * float(std::sin(a))}));
                }
            }
            break;
        }
        case TiledShape::Polygon:
        case TiledShape::Polyline:
            s.kind = o.shape == TiledShape::Polygon ? Kind::Polygon : Kind::Polyline;
            for (Vec2 v : o.points) { s.points.push_back(place(v)); }
            break;
        case TiledShape::Point:
            s.kind = Kind::Point;
            s.position = o.position;
            break;
        case TiledShape::Text:
        case TiledShape::Tile:
            // fail throws, so a shape without a kind of its own never reaches the push_back below.
            xml.fail(sw, o.shape == TiledShape::Text ? "text" : "gid",
                     "text and tile objects cannot be collision shapes");
        }
        tile.shapes.push_back(std::move(s));
    }
}

// Kept apart from readTile because a frame may name a tile that comes later in the document.
void TiledTilesetReader::checkAnimations(const TiledXml& xml, const TiledTileset& ts) {
    for (const TiledTile& t : ts.tiles) {
        for (const TiledFrame& f : t.animation) {
            if (!ts.hasTile(f.tileId)) {
                xml.fail(tileWhat(ts, t.id), "animation",
                         "frame tile " + std::to_string(f.tileId) + " is not in the tileset");
            }
        }
    }
}

}  // namespace cloudhop
