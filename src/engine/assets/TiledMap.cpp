/*
 * Holds the lookups and merge rules of the map model. Property lists are merged or reduced to one
 * entry per name, and raw gids are turned into tile references that the other queries accept. The
 * binary searches rely on orders set up by whoever fills the structs: tilesets by firstGid, tiles
 * by id, objectIndex by id. Lookups return pointers or references into the model's own vectors, so
 * they last only until those vectors change.
 */
#include "engine/assets/TiledMap.h"

#include <algorithm>
#include <unordered_map>

namespace cloudhop {
namespace {

constexpr uint32_t kFlipH = 0x80000000u;
constexpr uint32_t kFlipV = 0x40000000u;
constexpr uint32_t kFlipD = 0x20000000u;
constexpr uint32_t kRotateHex = 0x10000000u;  // hexagonal maps only; masked so it never leaks into the id
// Keeps the low 28 bits: 0x80000005 becomes gid 5, with the horizontal flip read separately.
constexpr uint32_t kGidMask = ~(kFlipH | kFlipV | kFlipD | kRotateHex);

Value classValue(const std::vector<TiledProperty>& members) {
    Value::Object o;
    o.reserve(members.size());
    for (const TiledProperty& m : members) { o.emplace_back(m.name, m.value); }
    return Value(std::move(o));
}

void mergeList(std::vector<TiledProperty>& base, const std::vector<TiledProperty>& later);

// Members merge only when both sides are class properties. Any other pairing, such as a class over
// a string, replaces the whole entry, its type and source included.
void mergeInto(TiledProperty& base, const TiledProperty& later) {
    if (base.type != TiledPropertyType::Class || later.type != TiledPropertyType::Class) {
        base = later;
        return;
    }
    mergeList(base.members, later.members);
    if (!later.propertyType.empty()) { base.propertyType = later.propertyType; }
    base.source = later.source;
    // `value` is a copy derived from the members, so it has to be rebuilt after they merge or it
    // would still show the old ones.
    base.value = classValue(base.members);
}

// Later entries replace or merge into same-named ones. Names are looked up through a hash table so that
// a file with thousands of properties cannot make this quadratic.
void mergeList(std::vector<TiledProperty>& base, const std::vector<TiledProperty>& later) {
    std::unordered_map<std::string, size_t> at;
    at.reserve(base.size() + later.size());
    for (size_t i = 0; i < base.size(); ++i) { at.emplace(base[i].name, i); }
    for (const TiledProperty& p : later) {
        // base.size() is the index the push_back below will give the new entry. Recording it at
        // once means a name repeated within `later` merges into that entry instead of being added
        // twice.
        auto [it, fresh] = at.emplace(p.name, base.size());
        if (fresh) {
            base.push_back(p);
        } else {
            mergeInto(base[it->second], p);
        }
    }
}

}  // namespace

// Unlike mergeFrom, a repeated class property is replaced whole, not merged by member. For example
// a=1, b=2, a=3 becomes a=3, b=2.
void TiledProperties::dedupe() {
    std::unordered_map<std::string, size_t> at;
    at.reserve(items.size());
    std::vector<TiledProperty> kept;
    kept.reserve(items.size());
    for (TiledProperty& p : items) {
        auto [it, fresh] = at.emplace(p.name, kept.size());
        if (fresh) {
            kept.push_back(std::move(p));
        } else {
            kept[it->second] = std::move(p);
        }
    }
    items = std::move(kept);
}

const TiledProperty* TiledProperties::find(std::string_view name) const {
    for (const TiledProperty& p : items) {
        if (p.name == name) { return &p; }
    }
    return nullptr;
}

void TiledProperties::set(TiledProperty p) {
    for (TiledProperty& q : items) {
        if (q.name == p.name) {
            q = std::move(p);
            return;
        }
    }
    items.push_back(std::move(p));
}

void TiledProperties::mergeFrom(const TiledProperties& later) { mergeList(items, later.items); }

const TiledTile* TiledTileset::tile(uint32_t localId) const {
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const TiledTile& t, uint32_t id) { return t.id < id; });
    return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

// A collection may have holes in its ids, and a tile entry without an image does not count as a
// tile there. A sheet has every id below tileCount, whether or not the tile has an entry in
// `tiles`.
bool TiledTileset::hasTile(uint32_t localId) const {
    if (collection) {
        const TiledTile* t = tile(localId);
        return t && !t->image.source.empty();
    }
    return localId < static_cast<uint32_t>(tileCount);
}

