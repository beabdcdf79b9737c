/*
 * Builds a TiledMap from the text of a map file, reading map attributes, then tilesets, then
 * layers, then the object index. Tilesets come before layers because tile cells and tile objects
 * are resolved against them. Layers are read depth first into one flat list, and each object is
 * combined with its template and tile as it is read. Templates are loaded on first use and may
 * append tilesets to the map, so the count of tilesets the map itself declared is kept to tell the
 * two groups apart. Bad input ends in xml.fail, which the code relies on not to return.
 */
#include "engine/assets/internal/TiledLoadSession.h"

#include <algorithm>

#include "engine/assets/internal/TiledLayerReader.h"
#include "engine/assets/internal/TiledPropertyReader.h"
#include "engine/assets/internal/TiledTilesetReader.h"

namespace cloudhop {
namespace {

// The top four bits of a raw gid are flags. They are masked off for messages and range arithmetic
// and put back before resolving.
constexpr uint32_t kFlipBits = 0xF0000000u;

std::string gidText(uint32_t raw) { return std::to_string(raw & ~kFlipBits); }

}  // namespace

// The finished map is moved out at the end and the template cache is not reset, so one session
// serves one map.
TiledMap TiledLoadSession::load(std::string_view text, const std::string& path) {
    TiledXml xml(path, &reader_);
    pugi::xml_node root = xml.parse(text, "map");
    map_.path = path;
    readMapAttributes(xml, root);
    // One allowance for all tile layers together; each readTiles call takes its grid's cells out
    // of it.
    cellBudget_ = size_t(TiledLoader::kMaxSide) * size_t(TiledLoader::kMaxSide);
    readTilesets(xml, root);
    readLayers(xml, root, -1);
    indexObjects(xml);
    return std::move(map_);
}

void TiledLoadSession::readMapAttributes(const TiledXml& xml, pugi::xml_node root) {
    const std::string what = "map";
    // A missing attribute keeps the default already in map_, and that default goes through the
    // same check below.
    if (pugi::xml_attribute a = root.attribute("orientation")) { map_.orientation = a.value(); }
    if (map_.orientation != "orthogonal") {
        xml.fail(what, "orientation", "only orthogonal maps are supported, found " + TiledXml::quote(map_.orientation));
    }
    if (pugi::xml_attribute a = root.attribute("renderorder")) { map_.renderOrder = a.value(); }
    map_.type = TiledXml::typeAttr(root);
    map_.infinite = xml.boolAttr(root, "infinite", false, what);
    map_.width = xml.intAttr(root, "width", 0, what);
    map_.height = xml.intAttr(root, "height", 0, what);
    for (auto [name, v] : {std::pair{"width", map_.width}, std::pair{"height", map_.height}}) {
        if (v < 1 || v > TiledLoader::kMaxSide) {
            xml.fail(what, name,
                     "must be between 1 and " + std::to_string(TiledLoader::kMaxSide) + " tiles, found " +
                         std::to_string(v));
        }
    }
    map_.tileWidth = xml.intAttr(root, "tilewidth", 0, what);
    map_.tileHeight = xml.intAttr(root, "tileheight", 0, what);
    for (auto [name, v] : {std::pair{"tilewidth", map_.tileWidth}, std::pair{"tileheight", map_.tileHeight}}) {
        if (v <= 0) { xml.fail(what, name, "the tile size must be positive, found " + std::to_string(v)); }
        if (v > TiledLoader::kMaxSide) {
            xml.fail(what, name, "the tile size must be at most " + std::to_string(TiledLoader::kMaxSide) + " pixels");
        }
    }
    map_.hasBackgroundColor = xml.colorAttr(root, "backgroundcolor", map_.backgroundColor, what);
    map_.properties = TiledPropertyReader::read(xml, root, what, "map '" + map_.path + "'");
}

// Leaves map_.tilesets sorted by first gid with no duplicates, whatever order the file has. The
// descriptions in whats run parallel to the unsorted list, so both must be pushed for each
// tileset.
void TiledLoadSession::readTilesets(const TiledXml& xml, pugi::xml_node root) {
    std::vector<std::string> whats;
    for (pugi::xml_node node : root.children("tileset")) {
        const int firstGid = xml.intAttr(node, "firstgid", 0, "tileset");
        const std::string what = TiledXml::describe("tileset", node.attribute("name").value(), 0) + " (firstgid " +
                                 std::to_string(firstGid) + ")";
        if (firstGid < 1 || uint32_t(firstGid) >= TiledTilesetReader::kGidLimit) {
            xml.fail(what, "firstgid", "must be a positive gid");
        }
        if (pugi::xml_attribute src = node.attribute("source")) {
            map_.tilesets.push_back(readExternalTileset(xml, what, xml.resolve(src.value()), uint32_t(firstGid)));
        } else {
            map_.tilesets.push_back(TiledTilesetReader::read(xml, node, uint32_t(firstGid), ""));
        }
        whats.push_back(what);
    }
    // Indices are sorted instead of tilesets so that each one still finds its description. First
    // gids 65 and 1 give the order 1, 0.
    std::vector<size_t> order(map_.tilesets.size());
    for (size_t i = 0; i < order.size(); ++i) { order[i] = i; }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return map_.tilesets[a].firstGid < map_.tilesets[b].firstGid; });
    std::vector<TiledTileset> sorted;
    sorted.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        // Compares with sorted.back() because the previous entry has already been moved out of
        // map_.tilesets. The stable sort keeps file order among equals, so the later declaration
        // is the one reported.
        if (k > 0 && map_.tilesets[order[k]].firstGid == sorted.back().firstGid) {
            xml.fail(whats[order[k]], "firstgid", "is also the first gid of another tileset");
        }
        sorted.push_back(std::move(map_.tilesets[order[k]]));
    }
    map_.tilesets = std::move(sorted);
    // Must be taken before any template is loaded: from here on, an index at or above this count
    // means a tileset that a template added.
    declaredTilesets_ = map_.tilesets.size();
}

