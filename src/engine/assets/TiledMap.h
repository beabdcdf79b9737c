#pragma once
// A Tiled map as plain data: what TiledLoader reads from .tmx/.tsx/.tx files, before any scene object
// exists. Nothing here knows about rendering, physics or templates; the scene builder turns it into a
// level.
//
// Coordinates are Tiled's own: pixels, origin at the map's top-left corner, x to the right, y DOWN,
// rotations in degrees clockwise. The scene builder converts to world units (y up).
//   - Tile cell (cx, cy) of a tile layer covers pixels [(originX + cx) * tileWidth, +tileWidth) by
//     [(originY + cy) * tileHeight, +tileHeight), shifted by the layer's composed offset.
//   - Objects: `position` is the top-left corner, except for tile objects (shape Tile) where Tiled puts
//     it at the bottom-left corner of the tile image. Rotation turns the object about `position`.
//     Polygon and polyline points are relative to `position` (before rotation).
//   - Tile collision shapes are in the tile's own pixels (top-left of the tile is 0,0), with the
//     shape's rotation already applied.
//
// Infinite maps: each tile layer's chunks are mapped into one grid covering their bounding box; the grid
// starts at tile (originX, originY), which may be negative. Fixed maps have origin (0, 0) and the map's
// size. Cells outside every chunk are empty.
//
// Gids: a tile reference keeps the gid with its flip bits masked off (0 = no tile), resolved to the
// tileset index and the tile's local id, plus the flip flags. Tiled's flip order when drawing: diagonal
// (swap x and y) first, then horizontal, then vertical.
//
// Layers are flattened in draw order (a group comes just before its children); `parent` points to the
// enclosing group. `own` holds a layer's attributes as written, `composed` folds in every enclosing
// group: offsets add, opacity, parallax and tint multiply, visibility is the AND of all.
//
// Properties keep Tiled's types. An object's `properties` and `type` are already merged: the tile's
// (tile objects), then the template's, then the instance's, the later winning; each property remembers
// where it was set. File properties hold the path resolved against the file that set it; object
// properties hold the target object's id (0 = none), resolved by the scene builder.
//
// Limits (larger content is refused): map and layer sides up to 4096 tiles, tile sizes 1-4096 pixels,
// image sides up to 4096 pixels, 4096 x 4096 cells across all tile layers of a map, polygons of 3-8
// vertices (Box2D's limit), XML nested at most 64 deep.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace cloudhop {

enum class TiledPropertyType { String, Int, Float, Bool, Color, File, Object, Class };

struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::String;
    /// The custom type's name (Tiled's `propertytype`), for class properties.
    std::string propertyType;
    /// String, Int, Float, Bool as themselves; Color as "#aarrggbb"; File as the resolved path;
    /// Object as the target object's id; Class as an object of its members' values.
    Value value;
    Color color;                         // Color properties
    std::vector<TiledProperty> members;  // Class properties, typed
    /// Where it was set, for messages: "map 'levels/a.tmx'", "template 'coin.tx'", "tile 3 of tileset 'items'".
    std::string source;
};

struct TiledProperties {
    std::vector<TiledProperty> items;  // in file order

    const TiledProperty* find(std::string_view name) const;
    /// Replaces the same-named property or appends.
    void set(TiledProperty p);
    /// Lays `later` over these: later properties win, class properties merge member by member.
    void mergeFrom(const TiledProperties& later);
    /// Keeps one property per name, the last one given, at the place of the first.
    void dedupe();
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
};

/// One cell of a tile layer or the tile of a tile object.
struct TiledTileRef {
    uint32_t gid = 0;      // flip bits masked off; 0 = no tile
    uint32_t localId = 0;  // id inside its tileset
    int32_t tileset = -1;  // index into TiledMap::tilesets, -1 when empty
    bool flipH = false, flipV = false, flipD = false;

    bool empty() const { return gid == 0; }
    bool operator==(const TiledTileRef&) const = default;
};

struct TiledImage {
    std::string source;  // resolved path; empty when there is no image
    int width = 0, height = 0;
    bool hasTrans = false;
    Color trans;  // the colour drawn as transparent, when hasTrans
};

struct TiledFrame {
    uint32_t tileId = 0;  // local id in the same tileset
    int durationMs = 0;
};

struct TiledCollisionShape {
    enum class Kind { Rectangle, Circle, Polygon, Polyline, Point };
    Kind kind = Kind::Rectangle;
    int id = 0;
    std::string name, type;
    Vec2 position;             // Rectangle: top-left; Circle: centre; Point: the point
    Vec2 size;                 // Rectangle
    float radius = 0;          // Circle
    std::vector<Vec2> points;  // Polygon, Polyline (a rotated rectangle or an oval ellipse becomes a Polygon)
    TiledProperties properties;
};

