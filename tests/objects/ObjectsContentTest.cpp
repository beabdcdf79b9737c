/*
 * Writes a small assets folder to disk, loads it through AssetCache and SceneManager, and checks
 * how block and pickup fields are filled or refused. Values come in layers: the defaults in code,
 * then the template's JSON, then the properties of the object in the Tiled map. SetUp writes the
 * templates, and load() writes the map and builds the scene from it, so a test that needs another
 * template must write it before calling load(). Bad content surfaces as a ContentError whose parts
 * name the file, object, field and problem.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "objects/Block.h"
#include "objects/Coin.h"
#include "objects/ItemAddPoint.h"

using namespace cloudhop;
namespace fs = std::filesystem;

namespace {

/// A throwaway assets folder with a gem and a block template, and a level placing them.
class ObjectsContentTest : public ::testing::Test {
protected:
    fs::path root;
    World world;
    std::unique_ptr<AssetCache> assets;
    std::unique_ptr<SceneManager> scenes;

    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        root = fs::temp_directory_path() / ("cloudhop-objects-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "templates");
        fs::create_directories(root / "levels");
        write("project.json", R"({"layers": {"0": "Default", "9": "Player", "10": "Enemies"}, "pixelsPerUnit": 32,
                                 "scenes": [{"name": "x", "file": "levels/x.tmx"}]})");
        write("templates/Gem.json", R"({"name": "Gem", "components": [{"type": "ItemAddPoint", "pointToAdd": 50}]})");
        write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Coin"}]})");
        // Three treasure slots cover a reference to a template, a null and an empty string.
        // "./SpawnPoint" is looked up from the block itself, so each copy finds its own child.
        write("templates/Block.json", R"({"name": "Block", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": "Block", "blockTyle": "Rocky", "maxHit": 3, "Treasure": ["@Gem", null, ""], "spawnPoint": "./SpawnPoint"}],
          "children": [{"name": "SpawnPoint", "position": [0, 0.6]}]})");
    }
    void TearDown() override {
        // The asset cache is declared after the world and so destroyed before it. Clearing the
        // scene first means no object is left pointing at templates that are gone.
        world.clearScene();
        fs::remove_all(root);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel, std::ios::binary) << text; }
    static std::string map(const std::string& objects) {
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0">
 <objectgroup id="2" name="Things">)" +
               objects + R"(</objectgroup>
</map>)";
    }
    // Replaces the previous AssetCache, so objects from an earlier load must be cleared before
    // calling this again.
    void load(const std::string& objects) {
        write("levels/x.tmx", map(objects));
        assets = std::make_unique<AssetCache>(root.string());
        assets->loadAll();
        scenes = std::make_unique<SceneManager>(*assets);
        world.services().assets = assets.get();
        scenes->loadScene("x");
        // loadScene() only names the scene to load; the objects are created here, where the world
        // is passed in.
        scenes->applyPendingLoad(world);
    }
};

}  // namespace

TEST_F(ObjectsContentTest, TemplatesAndTiledPropertiesSetThePickupAndBlockFields) {
    // A property may be written as the bare field name or with its component in front, as in
    // "Block.Treasure". The &quot; entities are XML escapes, so the loader sees the JSON array
    // ["@Coin", ""].
    load(R"(
  <object id="1" name="Plain" type="Block" x="0" y="0"/>
  <object id="2" name="Tuned" type="Block" x="64" y="0">
   <properties>
    <property name="blockTyle" value="Destroyable"/>
    <property name="Block.Treasure" value="[&quot;@Coin&quot;, &quot;&quot;]"/>
    <property name="maxHit" type="int" value="2"/>
   </properties>
  </object>
  <object id="3" name="Loose coin" type="Coin" x="96" y="0">
   <properties><property name="pointToAdd" type="int" value="0"/><property name="isRespawnCheckPoint" type="bool" value="false"/></properties>
  </object>)");
    const Template* gem = assets->findTemplate("Gem");
    const Template* coin = assets->findTemplate("Coin");
    const Block* plain = world.find("Plain")->get<Block>();
    const Block* tuned = world.find("Tuned")->get<Block>();
    ASSERT_TRUE(plain && tuned);
    EXPECT_EQ(plain->blockTyle, BlockType::Rocky);
    EXPECT_EQ(plain->maxHit, 3);
    // Empty slots are kept as null pointers rather than dropped, so the list keeps its length of
    // three.
    EXPECT_EQ(plain->Treasure, (std::vector<const Template*>{gem, nullptr, nullptr})) << "empty slots give nothing";
    ASSERT_NE(plain->spawnPoint.get(), nullptr);
    EXPECT_EQ(plain->spawnPoint->transform().parent(), &world.find("Plain")->transform()) << "its own child";
    EXPECT_EQ(tuned->blockTyle, BlockType::Destroyable);
    EXPECT_EQ(tuned->maxHit, 2);
    // The map's array replaces the template's three slots as a whole; nothing is merged.
    EXPECT_EQ(tuned->Treasure, (std::vector<const Template*>{coin, nullptr}));
    // Two blocks from one template must not share a spawn point, or treasure would come out at the
    // wrong block.
    EXPECT_NE(tuned->spawnPoint.get(), plain->spawnPoint.get());
    const Coin* loose = world.find("Loose coin")->get<Coin>();
    EXPECT_EQ(loose->pointToAdd, 0);
    EXPECT_FALSE(loose->isRespawnCheckPoint);
    // Set neither in the template nor in the map, so the default from the code remains.
    EXPECT_EQ(loose->coinToAdd, 1);
}

TEST_F(ObjectsContentTest, BadBlockValuesAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* property;
        const char* value;
        const char* problem;
    };
    // The last column is a piece of the expected message, not all of it. The cases cover an
    // unknown template, a value that is not an array, an unknown enum name and text in place of a
    // number.
    const Case cases[] = {
        {"Block.Treasure", "[&quot;@Chest&quot;]", "unknown template 'Chest'"},
        {"Block.Treasure", "@Gem", "expected an array"},
        {"blockTyle", "Glass", "Glass"},
        {"maxHit", "lots", "expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        try {
            load(std::string(R"(<object id="4" name="Odd" type="Block" x="0" y="0"><properties><property name=")") +
                 c.property + "\" value=\"" + c.value + "\"/></properties></object>");
            // Reached only if load() did not throw. It records the failure without stopping, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(e.file.find("levels/x.tmx"), std::string::npos) << e.what();
            EXPECT_NE(e.object.find("Odd"), std::string::npos) << e.what();
            // Cuts off the component name: "Block.Treasure" becomes "Treasure". Without a dot,
            // find() returns npos, and npos + 1 wraps to 0, so "maxHit" is used whole.
            EXPECT_NE(e.field.find(std::string(c.property).substr(std::string(c.property).find('.') + 1)),
                      std::string::npos)
                << e.what();
            EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
        }
        // A load that failed partway may have left objects behind, and the next one replaces the
        // cache they point into.
        world.clearScene();
    }
}

TEST_F(ObjectsContentTest, ABlockWithoutASpawnPointIsRefused) {
    write("templates/Brick.json", R"({"name": "Brick", "components": [{"type": "Block", "maxHit": 2}]})");
    try {
        // The map is empty, so the template is refused by itself, even though no block of that
        // kind is placed.
        load("");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file.find("templates/Brick.json"), std::string::npos) << e.what();
        EXPECT_NE(e.field.find("spawnPoint"), std::string::npos) << e.what();
    }
    // A level that clears it on a block that had one is refused too.
    fs::remove(root / "templates/Brick.json");
    // With the bad template deleted the folder loads again, so the error can come only from the
    // map.
    try {
        // In Tiled an object property of 0 refers to no object, which overrides the "./SpawnPoint"
        // given by the template.
        load(R"(<object id="9" name="Cleared" type="Block" x="0" y="0"><properties>
                <property name="spawnPoint" type="object" value="0"/></properties></object>)");
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(e.file.find("levels/x.tmx"), std::string::npos) << e.what();
        EXPECT_NE(e.object.find("Cleared"), std::string::npos) << e.what();
        EXPECT_NE(e.field.find("spawnPoint"), std::string::npos) << e.what();
    }
}