// A file that cannot be read is reported against the referrer, while errors inside it are reported
// with its own path through the new TiledXml.
TiledTileset TiledLoadSession::readExternalTileset(const TiledXml& referrer, const std::string& what,
                                                   const std::string& path, uint32_t firstGid) {
    const std::string text = readFile(referrer, what, "source", path);
    TiledXml xml(path, &reader_);
    pugi::xml_node root = xml.parse(text, "tileset");
    return TiledTilesetReader::read(xml, root, firstGid, path);
}

// Finds the first gid past every tileset, or 0 when none is left, which cannot be mistaken for a
// real answer since gids start at 1. A tileset at 1 spanning 64 gids gives 65. An empty tileset
// still counts as one gid, so the next one never shares its first gid. The sum is made in 64 bits
// so it cannot wrap before the limit check.
uint32_t TiledLoadSession::nextFreeGid() const {
    uint64_t next = 1;
    for (const TiledTileset& ts : map_.tilesets) {
        next = std::max<uint64_t>(next, uint64_t(ts.firstGid) + std::max<uint32_t>(ts.gidSpan(), 1));
    }
    return next >= TiledTilesetReader::kGidLimit ? 0 : uint32_t(next);
}

// Appends the layers under one node in document order, each group directly before its descendants,
// so a parent's index is lower than its children's. A parentIndex of -1 marks the top level. Other
// tags are skipped.
void TiledLoadSession::readLayers(const TiledXml& xml, pugi::xml_node parent, int parentIndex) {
    for (pugi::xml_node child : parent.children()) {
        const std::string_view tag = child.name();
        TiledLayer layer;
        if (tag == "layer") {
            layer.kind = TiledLayerKind::Tile;
        } else if (tag == "objectgroup") {
            layer.kind = TiledLayerKind::Object;
        } else if (tag == "imagelayer") {
            layer.kind = TiledLayerKind::Image;
        } else if (tag == "group") {
            layer.kind = TiledLayerKind::Group;
        } else {
            continue;
        }
        layer.parent = parentIndex;
        // This pointer into map_.layers is good only until the next push_back, so it is used for
        // readCommon alone and the recursion passes an index instead.
        const TiledLayer* enclosing = parentIndex >= 0 ? &map_.layers[size_t(parentIndex)] : nullptr;
        const std::string what = TiledLayerReader::readCommon(xml, child, enclosing, layer);
        switch (layer.kind) {
        case TiledLayerKind::Tile:
            TiledLayerReader::readTiles(xml, child, map_, layer, what, cellBudget_);
            // An object layer read earlier may already have loaded a template and grown
            // map_.tilesets, so a gid can resolve and still be refused here. With 2 declared
            // tilesets, index 2 is the first one refused.
            for (const TiledTileRef& c : layer.tiles.cells) {
                // Tilesets that only templates name are not the map's to draw with.
                if (c.tileset >= int32_t(declaredTilesets_)) {
                    xml.fail(what, "data", "gid " + std::to_string(c.gid) + " lies outside every tileset");
                }
            }
            break;
        case TiledLayerKind::Image:
            TiledLayerReader::readImageLayer(xml, child, layer, what);
            break;
        case TiledLayerKind::Object:
            readObjectGroup(xml, child, layer, what);
            break;
        case TiledLayerKind::Group:
            break;
        }
        const int index = int(map_.layers.size());
        map_.layers.push_back(std::move(layer));
        // The kind is read from the stored layer because the local one has been moved from. The
        // group has to be in the list before its children look up its composed look.
        if (map_.layers.back().kind == TiledLayerKind::Group) { readLayers(xml, child, index); }
    }
}

