/*
 * Fills a TiledLayer from its XML node in two steps: readCommon first, whose returned description
 * the later calls need for their messages, then the reader for the layer's kind. Tile data goes
 * through decodeBlock for raw gids, allocate for the grid and place for resolving gids into cells.
 * A fixed map is treated as one block covering the layer, an infinite map as one block per chunk,
 * so both share the same steps. Bad input ends in xml.fail, which is relied on not to return.
 */
#include "engine/assets/internal/TiledLayerReader.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/assets/TiledDataDecoder.h"
#include "engine/assets/internal/TiledImageReader.h"
#include "engine/assets/internal/TiledPropertyReader.h"

namespace cloudhop {
namespace {

std::string tileAt(int64_t x, int64_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

std::string TiledLayerReader::readCommon(const TiledXml& xml, pugi::xml_node node, const TiledLayer* parent,
                                         TiledLayer& layer) {
    layer.name = node.attribute("name").value();
    // The id is not known yet, so a bad id is reported with 0 in its place; the full description
    // is built just after.
    layer.id = xml.intAttr(node, "id", 0, TiledXml::describe("layer", layer.name, 0));
    std::string what = TiledXml::describe("layer", layer.name, layer.id);
    layer.type = TiledXml::typeAttr(node);
    TiledLayerLook& own = layer.own;
    own.offset = {xml.floatAttr(node, "offsetx", 0, what), xml.floatAttr(node, "offsety", 0, what)};
    own.opacity = xml.floatAttr(node, "opacity", 1, what);
    if (own.opacity < 0 || own.opacity > 1) { xml.fail(what, "opacity", "must be between 0 and 1"); }
    own.visible = xml.boolAttr(node, "visible", true, what);
    own.parallax = {xml.floatAttr(node, "parallaxx", 1, what), xml.floatAttr(node, "parallaxy", 1, what)};
    xml.colorAttr(node, "tintcolor", own.tint, what);
    layer.properties = TiledPropertyReader::read(xml, node, what, "layer '" + layer.name + "' (" + xml.path() + ")");

    // The parent's composed look already includes its own ancestors, so one step is enough,
    // provided the parent was read first. Offsets add up, while opacity, parallax and tint
    // multiply: a layer at 0.5 in a group at 0.5 ends at 0.25. A hidden parent hides the layer
    // whatever its own flag says. The layer's own values stay untouched in layer.own.
    layer.composed = own;
    if (parent) {
        const TiledLayerLook& p = parent->composed;
        TiledLayerLook& c = layer.composed;
        c.offset += p.offset;
        c.opacity *= p.opacity;
        c.visible = c.visible && p.visible;
        c.parallax = {c.parallax.x * p.parallax.x, c.parallax.y * p.parallax.y};
        c.tint = {c.tint.r * p.tint.r, c.tint.g * p.tint.g, c.tint.b * p.tint.b, c.tint.a * p.tint.a};
    }
    return what;
}

void TiledLayerReader::readTiles(const TiledXml& xml, pugi::xml_node node, const TiledMap& map, TiledLayer& layer,
                                 const std::string& what, size_t& cellBudget) {
    pugi::xml_node data = node.child("data");
    if (!data) { xml.fail(what, "data", "the tile layer has no data"); }
    TiledTileGrid& grid = layer.tiles;
    if (!map.infinite) {
        // A layer without its own size takes the map's. Zero is accepted here and gives an empty
        // grid.
        const int w = xml.intAttr(node, "width", map.width, what);
        const int h = xml.intAttr(node, "height", map.height, what);
        for (auto [name, v] : {std::pair{"width", w}, std::pair{"height", h}}) {
            if (v < 0 || v > kMaxSide) {
                xml.fail(what, name,
                         "must be between 0 and " + std::to_string(kMaxSide) + " tiles, found " + std::to_string(v));
            }
        }
        // Decode before allocating the grid: a huge declared size with little data fails cheaply.
        const Block all{0, 0, w, h, data};
        std::vector<uint32_t> gids = decodeBlock(xml, all, data, map, what);
        allocate(xml, grid, 0, 0, w, h, what, cellBudget);
        place(xml, all, gids, map, grid, what);
        return;
    }

    // Infinite map: one grid over the bounding box of every chunk.
    std::vector<Block> blocks;
    // The bounds start inverted so that the first chunk sets all four. Chunks of 16 x 16 at (-16,
    // 0) and (0, 0) give x from -16 to 16 and y from 0 to 16, a grid of 32 x 16. The right and
    // bottom bounds are exclusive.
    int64_t x0 = std::numeric_limits<int64_t>::max(), y0 = x0, x1 = std::numeric_limits<int64_t>::min(), y1 = x1;
    for (pugi::xml_node c : data.children("chunk")) {
        Block b{xml.intAttr(c, "x", 0, what), xml.intAttr(c, "y", 0, what), xml.intAttr(c, "width", 0, what),
                xml.intAttr(c, "height", 0, what), c};
        // An empty chunk is an error, unlike an empty fixed layer. Sizes are checked before the
        // chunk can widen the bounds.
        if (b.width <= 0 || b.height <= 0 || b.width > kMaxSide || b.height > kMaxSide) {
            xml.fail(what, "chunk",
                     "chunk at " + tileAt(b.x, b.y) + " must be 1 to " + std::to_string(kMaxSide) +
                         " tiles on each side, found " + std::to_string(b.width) + " x " + std::to_string(b.height));
        }
        x0 = std::min<int64_t>(x0, b.x);
        y0 = std::min<int64_t>(y0, b.y);
        x1 = std::max<int64_t>(x1, int64_t(b.x) + b.width);
        y1 = std::max<int64_t>(y1, int64_t(b.y) + b.height);
        blocks.push_back(b);
    }
    // With no chunks the bounds are still inverted and must not reach allocate; the grid stays as
    // it was and no budget is used.
    if (blocks.empty()) { return; }
    // Bounds are summed in 64 bits, so a chunk near the int limit shows up here instead of
    // wrapping. The lower bounds come straight from ints and need no check.
    if (x1 > std::numeric_limits<int>::max() || y1 > std::numeric_limits<int>::max()) {
        xml.fail(what, "chunk", "a chunk lies too far from the origin");
    }
    // The grid must exist before any chunk is placed. Cells that no chunk covers keep the default
    // reference, and where chunks overlap the later one wins.
    allocate(xml, grid, x0, y0, x1, y1, what, cellBudget);
    for (const Block& b : blocks) { place(xml, b, decodeBlock(xml, b, data, map, what), map, grid, what); }
}

// Checks the size against the side limit, then against the budget, before any memory is taken.
// With both sides at most 4096 the product is at most 16777216, so it cannot overflow. The budget
// is shared through the reference: with 16777216 cells left, two layers of 4096 x 2048 use it up
// and a third non-empty one fails.
void TiledLayerReader::allocate(const TiledXml& xml, TiledTileGrid& grid, int64_t x0, int64_t y0, int64_t x1,
                                int64_t y1, const std::string& what, size_t& cellBudget) {
    const int64_t w = x1 - x0, h = y1 - y0;
    if (w > kMaxSide || h > kMaxSide) {
        xml.fail(what, "chunk",
                 "the chunks span " + std::to_string(w) + " x " + std::to_string(h) + " tiles, more than " +
                     std::to_string(kMaxSide) + " on a side");
    }
    const size_t cells = size_t(w) * size_t(h);
    if (cells > cellBudget) {
        xml.fail(what, "data",
                 "the map's tile layers would hold more than " + std::to_string(kMaxSide) + " x " +
                     std::to_string(kMaxSide) + " cells in all");
    }
    cellBudget -= cells;
    grid.originX = int(x0);
    grid.originY = int(y0);
    grid.width = int(w);
    grid.height = int(h);
    grid.cells.assign(cells, TiledTileRef{});
}

// The encoding and compression come from the data element even for a chunk, while the payload
// comes from the block's own node. In a fixed map the two are the same node.
std::vector<uint32_t> TiledLayerReader::decodeBlock(const TiledXml& xml, const Block& block, pugi::xml_node data,
                                                    const TiledMap& map, const std::string& what) {
    TiledDataDecoder::Encoding encoding;
    TiledDataDecoder::Compression compression;
    const char* encName = data.attribute("encoding").value();
    const char* compName = data.attribute("compression").value();
    if (!TiledDataDecoder::parseEncoding(encName, encoding)) {
        xml.fail(what, "encoding", "unknown encoding " + TiledXml::quote(encName) + " (expected csv or base64)");
    }
    if (!TiledDataDecoder::parseCompression(compName, compression)) {
        xml.fail(what, "compression",
                 "unknown compression " + TiledXml::quote(compName) + " (expected zlib, gzip or zstd)");
    }
    if (encoding != TiledDataDecoder::Encoding::Base64 && compression != TiledDataDecoder::Compression::None) {
        xml.fail(what, "compression", "only base64 data can be compressed");
    }
    const size_t count = size_t(block.width) * size_t(block.height);
    const std::string where = map.infinite ? "chunk at " + tileAt(block.x, block.y) + ": " : std::string();
    std::vector<uint32_t> gids;
    if (encoding == TiledDataDecoder::Encoding::Xml) {
        gids.reserve(count);
        for (pugi::xml_node t : block.node.children("tile")) {
            // Tested before each push, so a surplus tile fails at once and the vector never grows
            // past the expected count.
            if (gids.size() == count) {
                xml.fail(what, "data", where + "holds more than the expected " + std::to_string(count) + " tiles");
            }
            gids.push_back(xml.gidAttr(t, "gid", what));
        }
        if (gids.size() != count) {
            xml.fail(what, "data",
                     where + "holds " + std::to_string(gids.size()) + " tiles, expected " + std::to_string(count));
        }
    } else {
        std::string problem;
        if (!TiledDataDecoder::decode(encoding, compression, block.node.child_value(), count, gids, problem)) {
            xml.fail(what, "data", where + problem);
        }
    }
    return gids;
}

void TiledLayerReader::place(const TiledXml& xml, const Block& block, const std::vector<uint32_t>& gids,
                             const TiledMap& map, TiledTileGrid& grid, const std::string& what) {
    if (gids.empty()) { return; }  // a layer with no cells has no row to point at
    // Levels repeat the same few gids in long runs: remember the last one resolved.
    uint32_t lastRaw = 0;
    // The starting pair maps gid 0 to a default reference, so leading empty cells are filled
    // without a call to resolveGid. The comparison uses the raw value, flip bits included, so a
    // flipped copy of a tile is resolved on its own.
    TiledTileRef last;
    const uint32_t* g = gids.data();
    for (int y = 0; y < block.height; ++y) {
        // Turns map coordinates into a row-major cell index, in 64 bits because the origin may be
        // negative. With origin (-16, 0) and width 32, row 1 of a chunk at (0, 0) starts at 1 * 32
        // + 16 = 48. The block must lie inside the grid, which the bounding box ensures.
        TiledTileRef* row = &grid.cells[size_t(int64_t(block.y) + y - grid.originY) * size_t(grid.width) +
                                        size_t(int64_t(block.x) - grid.originX)];
        for (int x = 0; x < block.width; ++x, ++g) {
            if (*g == lastRaw) {
                row[x] = last;
                continue;
            }
            if (!map.resolveGid(*g, row[x])) {
                xml.fail(what, "data",
                         "gid " + std::to_string(*g & 0x0FFFFFFFu) + " at tile " +
                             tileAt(int64_t(block.x) + x, int64_t(block.y) + y) + " lies outside every tileset");
            }
            lastRaw = *g;
            last = row[x];
        }
    }
}

// TiledImageReader::read rejects an image with no source, so it is called only when there is one;
// otherwise layer.image keeps its default.
void TiledLayerReader::readImageLayer(const TiledXml& xml, pugi::xml_node node, TiledLayer& layer,
                                      const std::string& what) {
    pugi::xml_node img = node.child("image");
    // An image layer may be left without an image while a level is being drawn.
    if (img && *img.attribute("source").value()) { layer.image = TiledImageReader::read(xml, img, what); }
    layer.repeatX = xml.boolAttr(node, "repeatx", false, what);
    layer.repeatY = xml.boolAttr(node, "repeaty", false, what);
}

}  // namespace cloudhop
