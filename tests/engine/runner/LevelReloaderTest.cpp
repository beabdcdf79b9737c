#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "engine/assets/AssetCache.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runner/Engine.h"
#include "engine/runner/LevelReloader.h"
#include "engine/runner/LevelWatcher.h"
#include "engine/runner/ReloadNotice.h"

using namespace cloudhop;
namespace fs = std::filesystem;

namespace {

/// The shipped assets copied to a scratch folder a test may edit, with the sandbox running from it.
class LevelReloaderTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("cloudhop-reload-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        Log::instance().setEcho(false);
        Log::instance().clear();
        fs::remove_all(root);
        fs::copy(fs::path(CLOUDHOP_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
        EngineOptions o;
        o.assetsRoot = root.string();
        engine = std::make_unique<Engine>(std::move(o));
        engine->loop().setRendering(true);
        engine->start("sandbox");
        for (int i = 0; i < 30; ++i) { engine->step(); }
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(root);
        Log::instance().setEcho(true);
    }
    std::string read(const std::string& rel) const {
        std::stringstream s;
        s << std::ifstream(root / rel, std::ios::binary).rdbuf();
        return s.str();
    }
    /// Replaces the first `from` in a file, as an editor saving it would; the time moves on so a
    /// coarse file system clock still sees the change.
    void edit(const std::string& rel, const std::string& from, const std::string& to) {
        std::string text = read(rel);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        const auto before = fs::last_write_time(root / rel);
        std::ofstream(root / rel, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(root / rel, before + std::chrono::seconds(2));
    }
    World& world() { return engine->world(); }
    bool shown(const std::string& text) {
        const auto& texts = dynamic_cast<NullRenderBackend&>(engine->render().backend()).lastFrame().texts;
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
    }
};

}  // namespace

// An edit of the map and one of a template it uses both reach the running game through the same
// reload: the level starts again from the files as they are now.
TEST_F(LevelReloaderTest, EditsOfTheLevelAndItsTemplatesAreLiveAfterAReload) {
    LevelReloader reloader(*engine);
    edit("levels/sandbox.tmx", R"(name="Crate1")", R"(name="Moved")");
    edit("templates/Crate.json", R"("mass": 2)", R"("mass": 7)");
    ASSERT_NE(world().find("Crate1"), nullptr);

    ASSERT_TRUE(reloader.reload()) << reloader.refusal();
    EXPECT_EQ(world().find("Crate1"), nullptr);
    SceneObject* moved = world().find("Moved");
    ASSERT_NE(moved, nullptr);
    EXPECT_FLOAT_EQ(moved->get<Rigidbody>()->mass, 7);
    for (int i = 0; i < 10; ++i) { engine->step(); }
    EXPECT_LT(moved->transform().position().y, -2.5f + 0.01f) << "and the new level plays";
    EXPECT_EQ(world().find(LevelReloader::kNoticeName), nullptr);
}

// A map saved again while a reload is under way (here: broken on every read after the first)
// cannot slip past the trial: the level that replaces the running one is built from the bytes the
// trial accepted, so the reload neither fails half way nor runs what the trial never saw.
TEST_F(LevelReloaderTest, TheReloadedLevelIsBuiltFromTheBytesTheTrialRead) {
    edit("levels/sandbox.tmx", R"(name="Crate1")", R"(name="Moved")");
    int mapReads = 0;
    const TiledFileReader disk = TiledLoader::diskReader();
    LevelReloader reloader(*engine, [&](const std::string& path) -> std::optional<std::string> {
        if (path.ends_with("sandbox.tmx") && ++mapReads > 1) { return std::string("<map version=\"1.8\">"); }
        return disk(path);
    });
    ASSERT_TRUE(reloader.reload()) << reloader.refusal();
    EXPECT_EQ(mapReads, 1);
    EXPECT_NE(world().find("Moved"), nullptr);
    EXPECT_EQ(world().find("Crate1"), nullptr);
    for (int i = 0; i < 5; ++i) { engine->step(); }
    EXPECT_NE(world().find("Moved"), nullptr) << "and the level plays on";
}

// A broken edit, of the map or of a template, keeps the running level as it was (objects, templates
// and all), says why in one line on screen and in the log, and the fixed file reloads cleanly.
TEST_F(LevelReloaderTest, ARefusedEditKeepsTheRunningLevelAndShowsTheReason) {
    LevelReloader reloader(*engine);
    SceneObject* crate = world().find("Crate1");
    ASSERT_NE(crate, nullptr);
    const Template* crateTemplate = engine->assets().findTemplate("Crate");

    struct Case {
        const char *file, *from, *to, *reason;
    };
    const Case cases[] = {
        {"levels/sandbox.tmx", R"(type="Crate" x="208")", R"(type="Barrel" x="208")",
         "Reload refused: assets/levels/sandbox.tmx: object 'Crate1' (id 2): field 'type': unknown template "
         "'Barrel'"},
        {"templates/Crate.json", R"("mass": 2)", R"("mass": "heavy")",
         "Reload refused: assets/templates/Crate.json: object 'Crate': field 'Rigidbody.mass': expected a number"},
        {"templates/Crate.json", R"("mass": 2)", R"("mass": 2,,)", "Reload refused: assets/templates/Crate.json"},
    };
    std::string lastReason;
    for (const Case& c : cases) {
        const std::string good = read(c.file);
        edit(c.file, c.from, c.to);
        Log::instance().clear();
        EXPECT_FALSE(reloader.reload()) << c.file << " " << c.to;
        EXPECT_EQ(reloader.refusal().rfind(c.reason, 0), 0u) << reloader.refusal();
        EXPECT_EQ(reloader.refusal().find('\n'), std::string::npos) << "one line";
        EXPECT_TRUE(Log::instance().contains(reloader.refusal()));
        EXPECT_EQ(world().find("Crate1"), crate) << "the running level stays";
        EXPECT_EQ(engine->assets().findTemplate("Crate"), crateTemplate) << "and so do its templates";
        engine->step();
        EXPECT_TRUE(shown(reloader.refusal())) << reloader.refusal();
        lastReason = reloader.refusal();
        std::ofstream(root / c.file, std::ios::binary | std::ios::trunc) << good;
    }
    const Vec3 before = crate->transform().position();
    for (int i = 0; i < 5; ++i) { engine->step(); }
    EXPECT_NE(crate->transform().position(), before) << "the old level still plays";

    ASSERT_TRUE(reloader.reload()) << reloader.refusal();
    EXPECT_NE(world().find("Crate1"), crate);
    EXPECT_EQ(world().find(LevelReloader::kNoticeName), nullptr) << "a good reload clears the notice";
    engine->step();
    EXPECT_FALSE(shown(lastReason));
}

// The watcher notices the level, its tileset and the templates its objects use, once per change and
// no more often than it looks; a template the level does not use is left alone.
TEST_F(LevelReloaderTest, TheWatcherSeesTheLevelItsTilesetAndTheTemplatesItUses) {
    std::string path, shown;
    ASSERT_TRUE(engine->scenes().activeSceneFile(path, shown));
    LevelWatcher watcher;
    watcher.watch(engine->assets(), path);
    const std::vector<std::string> files = watcher.files();
    auto watched = [&](const std::string& rel) {
        return std::any_of(files.begin(), files.end(),
                           [&](const std::string& f) { return fs::equivalent(f, root / rel); });
    };
    for (const char* rel : {"levels/sandbox.tmx", "tiles/tiles.tsx", "templates/Crate.json",
                            "templates/SandboxCamera.json", "templates/Ground.json"}) {
        EXPECT_TRUE(watched(rel)) << rel;
    }
    EXPECT_FALSE(watched("templates/Coin.json"));

    EXPECT_FALSE(watcher.poll(0)) << "nothing changed yet";
    edit("templates/Crate.json", R"("mass": 2)", R"("mass": 3)");
    EXPECT_FALSE(watcher.poll(0.5)) << "looked less than a second ago";
    EXPECT_TRUE(watcher.poll(1.0));
    EXPECT_FALSE(watcher.poll(2.0)) << "one change, one report";
    edit("levels/sandbox.tmx", R"(name="Crate1")", R"(name="Crate9")");
    EXPECT_TRUE(watcher.poll(3.0));
    edit("templates/Coin.json", "{", "{ ");
    EXPECT_FALSE(watcher.poll(4.0));
}
