/*
 * Turns a Tiled map into live scene objects, using a Builder that lives for one level. Everything
 * is created first: the shared template, objects for tile and image layers, and a template copy
 * for each typed map object, while drawn sizes and property overrides are only queued. Values are
 * then laid down from weakest to strongest: template fields, drawn sizes, object properties, map
 * properties. Required references are checked after that, because any of these steps may be the
 * one that fills them. Content that cannot be used is refused with a ContentError carrying the
 * shown path.
 */
#include "engine/assets/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Instantiator.h"
#include "engine/assets/Template.h"
#include "engine/assets/TiledLoader.h"
#include "engine/core/ContentError.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TilemapCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"

namespace cloudhop {

namespace {

std::string label(const TiledObject& o) { return "object '" + o.name + "' (id " + std::to_string(o.id) + ")"; }

/// Tiled's typed property → the Value our field setters read.
Value toValue(const TiledProperty& p) {
    switch (p.type) {
    case TiledPropertyType::Object:
        // An object property holds the id of another map object. Anything but an int becomes 0,
        // which Tiled uses for "no object".
        return p.value.isInt() ? p.value : Value(0);
    case TiledPropertyType::Class: {
        Value o = Value::object();
        // Members may be classes themselves, hence the recursion. JSON text inside a member stays
        // a string, since only fieldValue parses it, and only at the top level of a property.
        for (const auto& m : p.members) { o[m.name] = toValue(m); }
        return o;
    }
    case TiledPropertyType::Color:  // "#aarrggbb", read by the colour fields
    default:
        return p.value;
    }
}

/// List fields come from Tiled as JSON text in a string property.
Value fieldValue(const TiledProperty& p, const std::string& file, const std::string& who) {
    Value v = toValue(p);
    // The first character alone decides: "[1,2]" is parsed into an array and "hello" stays text. A
    // string meant as plain text that starts with a bracket or brace must therefore be valid JSON,
    // or the level is refused.
    if (v.isString() && !v.asString().empty() && (v.asString()[0] == '[' || v.asString()[0] == '{')) {
        Value parsed;
        std::string err;
        if (!json::parse(v.asString(), parsed, err)) {
            throw ContentError(file, who, p.name, "not valid JSON: " + err);
        }
        return parsed;
    }
    return v;
}

// State of one level build. `file` is a reference, so the string passed to the constructor must
// outlive the builder, and `ppu` has no value until build sets it, so toWorld and the layer
// methods may run only after that.
struct Builder {
    World& world;
    const AssetCache& assets;
    const std::string& file;
    TiledMap map;
    Instantiator inst;
    float ppu;
    struct ObjectOverrides {
        Ref<SceneObject> obj;
        Value overrides;
        std::string who;
    };
    // Queued while objects are placed and applied after applyFields, which would otherwise
    // overwrite them with the template's values.
    std::vector<ObjectOverrides> overrides;
    struct DrawnSize {
        Ref<SceneObject> obj;
        Vec2 size;
    };
    std::vector<DrawnSize> sizes;
    std::vector<Ref<SceneObject>> levelObjects;  // the shared template's and the map's, in order

    Builder(World& w, const AssetCache& a, const std::string& f) : world(w), assets(a), file(f), inst(w, a) {}

    // Tiled's y grows downwards and the world's grows upwards, hence the minus. At 16 pixels per
    // unit, (32, 48) becomes (2, -3).
    Vec2 toWorld(Vec2 tiledPixels) const { return {tiledPixels.x / ppu, -tiledPixels.y / ppu}; }

    void build(const std::string& path, const TiledFileReader& reader) {
        build(TiledLoader::loadMap(path, reader), path);
    }

