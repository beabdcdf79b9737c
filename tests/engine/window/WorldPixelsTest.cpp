// The world through SDL's own renderer at the screen sizes players use: a solid tiled area must
// show no sky between its tiles, and every art pixel must come out the same size on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ImageWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlSurfaceTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileLayerRenderer.h"

using namespace cloudhop;

namespace {

// The tile: columns of one art pixel in two shades of one hue (no blue, red 1.2 × green), so any
// mixing with the blue sky or the magenta neighbours in the sheet shows as blue.
constexpr uint8_t kLight[3] = {240, 200, 0};
constexpr uint8_t kDark[3] = {120, 100, 0};

std::vector<uint8_t> atlas() {
    // 64 × 64: the tile top left, magenta beside and below it, a clear corner.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (x < 32 && y < 32) {
                const uint8_t* c = x % 2 == 0 ? kLight : kDark;
                rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
            } else if (x >= 32 && y >= 32) {
                rgba.insert(rgba.end(), {0, 0, 0, 0});
            } else {
                rgba.insert(rgba.end(), {255, 0, 255, 255});
            }
        }
    }
    return rgba;
}

struct Screen {
    int width, height;
    float outputPerArtPixel;  ///< 720 logical rows show 360 art pixels
};

class WorldPixelsTest : public ::testing::TestWithParam<Screen> {
protected:
    WorldPixelsTest() {
        Log::instance().setEcho(false);
        std::string error;
        const std::vector<uint8_t> png = ImageWriter::encodePng(64, 64, atlas(), error);
        EXPECT_FALSE(png.empty()) << error;
        texture.path = (dir / "atlas.png").string();
        std::ofstream(texture.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        texture.width = texture.height = 64;
        tile.texture = &texture;
        tile.pixels = {0, 0, 32, 32};
    }

    void open(const Screen& s) {
        target = SdlSurfaceTarget::make(s.width, s.height);
        ASSERT_NE(target, nullptr);
        auto b = std::make_unique<SdlRenderBackend>(target->renderer(), Vec2{1280, 720}, "");
        backend = b.get();
        backend->setAdaptiveLogicalSize({1280, 720});
        render = std::make_unique<RenderSystem>(std::move(b));
        world.services().render = render.get();
        SceneObject& cam = world.create("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.add<Camera>();
        camera->orthographicSize = 5.625f;  // the level camera: one art pixel on two logical pixels
        camera->background = Color::bytes(40, 60, 200);
        auto& layer = world.create("Ground").add<TileLayerRenderer>();
        layer.width = 80;
        layer.height = 40;
        layer.origin = {-40, 20};
        layer.cells.assign(size_t(layer.width) * size_t(layer.height), {&tile, 0});
    }

    // Weight of the light shade in a pixel of the tile: 1 light, 0 dark.
    static float light(const uint8_t* p) { return (float(p[1]) - kDark[1]) / float(kLight[1] - kDark[1]); }

    test::TempFolder dir;
    Texture texture{"atlas"};
    Sprite tile{"atlas/0"};
    std::unique_ptr<SdlSurfaceTarget> target;
    World world;
    std::unique_ptr<RenderSystem> render;
    SdlRenderBackend* backend = nullptr;
    Camera* camera = nullptr;
};

TEST_P(WorldPixelsTest, ASolidTiledAreaShowsNoSkyAndEveryArtPixelIsTheSameSize) {
    const Screen s = GetParam();
    open(s);
    // Camera places that put tile edges on every kind of fraction of an output pixel.
    for (const Vec2 at : {Vec2{0, 0}, Vec2{3.37f, 0.61f}, Vec2{-7.015f, 1.2345f}, Vec2{11.1111f, -2.71f}}) {
        camera->transform().setPosition({at.x, at.y, -10});
        render->render(world);
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        ASSERT_TRUE(backend->readPixels(w, h, px));
        int foreign = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            const bool tileColour = px[i + 2] <= 3 && std::abs(float(px[i]) - 1.2f * float(px[i + 1])) <= 6;
            foreign += !tileColour;
        }
        EXPECT_EQ(foreign, 0) << s.width << "x" << s.height << " camera at " << at.x << "," << at.y;

        // Along a row, each art pixel's share of the light or dark shade: its run of pixels plus
        // the parts of the mixed pixels at either side. Nearest scaling at a fractional scale
        // gives some art pixels a whole output pixel more than others.
        const uint8_t* row = px.data() + size_t(h / 2) * size_t(w) * 4;
        std::vector<float> shares;
        float share = 0, edge = 0;
        bool isLight = light(row) >= 0.5f;
        for (int x = 0; x < w; ++x) {
            const float l = light(row + size_t(x) * 4);
            const bool nowLight = l >= 0.5f;
            if (nowLight != isLight) {
                shares.push_back(share + (isLight ? l : 1 - l));
                share = edge;
                isLight = nowLight;
            }
            share += isLight ? l : 1 - l;
            edge = isLight ? 1 - l : l;  // this pixel's part of the other shade, for its next run
        }
        ASSERT_GT(shares.size(), 100u);
        float lo = 1e9f, hi = 0;
        for (size_t i = 1; i < shares.size(); ++i) {  // the first run starts at the screen's edge
            lo = std::min(lo, shares[i]);
            hi = std::max(hi, shares[i]);
        }
        EXPECT_NEAR(lo, s.outputPerArtPixel, 0.45f) << s.width << "x" << s.height;
        EXPECT_NEAR(hi, s.outputPerArtPixel, 0.45f) << s.width << "x" << s.height;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WorldPixelsTest,
                         ::testing::Values(Screen{1280, 720, 2.0f}, Screen{1920, 1080, 3.0f}, Screen{2400, 1080, 3.0f},
                                           Screen{1024, 768, 2.0f * 768 / 720}, Screen{1366, 768, 2.0f * 768 / 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