// For a collection the span follows the highest id, not the number of tiles: ids 0, 3 and 7 claim
// 8 gids. This reads the last entry, so it needs `tiles` sorted.
uint32_t TiledTileset::gidSpan() const {
    if (collection) { return tiles.empty() ? 0 : tiles.back().id + 1; }
    return static_cast<uint32_t>(tileCount);
}

Rect TiledTileset::tileRect(uint32_t localId) const {
    if (collection || columns <= 0) {
        const TiledTile* t = tile(localId);
        return t ? Rect{0, 0, float(t->image.width), float(t->image.height)} : Rect{};
    }
    // With 4 columns, 16-pixel tiles, margin 1 and spacing 2, tile 6 is at column 2, row 1, so its
    // rectangle starts at (1 + 2 * 18, 1 + 1 * 18) = (37, 19).
    const uint32_t col = localId % static_cast<uint32_t>(columns);
    const uint32_t row = localId / static_cast<uint32_t>(columns);
    return {float(margin) + float(col) * float(tileWidth + spacing),
            float(margin) + float(row) * float(tileHeight + spacing), float(tileWidth), float(tileHeight)};
}

Vec2 TiledTileset::tileSize(uint32_t localId) const {
    if (collection) {
        const TiledTile* t = tile(localId);
        if (t && t->image.width > 0 && t->image.height > 0) { return {float(t->image.width), float(t->image.height)}; }
    }
    return {float(tileWidth), float(tileHeight)};
}

const TiledTileRef& TiledTileGrid::at(int tx, int ty) const {
    static const TiledTileRef empty;
    // Widened to 64 bits so that subtracting a negative origin from a large coordinate cannot
    // overflow before the range check.
    const int64_t cx = int64_t(tx) - originX, cy = int64_t(ty) - originY;
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) { return empty; }
    return cells[size_t(cy) * size_t(width) + size_t(cx)];
}

// Gid 0 succeeds as an empty cell. On failure `out` has gid 0 and tileset -1 but keeps the flip
// flags, so the return value is what tells a bad gid from an empty one.
bool TiledMap::resolveGid(uint32_t rawGid, TiledTileRef& out) const {
    out = TiledTileRef{};
    const uint32_t gid = rawGid & kGidMask;
    out.flipH = (rawGid & kFlipH) != 0;
    out.flipV = (rawGid & kFlipV) != 0;
    out.flipD = (rawGid & kFlipD) != 0;
    if (gid == 0) { return true; }
    // The owner is the tileset with the highest firstGid not above the gid.
    auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                               [](uint32_t g, const TiledTileset& ts) { return g < ts.firstGid; });
    if (it == tilesets.begin()) { return false; }
    --it;
    const uint32_t local = gid - it->firstGid;
    // The search picks an owner by firstGid alone. With tilesets starting at 1 (10 tiles) and 101,
    // gid 50 lands in the first with local id 49 and is refused here.
    if (!it->hasTile(local)) { return false; }
    out.gid = gid;
    out.localId = local;
    out.tileset = static_cast<int32_t>(it - tilesets.begin());
    return true;
}

const TiledTileset* TiledMap::tilesetOf(const TiledTileRef& ref) const {
    if (ref.tileset < 0 || size_t(ref.tileset) >= tilesets.size()) { return nullptr; }
    return &tilesets[size_t(ref.tileset)];
}

const TiledTile* TiledMap::tileOf(const TiledTileRef& ref) const {
    const TiledTileset* ts = tilesetOf(ref);
    return ts ? ts->tile(ref.localId) : nullptr;
}

// Goes through objectIndex instead of scanning layers, so the index must be rebuilt whenever
// layers or their objects are added, removed or reordered.
const TiledObject* TiledMap::findObject(int id) const {
    auto it = std::lower_bound(objectIndex.begin(), objectIndex.end(), id,
                               [](const TiledObjectLocation& l, int v) { return l.id < v; });
    if (it == objectIndex.end() || it->id != id) { return nullptr; }
    return &layers[size_t(it->layer)].objects[size_t(it->index)];
}

const TiledLayer* TiledMap::findLayer(std::string_view name) const {
    for (const TiledLayer& l : layers) {
        if (l.name == name) { return &l; }
    }
    return nullptr;
}

}  // namespace cloudhop
