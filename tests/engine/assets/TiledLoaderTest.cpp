/*
 * Checks what TiledLoader makes of Tiled maps: cell data in several encodings, gids with flip
 * bits, objects merged from tile, template and instance, typed properties, collision shapes,
 * nested layers and sizes taken from an image. Nearly all input is built with the fixtures and
 * served from memory; one test reads a map from disk. TiledWriter produces the encoded cell data,
 * so those tests depend on writer and loader agreeing, and expected values worked out by hand
 * anchor the result.
 */
#include <gtest/gtest.h>

#include "engine/assets/TiledFixtures.h"

using namespace cloudhop;
using namespace cloudhop::tiledtest;

namespace {

// Twelve cells, row by row, for the default 4 x 3 map. They mix empty cells, tiles from both
// tilesets, each flip alone, all three flips together, and the R bit.
const std::vector<uint32_t> kGids = {1, 2 | H, 0, 3 | V, 4 | D, 0, 9, 12 | H | V | D, 5, 6 | R, 7, 8};

// Throws when the layer is missing, so the calling test stops there instead of using a null
// pointer. The result points into the map, which must outlive it.
const TiledLayer& layerNamed(const TiledMap& m, const char* name) {
    const TiledLayer* l = m.findLayer(name);
    if (!l) { throw std::runtime_error(std::string("no layer ") + name); }
    return *l;
}

// Searches the layers in order and returns the first object with the name, so names should be
// unique within a test map. The reference is valid only as long as the map.
const TiledObject& objectNamed(const TiledMap& m, const std::string& name) {
    for (const TiledLayer& l : m.layers) {
        for (const TiledObject& o : l.objects) {
            if (o.name == name) { return o; }
        }
    }
    throw std::runtime_error("no object " + name);
}

// An empty compression string means that the data is not compressed.
struct Encoding {
    const char* encoding;
    const char* compression;
};

}  // namespace

// The first encoding supplies the reference grid and the later ones are compared with it. That
// alone would miss a mistake common to all six, so the checks after the loop compare single cells
// with values worked out by hand.
TEST(TiledLoader, EveryEncodingDecodesToTheSameCells) {
    const Encoding encodings[] = {{"xml", ""},        {"csv", ""},        {"base64", ""},
                                  {"base64", "zlib"}, {"base64", "gzip"}, {"base64", "zstd"}};
    std::vector<TiledTileRef> reference;
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(std::string(e.encoding) + " " + e.compression);
        MapText text;
        // The 4 is the row width, needed to lay the cells out in rows.
        text.body = groundLayer(TiledWriter::data(kGids, 4, e.encoding, e.compression));
        const TiledMap m = load(text.str());
        const TiledTileGrid& g = layerNamed(m, "Ground").tiles;
        ASSERT_EQ(g.width, 4);
        ASSERT_EQ(g.height, 3);
        ASSERT_EQ(g.cells.size(), 12u);
        if (reference.empty()) { reference = g.cells; }
        EXPECT_EQ(g.cells, reference);
    }
    // And the reference itself is right: masked gids, tileset, local id and flips.
    EXPECT_TRUE(reference[2].empty());
    // An empty cell belongs to no tileset, which is marked by -1 because 0 is a valid tileset
    // index.
    EXPECT_EQ(reference[2].tileset, -1);
    // The values are gid, local id, tileset index and the three flips. Here 2 | H becomes gid 2,
    // local id 2 - 1 = 1 in tileset 0, flipped horizontally.
    EXPECT_EQ(reference[1], (TiledTileRef{2, 1, 0, true, false, false}));
    EXPECT_EQ(reference[3], (TiledTileRef{3, 2, 0, false, true, false}));
    EXPECT_EQ(reference[4], (TiledTileRef{4, 3, 0, false, false, true}));
    EXPECT_EQ(reference[6], (TiledTileRef{9, 0, 1, false, false, false}));
    // The second tileset starts at gid 9, so gid 12 is local id 12 - 9 = 3 in tileset 1.
    EXPECT_EQ(reference[7], (TiledTileRef{12, 3, 1, true, true, true}));
    EXPECT_EQ(reference[9], (TiledTileRef{6, 5, 0, false, false, false}));  // the hexagonal bit is masked off
}

