// What drawing the world on whole art pixels costs with SDL's software renderer, the slowest a
// player can end up with: a screen of level tiles (one art pixel on two logical pixels) and a few
// sprites, drawn either through the renderer's own fractional scale (arg 0: what tiles looked like
// with hairline seams) or on the whole-pixel target (arg 1: the output itself, or a picture scaled
// once where the scale has no whole multiple).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ImageWriter.h"
#include "engine/core/Log.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlSurfaceTarget.h"
#include "engine/render/Sprite.h"

namespace {

using namespace cloudhop;

struct Scene {
    Scene(int w, int h) {
        Log::instance().setEcho(false);
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool opaque = y < 32;  // tiles on top, see-through sprites below
                rgba.insert(rgba.end(), {uint8_t(x * 4), uint8_t(y * 4), 90, uint8_t(opaque || (x + y) % 3 ? 255 : 0)});
            }
        }
        std::string error;
        const std::vector<uint8_t> png = ImageWriter::encodePng(64, 64, rgba, error);
        path = (std::filesystem::temp_directory_path() / "cloudhop-world-bench.png").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        texture.path = path;
        texture.width = texture.height = 64;
        target = SdlSurfaceTarget::make(w, h);
        backend = std::make_unique<SdlRenderBackend>(target->renderer(), Vec2{1280, 720}, "");
        backend->setAdaptiveLogicalSize({1280, 720});
    }
    ~Scene() { std::filesystem::remove(path); }

    void frame(bool wholePixels, float cameraX) {
        backend->beginFrame(Color::bytes(100, 160, 230));
        const float scale = wholePixels ? backend->beginWorld(2).scale : 1.0f;
        const Vec2 logical = backend->screenSize();
        const float tile = 64 * scale;
        DrawQuad q;
        q.texture = &texture;
        q.source = {0, 0, 32, 32};
        const float offset = -std::fmod(cameraX * 64, 64.0f) * scale;
        for (float y = 360 * scale; y < logical.y * scale; y += tile) {
            for (float x = offset; x < logical.x * scale; x += tile) {
                q.dest = {x, y, tile, tile};
                backend->drawQuad(q);
            }
        }
        q.source = {0, 32, 32, 32};
        for (int i = 0; i < 20; ++i) {
            q.dest = {(float(i) * 61.3f + cameraX * 7) * scale, (100 + float(i % 5) * 40) * scale, 64 * scale,
                      64 * scale};
            backend->drawQuad(q);
        }
        if (wholePixels) { backend->endWorld(); }
        backend->endFrame();
    }

    std::string path;
    Texture texture{"bench"};
    std::unique_ptr<SdlSurfaceTarget> target;
    std::unique_ptr<SdlRenderBackend> backend;
};

void BM_WorldFrameSoftware(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const bool whole = state.range(0) != 0;
    float x = 0;
    for (auto _ : state) {
        x += 0.013f;
        scene.frame(whole, x);
    }
    state.SetLabel(whole ? (scene.backend->staged() ? "whole pixels, staged" : "whole pixels, direct")
                         : "fractional scale");
}
BENCHMARK(BM_WorldFrameSoftware)
    ->ArgsProduct({{0, 1}, {1280}, {720}})
    ->ArgsProduct({{0, 1}, {1920}, {1080}})
    ->ArgsProduct({{0, 1}, {1024}, {768}})
    ->ArgsProduct({{0, 1}, {2400}, {1080}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