    void build(TiledMap loaded, const std::string& path) {
        map = std::move(loaded);
        ppu = assets.pixelsPerUnit();
        // The tile width alone serves as the edge length of a cell in both directions, and a
        // diagonal flip swaps x and y inside a tile, so both rest on square tiles.
        if (map.tileWidth != map.tileHeight) {
            throw ContentError(file, "map", "tilewidth", "tiles must be square (tilewidth = tileheight)");
        }
        // A map may name its own shared template, or none ("" for engine smoke scenes).
        std::string sharedName = assets.levelTemplate();
        // A value that is not a string keeps the cache's default. "@Base" and "Base" name the same
        // template, and an empty name skips the shared template altogether.
        if (const TiledProperty* own = map.properties.find("levelTemplate")) {
            sharedName = own->value.isString() ? own->value.asString() : sharedName;
            if (!sharedName.empty() && sharedName[0] == '@') { sharedName.erase(0, 1); }
        }
        if (!sharedName.empty()) {
            const Template* shared = assets.findTemplate(sharedName);
            if (!shared) { throw ContentError(file, "map", "levelTemplate", "unknown template '" + sharedName + "'"); }
            // Built before the layers, so it stands first in levelObjects and a map property finds
            // its components ahead of those of the map's own objects.
            levelObjects.emplace_back(&inst.build(*shared, nullptr, file, "map"));
        }
        // Named after the file without folder and extension: "levels/cave.tmj" gives "cave". Only
        // tile and image layers hang under it; template copies get no parent.
        SceneObject& root = world.create(std::filesystem::path(path).stem().string());
        int order = 0;
        for (const auto& layer : map.layers) {
            switch (layer.kind) {
            case TiledLayerKind::Tile:
                buildTileLayer(layer, root, order);
                break;
            case TiledLayerKind::Object:
                buildObjectLayer(layer);
                break;
            case TiledLayerKind::Image:
                buildImageLayer(layer, root, order);
                break;
            // A group makes no object itself, but it still advances the order below, as object
            // layers do. Drawing orders can therefore have gaps, while keeping the sequence of the
            // layers.
            case TiledLayerKind::Group:
                break;
            }
            ++order;
        }
        // Runs after the whole layer loop, when every placed object has been entered by its Tiled
        // id, so a reference may point at an object that comes later in the map.
        inst.applyFields();
        for (const auto& d : sizes) {
            if (SceneObject* obj = d.obj.get()) {
                // With the hint "." an object without a BoxCollider is simply left unsized. A hint
                // that names a child has already been checked in place.
                if (auto* box = obj->get<BoxCollider>()) { box->setSize(d.size); }
            }
        }
        for (const auto& o : overrides) {
            if (SceneObject* obj = o.obj.get()) { inst.applyOverrides(*obj, o.overrides, file, o.who); }
        }
        applyMapProperties();
        inst.checkRequired();
        if (map.hasBackgroundColor) {
            // Comes after all fields and overrides, so the map's colour replaces the one the
            // camera got from its template.
            if (Camera* cam = world.findObjectOfType<Camera>()) { cam->background = map.backgroundColor; }
        }
    }

    // ---- tile layers ----------------------------------------------------------------------------