// Calls resolveGid directly, so each flag can be tried on one tile without building a layer for
// it. The R bit must vanish without setting a flip, alone or together with the others.
TEST(TiledLoader, ResolvesFlipBitsOnEveryGid) {
    struct Case {
        uint32_t raw;
        uint32_t gid;
        bool h, v, d;
    };
    // The last row shows that gid 0 is accepted as an empty cell and that its flip flag is still
    // reported.
    const Case cases[] = {
        {5, 5, false, false, false},
        {5 | H, 5, true, false, false},
        {5 | V, 5, false, true, false},
        {5 | D, 5, false, false, true},
        {5 | H | V | D, 5, true, true, true},
        {5 | R, 5, false, false, false},
        {5 | H | V | D | R, 5, true, true, true},
        {0 | H, 0, true, false, false},
    };
    // The map has no layers; resolving a gid only needs its tilesets.
    TiledMap m = load(MapText{}.str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        TiledTileRef ref;
        ASSERT_TRUE(m.resolveGid(c.raw, ref));
        EXPECT_EQ(ref.gid, c.gid);
        EXPECT_EQ(ref.flipH, c.h);
        EXPECT_EQ(ref.flipV, c.v);
        EXPECT_EQ(ref.flipD, c.d);
    }
    TiledTileRef ref;
    EXPECT_FALSE(m.resolveGid(10, ref));      // the gap in the image collection
    EXPECT_FALSE(m.resolveGid(13 | H, ref));  // past the last tileset
}

// Two chunks that do not touch must end up in one grid that covers both, addressed by map
// coordinates that can be negative. Three encodings are tried, because each chunk carries its own
// encoded payload.
TEST(TiledLoader, InfiniteMapChunksShareOneGridWithAnOrigin) {
    for (const Encoding& e : {Encoding{"csv", ""}, Encoding{"base64", "zlib"}, Encoding{"xml", ""}}) {
        SCOPED_TRACE(e.encoding);
        // Only the first and last cells of this 4 x 4 chunk are filled, so its two opposite
        // corners can be checked.
        const std::vector<uint32_t> a = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 | H};
        const std::vector<uint32_t> b = {3, 4, 5, 6};
        // XML cells are written without an encoding attribute, and the compression attribute
        // appears only when there is a compression to name.
        std::string open = std::string("<data") +
                           (std::string(e.encoding) == "xml" ? "" : std::string(" encoding=\"") + e.encoding + "\"") +
                           (*e.compression ? std::string(" compression=\"") + e.compression + "\"" : "") + ">";
        MapText text;
        text.attrs = R"(orientation="orthogonal" width="10" height="10" tilewidth="16" tileheight="16" infinite="1")";
        text.body = "<layer id=\"1\" name=\"Ground\" width=\"10\" height=\"10\">" + open +
                    R"(<chunk x="-4" y="-8" width="4" height="4">)" +
                    TiledWriter::payload(a, 4, e.encoding, e.compression) + "</chunk>" +
                    R"(<chunk x="8" y="2" width="2" height="2">)" +
                    TiledWriter::payload(b, 2, e.encoding, e.compression) + "</chunk></data></layer>";
        const TiledMap m = load(text.str());
        EXPECT_TRUE(m.infinite);
        const TiledTileGrid& g = layerNamed(m, "Ground").tiles;
        // The chunks cover columns -4 to -1 and 8 to 9, and rows -8 to -5 and 2 to 3. The grid
        // around both therefore starts at (-4, -8) and is 9 + 4 + 1 = 14 wide and 3 + 8 + 1 = 12
        // high.
        EXPECT_EQ(g.originX, -4);
        EXPECT_EQ(g.originY, -8);
        EXPECT_EQ(g.width, 14);
        EXPECT_EQ(g.height, 12);
        EXPECT_EQ(g.at(-4, -8).gid, 1u);
        // The last cell of the first chunk: -4 + 3 = -1 and -8 + 3 = -5.
        EXPECT_EQ(g.at(-1, -5).gid, 2u);
        EXPECT_TRUE(g.at(-1, -5).flipH);
        EXPECT_EQ(g.at(8, 2).gid, 3u);
        EXPECT_EQ(g.at(9, 3).gid, 6u);
        EXPECT_TRUE(g.at(0, 0).empty());   // between the chunks
        // Column 9 is the last one, so this is one step outside. Reading there gives an empty
        // cell, not an error.
        EXPECT_TRUE(g.at(10, 3).empty());  // outside the grid
        EXPECT_TRUE(g.at(-100000, 5).empty());
    }
}