void TiledLoadSession::readObjectGroup(const TiledXml& xml, pugi::xml_node node, TiledLayer& layer,
                                       const std::string& what) {
    if (pugi::xml_attribute a = node.attribute("draworder")) { layer.drawOrder = a.value(); }
    layer.hasColor = xml.colorAttr(node, "color", layer.color, what);
    const std::string source = "map '" + map_.path + "'";
    for (pugi::xml_node o : node.children("object")) {
        layer.objects.push_back(resolveObject(xml, TiledObjectReader::read(xml, o, source)));
    }
}

// Starts from the instance and fills what it leaves out from the template, then from the tile. The
// order matters: the tile reference has to be settled before the natural size, the tile's
// properties and its type can be looked up.
TiledObject TiledLoadSession::resolveObject(const TiledXml& xml, const TiledObjectReader::Parsed& instance) {
    TiledObject o = instance.object;
    const Template* tpl =
        instance.templateSource.empty() ? nullptr : &loadTemplate(xml, instance.what, instance.templateSource);
    if (tpl) {
        const TiledObjectReader::Parsed& t = tpl->object;
        // The has flags decide, not the values, so an instance with hasRotation set keeps a
        // rotation of 0 over a template's 90.
        if (!instance.hasName) { o.name = t.object.name; }
        if (!instance.hasWidth) { o.size.x = t.object.size.x; }
        if (!instance.hasHeight) { o.size.y = t.object.size.y; }
        if (!instance.hasRotation) { o.rotation = t.object.rotation; }
        if (!instance.hasVisible) { o.visible = t.object.visible; }
        // Shape, points, text and tile are taken over together, so an instance with its own shape
        // or gid never mixes with parts of the template's. The template's tile was already
        // translated to the map's gids by loadTemplate.
        if (!instance.hasShape && !instance.hasGid) {
            o.shape = t.object.shape;
            o.points = t.object.points;
            o.text = t.object.text;
            o.tile = tpl->tile;
        }
    }
    if (instance.hasGid) {
        // An instance's gid uses the map's numbering, so it must fall in a declared tileset. A
        // tile inherited from the template skips this check and may point to a tileset the
        // template added.
        if (!map_.resolveGid(instance.rawGid, o.tile) || o.tile.tileset >= int32_t(declaredTilesets_)) {
            xml.fail(instance.what, "gid", "gid " + gidText(instance.rawGid) + " lies outside every tileset");
        }
    }
    // A tile object with no tile becomes a rectangle. This has to happen first, as the block below
    // uses the tile's tileset as an index.
    if (o.shape == TiledShape::Tile && o.tile.empty()) { o.shape = TiledShape::Rectangle; }

    const TiledTile* tile = nullptr;
    if (o.shape == TiledShape::Tile) {
        tile = map_.tileOf(o.tile);
        // Tiled leaves out the size of a tile object drawn at its natural size.
        const Vec2 natural = map_.tilesets[size_t(o.tile.tileset)].tileSize(o.tile.localId);
        // Each side is settled separately: the instance's value, then the template's, then the
        // natural size. An instance giving only a width of 32 for a 16 x 24 tile, with no template
        // size, ends at 32 x 24.
        if (!instance.hasWidth && !(tpl && tpl->object.hasWidth)) { o.size.x = natural.x; }
        if (!instance.hasHeight && !(tpl && tpl->object.hasHeight)) { o.size.y = natural.y; }
    }
    // Merged from the most general source to the most specific: tile, template, instance.
    TiledProperties props;
    if (tile) { props = tile->properties; }
    if (tpl) { props.mergeFrom(tpl->object.object.properties); }
    props.mergeFrom(instance.object.properties);
    o.properties = std::move(props);
    // The type is the first non-empty one of instance, template and tile.
    if (o.type.empty() && tpl) { o.type = tpl->object.object.type; }
    if (o.type.empty() && tile) { o.type = tile->type; }
    return o;
}

