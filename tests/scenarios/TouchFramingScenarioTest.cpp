// Where the player stands on screen when a life begins: at the level's start and after Continue at
// every checkpoint, in every shipped level, at the screen shapes the window gives (logical 720 px
// high). The on-screen button clusters sit in the lower corners; the player must not start under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/MemoryPrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/runner/Engine.h"
#include "engine/ui/UiSystem.h"
#include "flow/CheckPoint.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "movement/CameraFollow.h"
#include "movement/Controller2D.h"
#include "movement/Player.h"
#include "objects/ResetBoundCamera.h"

using namespace cloudhop;

namespace {

struct Shape {
    const char* name;
    Vec2 logical;
};
const Shape kShapes[] = {{"16:9", {1280, 720}}, {"4:3", {960, 720}}, {"20:9", {1600, 720}}};
// Every shipped level with a player (the sandbox is a physics playground watched by a still camera).
const char* const kLevels[] = {"movement-lab", "combat-lab", "enemy-lab", "world1-1", "world1-2",
                               "world1-3",     "world1-4",   "world2-1",  "world2-2", "world2-3",
                               "world2-4",     "world3-1",   "world3-2",  "world3-3", "world3-4"};

Rect unite(Rect a, Rect b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(Rect a, Rect b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

class Level {
public:
    Level(const std::string& name, Vec2 screen) {
        Log::instance().setEcho(false);
        EngineOptions o;
        o.assetsRoot = std::string(CLOUDHOP_SOURCE_DIR) + "/assets";
        o.prefs = std::make_unique<MemoryPrefStore>();
        o.loadSettings = false;
        o.renderBackend = std::make_unique<NullRenderBackend>(screen);
        engine = std::make_unique<Engine>(std::move(o));
        engine->loop().setRendering(true);
        engine->start(name);
        step(130);  // placed at the first checkpoint, past the start panel
        camera = engine->world().findObjectOfType<CameraFollow>();
        player = engine->world().findObjectOfType<Player>();
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) { engine->step(); }
    }
    /// Runs until the camera has come to rest on the standing player (at most 10 s).
    void settle() {
        Vec3 last = camera->transform().position();
        int still = 0;
        for (int i = 0; i < 600 && still < 10; ++i) {
            step(1);
            const Vec3 now = camera->transform().position();
            still = std::fabs(now.x - last.x) + std::fabs(now.y - last.y) < 1e-4f ? still + 1 : 0;
            last = now;
        }
    }
    /// The player's box on screen.
    Rect playerOnScreen() const {
        const Bounds b = player->controller->boxcollider->bounds();
        const Camera* cam = camera->get<Camera>();
        const Vec3 a = cam->worldToScreen({b.min().x, b.max().y, 0});
        const Vec3 c = cam->worldToScreen({b.max().x, b.min().y, 0});
        return {a.x, a.y, c.x - a.x, c.y - a.y};
    }
    Rect cluster(const std::vector<const char*>& buttons) {
        std::optional<Rect> out;
        for (const char* b : buttons) {
            const Rect r = engine->ui().rectOf(*engine->world().find(std::string("Canvas/GUI/Controls/") + b)).value();
            out = out ? unite(*out, r) : r;
        }
        return *out;
    }
    /// Continue at checkpoint `index`, as a player who had come that far: the camera bounds the way
    /// there moved forward, then a death and the game-over panel's Continue.
    void continueAt(int index) {
        LevelManager* lm = LevelManager::Instance;
        CheckPoint* checkpoint = lm->checkpoints[static_cast<size_t>(index)].get();
        const float x = checkpoint->transform().position().x;
        std::vector<ResetBoundCamera*> resets = engine->world().findObjectsOfType<ResetBoundCamera>();
        std::sort(resets.begin(), resets.end(),
                  [](auto* a, auto* b) { return a->transform().position().x < b->transform().position().x; });
        for (ResetBoundCamera* r : resets) {
            const auto* trigger = r->get<BoxCollider>();
            if (trigger && trigger->bounds().min().x < x) { camera->_min = r->transform().position().xy(); }
        }
        lm->currentCheckpointIndex = index;
        lm->KillPlayer();
        step(90);
        GameManager::Instance->GotoCheckPoint();
        step(2);
    }

    std::unique_ptr<Engine> engine;
    CameraFollow* camera = nullptr;
    Player* player = nullptr;
};

}  // namespace

TEST(TouchFramingScenario, EveryLifeBeginsClearOfTheButtonClusters) {
    for (const char* name : kLevels) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(testing::Message() << name << " at " << shape.name);
            Level level(name, shape.logical);
            ASSERT_TRUE(level.camera && level.player && LevelManager::Instance);
            const Rect left = level.cluster({"Left", "Right", "Down"});
            const Rect right = level.cluster({"Jump", "Punch", "Shoot"});
            const int checkpoints = static_cast<int>(LevelManager::Instance->checkpoints.size());
            for (int i = 0; i < std::max(1, checkpoints); ++i) {
                if (i > 0) { level.continueAt(i); }
                level.settle();
                const Rect p = level.playerOnScreen();
                SCOPED_TRACE(testing::Message()
                             << "checkpoint " << i << ": player at " << p.x << "," << p.y << " " << p.w << "x" << p.h);
                EXPECT_GT(p.w, 4.0f);  // the projection is real: a body of some pixels, on screen
                EXPECT_TRUE(p.x >= 0 && p.x + p.w <= shape.logical.x && p.y >= 0 && p.y + p.h <= shape.logical.y);
                EXPECT_FALSE(overlap(p, left)) << "under the left buttons";
                EXPECT_FALSE(overlap(p, right)) << "under the right buttons";
            }
        }
    }
}