// A property set in several places takes the value nearest to the object: instance over template
// over tile. Each property also records in source who set it, so both the value and its origin are
// checked.
TEST(TiledLoader, ObjectsMergeTileThenTemplateThenInstance) {
    MapText text;
    // Items.tsx starts at 20 here but at 1 inside coin.tx, so a gid copied over without
    // translation would land in the terrain tileset.
    text.tilesets = kTerrain + R"(<tileset firstgid="20" source="../tilesets/items.tsx"/>)";
    text.body = objectLayer(R"(
      <object id="1" template="../templates/coin.tx" x="32" y="48">
       <properties><property name="both" value="instance"/><property name="coinToAdd" type="int" value="5"/></properties>
      </object>
      <object id="2" template="../templates/coin.tx" type="BigCoin" name="Big" x="64" y="48" width="32" height="32"/>
      <object id="3" gid="21" x="0" y="16"/>
      <object id="4" gid="20" x="0" y="16"><properties><property name="both" value="instance"/></properties></object>)");
    const TiledMap m = load(text.str());
    const TiledObject& coin = *m.findObject(1);
    EXPECT_EQ(coin.name, "Coin");
    // The template's type wins over "Pickup", the type of the tile it shows.
    EXPECT_EQ(coin.type, "Coin");
    EXPECT_EQ(coin.shape, TiledShape::Tile);
    EXPECT_EQ(coin.tile.gid, 20u);  // the template's gid 1, moved to where the map put items.tsx
    EXPECT_EQ(coin.position, Vec2(32, 48));
    EXPECT_EQ(coin.size, Vec2(16, 16));
    EXPECT_EQ(coin.templatePath, "templates/coin.tx");
    struct Expect {
        const char* name;
        const char* value;
        const char* source;
    };
    // One property for each level that can win. The sources are written differently: a tile within
    // its tileset, a template file or the map file.
    for (const Expect& e : {Expect{"fromTile", "tile", "tile 0 of tileset 'items'"},
                            Expect{"shared", "template", "template 'templates/coin.tx'"},
                            Expect{"both", "instance", "map 'levels/test.tmx'"}}) {
        SCOPED_TRACE(e.name);
        const TiledProperty* p = coin.properties.find(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->value, Value(e.value));
        EXPECT_NE(p->source.find(e.source), std::string::npos) << p->source;
    }
    // The template sets 1 and this instance 5.
    EXPECT_EQ(coin.properties.find("coinToAdd")->value, Value(5));
    // A file property keeps the path relative to the tileset that set it.
    EXPECT_EQ(coin.properties.find("sound")->value, Value("sounds/coin.wav"));

    const TiledObject& big = *m.findObject(2);
    EXPECT_EQ(big.type, "BigCoin");
    EXPECT_EQ(big.name, "Big");
    EXPECT_EQ(big.size, Vec2(32, 32));
    // This instance overrides type, name and size but sets no properties, so the template's 1
    // remains.
    EXPECT_EQ(big.properties.find("coinToAdd")->value, Value(1));

    const TiledObject& gem = *m.findObject(3);  // no template: the tile's type and natural size
    EXPECT_EQ(gem.type, "Gem");
    EXPECT_EQ(gem.size, Vec2(16, 16));
    // gid 21 in a tileset that starts at 20 is local id 1, the tile typed "Gem".
    EXPECT_EQ(gem.tile.localId, 1u);
    const TiledObject& plain = *m.findObject(4);
    EXPECT_EQ(plain.type, "Pickup");
    EXPECT_EQ(plain.properties.find("both")->value, Value("instance"));
    // Without a template, a property that the object does not set comes straight from the tile.
    EXPECT_EQ(plain.properties.find("shared")->value, Value("tile"));
}

