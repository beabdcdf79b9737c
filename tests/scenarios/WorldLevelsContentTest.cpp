// What every world level owes the player, read from the maps themselves: checkpoints to come back to,
// coins worth hunting, a hidden room that is really there, the next level named, and its world's own
// tiles, backgrounds and music wired through to the running scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/assets/TiledLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runner/Engine.h"
#include "objects/BackGroundController.h"

using namespace cloudhop;

namespace {

// CLOUDHOP_SOURCE_DIR is set at build time, so the assets are found whatever directory the tests
// are started from.
const std::filesystem::path kAssets = std::filesystem::path(CLOUDHOP_SOURCE_DIR) / "assets";

// What one level is expected to use; both tests compare these strings with what they load. The
// look is appended to a sheet's base name, so "bg_far" with "_cave" is looked up as
// "bg_far_cave/idle/0".
struct WorldLevel {
    const char* name;
    const char* tileset;  // the world's .tsx
    const char* look;     // suffix of the world's background sheets
    const char* music;
};
// Both tests walk this table, so a row added here needs its map, scene entry, music file and
// background sheets in place.
const WorldLevel kLevels[] = {
    {"world2-1", "tiles_cave.tsx", "_cave", "cave"},
    {"world2-2", "tiles_cave.tsx", "_cave", "cave"},
    {"world2-3", "tiles_cave.tsx", "_cave", "cave"},
    {"world2-4", "tiles_cave.tsx", "_cave", "cave"},
    {"world3-1", "tiles_fortress.tsx", "_fortress", "fortress"},
    {"world3-2", "tiles_fortress.tsx", "_fortress", "fortress"},
    {"world3-3", "tiles_fortress.tsx", "_fortress", "fortress"},
    {"world3-4", "tiles_fortress.tsx", "_fortress", "fortress"},
};

// Throws when the layer is absent, so callers can bind the result without a null check. The
// reference points into the map, which must outlive it.
const TiledLayer& layer(const TiledMap& m, const std::string& name) {
    const TiledLayer* l = m.findLayer(name);
    if (!l) { throw std::runtime_error("no layer " + name); }
    return *l;
}

// Gathers matches from all layers, not just one, in map order. The pointers lead into the map's
// own storage, so the map must stay alive and unchanged while they are used.
std::vector<const TiledObject*> objectsOf(const TiledMap& m, const std::string& type) {
    std::vector<const TiledObject*> out;
    for (const TiledLayer& l : m.layers) {
        for (const TiledObject& o : l.objects) {
            if (o.type == type) { out.push_back(&o); }
        }
    }
    return out;
}

// A missing property and one that is not a string both come back empty, so the caller's comparison
// fails as a plain mismatch instead of dereferencing null.
std::string stringProperty(const TiledMap& m, const char* name) {
    const TiledProperty* p = m.properties.find(name);
    return p && p->value.isString() ? p->value.asString() : "";
}

}  // namespace

