/*
 * Checks that broken Tiled maps are refused with a ContentError that tells a level author where to
 * look. The small builders at the top make a MapText with one part replaced, and refusals() turns
 * these into a table of map texts paired with the place the error must name. The first test loads
 * the whole table and compares file, object and field. The second moves the fault into a tileset
 * or template that the map refers to, so the error must name that file instead. The last deals
 * with maps that declare or span far more cells than their data holds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/TiledFixtures.h"

using namespace cloudhop;
using namespace cloudhop::tiledtest;

namespace {

// The map path that errors must report as their file. It sits in levels/, so a reference such as
// ../tilesets/nope.tsx is reported as tilesets/nope.tsx.
const std::string kMap = "levels/test.tmx";
// How an error names the layer that groundLayer() writes. Cases that spell out their own layer XML
// repeat the name Ground and id 1 so that they match this text too.
const std::string kGround = "layer 'Ground' (id 1)";
// One gid per cell of the 4 x 3 grid the cases expect, so intact data is 12 gids or 48 bytes.
// Shorter and longer payloads are cut from or added to this list.
const std::vector<uint32_t> kTwelve = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};

// One row of the table: a map text and the error it must cause. The rows use aggregate
// initialisation, so the order of the fields matters.
struct Refusal {
    // Shown by SCOPED_TRACE when a check fails; it plays no part in the load.
    std::string name;
    std::string text;
    // The first three are compared exactly, so an empty string asserts that the error leaves that
    // part empty, as for malformed XML, where no object is known yet. Only problem is searched for
    // inside the message.
    std::string file, object, field, problem;  // problem: a part of the message
};

// Replaces only the layers and objects. Attributes and tilesets keep the MapText defaults, so the
// body is the one place a fault can come from.
MapText withBody(std::string body) {
    MapText t;
    t.body = std::move(body);
    return t;
}
// Replaces the whole attribute list, not single attributes, which is why callers repeat the
// orientation and sizes that are not under test.
MapText withAttrs(std::string attrs) {
    MapText t;
    t.attrs = std::move(attrs);
    return t;
}
// Replaces all the tilesets while the default body stays, so the fault has to be found in the
// tilesets before any gid in the body can matter.
MapText withTilesets(std::string tilesets) {
    MapText t;
    t.tilesets = std::move(tilesets);
    return t;
}
std::string csvGround(const std::string& csv) { return groundLayer("<data encoding=\"csv\">" + csv + "</data>"); }
std::string object(const std::string& inner) { return objectLayer(inner); }
// Opens n groups inside one another and then closes them all. Names count from g0, so with n = 70
// the 64th group is g63; with the <map> element around it, it is the 65th level and the first past
// the limit of 64.
std::string nestedGroups(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // Ids run from 100 upwards, so no two groups share one.
        s += "<group id=\"" + std::to_string(100 + i) + "\" name=\"g" + std::to_string(i) + "\">";
    }
    for (int i = 0; i < n; ++i) { s += "</group>"; }
    return s;
}
// The first n gids of kTwelve. A request above 12 yields just the twelve, so longer data has to be
// built by hand, as the "long" cases below do.
std::vector<uint32_t> gids(size_t n) {
    return std::vector<uint32_t>(kTwelve.begin(), kTwelve.begin() + long(std::min<size_t>(n, 12)));
}

// Builds the table anew on each call. Rows are independent, so one can be added anywhere, but its
// map should hold a single fault: with two, the result would depend on which one the loader meets
// first.
std::vector<Refusal> refusals() {
    const std::string tsx = "tilesets/items.tsx";
    // Several values sit just past a limit: width 4097, gid 4294967296 (2^32, too big for 32 bits)
    // and tilecount 1048577. The flipped gid 2147483747 is 2^31 + 99, so its message must show 99
    // with the flip bit removed. Tile (3, 2) counts from zero: the last of 12 gids has index 11 =
    // 2 * 4 + 3. A columns value of 2000000000 times 4096 rows does not fit in 32 bits, so that
    // product needs a wider type. In the touching polygon, vertex 2,0 lies on the edge from 0,0 to
    // 4,0.
    std::vector<Refusal> r = {
        {"isometric", withAttrs(R"(orientation="isometric" width="4" height="3" tilewidth="16" tileheight="16")").str(),
         kMap, "map", "orientation", "only orthogonal"},
        {"map too wide",
         withAttrs(R"(orientation="orthogonal" width="4097" height="3" tilewidth="16" tileheight="16")").str(), kMap,
         "map", "width", "between 1 and 4096"},
        {"zero tile size",
         withAttrs(R"(orientation="orthogonal" width="4" height="3" tilewidth="0" tileheight="16")").str(), kMap, "map",
         "tilewidth", "positive"},
        {"negative tileset tile size",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="-16" tileheight="16" tilecount="1" columns="1"><image source="a.png" width="16" height="16"/></tileset>)")
             .str(),
         kMap, "tileset 't'", "tilewidth", "between 1 and 4096"},
        {"image too large",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1"><image source="a.png" width="5000" height="16"/></tileset>)")
             .str(),
         kMap, "tileset 't'", "image width", "4096"},
        {"map width not a number",
         withAttrs(R"(orientation="orthogonal" width="4x" height="3" tilewidth="16" tileheight="16")").str(), kMap,
         "map", "width", "expected an integer"},
        {"csv short", withBody(csvGround("1,2,3")).str(), kMap, kGround, "data", "holds 3 gids, expected 12"},
        {"csv long", withBody(csvGround("1,1,1,1,1,1,1,1,1,1,1,1,1")).str(), kMap, kGround, "data",
         "more than the expected 12"},
        {"csv not a number", withBody(csvGround("1,2,x,4,5,6,7,8,1,2,3,4")).str(), kMap, kGround, "data",
         "value 3 is not a gid: 'x'"},
        {"csv negative", withBody(csvGround("1,2,-3,4,5,6,7,8,1,2,3,4")).str(), kMap, kGround, "data", "not a gid"},
        {"csv too large", withBody(csvGround("1,2,4294967296,4,5,6,7,8,1,2,3,4")).str(), kMap, kGround, "data",
         "not a gid"},
        {"base64 short", withBody(groundLayer(TiledWriter::data(gids(11), 4, "base64"))).str(), kMap, kGround, "data",
         "holds 44 bytes, expected 48"},
        {"base64 garbage", withBody(groundLayer(R"(<data encoding="base64">AAAA*AAA</data>)")).str(), kMap, kGround,
         "data", "not valid base64"},
        {"xml tiles short", withBody(groundLayer(TiledWriter::data(gids(5), 4, "xml"))).str(), kMap, kGround, "data",
         "holds 5 tiles, expected 12"},
        {"gid outside every tileset", withBody(csvGround("1,2,3,4,5,6,7,8,1,2,3,99")).str(), kMap, kGround, "data",
         "gid 99 at tile (3, 2) lies outside every tileset"},
        {"gid in a collection's gap", withBody(csvGround("1,2,3,4,5,6,7,8,1,2,3,10")).str(), kMap, kGround, "data",
         "gid 10"},
        {"flipped gid outside", withBody(csvGround("1,2,3,4,5,6,7,8,1,2,3,2147483747")).str(), kMap, kGround, "data",
         "gid 99"},
        {"unknown encoding", withBody(groundLayer(R"(<data encoding="base32">AAAA</data>)")).str(), kMap, kGround,
         "encoding", "unknown encoding 'base32'"},
        {"unknown compression", withBody(groundLayer(R"(<data encoding="base64" compression="lz4">AAAA</data>)")).str(),
         kMap, kGround, "compression", "unknown compression 'lz4'"},
        {"compressed csv", withBody(groundLayer(R"(<data encoding="csv" compression="zlib">1</data>)")).str(), kMap,
         kGround, "compression", "only base64"},
        {"opacity not finite",
         withBody(R"(<layer id="1" name="Ground" opacity="nan"><data encoding="csv"/></layer>)").str(), kMap, kGround,
         "opacity", "finite number"},
        {"offset infinite", withBody(R"(<imagelayer id="3" name="sky" offsetx="inf"/>)").str(), kMap,
         "layer 'sky' (id 3)", "offsetx", "finite number"},
        {"object x nan", withBody(object(R"(<object id="12" name="Coin" x="nan" y="0"/>)")).str(), kMap,
         "object 'Coin' (id 12)", "x", "finite number"},
        {"object y text", withBody(object(R"(<object id="12" name="Coin" x="0" y="ten"/>)")).str(), kMap,
         "object 'Coin' (id 12)", "y", "'ten'"},
        {"object gid outside", withBody(object(R"(<object id="12" name="Coin" gid="50" x="0" y="0"/>)")).str(), kMap,
         "object 'Coin' (id 12)", "gid", "gid 50 lies outside every tileset"},
        {"polygon two vertices",
         withBody(object(R"(<object id="3" name="p" x="0" y="0"><polygon points="0,0 1,1"/></object>)")).str(), kMap,
         "object 'p' (id 3)", "points", "at least 3 vertices, found 2"},
        {"polygon crossing itself",
         withBody(object(R"(<object id="3" name="p" x="0" y="0"><polygon points="0,0 4,4 4,0 0,2"/></object>)")).str(),
         kMap, "object 'p' (id 3)", "points", "crosses itself"},
        {"polygon touching itself",
         withBody(object(R"(<object id="3" name="p" x="0" y="0"><polygon points="0,0 4,0 4,4 2,0 0,4"/></object>)"))
             .str(),
         kMap, "object 'p' (id 3)", "points", "crosses itself"},
        {"polygon without area",
         withBody(object(R"(<object id="3" name="p" x="0" y="0"><polygon points="0,0 1,1 2,2"/></object>)")).str(),
         kMap, "object 'p' (id 3)", "points", "no area"},
        {"polygon bad point",
         withBody(object(R"(<object id="3" name="p" x="0" y="0"><polygon points="0,0 1,nan 2,0"/></object>)")).str(),
         kMap, "object 'p' (id 3)", "points", "'1,nan'"},
        {"polyline one point",
         withBody(object(R"(<object id="3" name="p" x="0" y="0"><polyline points="0,0"/></object>)")).str(), kMap,
         "object 'p' (id 3)", "points", "at least 2 points"},
        {"duplicate object id",
         withBody(object(R"(<object id="5" name="A" x="0" y="0"/>)") +
                  R"(<objectgroup id="3" name="More"><object id="5" name="B" x="0" y="0"/></objectgroup>)")
             .str(),
         kMap, "object 'B' (id 5)", "id", "already used by object 'A' (id 5)"},
        {"missing tileset", withTilesets(R"(<tileset firstgid="1" source="../tilesets/nope.tsx"/>)").str(), kMap,
         "tileset (firstgid 1)", "source", "cannot read 'tilesets/nope.tsx'"},
        {"missing template",
         withBody(object(R"(<object id="4" name="Coin" template="../templates/nope.tx" x="0" y="0"/>)")).str(), kMap,
         "object 'Coin' (id 4)", "template", "cannot read 'templates/nope.tx'"},
        {"unknown property type",
         withBody(
             object(
                 R"(<object id="4" name="Coin" x="0" y="0"><properties><property name="v" type="money" value="1"/></properties></object>)"))
             .str(),
         kMap, "object 'Coin' (id 4)", "v", "unknown property type 'money'"},
        {"int property not a number",
         withBody(
             object(
                 R"(<object id="4" name="Coin" x="0" y="0"><properties><property name="coinToAdd" type="int" value="lots"/></properties></object>)"))
             .str(),
         kMap, "object 'Coin' (id 4)", "coinToAdd", "expects an integer, found 'lots'"},
        {"bad colour property",
         withBody(R"(<properties><property name="sky" type="color" value="#12"/></properties>)").str(), kMap, "map",
         "sky", "colour"},
        {"groups nested too deep", withBody(nestedGroups(70)).str(), kMap, "element <group> 'g63'", "",
         "deeper than 64"},
        {"malformed xml", "<map orientation=\"orthogonal\"><layer></map>", kMap, "", "", "malformed XML at line 1"},
        {"not a map", "<tileset/>", kMap, "", "", "expected a <map> document"},
        {"animation frame outside",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="2" columns="2"><image source="a.png" width="32" height="16"/><tile id="0"><animation><frame tileid="7" duration="10"/></animation></tile></tileset>)")
             .str(),
         kMap, "tile 0 of tileset 't'", "animation", "frame tile 7"},
        {"collision shape without size",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1"><image source="a.png" width="16" height="16"/><tile id="0"><objectgroup><object id="1" x="0" y="0"/></objectgroup></tile></tileset>)")
             .str(),
         kMap, "tile 0 of tileset 't', collision object (id 1)", "width", "positive size"},
        {"tileset columns times rows past the budget",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="1" columns="2000000000"><image source="a.png" width="16" height="4096"/></tileset>)")
             .str(),
         kMap, "tileset 't'", "columns", "more than the 1048576"},
        {"tilecount past the budget",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1048577" columns="1"><image source="a.png" width="16" height="16"/></tileset>)")
             .str(),
         kMap, "tileset 't'", "tilecount", "more than the 1048576"},
        {"tile id outside sheet",
         withTilesets(
             R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="16" tilecount="1" columns="1"><image source="a.png" width="16" height="16"/><tile id="4"/></tileset>)")
             .str(),
         kMap, "tile 4 of tileset 't'", "id", "outside the tileset"},
    };
    {
        std::string points;
        // The bound is inclusive, giving 4097 points, one more than allowed.
        for (int i = 0; i <= 4096; ++i) {
            // Points go round a circle so that the outline neither crosses itself nor lacks area,
            // leaving the count as the only fault. Dividing by 4097 keeps the last point one step
            // short of the first instead of on top of it.
            const double a = 6.283185307179586 * i / 4097;
            points += (i ? " " : "") + std::to_string(100 * std::cos(a)) + "," + std::to_string(100 * std::sin(a));
        }
        r.push_back(
            {"polygon past the point budget",
             withBody(object(R"(<object id="3" name="p" x="0" y="0"><polygon points=")" + points + R"("/></object>)"))
                 .str(),
             kMap, "object 'p' (id 3)", "points", "more than 4096 points"});
    }
    // Chunks far apart would need a grid larger than any map may be.
    MapText far =
        withAttrs(R"(orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="16" infinite="1")");
    // Two single cells, but the columns from -3000 to 3000 make a grid 6001 wide. The declared 4 x
    // 3 size is within bounds, so the refusal has to come from the extent of the chunks.
    far.body =
        R"(<layer id="1" name="Ground"><data encoding="csv"><chunk x="-3000" y="0" width="1" height="1">1</chunk><chunk x="3000" y="0" width="1" height="1">1</chunk></data></layer>)";
    r.push_back({"chunks too far apart", far.str(), kMap, kGround, "chunk", "more than 4096"});

    // The same three faults for each compression: too little data, too much, and bytes that are no
    // such stream.
    for (const char* c : {"zlib", "gzip", "zstd"}) {
        // The stream itself is intact and unpacks to 11 * 4 = 44 bytes, so only the comparison
        // with the expected size can refuse it.
        r.push_back({std::string(c) + " short",
                     withBody(groundLayer(TiledWriter::data(gids(11), 4, "base64", c))).str(), kMap, kGround, "data",
                     "decompresses to 44 bytes, expected 48"});
        // Thirteen gids make 52 bytes. The message gives only the limit of 48, not the full size.
        std::vector<uint32_t> more = kTwelve;
        more.push_back(1);
        r.push_back({std::string(c) + " long", withBody(groundLayer(TiledWriter::data(more, 4, "base64", c))).str(),
                     kMap, kGround, "data", "more than the expected 48 bytes"});
        // The text is well-formed base64, so it gets past that step and the decompressor has to
        // refuse it.
        r.push_back({std::string(c) + " garbage",
                     withBody(groundLayer(std::string("<data encoding=\"base64\" compression=\"") + c +
                                          "\">AAAAAAAAAAAA</data>"))
                         .str(),
                     kMap, kGround, "data", "not a valid"});
    }
    // A truncated stream: the first half of a valid one.
    {
        std::string payload = TiledWriter::payload(kTwelve, 4, "base64", "zlib");
        // Dividing by 4 and multiplying again rounds down to whole base64 groups: 44 characters
        // would give 22, then 20. A cut inside a group could be refused as bad base64 before the
        // decompressor saw the short stream.
        std::string half = payload.substr(0, payload.size() / 2 / 4 * 4);
        r.push_back({"zlib truncated",
                     withBody(groundLayer("<data encoding=\"base64\" compression=\"zlib\">" + half + "</data>")).str(),
                     kMap, kGround, "data", "truncated"});
    }
    return r;
}

}  // namespace

TEST(TiledRefusal, EveryRefusalNamesFileObjectAndField) {
    for (const Refusal& c : refusals()) {
        // Adds the row's name to any failure in this pass, since the checks below share the same
        // lines for the whole table.
        SCOPED_TRACE(c.name);
        try {
            load(c.text);
            // Records a failure without leaving the loop, so the remaining rows still run. An
            // exception of another type is not caught here and would end the test.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, c.file);
            EXPECT_EQ(e.object, c.object);
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

// The fault now lies in a file the map refers to. The error must carry that file's path, not the
// map's, or an author would search the wrong one.
TEST(TiledRefusal, ErrorsInsideReferencedFilesNameThoseFiles) {
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        const char* object;
        const char* field;
    };
    // An int property refuses the fraction 1.5, and a template refuses a negative width. In the
    // last case gid 9 is counted by the template's own tileset list, where items.tsx starts at 1,
    // not by the map's, where it starts at 20.
    const Case cases[] = {
        {"tileset", "tilesets/items.tsx",
         R"(<tileset name="items" tilewidth="16" tileheight="16" tilecount="1" columns="1"><image source="a.png" width="16" height="16"/><tile id="0"><properties><property name="n" type="int" value="1.5"/></properties></tile></tileset>)",
         "tile 0 of tileset 'items'", "n"},
        {"template", "templates/coin.tx", R"(<template><object name="Coin" width="-1"/></template>)", "object 'Coin'",
         "width"},
        {"template gid", "templates/coin.tx",
         R"(<template><tileset firstgid="1" source="../tilesets/items.tsx"/><object name="Coin" gid="9"/></template>)",
         "object 'Coin'", "gid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a broken file from one pass cannot affect the next.
        MemoryFiles fs;
        fs.files[c.path] = c.text;
        MapText text;
        // One map serves all cases: it refers to both the tileset and the template, whichever of
        // them is broken.
        text.tilesets = kTerrain + R"(<tileset firstgid="20" source="../tilesets/items.tsx"/>)";
        text.body = object(R"(<object id="1" template="../templates/coin.tx" x="0" y="0"/>)");
        try {
            load(text.str(), fs);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file, c.path);
            // The expected name is 'Coin' with no id, although the map's object has id 1: the
            // error describes the object as the template declares it.
            EXPECT_EQ(e.object, c.object);
            EXPECT_EQ(e.field, c.field);
        }
    }
}

TEST(TiledRefusal, HostileInputNeverAllocatesPastTheDeclaredSize) {
    // A 4096 x 4096 layer declared with a few bytes of data must be refused, not decoded.
    MapText text = withAttrs(R"(orientation="orthogonal" width="4096" height="4096" tilewidth="16" tileheight="16")");
    // A side of 4096 is still within bounds, so the size alone is no reason to refuse. The layer
    // would need 4096 * 4096 * 4 = 67108864 bytes, and the payload unpacks to 12.
    text.body = groundLayer(TiledWriter::data({1, 2, 3}, 3, "base64", "zlib"), 4096, 4096);
    EXPECT_THROW(load(text.str()), ContentError);
    // And no map may hold more than 4096 x 4096 cells in all its layers.
    MapText twice =
        withAttrs(R"(orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="16" infinite="1")");
    // Cells 0 and 4095 on both axes span exactly 4096 x 4096, the largest grid allowed, so one
    // such layer passes by itself.
    const std::string corners =
        R"(<data encoding="csv"><chunk x="0" y="0" width="1" height="1">1</chunk><chunk x="4095" y="4095" width="1" height="1">1</chunk></data>)";
    twice.body = R"(<layer id="1" name="A">)" + corners + R"(</layer><layer id="2" name="B">)" + corners + "</layer>";
    try {
        load(twice.str());
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // Naming B shows that A was accepted and that the total is carried from layer to layer.
        EXPECT_EQ(e.object, "layer 'B' (id 2)");
        // The wording tells this refusal apart from the one for a single layer that is too wide.
        EXPECT_NE(std::string(e.what()).find("cells in all"), std::string::npos) << e.what();
    }
}