// Parses each template once and caches it by path, which also keeps its tilesets from being added
// again for every instance. The cache holds pointers to the templates, so a returned reference
// stays valid when more are loaded. Failures end before the cache is touched.
const TiledLoadSession::Template& TiledLoadSession::loadTemplate(const TiledXml& referrer, const std::string& what,
                                                                 const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) { return *it->second; }
    const std::string text = readFile(referrer, what, "template", path);
    TiledXml xml(path, &reader_);
    pugi::xml_node root = xml.parse(text, "template");

    // Template gids follow the template's own numbering. Each entry links a first gid there to the
    // matching first gid in the map, along with the length of the range.
    std::vector<GidRemap> remaps;
    for (pugi::xml_node node : root.children("tileset")) {
        const int firstGid = xml.intAttr(node, "firstgid", 0, "tileset");
        const std::string tsWhat = "tileset (firstgid " + std::to_string(firstGid) + ")";
        if (firstGid < 1 || uint32_t(firstGid) >= TiledTilesetReader::kGidLimit) {
            xml.fail(tsWhat, "firstgid", "must be a positive gid");
        }
        const std::string source =
            node.attribute("source") ? xml.resolve(node.attribute("source").value()) : std::string();
        // The map usually lists the template's tileset itself; otherwise it joins past the map's gids.
        auto found = source.empty() ? map_.tilesets.end()
                                    : std::find_if(map_.tilesets.begin(), map_.tilesets.end(),
                                                   [&](const TiledTileset& ts) { return ts.source == source; });
        if (found == map_.tilesets.end()) {
            // Taking the next free gid puts the new tileset after all the others, so map_.tilesets
            // stays sorted by first gid. A tileset embedded in the template has no source to match
            // and is added too.
            const uint32_t at = nextFreeGid();
            if (at == 0) { xml.fail(tsWhat, "firstgid", "no gids are left for the template's tileset"); }
            map_.tilesets.push_back(source.empty() ? TiledTilesetReader::read(xml, node, at, "")
                                                   : readExternalTileset(xml, tsWhat, source, at));
            // push_back may have moved the vector's storage, so the iterator is set again. For the
            // same reason the remap below copies numbers and keeps no pointer to the tileset.
            found = map_.tilesets.end() - 1;
        }
        remaps.push_back({uint32_t(firstGid), found->firstGid, found->gidSpan()});
    }

    pugi::xml_node objNode = root.child("object");
    if (!objNode) { xml.fail("", "object", "the template holds no object"); }
    auto tpl = std::make_unique<Template>();
    tpl->path = path;
    tpl->object = TiledObjectReader::read(xml, objNode, "template '" + path + "'");
    const TiledObjectReader::Parsed& p = tpl->object;
    if (!p.templateSource.empty()) { xml.fail(p.what, "template", "a template cannot use another template"); }
    const uint32_t gid = p.rawGid & ~kFlipBits;
    // A gid of 0 leaves the template's tile at its default, and resolveObject then turns a tile
    // shape into a rectangle.
    if (p.hasGid && gid != 0) {
        const GidRemap* best = nullptr;
        for (const GidRemap& r : remaps) {
            // Picks the tileset with the highest first gid not above the gid, whatever order the
            // template lists them in.
            if (r.templateFirstGid <= gid && (!best || r.templateFirstGid > best->templateFirstGid)) { best = &r; }
        }
        // Keeps the offset within the tileset and swaps the base. If the template's tileset starts
        // at 1 and the map's at 65, gid 5 becomes 65 + 4 = 69, with the flip bits put back. An
        // offset at or past the span is refused first, since the sum could otherwise land in the
        // map's next tileset.
        if (!best || gid - best->templateFirstGid >= best->span ||
            !map_.resolveGid((best->mapFirstGid + (gid - best->templateFirstGid)) | (p.rawGid & kFlipBits),
                             tpl->tile)) {
            xml.fail(p.what, "gid", "gid " + gidText(p.rawGid) + " lies outside the template's tilesets");
        }
    }
    return *templates_.emplace(path, std::move(tpl)).first->second;
}

