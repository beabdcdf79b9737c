// movement-lab's camera bound reset, played at the widest screen shape the window offers: the view
// does not jump when the bound moves, and the player cannot walk back out of the view after it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/SdlLetterbox.h"
#include "engine/runner/Engine.h"
#include "movement/CameraFollow.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "objects/ResetBoundCamera.h"

using namespace cloudhop;

namespace {

const std::filesystem::path kSource = CLOUDHOP_SOURCE_DIR;

class CameraBoundScenario : public ::testing::Test {
protected:
    CameraBoundScenario() {
        Log::instance().setEcho(false);
        EngineOptions o;
        o.assetsRoot = (kSource / "assets").string();
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        o.renderBackend = std::make_unique<NullRenderBackend>(kWidest);
        engine = std::make_unique<Engine>(std::move(o));
        engine->loop().setRendering(true);
        engine->start("movement-lab");
        World& world = engine->world();
        camera = world.findObjectOfType<CameraFollow>();
        player = world.findObjectOfType<Player>();
        reset = world.findObjectOfType<ResetBoundCamera>();
    }
    void step() {
        script.feed(engine->input(), engine->world().time().frameCount + 1);
        engine->step();
    }
    float halfViewWidth() const {
        const Camera* cam = camera->get<Camera>();
        return cam->orthographicSize * kWidest.x / kWidest.y;
    }
    Bounds playerBox() const { return player->controller->boxcollider->bounds(); }

    static inline const Vec2 kWidest = SdlLetterbox::logicalFor(2100, 900, {1280, 720});  // 21:9
    std::unique_ptr<Engine> engine;
    InputScript script = InputScript::load((kSource / "tests/scenarios/inputs/movement-lab-win.in").string());
    CameraFollow* camera = nullptr;
    Player* player = nullptr;
    ResetBoundCamera* reset = nullptr;
};

}  // namespace

TEST_F(CameraBoundScenario, TheTriggerLiesFarEnoughAheadOfItsBoundForTheWidestView) {
    ASSERT_TRUE(camera && reset);
    const auto* trigger = reset->get<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    const float nearFace = trigger->offset.x - trigger->size.x / 2;
    // Entering it, the player's box is at most half the focus box behind the camera's aim, and the
    // look-ahead may still point back: the bound must then lie behind the view's left edge.
    EXPECT_GE(nearFace, halfViewWidth() + camera->lookAheadDstX + camera->focusAreaSize.x / 2);
}

TEST_F(CameraBoundScenario, TheResetMovesTheViewNoFasterThanItsFollowAndTheWayBackIsWalled) {
    ASSERT_TRUE(camera && player && reset);
    const float levelMinX = camera->_min.x;
    float resetAt = levelMinX;
    int resetFrame = -1;
    for (int frame = 1; frame <= 1300 && resetFrame < 0; ++frame) {
        const float x0 = camera->transform().position().x;
        const float look0 = camera->currentLookAheadX;
        step();
        if (frame < 10) { continue; }  // the first frames place the camera inside the level at once
        const float moved = std::fabs(camera->transform().position().x - x0);
        const float follow = std::fabs(camera->focusArea.velocity.x) + std::fabs(camera->currentLookAheadX - look0);
        EXPECT_LE(moved, follow + 1e-3f) << "frame " << frame << ": the bound dragged the view";
        if (camera->_min.x != levelMinX) {
            resetFrame = frame;
            resetAt = camera->_min.x;
        }
    }
    ASSERT_GE(resetFrame, 0) << "the player never reached the bound reset";
    const float halfView = halfViewWidth();
    EXPECT_LE(resetAt, camera->transform().position().x - halfView) << "the new bound lies behind the view";

    // Turn back and try to leave the view to the left, hopping over whatever is in the way.
    script = InputScript();  // the rest of the winning run no longer plays
    Input& in = engine->input();
    in.queueKey(Key::Right, false);
    in.queueKey(Key::Left, true);
    float leftmost = playerBox().min().x;
    for (int i = 0; i < 900; ++i) {
        if (i % 40 == 0) { in.queueKey(Key::Space, true); }
        if (i % 40 == 20) { in.queueKey(Key::Space, false); }
        step();
        const Bounds box = playerBox();
        leftmost = std::min(leftmost, box.min().x);
        ASSERT_GE(box.min().x, camera->transform().position().x - halfView - 0.05f) << "out of the view, step " << i;
    }
    EXPECT_NEAR(leftmost, resetAt, 0.1f) << "walked up to the edge and no further";
}