// The map does not list items.tsx, but the coin template needs it. The loader adds it behind the
// map's own tilesets, where its gids cannot clash with theirs.
TEST(TiledLoader, TemplateTilesetMissingFromTheMapJoinsPastItsGids) {
    MapText text;
    text.body = objectLayer(R"(<object id="1" template="../templates/coin.tx" x="0" y="0"/>)") +
                groundLayer(TiledWriter::data(kGids, 4, "csv"));
    const TiledMap m = load(text.str());
    ASSERT_EQ(m.tilesets.size(), 3u);
    EXPECT_EQ(m.tilesets[2].source, "tilesets/items.tsx");
    // The map's last gid is 12, local id 3 of the collection that starts at 9, so the next free
    // one is 13.
    EXPECT_EQ(m.tilesets[2].firstGid, 13u);
    const TiledObject& coin = *m.findObject(1);
    EXPECT_EQ(coin.tile.tileset, 2);
    EXPECT_EQ(coin.type, "Coin");
    ASSERT_NE(m.tileOf(coin.tile), nullptr);
    // The tile keeps its own type, while the object made from it has the template's.
    EXPECT_EQ(m.tileOf(coin.tile)->type, "Pickup");

    // The map's own layers still may not use those gids.
    MapText bad = text;
    bad.body = objectLayer(R"(<object id="1" template="../templates/coin.tx" x="0" y="0"/>)") +
               groundLayer(TiledWriter::data({13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4, "csv"));
    // In the map above 13 is the coin's tile, but only because the loader put it there. A layer
    // that writes 13 itself is using a gid that the map file never declared, and is refused.
    EXPECT_THROW(load(bad.str()), ContentError);
}

// Each property type is checked for its converted value. Object 7 refers to object 12, which
// stands later in the layer, so the reference is kept as an id and looked up after loading.
TEST(TiledLoader, ReadsTypedProperties) {
    MapText text;
    text.body = objectLayer(R"(
      <object id="7" name="Thing" x="0" y="0">
       <properties>
        <property name="s" value="hello"/>
        <property name="multi">line one
line two</property>
        <property name="i" type="int" value="-42"/>
        <property name="f" type="float" value="2.5"/>
        <property name="b" type="bool" value="false"/>
        <property name="argb" type="color" value="#80ff0000"/>
        <property name="rgb" type="color" value="#00ff00"/>
        <property name="unset" type="color" value=""/>
        <property name="file" type="file" value="../music/theme.ogg"/>
        <property name="target" type="object" value="12"/>
        <property name="none" type="object" value="0"/>
        <property name="spawn" type="class" propertytype="Spawn">
         <properties>
          <property name="count" type="int" value="3"/>
          <property name="inner" type="class" propertytype="Inner"><properties><property name="on" type="bool" value="true"/></properties></property>
         </properties>
        </property>
       </properties>
      </object>
      <object id="12" name="Target" x="0" y="0"/>)");
    const TiledMap m = load(text.str());
    const TiledProperties& p = m.findObject(7)->properties;
    EXPECT_EQ(p.find("s")->value, Value("hello"));
    // Text with a line break is written as the element's content and not as a value attribute;
    // both forms must give a string.
    EXPECT_EQ(p.find("multi")->value, Value("line one\nline two"));
    EXPECT_TRUE(p.find("i")->value.isInt());
    EXPECT_EQ(p.find("i")->value.asInt(), -42);
    EXPECT_EQ(p.find("f")->type, TiledPropertyType::Float);
    EXPECT_DOUBLE_EQ(p.find("f")->value.asNumber(), 2.5);
    EXPECT_EQ(p.find("b")->value, Value(false));
    // Tiled writes alpha first, so #80ff0000 is red with alpha 0x80 = 128. A colour with six
    // digits is opaque.
    EXPECT_EQ(p.find("argb")->color, Color::bytes(255, 0, 0, 128));
    // value keeps the text as written, and the parsed colour is stored beside it.
    EXPECT_EQ(p.find("argb")->value, Value("#80ff0000"));
    EXPECT_EQ(p.find("rgb")->color, Color::bytes(0, 255, 0, 255));
    EXPECT_EQ(p.find("unset")->color, Color::clear());
    // The path is relative to levels/, where the map lies, and is stored relative to the root.
    EXPECT_EQ(p.find("file")->value, Value("music/theme.ogg"));
    EXPECT_EQ(p.find("target")->type, TiledPropertyType::Object);
    EXPECT_EQ(p.find("target")->value, Value(12));
    EXPECT_EQ(m.findObject(int(p.find("target")->value.asInt()))->name, "Target");
    // Id 0 means that no object is chosen; it stays 0 and is not an error.
    EXPECT_EQ(p.find("none")->value, Value(0));
    const TiledProperty& spawn = *p.find("spawn");
    EXPECT_EQ(spawn.propertyType, "Spawn");
    // A class property is available in two forms: value is a nested object to look members up by
    // name, while members keeps their types and follows the order in the file.
    EXPECT_EQ(spawn.value.find("count")->asInt(), 3);
    EXPECT_EQ(spawn.value.find("inner")->find("on")->asBool(), true);
    ASSERT_EQ(spawn.members.size(), 2u);
    EXPECT_EQ(spawn.members[1].members[0].type, TiledPropertyType::Bool);
}

// The template gives rate 1.5 and max 4, and the instance only max 9. The result must be 1.5 and
// 9; replacing the class as a whole would lose rate.
TEST(TiledLoader, ClassPropertiesMergeMemberByMember) {
    MemoryFiles fs;
    fs.files["templates/spawner.tx"] = R"(<template><object name="Spawner" type="Spawner"><properties>
      <property name="cfg" type="class" propertytype="Cfg"><properties>
       <property name="rate" type="float" value="1.5"/><property name="max" type="int" value="4"/>
      </properties></property></properties></object></template>)";
    MapText text;
    text.body = objectLayer(R"(<object id="1" template="../templates/spawner.tx" x="0" y="0"><properties>
      <property name="cfg" type="class" propertytype="Cfg"><properties><property name="max" type="int" value="9"/></properties></property>
      </properties></object>)");
    const TiledMap m = load(text.str(), fs);
    const Value& cfg = m.findObject(1)->properties.find("cfg")->value;
    EXPECT_DOUBLE_EQ(cfg.find("rate")->asNumber(), 1.5);
    EXPECT_EQ(cfg.find("max")->asInt(), 9);
}

