// world1-1 at the widest screen shape: after a fall into a pit and Continue, the camera frames the
// player just as it does when the level starts on the same checkpoint, and it gets there at once.
#include <gtest/gtest.h>

#include <memory>

#include "combat/KillPlayerOnTouch.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlLetterbox.h"
#include "engine/runner/Engine.h"
#include "flow/GameManager.h"
#include "flow/GlobalValue.h"
#include "movement/CameraFollow.h"
#include "movement/Player.h"
#include "ui/MenuManager.h"

using namespace cloudhop;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;
const Vec2 kWidest = SdlLetterbox::logicalFor(2100, 900, {1280, 720});  // 21:9

std::unique_ptr<Engine> startWorld11() {
    Log::instance().setEcho(false);
    EngineOptions o;
    o.assetsRoot = (kSource / "assets").string();
    o.prefs = std::make_unique<MemoryPrefStore>();
    o.prefs->setInt(GlobalValue::Lives, 5);
    o.loadSettings = false;
    o.renderBackend = std::make_unique<NullRenderBackend>(kWidest);
    auto engine = std::make_unique<Engine>(std::move(o));
    engine->loop().setRendering(true);
    engine->start("world1-1");
    return engine;
}

Vec3 cameraAt(Engine& e) { return e.world().findObjectOfType<CameraFollow>()->transform().position(); }

/// One pixel of the view, in world units.
float pixel(Engine& e) {
    const Camera* cam = e.world().findObjectOfType<CameraFollow>()->get<Camera>();
    return 2 * cam->orthographicSize / kWidest.y;
}

void stepUntilPlaying(Engine& e) {
    for (int i = 0; i < 600 && GameManager::Instance->State != GameState::Playing; ++i) { e.step(); }
    ASSERT_EQ(GameManager::Instance->State, GameState::Playing);
}

constexpr int kSettleFrames = 180;

}  // namespace

TEST(ContinueFramingScenario, AfterAPitDeathTheCameraFramesThePlayerAsAtTheStart) {
    auto fresh = startWorld11();
    stepUntilPlaying(*fresh);
    for (int i = 0; i < kSettleFrames; ++i) { fresh->step(); }
    const Vec3 atStart = cameraAt(*fresh);
    const Vec3 playerAtStart = fresh->world().findObjectOfType<Player>()->transform().position();
    const float px = pixel(*fresh);
    fresh.reset();

    auto run = startWorld11();
    stepUntilPlaying(*run);
    World& world = run->world();
    // Drop the player into the first pit; the camera follows it down until it dies.
    const KillPlayerOnTouch* pit = nullptr;
    for (const KillPlayerOnTouch* k : world.findObjectsOfType<KillPlayerOnTouch>()) {
        if (!pit || k->transform().position().x < pit->transform().position().x) { pit = k; }
    }
    ASSERT_NE(pit, nullptr);
    const Bounds hole = pit->get<Collider>()->bounds();
    Player* player = world.findObjectOfType<Player>();
    player->transform().setPosition(Vec3{hole.center.x, hole.max().y + 4, 0});
    for (int i = 0; i < 300 && GameManager::Instance->State == GameState::Playing; ++i) { run->step(); }
    ASSERT_EQ(GameManager::Instance->State, GameState::Dead);
    const float cameraAtDeath = cameraAt(*run).y;
    ASSERT_LT(cameraAtDeath, atStart.y - 1) << "the fall never took the camera down";
    for (int i = 0; i < 90; ++i) { run->step(); }

    MenuManager::Instance->GotoCheckPoint();
    run->step();
    // Placed at once, not swept up from the pit.
    EXPECT_NEAR(cameraAt(*run).y, atStart.y, 4 * px) << "the view sweeps up from the pit";
    for (int i = 0; i < kSettleFrames; ++i) { run->step(); }
    ASSERT_NEAR(player->transform().position().y, playerAtStart.y, 1e-3f);
    EXPECT_NEAR(cameraAt(*run).x, atStart.x, px);
    EXPECT_NEAR(cameraAt(*run).y, atStart.y, px);
}
