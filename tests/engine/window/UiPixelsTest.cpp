// HUD pictures through SDL's own renderer at screen sizes whose scale from the layout's pixels is
// a fraction (1024 × 768 and 1366 × 768 put 1.0667 output pixels on a logical one): every art
// pixel of an icon must cover the same number of output pixels, with no blended ones between.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ImageWriter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlSurfaceTarget.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using namespace cloudhop;

namespace {

constexpr int kArt = 16;  // the icon: a 16 × 16 checkerboard of single art pixels
constexpr uint8_t kLight[3] = {240, 200, 0};
constexpr uint8_t kDark[3] = {120, 100, 0};

enum class Px { Background, Light, Dark, Mixed };

Px kind(const uint8_t* p) {
    if (p[0] == 0 && p[1] == 0 && p[2] == 0) { return Px::Background; }
    if (p[0] == kLight[0] && p[1] == kLight[1] && p[2] == kLight[2]) { return Px::Light; }
    if (p[0] == kDark[0] && p[1] == kDark[1] && p[2] == kDark[2]) { return Px::Dark; }
    return Px::Mixed;
}

/// The lengths of the light and dark runs along a line of pixels; `mixed` counts pixels that are
/// neither art colour nor the background.
std::vector<int> runs(const std::vector<const uint8_t*>& line, int& mixed) {
    std::vector<int> out;
    Px last = Px::Background;
    for (const uint8_t* p : line) {
        const Px k = kind(p);
        mixed += k == Px::Mixed;
        if (k == Px::Light || k == Px::Dark) {
            if (k == last) {
                ++out.back();
            } else {
                out.push_back(1);
            }
        }
        last = k;
    }
    return out;
}

struct Screen {
    int width, height;
    float icon;  ///< the icons' layout size
};

class UiPixelsTest : public ::testing::TestWithParam<Screen> {
protected:
    UiPixelsTest() {
        Log::instance().setEcho(false);
        std::vector<uint8_t> rgba;
        for (int y = 0; y < kArt; ++y) {
            for (int x = 0; x < kArt; ++x) {
                const uint8_t* c = (x + y) % 2 == 0 ? kLight : kDark;
                rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
            }
        }
        std::string error;
        const std::vector<uint8_t> png = ImageWriter::encodePng(kArt, kArt, rgba, error);
        EXPECT_FALSE(png.empty()) << error;
        texture.path = (dir / "icon.png").string();
        std::ofstream(texture.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        texture.width = texture.height = kArt;
        icon.texture = &texture;
        icon.pixels = {0, 0, kArt, kArt};
    }

    test::TempFolder dir;
    Texture texture{"icon"};
    Sprite icon{"icon/0"};
    World world;
    UiSystem ui;
};

TEST_P(UiPixelsTest, EveryArtPixelOfAHudIconCoversTheSameWholeNumberOfOutputPixels) {
    const Screen s = GetParam();
    auto target = SdlSurfaceTarget::make(s.width, s.height);
    ASSERT_NE(target, nullptr);
    auto b = std::make_unique<SdlRenderBackend>(target->renderer(), Vec2{1280, 720}, "");
    SdlRenderBackend* backend = b.get();
    backend->setAdaptiveLogicalSize({1280, 720});
    RenderSystem render(std::move(b));
    render.drawUi = [&](RenderBackend& rb) { ui.draw(world, rb); };
    world.services().render = &render;

    SceneObject& canvas = world.create("Canvas");
    canvas.add<Canvas>();
    // Icons the way the HUD places them: a corner anchor with an offset, and the screen's centre,
    // at a size that is no whole multiple of the art at these scales.
    struct Placed {
        Vec2 anchor, position, size;
    };
    const Placed icons[] = {{{0, 1}, {61.3f, -47.7f}, {s.icon, s.icon}},
                            {{0.5f, 0.5f}, {0.4f, 0.3f}, {s.icon, s.icon}}};
    for (const Placed& p : icons) {
        SceneObject& o = world.create("Icon", &canvas);
        UiRect& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = p.anchor;
        r.anchoredPosition = p.position;
        r.sizeDelta = p.size;
        o.add<UiImage>().sprite = &icon;
    }

    render.render(world);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(backend->readPixels(w, h, px));
    const auto at = [&](int x, int y) { return px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4; };

    // Every row and every column that crosses an icon: its art pixels come out one size.
    int mixed = 0, lines = 0;
    int size = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int count = pass == 0 ? h : w, length = pass == 0 ? w : h;
        for (int i = 0; i < count; ++i) {
            std::vector<const uint8_t*> line;
            line.reserve(static_cast<size_t>(length));
            for (int j = 0; j < length; ++j) { line.push_back(pass == 0 ? at(j, i) : at(i, j)); }
            const std::vector<int> r = runs(line, mixed);
            if (r.empty()) { continue; }
            ++lines;
            ASSERT_EQ(r.size() % kArt, 0u) << (pass == 0 ? "row " : "column ") << i << ": an art pixel went missing";
            for (int n : r) {
                if (size == 0) { size = n; }
                ASSERT_EQ(n, size) << s.width << "x" << s.height << (pass == 0 ? " row " : " column ") << i;
            }
        }
    }
    EXPECT_EQ(mixed, 0) << "pixels blended between art pixels";
    EXPECT_GT(lines, 0) << "no icon was drawn";
    // Whole art pixels change an icon's size a little: never so much that it leaves its place.
    const float wanted = s.icon * canvas.get<Canvas>()->scaleFactor() * backend->outputScale();
    EXPECT_LE(float(kArt * size), 1.1f * wanted);
    EXPECT_GT(float(kArt * size), 0.7f * wanted);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiPixelsTest,
                         // 38 pixels at 1366 × 768 is 2.53 output pixels an art pixel: rounded up, the
                         // icon would grow by a sixth.
                         ::testing::Values(Screen{1024, 768, 64}, Screen{1366, 768, 64}, Screen{1920, 1080, 64},
                                           Screen{1366, 768, 38}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
                                    std::to_string(static_cast<int>(info.param.icon));
                         });

// Touch buttons on phones: a 128-pixel face in a 128-pixel touch area, 1.79 output pixels an art
// pixel on an 844 × 390 phone, must not be drawn at one output pixel an art pixel (half its size).
struct Phone {
    int width, height;  ///< output pixels
};

class ButtonFaceTest : public ::testing::TestWithParam<Phone> {};

TEST_P(ButtonFaceTest, AButtonsFaceIsDrawnTheSizeOfTheAreaItCatchesPointersIn) {
    Log::instance().setEcho(false);
    const Phone phone = GetParam();
    constexpr int kFace = 128;
    test::TempFolder dir;
    // Two faces of one opaque colour each, told apart in the frame.
    const uint8_t colours[2][3] = {{250, 40, 40}, {40, 250, 40}};
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> rgba;
        for (int k = 0; k < kFace * kFace; ++k) {
            rgba.insert(rgba.end(), {colours[i][0], colours[i][1], colours[i][2], 255});
        }
        std::string error;
        const std::vector<uint8_t> png = ImageWriter::encodePng(kFace, kFace, rgba, error);
        ASSERT_FALSE(png.empty()) << error;
        auto& t = textures.emplace_back(std::make_unique<Texture>("face" + std::to_string(i)));
        t->path = (dir / ("face" + std::to_string(i) + ".png")).string();
        std::ofstream(t->path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        t->width = t->height = kFace;
        auto& sp = sprites.emplace_back(std::make_unique<Sprite>("face" + std::to_string(i) + "/0"));
        sp->texture = t.get();
        sp->pixels = {0, 0, kFace, kFace};
    }

    auto target = SdlSurfaceTarget::make(phone.width, phone.height);
    ASSERT_NE(target, nullptr);
    auto b = std::make_unique<SdlRenderBackend>(target->renderer(), Vec2{1280, 720}, "");
    SdlRenderBackend* backend = b.get();
    backend->setAdaptiveLogicalSize({1280, 720});
    RenderSystem render(std::move(b));
    World world;
    UiSystem ui;
    render.drawUi = [&](RenderBackend& rb) { ui.draw(world, rb); };
    world.services().render = &render;
    SceneObject& canvas = world.create("Canvas");
    canvas.add<Canvas>();
    // Placed as the level's Left touch button and its pause button are.
    struct Placed {
        Vec2 anchor, pivot, position;
    };
    const Placed placed[2] = {{{0, 0}, {0.5f, 0.5f}, {110, 110}}, {{1, 1}, {1, 1}, {-8, -8}}};
    std::vector<SceneObject*> buttons;
    for (int i = 0; i < 2; ++i) {
        SceneObject& o = world.create("Button" + std::to_string(i), &canvas);
        UiRect& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = placed[i].anchor;
        r.pivot = placed[i].pivot;
        r.anchoredPosition = placed[i].position;
        r.sizeDelta = {kFace, kFace};
        o.add<UiImage>().sprite = sprites[static_cast<size_t>(i)].get();
        o.add<UiButton>();
        buttons.push_back(&o);
    }

    render.render(world);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(backend->readPixels(w, h, px));
    const float out = backend->outputScale();
    for (int i = 0; i < 2; ++i) {
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
                if (p[0] == colours[i][0] && p[1] == colours[i][1] && p[2] == colours[i][2]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        ASSERT_GE(x1, x0) << "button " << i << " was not drawn";
        const std::optional<Rect> area = ui.rectOf(*buttons[static_cast<size_t>(i)]);
        ASSERT_TRUE(area);
        const float artPixel = area->w * out / kFace;
        EXPECT_NEAR(float(x1 - x0 + 1), area->w * out, artPixel + 1)
            << phone.width << "x" << phone.height << " button " << i;
        EXPECT_NEAR(float(y1 - y0 + 1), area->h * out, artPixel + 1)
            << phone.width << "x" << phone.height << " button " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ButtonFaceTest,
                         // 844 × 390 and 390 × 844 at three device pixels a CSS pixel, 412 × 915 at 2.6.
                         ::testing::Values(Phone{2532, 1170}, Phone{1170, 2532}, Phone{1071, 2379}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