// One object of every shape, so the child element that selects the shape is read in each case.
// Objects 7 and 8 leave out attributes that must come from a tile or a template.
TEST(TiledLoader, ReadsObjectShapesAndAttributes) {
    MapText text;
    text.body = objectLayer(R"(
      <object id="1" name="rect" type="Trigger" x="10.5" y="20" width="30" height="40" rotation="45" visible="0"/>
      <object id="2" name="oval" x="1" y="2" width="3" height="4"><ellipse/></object>
      <object id="3" name="pt" x="5" y="6"><point/></object>
      <object id="4" name="poly" x="100" y="100"><polygon points="0,0 10,0 10,10"/></object>
      <object id="5" name="path" class="Waypoints" x="0" y="0"><polyline points="0,0 -5.5,2 8,9"/></object>
      <object id="6" name="label" x="0" y="0" width="80" height="20">
       <text fontfamily="Pixel" pixelsize="12" wrap="1" color="#ff112233" bold="1" halign="center" valign="bottom">Hi there</text>
      </object>
      <object id="7" name="crate" gid="9" x="0" y="64"/>
      <object id="8" name="door" template="../templates/door.tx" x="3" y="4" rotation="90"/>)");
    const TiledMap m = load(text.str());
    const TiledObject& rect = objectNamed(m, "rect");
    EXPECT_EQ(rect.shape, TiledShape::Rectangle);
    EXPECT_EQ(rect.type, "Trigger");
    EXPECT_EQ(rect.position, Vec2(10.5f, 20));
    EXPECT_EQ(rect.size, Vec2(30, 40));
    EXPECT_EQ(rect.rotation, 45);
    EXPECT_FALSE(rect.visible);
    EXPECT_EQ(objectNamed(m, "oval").shape, TiledShape::Ellipse);
    EXPECT_EQ(objectNamed(m, "pt").shape, TiledShape::Point);
    const TiledObject& poly = objectNamed(m, "poly");
    EXPECT_EQ(poly.shape, TiledShape::Polygon);
    // Points stay relative to the object's position; (100, 100) is not added to them.
    EXPECT_EQ(poly.points, (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}}));
    const TiledObject& path = objectNamed(m, "path");
    // This object names its type in a class attribute instead of a type attribute, and both end up
    // in the same field.
    EXPECT_EQ(path.type, "Waypoints");
    EXPECT_EQ(path.points, (std::vector<Vec2>{{0, 0}, {-5.5f, 2}, {8, 9}}));
    const TiledObject& label = objectNamed(m, "label");
    EXPECT_EQ(label.shape, TiledShape::Text);
    EXPECT_EQ(label.text.text, "Hi there");
    EXPECT_EQ(label.text.fontFamily, "Pixel");
    EXPECT_EQ(label.text.pixelSize, 12);
    EXPECT_TRUE(label.text.wrap);
    EXPECT_TRUE(label.text.bold);
    EXPECT_EQ(label.text.color, Color::bytes(0x11, 0x22, 0x33));
    EXPECT_EQ(label.text.hAlign, "center");
    const TiledObject& crate = objectNamed(m, "crate");
    EXPECT_EQ(crate.shape, TiledShape::Tile);
    // Its image is 32 x 32, while the tileset's tile size is 32 x 48, so using the latter would
    // give the wrong height.
    EXPECT_EQ(crate.size, Vec2(32, 32));  // the collection tile's own image
    EXPECT_EQ(crate.type, "Crate");
    const TiledObject& door = objectNamed(m, "door");
    EXPECT_EQ(door.type, "Door");
    EXPECT_EQ(door.size, Vec2(32, 48));
    // The instance's 90 replaces the template's 0, while the size, which the instance leaves out,
    // is inherited.
    EXPECT_EQ(door.rotation, 90);
    EXPECT_EQ(door.properties.find("locked")->value, Value(true));
}

