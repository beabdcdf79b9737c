// What drawing a level costs each frame, over the recording backend: a long tile map, a few hundred
// sprites (some far out of view), tiled water and background strips, and animators stepping them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileLayerRenderer.h"

namespace {

using namespace cloudhop;

struct Level {
    Level() {
        texture.width = texture.height = 512;
        for (size_t i = 0; i < frames.size(); ++i) {
            frames[i].texture = &texture;
            // Frames sit side by side in 32-pixel cells: frame 3 starts at x = 96.
            frames[i].pixels = {float(i) * 32, 0, 32, 32};
        }
        AnimState run;
        run.name = "run";
        run.frames = {&frames[0], &frames[1], &frames[2], &frames[3]};
        controller.states.push_back(run);

        auto backend = std::make_unique<NullRenderBackend>(Vec2{1920, 1080});
        render = std::make_unique<RenderSystem>(std::move(backend));
        world.services().render = render.get();
        // Lets loop.step() reach the renderer; BM_RenderLevelFrame calls render() directly
        // instead.
        loop.addSystem(*render);

        SceneObject& cam = world.create("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.add<Camera>();

        auto& layer = world.create("Ground").add<TileLayerRenderer>();
        layer.width = 1000;
        layer.height = 60;
        layer.origin = {0, 30};
        layer.cells.resize(size_t(layer.width) * size_t(layer.height));
        for (size_t i = 0; i < layer.cells.size(); ++i) {
            // Leaves 20,000 of the 60,000 cells empty. As 1000 % 3 is 1, the gaps shift from row
            // to row instead of forming columns: row 0 starts with a gap, row 1 has its first at
            // column 2.
            if (i % 3 != 0) { layer.cells[i] = {&frames[i % 4], uint8_t(i % 8)}; }
        }
        for (int i = 0; i < 400; ++i) {
            SceneObject& o = world.create("Thing");
            // Spreads the sprites over x = 0 to 997.5, so a camera at one place has many of them
            // far away.
            o.transform().setPosition({float(i) * 2.5f, float(i % 7) - 3});
            auto& r = o.add<SpriteRenderer>();
            r.sprite = &frames[0];
            // Neighbours get different orders, 0 to 4, so draw order isn't creation order.
            r.sortingOrder = i % 5;
            o.add<Animator>().controller = &controller;
        }
        for (int i = 0; i < 4; ++i) {
            auto& strip = world.create("Strip").add<SpriteRenderer>();
            strip.sprite = &frames[1];
            strip.tiledSize = {1000, 4};
            strip.textureOffset = {0.3f * float(i), 0};
            // Orders -10 to -7 put the strips below the sprites' 0 to 4.
            strip.sortingOrder = -10 + i;
            strip.transform().setPosition({500, float(i) * 3 - 8});
        }
    }

    // Must stay above loop, whose initializer uses it: members are initialized in declaration
    // order.
    World world;
    FrameLoop loop{world};
    std::unique_ptr<RenderSystem> render;
    Camera* camera = nullptr;
    Texture texture{"bench"};
    // Cells, sprites and the animation state hold pointers to these elements, so the vector must
    // not grow or be reassigned once the constructor has run.
    std::vector<Sprite> frames{Sprite("a"), Sprite("b"), Sprite("c"), Sprite("d")};
    AnimatorController controller{"bench"};
};

void BM_RenderLevelFrame(benchmark::State& state) {
    Level level;
    float x = 0;
    for (auto _ : state) {
        // Pans 0.2 units a frame and wraps past 900, about 4,500 frames a sweep, so the timing
        // averages over different views.
        x = x > 900 ? 0 : x + 0.2f;
        level.camera->transform().setPosition({x, 0, -10});
        level.render->render(level.world);
    }
    // Read after the loop, so it describes the last frame only and depends on where the camera
    // stopped.
    state.counters["quads"] = double(level.render->lastStats().tileQuads + level.render->lastStats().spriteQuads);
}
BENCHMARK(BM_RenderLevelFrame);

// The camera isn't moved here, unlike in BM_RenderLevelFrame.
void BM_WholeFrameWithAnimators(benchmark::State& state) {
    Level level;
    for (auto _ : state) { level.loop.step(); }
}
BENCHMARK(BM_WholeFrameWithAnimators);

}  // namespace
