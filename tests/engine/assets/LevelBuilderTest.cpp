/*
 * Writes small Tiled maps, tilesets and JSON templates into a temporary folder, loads them through
 * the asset cache and scene manager, and inspects the resulting World. The fixture's load() runs
 * the whole path from map text to live objects, and refusal() turns a ContentError into text that
 * can be searched. Most maps share one 4x3 tile grid at 32 pixels per unit, so pixel coordinates
 * divide by 32 and y changes sign on the way into the world. Two tests go further and probe the
 * built ground with raycasts and a walking box.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/ContentError.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/TilemapCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TileLayerRenderer.h"
#include "movement/Controller2D.h"

using namespace cloudhop;
namespace fs = std::filesystem;

namespace {

// Its four fields take the kinds of value a map can set here: a point list from a drawn polyline,
// a link to another object, a number and a text.
struct Mover : Component {
    std::vector<Vec3> localWaypoints;
    Ref<SceneObject> target;
    int speed = 1;
    std::string label;
    static void describe(Describe<Mover>& d) {
        d.field("localWaypoints", &Mover::localWaypoints)
            .field("target", &Mover::target)
            .field("speed", &Mover::speed)
            .field("label", &Mover::label);
    }
};
CLOUDHOP_COMPONENT(Mover)

struct Hinge : Component {
    Ref<SceneObject> pin;
    // Because the field is required, a copy whose pin ends up unset is refused while loading
    // instead of carrying an empty reference.
    static void describe(Describe<Hinge>& d) { d.field("pin", &Hinge::pin).required(); }
};
CLOUDHOP_COMPONENT(Hinge)

/// A throwaway assets folder with a two-tile tileset (solid, one-way) and a Mover template.
class LevelBuilderTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        // The process id and the test name keep the folders apart when several tests run at once.
        root = fs::temp_directory_path() / ("cloudhop-level-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "templates");
        fs::create_directories(root / "levels");
        write("project.json", R"({"layers": {"0": "Default", "8": "Ground"}, "pixelsPerUnit": 32,
                                 "scenes": [{"name": "x", "file": "levels/x.tmx"}]})");
        // The 5x5 size differs from the rectangles drawn in the maps, so a test can tell which of
        // the two sizes won.
        write(
            "templates/Mover.json",
            R"({"name": "Mover", "components": [{"type": "Mover"}, {"type": "BoxCollider", "isTrigger": true, "size": [5, 5]}]})");
        // The map gives this tileset firstgid 1, so 1 in the layer data is the solid tile 0, 2 is
        // the one-way tile 1, and 0 is an empty cell.
        write("levels/t.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="t" tilewidth="32" tileheight="32" tilecount="2" columns="2">
 <image source="t.png" width="64" height="32"/>
 <tile id="0"><objectgroup><object id="1" x="0" y="0" width="32" height="32"/></objectgroup></tile>
 <tile id="1"><properties><property name="oneWay" type="bool" value="true"/></properties>
  <objectgroup><object id="1" x="0" y="0" width="32" height="32"/></objectgroup></tile>
</tileset>)");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // load reads it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel, std::ios::binary) << text; }
    // Builds a map around the caller's pieces: csv fills the one tile layer, objects go inside the
    // object group and props are properties of the map itself. The raw strings are split exactly
    // where those pieces go in.
    static std::string map(const std::string& csv, const std::string& objects, const std::string& props = "") {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0">
 <properties>)" +
               props + R"(</properties>
 <tileset firstgid="1" source="t.tsx"/>
 <layer id="1" name="Ground" width="4" height="3"><data encoding="csv">)" +
               csv + R"(</data></layer>
 <objectgroup id="2" name="Things">)" +
               objects + R"(</objectgroup>
</map>)";
    }
    // The order matters: the map file must exist before the cache reads the folder, the cache must
    // be filled before the scene manager is built on it, and the world needs its assets service
    // before the pending load builds objects. loadScene only requests the scene; applyPendingLoad
    // makes it.
    void load(const std::string& tmx) {
        write("levels/x.tmx", tmx);
        assets = std::make_unique<AssetCache>(root.string());
        assets->loadAll();
        scenes = std::make_unique<SceneManager>(*assets);
        world.services().assets = assets.get();
        scenes->loadScene("x");
        scenes->applyPendingLoad(world);
    }
    // Gives back the error text, or "accepted" when the map loads, so one string comparison covers
    // both outcomes. An exception of another type passes through and fails the test.
    std::string refusal(const std::string& tmx) {
        try {
            load(tmx);
        } catch (const ContentError& e) { return e.what(); }
        return "accepted";
    }
    // Members are destroyed in reverse order: the scene manager goes before the cache it was built
    // on, and the world goes last.
    World world;
    std::unique_ptr<AssetCache> assets;
    std::unique_ptr<SceneManager> scenes;
};

// Row 1 has two one-way tiles at its left end and row 2 is solid across all four columns; row 0 is
// empty.
const char* kGround = "0,0,0,0,\n2,2,0,0,\n1,1,1,1";

}  // namespace

TEST_F(LevelBuilderTest, TilesDrawAndMergeIntoFewCollidersWithOneWayApart) {
    load(map(kGround, ""));
    // Cells are stored row by row from the top, so index 8 is row 2, column 0 (2 * 4 + 0), a solid
    // tile, while index 0 is an empty cell of the top row.
    auto* r = world.findObjectOfType<TileLayerRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 4);
    EXPECT_NE(r->cells[8].sprite, nullptr);
    EXPECT_EQ(r->cells[0].sprite, nullptr);
    auto cols = world.findObjectsOfType<TilemapCollider>();
    // Solid and one-way tiles cannot share a collider, since the one-way one carries the tag
    // "Through"; hence two colliders for six filled cells.
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0]->rects.size(), 1u) << "the solid row is one rectangle";
    EXPECT_EQ(cols[0]->gameObject().layer(), 8);
    EXPECT_EQ(cols[1]->gameObject().tag(), "Through");
    Bounds b = cols[0]->bounds();
    EXPECT_FLOAT_EQ(b.min().x, 0);
    EXPECT_FLOAT_EQ(b.max().x, 4);
    EXPECT_FLOAT_EQ(b.max().y, -2) << "row 2 spans y -3..-2 in world units (y up)";
}

TEST_F(LevelBuilderTest, ObjectsBecomeTemplateCopiesWithTheirShapesPropertiesAndLinks) {
    // Box links to object 4, which comes later in the file, so links can only be resolved once the
    // objects exist. "speed" is written bare and "Mover.target" with its component's name; both
    // forms must reach the same component.
    load(map(kGround, R"(
  <object id="3" name="Box" type="Mover" x="32" y="0" width="64" height="32">
   <properties><property name="speed" type="int" value="7"/><property name="Mover.target" type="object" value="4"/></properties>
  </object>
  <object id="4" name="Path" type="Mover" x="0" y="64"><polyline points="0,0 64,-32 96,0"/></object>)",
             R"(<property name="label" value="from the map"/>)"));
    SceneObject* box = world.find("Box");
    SceneObject* path = world.find("Path");
    ASSERT_TRUE(box && path);
    // The rectangle's centre is at pixel (32 + 64 / 2, 0 + 32 / 2) = (64, 16), which is (2, -0.5)
    // in world units.
    EXPECT_EQ(box->transform().position(), Vec3(2, -0.5f, 0)) << "a rectangle's object sits at its centre";
    EXPECT_EQ(box->get<BoxCollider>()->size, Vec2(2, 1)) << "the drawn rectangle wins over the template's size";
    EXPECT_EQ(box->get<Mover>()->speed, 7);
    EXPECT_EQ(box->get<Mover>()->target.get(), path);
    // The waypoints stay relative to the object: pixel (64, -32) becomes (2, 1), with y turned
    // upward, and the object's own y of 64 is not added.
    EXPECT_EQ(path->get<Mover>()->localWaypoints, (std::vector<Vec3>{{0, 0, 0}, {2, 1, 0}, {3, 0, 0}}));
    EXPECT_EQ(box->get<Mover>()->label, "from the map") << "a map property sets the first component with the field";
    EXPECT_EQ(box->sourceId(), 3);
}

// A hill drawn as one concave polygon of 16 points, far more than one Box2D shape takes: the ground
// must follow its outline everywhere, valleys included, and editing leftovers must not refuse it.
TEST_F(LevelBuilderTest, ADrawnConcavePolygonIsSolidAlongItsWholeOutline) {
    write(
        "templates/Hill.json",
        R"({"name": "Hill", "layer": "Ground", "components": [{"type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 1]]}]})");
    const std::vector<float> heights{8, 24, 40, 48, 40, 24, 16, 24, 48, 64, 56, 40, 24, 8};  // pixels, two humps
    // Fourteen heights leave thirteen gaps, so the samples are about 19.69 pixels apart and the
    // last one falls on x 256. The two base corners bring the polygon to 16 points.
    const float step = 256.0f / static_cast<float>(heights.size() - 1);
    std::string pts = "0,0";
    for (size_t k = 0; k < heights.size(); ++k) {
        // Heights are negated because y points down in a Tiled map.
        pts += " " + std::to_string(step * static_cast<float>(k)) + "," + std::to_string(-heights[k]);
    }
    pts += " 256,0";
    Physics physics{world};
    // The tile layer is left empty so that only the drawn polygons can stop a ray. Both objects
    // stand at pixel y 96, which is world y -3.
    load(map("0,0,0,0,\n0,0,0,0,\n0,0,0,0", R"(<object id="3" name="Hill" type="Hill" x="0" y="96"><polygon points=")" +
                                                pts +
                                                R"("/></object>
  <object id="4" name="Ledge" type="Hill" x="320" y="96"><polygon points="0,0 0,0 32,0 64,0 64,-16 0,-16"/></object>)"));
    SceneObject* hill = world.find("Hill");
    ASSERT_TRUE(hill && hill->get<PolygonCollider>());
    EXPECT_EQ(hill->get<PolygonCollider>()->points.size(), 16u);
    // No frame loop runs in this test, so the colliders are handed to the physics by hand before
    // the first raycast.
    physics.sync();
    const LayerMask ground = LayerMask::everything();
    for (float px = 1; px < 256; px += 3.5f) {
        const float t = px / step;
        // Finds the pair of heights around px; the cap keeps k + 1 inside the list. For px 29, t
        // is about 1.47 and k is 1, so h = 24 + 16 * 0.47, about 31.6 pixels, and the ray should
        // land near y -2.01.
        const size_t k = std::min(static_cast<size_t>(t), heights.size() - 2);
        const float h = heights[k] + (heights[k + 1] - heights[k]) * (t - static_cast<float>(k));
        RaycastHit hit = physics.raycast({px / 32, 5}, {0, -1}, 20, ground);
        ASSERT_TRUE(hit) << "at x " << px;
        EXPECT_EQ(hit.collider, hill->get<PolygonCollider>());
        EXPECT_NEAR(hit.point.y, -3 + h / 32, 1e-3f) << "at x " << px;
        // The steepest side rises 24 pixels over 19.69, which gives a normal y of about 0.63. A
        // hit on a seam between the inner pieces, facing sideways, would fall below 0.5.
        EXPECT_GT(hit.normal.y, 0.5f) << "at x " << px;
    }
    // A repeated and an in-line point change nothing: the ledge is a plain 2 x 0.5 block.
    RaycastHit ledge = physics.raycast({11, 5}, {0, -1}, 20, ground);
    ASSERT_TRUE(ledge);
    // The ledge starts at pixel 320, or x 10, and is 2 units wide, so x 11 is its middle. Its top
    // is 16 pixels above y -3, at -2.5.
    EXPECT_EQ(ledge.collider, world.find("Ledge")->get<PolygonCollider>());
    EXPECT_NEAR(ledge.point.y, -2.5f, 1e-4f);
}

// A hill drawn as a polyline on a static template: a walker crosses it along its outline, up, over
// the top and down again, never sinking in nor floating off, and the line that draws it follows too.
TEST_F(LevelBuilderTest, ADrawnPolylineIsGroundAWalkerCrossesAlongItsOutline) {
    // With useWorldSpace off, the line's positions are relative to the ridge, as the collider's
    // points are, so both can be compared with the drawn points directly.
    write("templates/Ridge.json", R"({"name": "Ridge", "layer": "Ground", "components": [{"type": "EdgeCollider"},
        {"type": "LineRenderer", "useWorldSpace": false}]})");
    // Pixels, y down as Tiled writes it: up at 27 degrees, a flat top, a dip, down to the end.
    const std::vector<Vec2> drawn{{0, 0}, {64, -32}, {128, -48}, {192, -48}, {256, -16}, {320, -40}, {384, 0}};
    std::string pts;
    for (Vec2 p : drawn) { pts += (pts.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y); }
    Physics physics{world};
    FrameLoop loop{world};
    // Each loop.step() below then advances the physics together with the world.
    loop.addSystem(physics);
    loop.setRendering(false);
    load(map("0,0,0,0,\n0,0,0,0,\n0,0,0,0",
             R"(<object id="3" name="Ridge" type="Ridge" x="0" y="96"><polyline points=")" + pts + R"("/></object>)"));
    SceneObject* ridge = world.find("Ridge");
    ASSERT_TRUE(ridge && ridge->get<EdgeCollider>());
    EXPECT_EQ(ridge->get<EdgeCollider>()->points.size(), drawn.size());
    ASSERT_EQ(ridge->get<LineRenderer>()->positions.size(), drawn.size()) << "an open line is drawn open";
    // The second drawn point, (64, -32) in pixels, is (2, 1) in units with y up.
    EXPECT_EQ(ridge->get<LineRenderer>()->positions[1], Vec3(2, 1, 0));

    // Height of the outline in world units at world x (the ridge stands at y = -3).
    auto height = [&](float x) {
        // Picks the first segment that ends at or beyond x and interpolates along it. For x 3, px
        // is 96, halfway from 64 to 128, so the drawn y is -40 and the height is -3 + 40 / 32 =
        // -1.75. Beyond the last point the end height is returned.
        const float px = x * 32;
        for (size_t k = 1; k < drawn.size(); ++k) {
            if (px <= drawn[k].x) {
                const float t = (px - drawn[k - 1].x) / (drawn[k].x - drawn[k - 1].x);
                return -3 - (drawn[k - 1].y + (drawn[k].y - drawn[k - 1].y) * t) / 32;
            }
        }
        return -3 - drawn.back().y / 32;
    };
    SceneObject& walker = world.create("walker");
    // The box spans x 0.1 to 1.1 with its bottom at -1.5, above the outline there, so the walker
    // begins with a short fall onto the slope.
    walker.transform().setPosition(Vec3(0.6f, -1, 0));
    walker.add<BoxCollider>().setSize({1, 1});
    auto& c = walker.add<Controller2D>();
    // Layer 8 is "Ground" in project.json, the layer the Ridge template is put on.
    c.collisionMask = LayerMask::of(8);
    loop.step();
    float fall = 0;
    int grounded = 0, onTop = 0;
    // The frame limit ends the loop if the walker gets stuck. Stopping at 11.4 keeps the box, half
    // a unit to each side, before the ridge's end at x 12.
    for (int frame = 0; frame < 400 && walker.transform().position().x < 11.4f; ++frame) {
        // Falling speed starts again from zero after a grounded frame, but one frame of gravity is
        // still applied. That small downward push lets Move find the ground again on the way
        // downhill.
        fall = (c.collisions.below ? 0 : fall) - 30 * Time::kFrameSeconds;
        c.Move({4 * Time::kFrameSeconds, fall * Time::kFrameSeconds, 0}, Vec2{1, 0});
        loop.step();
        const Vec3 at = walker.transform().position();
        // Airborne frames are not measured; the count after the loop makes sure that they were not
        // the bulk of the run.
        if (!c.collisions.below) { continue; }
        ++grounded;
        // Resting on the outline: its highest point under the box carries it (within the skin and
        // a frame's step over a sharp crest, where the rays sampling the box's bottom lie on the
        // slopes either side of it).
        float support = height(at.x - 0.5f);
        // Samples the outline every 0.05 units across the width of the box. The highest sample
        // counts because a flat-bottomed box on a slope rests on its uphill corner, not on the
        // point below its centre.
        for (float x = at.x - 0.5f; x <= at.x + 0.5f; x += 0.05f) { support = std::max(support, height(x)); }
        ASSERT_NEAR(at.y - 0.5f, support, 0.05f) << "at x " << at.x << " after " << frame << " frames";
        // The flat top runs from pixel 128 to 192, x 4 to 6, at height -3 + 48 / 32 = -1.5. With
        // both edges inside it no crest is involved, so the tolerance is tighter.
        if (at.x - 0.5f >= 4 && at.x + 0.5f <= 6) {
            ++onTop;
            EXPECT_NEAR(at.y - 0.5f, -1.5f, 0.02f) << "on the flat top, at x " << at.x;
        }
    }
    // Without these counts the checks inside the loop could pass by never having run.
    EXPECT_GT(onTop, 10);
    EXPECT_GE(walker.transform().position().x, 11.4f) << "the walker got across";
    EXPECT_GT(grounded, 120) << "and walked, rather than fell, most of the way";
}

TEST_F(LevelBuilderTest, RefusesBadObjectsNamingFileObjectAndField) {
    // expected is a piece of the message, not the whole of it, so a case states just the parts
    // that must be named: the object with its id, the field and the reason.
    struct Case {
        std::string objects, props, expected;
    };
    const Case cases[] = {
        {R"(<object id="5" name="Odd" type="Nope" x="0" y="0"/>)", "",
         "levels/x.tmx: object 'Odd' (id 5): field 'type': unknown template 'Nope'"},
        {R"(<object id="6" name="M" type="Mover" x="0" y="0"><properties><property name="sped" type="int" value="1"/></properties></object>)",
         "", "object 'M' (id 6): field 'sped'"},
        {R"(<object id="7" name="M" type="Mover" x="0" y="0"><properties><property name="speed" value="fast"/></properties></object>)",
         "", "object 'M' (id 7): field 'Mover.speed': expected an integer"},
        {R"(<object id="8" name="M" type="Mover" x="0" y="0"><properties><property name="target" type="object" value="99"/></properties></object>)",
         "", "object 'M' (id 8): field 'Mover.target': no object with id 99"},
        {"", R"(<property name="nothingHasThis" type="int" value="1"/>)", "map: field 'nothingHasThis'"},
        {R"(<object id="10" name="Dot" type="Ridge" x="0" y="0"><polyline points="5,5 5,5 5.01,5"/></object>)", "",
         "levels/x.tmx: object 'Dot' (id 10): field 'points': the polyline has no length"},
        {R"(<object id="9" name="H" type="Hinged" x="0" y="0"><properties><property name="pin" type="object" value="0"/></properties></object>)",
         "",
         "levels/x.tmx: object 'H' (id 9): field 'Hinge.pin': a required object reference is not set (object "
         "'Hinged' of assets/templates/Hinged.json)"},
    };
    // Used by the 'Dot' case, whose three points lie within a hundredth of a pixel and so leave no
    // edge to collide with.
    write("templates/Ridge.json", R"({"name": "Ridge", "components": [{"type": "EdgeCollider"}]})");
    // The template's own pin is valid, pointing at its child. The map's value 0, Tiled's way of
    // writing no object, overrides it, so the refusal must name the map object as well as the
    // template.
    write("templates/Hinged.json", R"({"name": "Hinged", "components": [{"type": "Hinge", "pin": "./Pin"}],
                                      "children": [{"name": "Pin"}]})");
    for (const auto& c : cases) {
        std::string got = refusal(map(kGround, c.objects, c.props));
        EXPECT_NE(got.find(c.expected), std::string::npos) << got;
        // Empties the world between cases, since they all share the fixture's one world.
        world.clearScene();
    }
}

// Ten templates of ten children each, nested: legal one by one, 10^10 objects together. The level is
// refused by its object that asks for the fan-out, before anything is made; a level just inside the
// budget still loads.
TEST_F(LevelBuilderTest, TemplateFanOutPastTheBudgetIsRefusedByTheObjectThatAsksForIt) {
    // Fan0 counts as 2, an object and its Mover. Each further level counts 1 + 10 times the one
    // below: 21, 211, 2111, 21111 and so on up to 21111111111 for Fan10, a total too large for 32
    // bits.
    write("templates/Fan0.json", R"({"name": "Fan0", "components": [{"type": "Mover"}]})");
    for (int i = 1; i <= 10; ++i) {
        std::string children;
        for (int c = 0; c < 10; ++c) {
            // The comma goes before every child but the first, which keeps the JSON list valid.
            children += std::string(c ? "," : "") + R"({"template": "@Fan)" + std::to_string(i - 1) + "\"}";
        }
        write("templates/Fan" + std::to_string(i) + ".json",
              R"({"name": "Fan)" + std::to_string(i) + R"(", "children": [)" + children + "]}");
    }
    // Small is a Fan2 and fits with its 211, so the error must pass over it, blame Storm and
    // report the 211 already made.
    const std::string got = refusal(map(kGround, R"(<object id="4" name="Small" type="Fan2" x="0" y="0"/>
  <object id="9" name="Storm" type="Fan10" x="0" y="0"/>)"));
    EXPECT_NE(got.find("levels/x.tmx: object 'Storm' (id 9): field 'template': a copy of template 'Fan10' makes "
                       "21111111111 objects and components, past the budget of 250000 per level (211 made before it)"),
              std::string::npos)
        << got;
    world.clearScene();

    // Fan4 is 21,111 objects and components: eleven of them fit, the twelfth crosses.
    std::string objects;
    // Twelve copies come to 253,332, past the budget of 250,000, and eleven to 232,221. Ids start
    // at 10, so the twelfth copy is id 21.
    for (int i = 0; i < 12; ++i) {
        objects += R"(<object id=")" + std::to_string(10 + i) + R"(" name="F" type="Fan4" x="0" y="0"/>)";
    }
    EXPECT_NE(refusal(map(kGround, objects)).find("object 'F' (id 21)"), std::string::npos);
    world.clearScene();
    objects.clear();
    for (int i = 0; i < 11; ++i) {
        objects += R"(<object id=")" + std::to_string(10 + i) + R"(" name="F" type="Fan4" x="0" y="0"/>)";
    }
    EXPECT_EQ(refusal(map(kGround, objects)), "accepted");
}

// A monster keeps its body's size and lets a drawn rectangle size its detector; placed as a point it
// keeps the template's detector, and a hint naming no such child is refused where it is written.
TEST_F(LevelBuilderTest, RectangleSizesTheHintedDetectorAndPointsKeepTheTemplateSize) {
    // The hint is a path through two levels of children. The body and the detector have different
    // sizes, so a rectangle applied to the wrong collider shows up.
    write("templates/Watcher.json", R"({"name": "Watcher", "sizeFromRectangle": "./Eyes/Detect",
        "components": [{"type": "BoxCollider", "size": [1, 1]}],
        "children": [{"name": "Eyes", "children": [{"name": "Detect",
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 4]}]}]}]})");
    load(map(kGround, R"(
  <object id="3" name="Drawn" type="Watcher" x="0" y="0" width="192" height="64"/>
  <object id="4" name="Point" type="Watcher" x="64" y="32"/>)"));
    // The drawn 192x64 pixels are 6x2 units and should reach the detector alone. The point has no
    // width or height, so the template's 3x4 stays.
    for (auto [name, body, detect] :
         {std::tuple{"Drawn", Vec2(1, 1), Vec2(6, 2)}, std::tuple{"Point", Vec2(1, 1), Vec2(3, 4)}}) {
        SceneObject* w = world.find(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->get<BoxCollider>()->size, body) << name << ": the body keeps its size";
        EXPECT_EQ(w->transform().find("Eyes/Detect")->gameObject().get<BoxCollider>()->size, detect) << name;
    }

    // Three ways for a hint to be wrong: a child that does not exist, a child without a collider
    // to size, and a path without its leading "./".
    for (auto [hint, why] : {std::pair{"./Eyes/Ears", "no child './Eyes/Ears'"},
                             std::pair{"./Eyes", "has no BoxCollider"}, std::pair{"Eyes", "expected"}}) {
        write("templates/Watcher.json", std::string(R"({"name": "Watcher", "sizeFromRectangle": ")") + hint +
                                            R"(", "children": [{"name": "Eyes"}]})");
        // The map places no Watcher at all, so the refusal has to come from checking the template
        // itself and not from making a copy of it.
        std::string msg = refusal(map(kGround, ""));
        EXPECT_NE(msg.find("Watcher.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find("object 'Watcher'"), std::string::npos) << msg;
        EXPECT_NE(msg.find("sizeFromRectangle"), std::string::npos) << msg;
        EXPECT_NE(msg.find(why), std::string::npos) << msg;
    }
}