    void buildTileLayer(const TiledLayer& layer, SceneObject& root, int order) {
        const std::string who = "layer '" + layer.name + "'";
        const TiledTileGrid& g = layer.tiles;
        if (g.width == 0 || g.height == 0) { return; }
        const float tile = static_cast<float>(map.tileWidth) / ppu;
        Vec2 offset = toWorld(layer.composed.offset);
        // World position of the top-left corner of the grid's first cell, whose origin is counted
        // in tiles and may be negative. With tiles of 1 unit, an origin of (-2, 1) gives (-2, -1)
        // before the layer offset is added.
        Vec2 origin = Vec2{g.originX * tile, -g.originY * tile} + offset;

        SceneObject& obj = world.create(layer.name, &root);
        // Without properties a tile layer collides, on the physics layer "Ground", and sorts by
        // its place in the map. Properties with other names are passed over.
        bool collide = true;
        std::string physicsLayer = "Ground";
        int sorting = order;
        for (const auto& p : layer.properties.items) {
            if (p.name == "collision") {
                if (p.type != TiledPropertyType::Bool) {
                    throw ContentError(file, who, "collision", "expected a bool");
                }
                collide = p.value.asBool();
            } else if (p.name == "layer") {
                if (p.type != TiledPropertyType::String) {
                    throw ContentError(file, who, "layer", "expected a layer name");
                }
                physicsLayer = p.value.asString();
            } else if (p.name == "sortingOrder") {
                if (p.type != TiledPropertyType::Int) {
                    throw ContentError(file, who, "sortingOrder", "expected an int");
                }
                sorting = static_cast<int>(p.value.asInt());
            }
        }
        // Looked up even when collision is off, so a misspelt layer name is refused on a purely
        // decorative layer as well.
        int physicsLayerIndex = Layers::instance().index(physicsLayer);
        if (physicsLayerIndex < 0) { throw ContentError(file, who, "layer", "unknown layer '" + physicsLayer + "'"); }

        // Hiding a layer removes only its drawing. The collision code below still runs, so a
        // hidden layer can act as an invisible wall.
        if (layer.composed.visible) {
            auto& r = obj.add<TileLayerRenderer>();
            r.width = g.width;
            r.height = g.height;
            r.tileSize = tile;
            r.origin = origin;
            r.sortingOrder = sorting;
            r.tint = layer.composed.tint;
            r.tint.a *= layer.composed.opacity;
            r.cells.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
            // Both cell arrays share one row-by-row index. An empty cell, or one without a
            // tileset, keeps its default entry so that its neighbours stay in place.
            for (size_t i = 0; i < g.cells.size(); ++i) {
                const TiledTileRef& ref = g.cells[i];
                if (ref.empty()) { continue; }
                const TiledTileset* ts = map.tilesetOf(ref);
                if (!ts) { continue; }
                r.cells[i].sprite = tileSprite(*ts, ref.localId);
                // Bit 1 is the horizontal flip, 2 the vertical and 4 the diagonal, so a tile
                // flipped diagonally and horizontally carries 5.
                r.cells[i].flags =
                    static_cast<uint8_t>((ref.flipH ? 1 : 0) | (ref.flipV ? 2 : 0) | (ref.flipD ? 4 : 0));
            }
        }
        if (!collide) { return; }

        // Shapes are sorted two ways: full tiles are marked in a grid, while partial rectangles
        // and polygons are listed one by one. Each collector exists twice, once for ordinary
        // ground and once for one-way tiles.
        std::vector<uint8_t> solid(g.cells.size(), 0), through(g.cells.size(), 0);
        std::vector<std::vector<Vec2>> polys, throughPolys;
        std::vector<Bounds> rects, throughRects;
        const float tw = static_cast<float>(map.tileWidth);
        for (int cy = 0; cy < g.height; ++cy) {
            for (int cx = 0; cx < g.width; ++cx) {
                size_t i = static_cast<size_t>(cy) * static_cast<size_t>(g.width) + static_cast<size_t>(cx);
                const TiledTileRef& ref = g.cells[i];
                if (ref.empty()) { continue; }
                const TiledTile* t = map.tileOf(ref);
                if (!t || t->shapes.empty()) { continue; }
                const TiledProperty* oneWay = t->properties.find("oneWay");
                // Only a bool property set to true makes a tile one-way; the text "true" does not.
                bool isThrough = oneWay && oneWay->type == TiledPropertyType::Bool && oneWay->value.asBool();
                // Measured from the grid's corner, not in world space, because addCollision places
                // the collider's object at `origin`. With tiles of 1 unit, column 3 of row 2
                // starts at (3, -2).
                Vec2 cellTopLeft{cx * tile, -cy * tile};
                for (const auto& shape : t->shapes) {
                    if (shape.kind == TiledCollisionShape::Kind::Rectangle) {
                        // A rectangle within a hundredth of a pixel of the whole tile counts as
                        // full. Its flips can be ignored, since a full square looks the same after
                        // each of them.
                        bool full = std::fabs(shape.position.x) < 0.01f && std::fabs(shape.position.y) < 0.01f &&
                                    std::fabs(shape.size.x - tw) < 0.01f && std::fabs(shape.size.y - tw) < 0.01f;
                        if (full) {
                            (isThrough ? through : solid)[i] = 1;
                            continue;
                        }
                        Vec2 a = flip({shape.position.x, shape.position.y}, ref, tw);
                        Vec2 b = flip({shape.position.x + shape.size.x, shape.position.y + shape.size.y}, ref, tw);
                        // A flip can swap which corner is the smaller, so both are sorted again,
                        // and negating y then exchanges top and bottom. For a 16 pixel tile at 16
                        // pixels per unit, the upper half (0,0)-(16,8) flipped vertically becomes
                        // y 8 to 16, which is -1 to -0.5 in the cell.
                        Vec2 lo{std::fmin(a.x, b.x), std::fmin(a.y, b.y)}, hi{std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
                        Vec2 wlo = cellTopLeft + Vec2{lo.x / ppu, -hi.y / ppu};
                        Vec2 whi = cellTopLeft + Vec2{hi.x / ppu, -lo.y / ppu};
                        (isThrough ? throughRects : rects).push_back(Bounds::fromMinMax(wlo, whi));
                    } else if (shape.kind == TiledCollisionShape::Kind::Polygon) {
                        std::vector<Vec2> pts;
                        for (Vec2 p : shape.points) {
                            // Points are relative to the shape, so its position is added before
                            // flipping: the mirror axis belongs to the tile and not to the shape.
                            Vec2 f = flip(shape.position + p, ref, tw);
                            pts.push_back(cellTopLeft + Vec2{f.x / ppu, -f.y / ppu});
                        }
                        if (pts.size() < 3) {
                            throw ContentError(file, "tile " + std::to_string(ref.localId), "collision",
                                               "a collision polygon needs at least 3 points");
                        }
                        (isThrough ? throughPolys : polys).push_back(std::move(pts));
                    }
                }
            }
        }
        // Makes one child object holding one kind of collision, or nothing when there is none of
        // that kind. It moves the polygons out of the list it is given, so each list can be used
        // for one call only.
        auto addCollision = [&](const char* name, const std::vector<uint8_t>& grid, std::vector<Bounds>& extraRects,
                                std::vector<std::vector<Vec2>>& extraPolys, const char* tag) {
            const bool anySolid = std::any_of(grid.begin(), grid.end(), [](uint8_t c) { return c != 0; });
            if (!anySolid && extraRects.empty() && extraPolys.empty()) { return; }
            SceneObject& c = world.create(name, &obj);
            c.setLayer(physicsLayerIndex);
            if (tag) { c.setTag(tag); }
            c.transform().setPosition(Vec3(origin.x, origin.y, 0));
            auto& col = c.add<TilemapCollider>();
            col.addSolidCells(grid, g.width, g.height, tile);
            for (auto& r : extraRects) { col.rects.push_back(r); }
            col.polygons = std::move(extraPolys);
            // The rectangles and polygons were written straight into the collider's members, so
            // the change is announced by hand, after the last of them.
            col.markShapeChanged();
        };
        addCollision("Collision", solid, rects, polys, nullptr);
        addCollision("Through", through, throughRects, throughPolys, "Through");
    }

    /// Applies a tile's flip flags to a point in the tile's own pixels (Tiled: diagonal, then x, then y).
    static Vec2 flip(Vec2 p, const TiledTileRef& ref, float size) {
        // The order matters. With size 16, the point (0, 4) flipped diagonally and horizontally
        // goes to (4, 0) and then (12, 0); the other way round it would end at (4, 16).
        if (ref.flipD) { p = {p.y, p.x}; }
        if (ref.flipH) { p.x = size - p.x; }
        if (ref.flipV) { p.y = size - p.y; }
        return p;
    }

    const Sprite* tileSprite(const TiledTileset& ts, uint32_t localId) {
        // In a collection each tile has an image of its own and uses all of it; otherwise the tile
        // is a cut-out of the shared sheet. A null result leaves the cell without a sprite.
        if (ts.collection) {
            const TiledTile* t = ts.tile(localId);
            if (!t || t->image.source.empty()) { return nullptr; }
            return &assets.spriteFor(
                t->image.source, t->image.width, t->image.height,
                Rect{0, 0, static_cast<float>(t->image.width), static_cast<float>(t->image.height)});
        }
        if (ts.image.source.empty()) { return nullptr; }
        return &assets.spriteFor(ts.image.source, ts.image.width, ts.image.height, ts.tileRect(localId));
    }

    // ---- image layers ---------------------------------------------------------------------------

    void buildImageLayer(const TiledLayer& layer, SceneObject& root, int order) {
        if (layer.image.source.empty() || !layer.composed.visible) { return; }
        SceneObject& obj = world.create(layer.name, &root);
        Vec2 size{layer.image.width / ppu, layer.image.height / ppu};
        Vec2 topLeft = toWorld(layer.composed.offset);
        // The layer offset marks the image's top-left corner while the sprite is placed by its
        // centre. An image of 4 by 2 units at offset 0 is centred on (2, -1).
        obj.transform().setPosition(Vec3(topLeft.x + size.x / 2, topLeft.y - size.y / 2, 0));
        auto& r = obj.add<SpriteRenderer>();
        r.sprite = &assets.spriteFor(
            layer.image.source, layer.image.width, layer.image.height,
            Rect{0, 0, static_cast<float>(layer.image.width), static_cast<float>(layer.image.height)});
        // Puts images behind the tile layers: the third layer, order 2, gets -98. Tile layers
        // start at 0 unless they set their own order, so this holds for maps of up to 100 layers.
        r.sortingOrder = order - 100;
        r.color = layer.composed.tint;
        r.color.a *= layer.composed.opacity;
        if (layer.repeatX) { r.tiledSize = {map.width * static_cast<float>(map.tileWidth) / ppu, size.y}; }
    }

    // ---- objects --------------------------------------------------------------------------------

    void buildObjectLayer(const TiledLayer& layer) {
        for (const TiledObject& o : layer.objects) {
            if (o.type.empty()) { continue; }  // plain markers and notes in the editor
            const Template* t = assets.findTemplate(o.type);
            const std::string who = label(o);
            if (!t) { throw ContentError(file, who, "type", "unknown template '" + o.type + "'"); }
            SceneObject& obj = inst.build(*t, nullptr, file, who);
            if (!o.name.empty()) { obj.setName(o.name); }
            obj.setSourceId(o.id);
            // Must happen before applyFields and the overrides, which resolve references to map
            // objects through this context.
            inst.context().mapTiledId(o.id, &obj);
            levelObjects.emplace_back(&obj);
            place(obj, o, who, t->root.sizeFromRectangle);
            if (!layer.composed.visible || !o.visible) {
                // Hidden in the editor stays in the level: visibility is an editing aid only.
            }
            Value props = Value::object();
            std::string waypointsField = "localWaypoints";
            bool namedField = false;
            for (const auto& p : o.properties.items) {
                // An instruction to this builder and not a field of a component, so it is kept out
                // of the overrides. Naming it at all, even with the default name, marks the drawn
                // points as a path.
                if (p.name == "waypointsField") {
                    waypointsField = p.value.isString() ? p.value.asString() : waypointsField;
                    namedField = true;
                    continue;
                }
                props[p.name] = fieldValue(p, file, who);
            }
            if ((o.shape == TiledShape::Polyline || o.shape == TiledShape::Polygon) && !o.points.empty()) {
                Value pts = Value::array();
                for (Vec2 p : o.points) {
                    // Points are relative to the object, so they are scaled and turned upright
                    // without adding its position. At 16 pixels per unit, (32, -16) becomes (2, 1,
                    // 0).
                    Vec2 w{p.x / ppu, -p.y / ppu};
                    pts.push(Value(Value::Array{Value(w.x), Value(w.y), Value(0.0)}));
                }
                bool has = false, outline = false, line = false, drawn = false;
                for (const auto& c : obj.components()) {
                    has = has || c->typeInfo().field(waypointsField);
                    outline = outline || c->typeInfo().isA("PolygonCollider");
                    line = line || c->typeInfo().isA("EdgeCollider");
                    drawn = drawn || c->typeInfo().isA("LineRenderer");
                }
                // Drawn points are a path if a component has the waypoints field or the designer
                // named one. Only otherwise may they become a collider's shape, so a moving
                // platform with an outline still gets its waypoints.
                const bool shapeOnly = !has && !namedField;
                if (shapeOnly && o.shape == TiledShape::Polygon && outline) {
                    // A drawn polygon on a collider template is its outline: a hill, a cave wall.
                    setShape(props, "PolygonCollider", o.points, true, drawn);
                } else if (shapeOnly && o.shape == TiledShape::Polyline && line) {
                    // A drawn polyline on a static template is a line of ground: a hill's top, a bridge.
                    if (!hasLength(o.points)) {
                        throw ContentError(file, who, "points", "the polyline has no length: its points all coincide");
                    }
                    setShape(props, "EdgeCollider", o.points, false, drawn);
                } else if (!props.find(waypointsField)) {
                    if (!has) {
                        throw ContentError(file, who, waypointsField,
                                           "a path object needs a component with this field for its points");
                    }
                    props[waypointsField] = std::move(pts);
                }
            }
            // Held back until the template's fields and the drawn sizes are set. Objects without
            // any property or drawn points add nothing to the queue.
            if (props.size() > 0) { overrides.push_back({Ref<SceneObject>(&obj), std::move(props), who}); }
        }
    }

    /// The drawn points as the collider's outline and, when the template draws itself with a line, as
    /// that line too (closed for a polygon). A property the designer set by hand wins.
    void setShape(Value& props, const std::string& collider, const std::vector<Vec2>& drawnPoints, bool closed,
                  bool drawn) const {
        // The collider takes pairs and the line takes triples with z 0. A closed shape repeats its
        // first point in the line only, so a triangle gives 3 outline points and 4 line points.
        Value pts2 = Value::array(), pts3 = Value::array();
        for (Vec2 p : drawnPoints) {
            pts2.push(Value(Value::Array{Value(p.x / ppu), Value(-p.y / ppu)}));
            pts3.push(Value(Value::Array{Value(p.x / ppu), Value(-p.y / ppu), Value(0.0)}));
        }
        if (closed && !drawnPoints.empty()) {
            pts3.push(Value(Value::Array{Value(drawnPoints[0].x / ppu), Value(-drawnPoints[0].y / ppu), Value(0.0)}));
        }
        // Both spellings count as set by hand, the bare field name and the one qualified by its
        // component.
        if (!props.find("points") && !props.find(collider + ".points")) {
            props[collider + ".points"] = std::move(pts2);
        }
        if (drawn && !props.find("positions") && !props.find("LineRenderer.positions")) {
            props["LineRenderer.positions"] = std::move(pts3);
        }
    }

    /// Whether a drawn line reaches farther from its first point than the physics welds points
    /// together (5 thousandths of a unit), so that at least one segment of it collides.
    bool hasLength(const std::vector<Vec2>& pts) const {
        // The points are still in pixels, so the distance is converted to them: at 16 pixels per
        // unit it is 0.08 pixels. Comparing squares saves the root.
        const float weld = 0.005f * ppu;
        for (size_t i = 1; i < pts.size(); ++i) {
            if ((pts[i] - pts[0]).sqrLength() >= weld * weld) { return true; }
        }
        return false;
    }

    void place(SceneObject& obj, const TiledObject& o, const std::string& who, const std::string& hint) {
        Vec2 anchor = o.position;
        switch (o.shape) {
        case TiledShape::Rectangle:
        case TiledShape::Ellipse:
        case TiledShape::Text:
            // An object without an area, such as one just clicked into the map, keeps its own
            // position as the anchor.
            if (o.size.x > 0 && o.size.y > 0) {
                // The centre of a rectangle turned about its top-left corner.
                float r = o.rotation * kDeg2Rad;
                Vec2 half{o.size.x / 2, o.size.y / 2};
                // Turns the half size about the corner. A rectangle of 32 by 16 pixels rotated by
                // 90 degrees has the half size (16, 8), which turns into (-8, 16), so its centre
                // lies to the left of and below the corner.
                anchor = o.position +
                         Vec2{half.x * std::cos(r) - half.y * std::sin(r), half.x * std::sin(r) + half.y * std::cos(r)};
            }
            break;
        case TiledShape::Tile:
            // Tiled places tile objects by their bottom-left corner by default, so half the width
            // leads to the middle of the bottom edge.
            anchor = o.position + Vec2{o.size.x / 2, 0};
            break;
        default:
            break;
        }
        Vec2 w = toWorld(anchor);
        if (!std::isfinite(w.x) || !std::isfinite(w.y)) {
            throw ContentError(file, who, "x", "position is not a finite number");
        }
        // Depth is kept from the copy, since the map only gives x and y.
        Vec3 z = obj.transform().position();
        obj.transform().setPosition(Vec3(w.x, w.y, z.z));
        // Tiled turns clockwise with y pointing down, so the sign changes along with the axis. An
        // angle of 0 leaves the rotation of the copy as it is.
        if (o.rotation != 0) { obj.transform().setRotation(-o.rotation); }
        if (o.shape == TiledShape::Tile && o.tile.flipH) {
            Vec3 s = obj.transform().localScale();
            obj.transform().setLocalScale({-s.x, s.y, s.z});
        }
        if ((o.shape == TiledShape::Rectangle || o.shape == TiledShape::Ellipse) && o.size.x > 0 && o.size.y > 0) {
            // Applied once the template's own fields are set, so the drawn rectangle wins over them.
            SceneObject* sized = &obj;
            // "." stands for the object itself. Otherwise the first two characters are cut off, so
            // "./Body" looks up the child "Body".
            if (hint != ".") {
                Transform* t = obj.transform().find(hint.substr(2));
                if (!t || !t->gameObject().get<BoxCollider>()) {
                    throw ContentError(file, who, "sizeFromRectangle", "'" + hint + "' has no BoxCollider to size");
                }
                sized = &t->gameObject();
            }
            sizes.push_back({Ref<SceneObject>(sized), {o.size.x / ppu, o.size.y / ppu}});
        }
    }

    // ---- map properties -------------------------------------------------------------------------

    void applyMapProperties() {
        for (const auto& p : map.properties.items) {
            if (p.name == "levelTemplate") { continue; }
            Value v = fieldValue(p, file, "map");
            std::string type, field = p.name;
            // Split at the first dot: "Camera.background" asks for the field background on a
            // Camera, while a bare "background" accepts a component of any type.
            size_t dot = p.name.find('.');
            if (dot != std::string::npos) {
                type = p.name.substr(0, dot);
                field = p.name.substr(dot + 1);
            }
            Component* target = nullptr;
            for (const auto& r : levelObjects) {
                SceneObject* root = r.get();
                if (!root) { continue; }
                // The first match wins, with the shared template searched before the map's objects
                // and those in map order. Later components with the same field stay untouched.
                target = findIn(*root, type, field);
                if (target) { break; }
            }
            if (!target) { throw ContentError(file, "map", p.name, "no object of the level has this field"); }
            try {
                setField(*target, field, v, inst.context());
            } catch (const FieldError& e) { throw ContentError(file, "map", p.name, e.what()); }
        }
    }

    static Component* findIn(SceneObject& o, const std::string& type, const std::string& field) {
        // An object's own components are tried before its children, and each child's subtree is
        // finished before the next. isA lets a base type's name match derived components.
        for (const auto& c : o.components()) {
            if ((type.empty() || c->typeInfo().isA(type)) && c->typeInfo().field(field)) { return c.get(); }
        }
        for (Transform* child : o.transform().children()) {
            if (Component* c = findIn(child->gameObject(), type, field)) { return c; }
        }
        return nullptr;
    }
};

}  // namespace

void LevelBuilder::build(World& world, const AssetCache& assets, const std::string& path, const std::string& shownPath,
                         const TiledFileReader& reader) {
    // `path` is what gets loaded and what names the level's root object, while `shownPath` appears
    // only in errors raised by the builder.
    Builder b(world, assets, shownPath);
    b.build(path, reader);
}

void LevelBuilder::buildFromText(World& world, const AssetCache& assets, std::string_view text,
                                 const std::string& virtualPath, const TiledFileReader& reader) {
    // The virtual path plays both parts here: it names the file in errors and, without folder and
    // extension, the level's root object.
    Builder b(world, assets, virtualPath);
    b.build(TiledLoader::loadMapFromString(text, virtualPath, reader), virtualPath);
}

}  // namespace cloudhop