// Tests the loader on the terrain tileset alone, so the map needs no layers. Collision shapes are
// reduced to rectangles, circles and polygons, all in the tile's own pixels.
TEST(TiledLoader, ReadsTileCollisionShapesAndAnimations) {
    const TiledMap m = load(MapText{}.str());
    const TiledTileset& ts = m.tilesets[0];
    EXPECT_EQ(ts.name, "terrain");
    EXPECT_EQ(ts.image.source, "art/terrain.png");
    // With 4 columns, tile 5 is in column 1 of row 1, which puts its corner at (16, 16).
    EXPECT_EQ(ts.tileRect(5), (Rect{16, 16, 16, 16}));
    const TiledTile& water = *ts.tile(1);
    EXPECT_EQ(water.type, "Water");
    ASSERT_EQ(water.animation.size(), 2u);
    EXPECT_EQ(water.animation[1].tileId, 5u);
    EXPECT_EQ(water.animation[1].durationMs, 150);

    const TiledTile& solid = *ts.tile(2);
    EXPECT_EQ(solid.properties.find("solid")->value, Value(true));
    using Kind = TiledCollisionShape::Kind;
    ASSERT_EQ(solid.shapes.size(), 5u);
    const TiledCollisionShape& box = solid.shapes[0];
    EXPECT_EQ(box.kind, Kind::Rectangle);
    EXPECT_EQ(box.type, "Through");
    EXPECT_EQ(box.position, Vec2(0, 8));
    EXPECT_EQ(box.size, Vec2(16, 8));
    // A rectangle has no rotation of its own, so a turned one becomes a polygon.
    const TiledCollisionShape& turned = solid.shapes[1];  // 4 x 2 turned 90 degrees clockwise about its corner
    ASSERT_EQ(turned.kind, Kind::Polygon);
    ASSERT_EQ(turned.points.size(), 4u);
    // With y pointing down, a clockwise quarter turn takes (x, y) to (-y, x): the corner (4, 0)
    // goes to (0, 4) and (4, 2) to (-2, 4). The comparison allows for rounding in the rotation.
    EXPECT_NEAR(turned.points[1].x, 0, 1e-4);
    EXPECT_NEAR(turned.points[1].y, 4, 1e-4);
    EXPECT_NEAR(turned.points[2].x, -2, 1e-4);
    const TiledCollisionShape& circle = solid.shapes[2];
    EXPECT_EQ(circle.kind, Kind::Circle);
    // For a circle the position is the centre, not the corner: 2 + 6 / 2 = 5 on both axes, with
    // radius 3.
    EXPECT_EQ(circle.position, Vec2(5, 5));
    EXPECT_EQ(circle.radius, 3);
    const TiledCollisionShape& oval = solid.shapes[3];
    // The sides 16 and 8 differ, so this is no circle and is approximated by eight points.
    EXPECT_EQ(oval.kind, Kind::Polygon);
    EXPECT_EQ(oval.points.size(), 8u);
    EXPECT_EQ(solid.shapes[4].kind, Kind::Polygon);
    // Unlike the points of a map object, these have the shape's position added: (0, 16) + (16,
    // -16) = (16, 0).
    EXPECT_EQ(solid.shapes[4].points[1], Vec2(16, 0));
}