struct TiledTile {
    uint32_t id = 0;
    std::string type;  // `type`, or `class` in later Tiled
    float probability = 1;
    TiledImage image;  // image-collection tilesets
    TiledProperties properties;
    std::vector<TiledCollisionShape> shapes;
    std::vector<TiledFrame> animation;
};

struct TiledTileset {
    std::string name, type;
    std::string source;  // resolved .tsx path; empty when embedded in the map
    uint32_t firstGid = 1;
    int tileWidth = 0, tileHeight = 0, spacing = 0, margin = 0, tileCount = 0, columns = 0;
    Vec2 tileOffset;
    std::string objectAlignment = "unspecified";
    bool collection = false;  // image collection: each tile has its own image
    TiledImage image;         // the sheet, for image-based tilesets
    TiledProperties properties;
    std::vector<TiledTile> tiles;  // tiles with data or their own image, sorted by id

    /// Per-tile data, or nullptr when the tile has none.
    const TiledTile* tile(uint32_t localId) const;
    bool hasTile(uint32_t localId) const;
    /// How many gids from firstGid this tileset claims.
    uint32_t gidSpan() const;
    /// The tile's rectangle in the sheet image (image-based tilesets).
    Rect tileRect(uint32_t localId) const;
    /// The tile's drawn size: the tileset's tile size, or the tile's own image for collections.
    Vec2 tileSize(uint32_t localId) const;
};

struct TiledTileGrid {
    int originX = 0, originY = 0;  // tile coordinates of cell (0, 0)
    int width = 0, height = 0;
    std::vector<TiledTileRef> cells;  // row-major, width * height

    /// The cell at map tile coordinates (tx, ty); an empty cell outside the grid.
    const TiledTileRef& at(int tx, int ty) const;
};

struct TiledText {
    std::string text;
    std::string fontFamily = "sans-serif";
    int pixelSize = 16;
    bool wrap = false, bold = false, italic = false, underline = false, strikeout = false, kerning = true;
    Color color = Color::black();
    std::string hAlign = "left", vAlign = "top";
};

enum class TiledShape { Rectangle, Ellipse, Point, Polygon, Polyline, Text, Tile };

struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  // merged: instance, else template, else tile
    TiledShape shape = TiledShape::Rectangle;
    Vec2 position;  // see the coordinate notes above
    Vec2 size;
    float rotation = 0;  // degrees clockwise about `position`
    bool visible = true;
    TiledTileRef tile;           // shape Tile
    std::vector<Vec2> points;    // Polygon, Polyline: relative to `position`
    TiledText text;              // shape Text
    std::string templatePath;    // resolved .tx path, empty when none
    TiledProperties properties;  // merged
};

struct TiledLayerLook {
    Vec2 offset;
    float opacity = 1;
    bool visible = true;
    Vec2 parallax{1, 1};
    Color tint = Color::white();
};

enum class TiledLayerKind { Tile, Object, Image, Group };

struct TiledLayer {
    TiledLayerKind kind = TiledLayerKind::Tile;
    int id = 0;
    std::string name, type;
    int parent = -1;  // index in TiledMap::layers of the enclosing group, -1 at the top
    TiledLayerLook own, composed;
    TiledProperties properties;

    TiledTileGrid tiles;                // Tile
    std::vector<TiledObject> objects;   // Object, in file order
    std::string drawOrder = "topdown";  // Object
    bool hasColor = false;              // Object: the editor's colour
    Color color;
    TiledImage image;  // Image
    bool repeatX = false, repeatY = false;
};

/// Where an object lives: TiledMap::layers[layer].objects[index].
struct TiledObjectLocation {
    int id = 0;
    int layer = 0;
    int index = 0;
};

struct TiledMap {
    std::string path;
    std::string orientation = "orthogonal";
    std::string renderOrder = "right-down";
    std::string type;
    int width = 0, height = 0;          // in tiles
    int tileWidth = 0, tileHeight = 0;  // in pixels
    bool infinite = false;
    bool hasBackgroundColor = false;
    Color backgroundColor;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;            // sorted by firstGid
    std::vector<TiledLayer> layers;                // draw order, groups flattened
    std::vector<TiledObjectLocation> objectIndex;  // sorted by id

    /// Masks the flip bits and finds the tileset; false when the gid lies outside every tileset.
    bool resolveGid(uint32_t rawGid, TiledTileRef& out) const;
    const TiledTileset* tilesetOf(const TiledTileRef& ref) const;
    /// Per-tile data of a tile reference, or nullptr.
    const TiledTile* tileOf(const TiledTileRef& ref) const;
    const TiledObject* findObject(int id) const;
    const TiledLayer* findLayer(std::string_view name) const;
};

}  // namespace cloudhop