// Builds a list sorted by id that points to each object by layer and position. It runs last
// because those positions are final only once all layers are read. Objects with id 0 are left out,
// so several may share it.
void TiledLoadSession::indexObjects(const TiledXml& xml) {
    std::vector<TiledObjectLocation>& index = map_.objectIndex;
    for (size_t l = 0; l < map_.layers.size(); ++l) {
        const std::vector<TiledObject>& objects = map_.layers[l].objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            if (objects[i].id != 0) { index.push_back({objects[i].id, int(l), int(i)}); }
        }
    }
    std::stable_sort(index.begin(), index.end(),
                     [](const TiledObjectLocation& a, const TiledObjectLocation& b) { return a.id < b.id; });
    // Sorting puts equal ids side by side, so comparing neighbours finds every duplicate. The
    // stable sort keeps reading order among them, which makes the later object the one reported
    // and the earlier one the holder of the id.
    for (size_t k = 1; k < index.size(); ++k) {
        if (index[k].id != index[k - 1].id) { continue; }
        const TiledObject& first = map_.layers[size_t(index[k - 1].layer)].objects[size_t(index[k - 1].index)];
        const TiledObject& again = map_.layers[size_t(index[k].layer)].objects[size_t(index[k].index)];
        xml.fail(TiledXml::describe("object", again.name, again.id), "id",
                 "id " + std::to_string(again.id) + " is already used by " +
                     TiledXml::describe("object", first.name, first.id));
    }
}

// The referring file, element and field go into the error, so the message points to the reference
// that led to the unreadable path.
std::string TiledLoadSession::readFile(const TiledXml& referrer, const std::string& what, const char* field,
                                       const std::string& path) {
    std::optional<std::string> text = reader_(path);
    if (!text) { referrer.fail(what, field, "cannot read '" + path + "'"); }
    return std::move(*text);
}

}  // namespace cloudhop