// Nested groups are flattened into one list in which a group comes directly before its contents.
// Each layer keeps its own settings and, next to them, the ones composed with all the groups
// around it.
TEST(TiledLoader, ComposesGroupLayersAndKeepsDrawOrder) {
    MapText text;
    text.body = R"(
     <group id="10" name="outer" offsetx="10" offsety="5" opacity="0.5" parallaxx="0.5" tintcolor="#ff808080">
      <group id="11" name="inner" offsetx="1" offsety="2" visible="0" parallaxy="2">
       <imagelayer id="12" name="sky" offsetx="100" opacity="0.5" repeatx="1">
        <image source="../art/sky.png" width="320" height="180"/>
       </imagelayer>
      </group>
      <objectgroup id="13" name="Things" color="#ff0000" draworder="index"/>
     </group>)" +
                groundLayer(TiledWriter::data(kGids, 4, "csv"));
    const TiledMap m = load(text.str());
    ASSERT_EQ(m.layers.size(), 5u);
    const char* order[] = {"outer", "inner", "sky", "Things", "Ground"};
    for (size_t i = 0; i < 5; ++i) { EXPECT_EQ(m.layers[i].name, order[i]); }
    EXPECT_EQ(m.layers[0].kind, TiledLayerKind::Group);
    // parent is an index into the same list, and -1 marks a layer outside any group.
    EXPECT_EQ(m.layers[2].parent, 1);
    EXPECT_EQ(m.layers[3].parent, 0);
    EXPECT_EQ(m.layers[4].parent, -1);
    const TiledLayer& sky = m.layers[2];
    EXPECT_EQ(sky.kind, TiledLayerKind::Image);
    EXPECT_EQ(sky.image.source, "art/sky.png");
    EXPECT_TRUE(sky.repeatX);
    EXPECT_EQ(sky.own.offset, Vec2(100, 0));
    // Offsets add up along the chain: 10 + 1 + 100 = 111 and 5 + 2 + 0 = 7.
    EXPECT_EQ(sky.composed.offset, Vec2(111, 7));
    // Opacities multiply: 0.5 for outer, 1 for inner and 0.5 for the layer itself give 0.25.
    EXPECT_FLOAT_EQ(sky.composed.opacity, 0.25f);
    // The inner group is hidden, which hides the layer in composed, while its own flag below stays
    // true.
    EXPECT_FALSE(sky.composed.visible);
    EXPECT_TRUE(sky.own.visible);
    // The horizontal factor comes from outer and the vertical one from inner, each multiplied by 1
    // elsewhere.
    EXPECT_EQ(sky.composed.parallax, Vec2(0.5f, 2));
    EXPECT_FLOAT_EQ(sky.composed.tint.r, 128 / 255.f);
    EXPECT_TRUE(m.layers[3].hasColor);
    EXPECT_EQ(m.layers[3].drawOrder, "index");
    // Ground follows the group but is not inside it, so none of the group's offset may carry over.
    EXPECT_EQ(m.layers[4].composed.offset, Vec2(0, 0));
}

TEST(TiledLoader, ReadsMapAttributesAndProperties) {
    MapText text;
    // The tile height of 8 differs from the width of 16, so mixing the two up would show.
    text.attrs =
        R"(orientation="orthogonal" renderorder="left-up" width="4" height="3" tilewidth="16" tileheight="8" infinite="0" backgroundcolor="#336699")";
    text.body =
        R"(<properties><property name="time" type="int" value="120"/><property name="music" type="file" value="../music/a.ogg"/></properties>)";
    const TiledMap m = load(text.str());
    EXPECT_EQ(m.path, "levels/test.tmx");
    EXPECT_EQ(m.width, 4);
    EXPECT_EQ(m.height, 3);
    EXPECT_EQ(m.tileWidth, 16);
    EXPECT_EQ(m.tileHeight, 8);
    EXPECT_FALSE(m.infinite);
    EXPECT_EQ(m.renderOrder, "left-up");
    EXPECT_TRUE(m.hasBackgroundColor);
    EXPECT_EQ(m.backgroundColor, Color::bytes(0x33, 0x66, 0x99));
    EXPECT_EQ(m.properties.find("time")->value, Value(120));
    EXPECT_EQ(m.properties.find("music")->value, Value("music/a.ogg"));
}

// The only test that uses the loader's own file access; a missing map must raise ContentError like
// bad content does.
TEST(TiledLoader, LoadsAMapAndItsFilesFromDisk) {
    const std::string path = std::string(CLOUDHOP_SOURCE_DIR) + "/tests/engine/assets/data/levels/small.tmx";
    const TiledMap m = TiledLoader::loadMap(path);
    ASSERT_EQ(m.tilesets.size(), 1u);
    EXPECT_EQ(m.tilesets[0].name, "items");
    const TiledTileGrid& g = layerNamed(m, "Ground").tiles;
    EXPECT_EQ(g.at(0, 1).gid, 1u);
    EXPECT_TRUE(g.at(3, 1).flipH);
    const TiledObject& coin = *m.findObject(1);
    EXPECT_EQ(coin.type, "Coin");
    EXPECT_EQ(coin.properties.find("coinToAdd")->value, Value(2));
    EXPECT_THROW(TiledLoader::loadMap(path + ".missing"), ContentError);
}