TEST(WorldLevelsContent, EachLevelHasCheckpointsCoinsAHiddenRoomAndANextLevel) {
    std::vector<std::string> scenes;
    {
        std::ifstream in(kAssets / "project.json");
        std::stringstream text;
        text << in.rdbuf();
        Value project;
        std::string error;
        // An ASSERT leaves the whole test, not just the current level, so nothing below runs on an
        // unparsed project.
        ASSERT_TRUE(json::parse(text.str(), project, error)) << error;
        for (const Value& s : project.find("scenes")->asArray()) { scenes.push_back(s.find("name")->asString()); }
    }
    for (const WorldLevel& w : kLevels) {
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(std::count(scenes.begin(), scenes.end(), w.name)) << "not in the scene list";
        const TiledMap m = TiledLoader::loadMap((kAssets / "levels" / (std::string(w.name) + ".tmx")).string());
        const size_t checkpoints = objectsOf(m, "CheckPoint").size();
        EXPECT_GE(checkpoints, 2u);
        EXPECT_LE(checkpoints, 4u);
        EXPECT_GE(objectsOf(m, "Coin").size(), 40u);
        ASSERT_EQ(objectsOf(m, "Player").size(), 1u);
        const auto flags = objectsOf(m, "GameFinishFlag");
        // Must hold before flags[0] is read in the loop below.
        ASSERT_EQ(flags.size(), 1u);
        for (const TiledObject* c : objectsOf(m, "CheckPoint")) {
            // The comparison is strict: a checkpoint at the flag's own x fails too.
            EXPECT_LT(c->position.x, flags[0]->position.x) << "checkpoint " << c->name << " lies past the flag";
        }

        // The hidden room: cells drawn by the non-colliding cover layer and empty in the ground, so
        // the player walks in where the art shows rock.
        const TiledLayer& cover = layer(m, "Secret");
        const TiledProperty* collides = cover.properties.find("collision");
        // The property has to be written out in the map; a cover layer that leaves it unset fails
        // here, before the pointer is used.
        ASSERT_NE(collides, nullptr);
        EXPECT_FALSE(collides->value.asBool());
        const TiledTileGrid& ground = layer(m, "Ground").tiles;
        int hidden = 0;
        for (int y = 0; y < m.height; ++y) {
            for (int x = 0; x < m.width; ++x) {
                // Both halves matter: a cover tile over solid ground is only decoration, and an
                // empty ground cell without cover is open air. Neither counts.
                if (!cover.tiles.at(x, y).empty() && ground.at(x, y).empty()) { ++hidden; }
            }
        }
        EXPECT_GE(hidden, 4) << "the cover hides no room";

        const std::string next = stringProperty(m, "nextLevelName");
        EXPECT_TRUE(std::count(scenes.begin(), scenes.end(), next)) << "next level '" << next << "' is no scene";
        ASSERT_FALSE(m.tilesets.empty());
        // Only the first tileset is checked, by file name alone: a source of "../tiles_cave.tsx"
        // matches "tiles_cave.tsx".
        EXPECT_EQ(std::filesystem::path(m.tilesets[0].source).filename(), w.tileset);
        EXPECT_EQ(stringProperty(m, "SoundManager.musicsGame"), w.music);
        EXPECT_TRUE(std::filesystem::exists(kAssets / "music" / (std::string(w.music) + ".ogg")));
    }
}

TEST(WorldLevelsContent, TheRunningLevelShowsItsWorldsBackgrounds) {
    Log::instance().setEcho(false);
    for (const WorldLevel& w : kLevels) {
        SCOPED_TRACE(w.name);
        // A fresh engine with an empty in-memory store for each level, so nothing saved or loaded
        // by one level carries over to the next.
        EngineOptions o;
        o.assetsRoot = kAssets.string();
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        Engine engine(std::move(o));
        engine.start(w.name);
        const BackGroundController* bg = engine.world().findObjectOfType<BackGroundController>();
        ASSERT_NE(bg, nullptr);
        engine.loop().step();
        const std::string look = w.look;
        // Pairs each renderer with the base name of its sheet, to which the world's suffix is
        // added below.
        const std::pair<const SpriteRenderer*, std::string> layers[] = {
            {bg->Background.get(), "bg_far"}, {bg->Midground.get(), "bg_mid"}, {bg->Forceground.get(), "bg_near"}};
        for (const auto& [renderer, sheet] : layers) {
            ASSERT_NE(renderer, nullptr) << sheet;
            const Sprite* meadow = engine.assets().findSprite(sheet + "/idle/0");
            const Sprite* own = engine.assets().findSprite(sheet + look + "/idle/0");
            // Without this check a missing sheet could pass the next comparison, since a null
            // sprite equals a null lookup.
            ASSERT_NE(own, nullptr) << sheet << look;
            EXPECT_EQ(renderer->sprite, own) << sheet;
            // Sprites are compared by address, so this also fails if the suffixed and plain names
            // lead to the same sprite.
            EXPECT_NE(renderer->sprite, meadow) << sheet;
        }
    }
}
