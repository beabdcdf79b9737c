// The shipped levels' tile art, checked as a player would see it: no pockets left open in the
// ground, an outline on every side of the terrain that faces the air, and water drawn over the
// player who wades through it.
#include <gtest/gtest.h>

#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/assets/TiledLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/runner/Engine.h"
#include "movement/Player.h"
#include "objects/WaterScrollingEffect.h"

using namespace cloudhop;

namespace {

const std::string kLevels = std::string(CLOUDHOP_SOURCE_DIR) + "/assets/levels/";
// File names without folder or extension. The list is kept by hand, so a new level is checked by
// the two map tests only once it is added here.
const char* const kMaps[] = {"movement-lab", "combat-lab", "enemy-lab", "sandbox",  "boss-1",   "boss-2",   "boss-3",
                             "world1-1",     "world1-2",   "world1-3",  "world1-4", "world2-1", "world2-2", "world2-3",
                             "world2-4",     "world3-1",   "world3-2",  "world3-3", "world3-4"};

// The result refers into m, so the map must outlive it. A map without the layer throws, which
// fails the test instead of passing it with nothing checked.
const TiledTileGrid& ground(const TiledMap& m) {
    for (const TiledLayer& l : m.layers) {
        if (l.kind == TiledLayerKind::Tile && l.name == "Ground") { return l.tiles; }
    }
    throw std::runtime_error("no Ground layer");
}

// Terrain tiles of tiles.tsx (README's ids) and the sides their art outlines.
struct Sides {
    bool left, right;
};
// The tile's local id is the row index, so the order of the rows matters. Id 8 gives an outline on
// the left only; id 10 is past the end, returns false and leaves out untouched.
bool terrainSides(uint32_t id, Sides& out) {
    static const Sides kTerrain[] = {
        {false, false},  // 0 earth
        {true, false},   // 1 grass_left
        {false, false},  // 2 grass_mid
        {false, true},   // 3 grass_right
        {true, true},    // 4 grass_single
        {true, false},   // 5 earth_left
        {false, true},   // 6 earth_right
        {false, false},  // 7 earth_bottom
        {true, false},   // 8 earth_bottom_left
        {false, true},   // 9 earth_bottom_right
    };
    if (id >= std::size(kTerrain)) { return false; }
    out = kTerrain[id];
    return true;
}

}  // namespace

// Floods the empty cells from the top row, then reports each empty cell the flood never reached.
TEST(ShippedLevelTiles, NoPocketIsLeftOpenInTheGround) {
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const TiledMap m = TiledLoader::loadMap(kLevels + name + ".tmx");
        const TiledTileGrid& g = ground(m);
        // Air reachable from the top row; any other empty cell is a hole the player sees into.
        std::vector<char> open(static_cast<size_t>(m.width) * m.height, 0);
        std::queue<std::pair<int, int>> todo;
        for (int x = 0; x < m.width; ++x) {
            if (g.at(x, 0).empty()) { todo.push({x, 0}); }
        }
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            // Neighbours are queued without any check, so cells off the map arrive here. The
            // bounds tests come first because at() must not be asked about such a cell.
            if (x < 0 || y < 0 || x >= m.width || y >= m.height || !g.at(x, y).empty()) { continue; }
            char& seen = open[static_cast<size_t>(y) * m.width + x];
            // A cell can be queued by up to four neighbours. Without this test two open cells side
            // by side would queue each other forever.
            if (seen) { continue; }
            seen = 1;
            // Only the four sides are followed, so a pocket that touches open air just at a corner
            // still counts as closed off.
            todo.push({x + 1, y});
            todo.push({x - 1, y});
            todo.push({x, y + 1});
            todo.push({x, y - 1});
        }
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                EXPECT_FALSE(g.at(x, y).empty() && !open[static_cast<size_t>(y) * m.width + x])
                    << "a closed-off hole at tile " << x << "," << y;
            }
        }
    }
}

TEST(ShippedLevelTiles, TerrainFacingTheAirShowsItsOutline) {
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const TiledMap m = TiledLoader::loadMap(kLevels + name + ".tmx");
        const TiledTileGrid& g = ground(m);
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                Sides s{};
                // Emptiness is tested first, so an empty cell's id is never looked up. Tiles
                // outside the terrain table have no known outline and are skipped.
                if (g.at(x, y).empty() || !terrainSides(g.at(x, y).localId, s)) { continue; }
                // The map's border does not count as air: a tile in column 0 has no left neighbour
                // and is not checked on that side.
                if (x > 0 && g.at(x - 1, y).empty()) {
                    EXPECT_TRUE(s.left) << "tile " << x << "," << y << " faces open air on its left without an edge";
                }
                if (x + 1 < m.width && g.at(x + 1, y).empty()) {
                    EXPECT_TRUE(s.right) << "tile " << x << "," << y << " faces open air on its right without an edge";
                }
            }
        }
    }
}

TEST(ShippedLevelTiles, WaterDrawsOverThePlayerWadingThroughIt) {
    Log::instance().setEcho(false);
    EngineOptions o;
    o.assetsRoot = std::string(CLOUDHOP_SOURCE_DIR) + "/assets";
    o.prefs = std::make_unique<MemoryPrefStore>();
    o.loadSettings = false;
    Engine engine(std::move(o));
    engine.start("movement-lab");
    World& world = engine.world();
    const Player* player = world.findObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    // Read from the running level, so the test holds whatever order the player is given, as long
    // as the water's is higher.
    const int playerOrder = player->get<SpriteRenderer>()->sortingOrder;
    int checked = 0;
    for (const SceneObject* obj : world.objects()) {
        // The pool is made of two kinds of object, told apart here because order and opacity sit
        // in different components: the tile layer has a tint, the sheet a sprite colour.
        const bool waterTiles = obj->name() == "Water" && obj->get<TileLayerRenderer>();
        const bool waterSheet = obj->get<WaterScrollingEffect>() != nullptr;
        if (!waterTiles && !waterSheet) { continue; }
        ++checked;
        const int order =
            waterTiles ? obj->get<TileLayerRenderer>()->sortingOrder : obj->get<SpriteRenderer>()->sortingOrder;
        const float alpha = waterTiles ? obj->get<TileLayerRenderer>()->tint.a : obj->get<SpriteRenderer>()->color.a;
        EXPECT_GT(order, playerOrder) << obj->name();
        EXPECT_LE(alpha, 0.6f) << obj->name() << ": what lies under the water must show through";
    }
    // The exact count keeps the loop from passing with nothing checked, for example after the
    // Water layer is renamed.
    EXPECT_EQ(checked, 2) << "the pool's tiles and its scrolling sheet";
}