// A layer may hold no cells at all: a fixed map with width 0, or an infinite map without chunks.
// Neither is an error, even when the empty data is marked as compressed, and reading a cell still
// gives an empty one.
TEST(TiledLoader, EmptyLayersLoadAsEmptyGrids) {
    MapText fixed;
    fixed.body = groundLayer(R"(<data encoding="csv"></data>)", 0, 3);
    EXPECT_TRUE(load(fixed.str()).layers[0].tiles.cells.empty());
    MapText infinite;
    infinite.attrs = R"(orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="16" infinite="1")";
    infinite.body = R"(<layer id="1" name="Ground"><data encoding="base64" compression="zlib"/></layer>)";
    const TiledMap m = load(infinite.str());
    EXPECT_EQ(m.layers[0].tiles.width, 0);
    EXPECT_TRUE(m.layers[0].tiles.at(0, 0).empty());
}

// Older and hand-written tilesets leave out columns, the tile count and the image size: like Tiled,
// the loader takes them from the picture's own header.
TEST(TiledLoader, ATilesetWithoutSizesTakesThemFromItsImage) {
    // Builds just the start of a PNG: signature, length and tag of the IHDR chunk, then width and
    // height with the high byte first. There is no pixel data, so the loader can rely on the
    // header alone.
    auto png = [](uint32_t w, uint32_t h) {
        // The length is passed explicitly because the bytes contain zeros, at which a plain C
        // string would end.
        std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t v : {w, h}) {
            for (int s = 24; s >= 0; s -= 8) { b.push_back(static_cast<char>((v >> s) & 0xff)); }
        }
        return b + std::string("\x08\x06\0\0\0", 5);
    };
    MemoryFiles fs;
    fs.files["art/sheet.png"] = png(52, 35);  // 1 px margin, 1 px spacing: 3 x 2 tiles of 16 px
    MapText text;
    text.tilesets =
        R"(<tileset firstgid="1" name="old" tilewidth="16" tileheight="16" margin="1" spacing="1"><image source="../art/sheet.png"/></tileset>)";
    const TiledMap m = load(text.str(), fs);
    const TiledTileset& ts = m.tilesets.at(0);
    EXPECT_EQ(ts.image.width, 52);
    EXPECT_EQ(ts.image.height, 35);
    // Three tiles with two gaps and a margin on both sides take 1 + 3 * 16 + 2 + 1 = 52 pixels;
    // two rows take 1 + 2 * 16 + 1 + 1 = 35.
    EXPECT_EQ(ts.columns, 3);
    EXPECT_EQ(ts.tileCount, 6);
    const Rect last = ts.tileRect(5);
    // Tile 5 is in column 2 of row 1. Tiles are 16 + 1 = 17 pixels apart, so x = 1 + 2 * 17 = 35
    // and y = 1 + 17 = 18.
    EXPECT_EQ(last.x, 35);
    EXPECT_EQ(last.y, 18);

    // A size written in the file still wins over the picture's.
    text.tilesets =
        R"(<tileset firstgid="1" name="old" tilewidth="16" tileheight="16"><image source="../art/sheet.png" width="32"/></tileset>)";
    const TiledMap half = load(text.str(), fs);
    // The written width of 32 gives 2 columns, where the picture's 52 would give 3. The height is
    // still read from the picture: 35 / 16 leaves 2 whole rows, so 4 tiles.
    EXPECT_EQ(half.tilesets.at(0).columns, 2);
    EXPECT_EQ(half.tilesets.at(0).tileCount, 4);

    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // The first 20 bytes hold the signature and the width but not the height, so a correct start
    // alone is not enough.
    const Case bad[] = {{"missing", "", "'art/gone.png' cannot be read"},
                        {"not a picture", "GIF89a and then some bytes of no use", "'art/gone.png' is not a PNG"},
                        {"cut short", png(52, 35).substr(0, 20), "is not a PNG"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        MemoryFiles files;
        // Empty bytes mean that the file is not added at all, so the reader reports it as missing.
        if (!c.bytes.empty()) { files.files["art/gone.png"] = c.bytes; }
        text.tilesets =
            R"(<tileset firstgid="1" name="old" tilewidth="16" tileheight="16"><image source="../art/gone.png"/></tileset>)";
        try {
            load(text.str(), files);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            // The tileset is written inside the map, so the error names the map as the file and
            // the tileset as the object.
            EXPECT_EQ(e.file, "levels/test.tmx");
            EXPECT_EQ(e.object, "tileset 'old'");
            EXPECT_EQ(e.field, "image");
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}
