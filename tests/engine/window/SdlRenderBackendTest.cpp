#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "engine/assets/ImageWriter.h"
#include "engine/core/Log.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/SdlPixelText.h"
#include "engine/render/SdlPrescaler.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlSurfaceTarget.h"
#include "engine/render/Sprite.h"

using namespace cloudhop;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

const Color kSky = Color::bytes(40, 60, 200);

class SdlRenderBackendTest : public ::testing::Test {
protected:
    SdlRenderBackendTest() {
        Log::instance().setEcho(false);
        Log::instance().clear();
    }
    void open(int w, int h) {
        backend.reset();
        target = SdlSurfaceTarget::make(w, h);
        ASSERT_NE(target, nullptr);
        backend = std::make_unique<SdlRenderBackend>(target->renderer(), Vec2{1280, 720},
                                                     CLOUDHOP_SOURCE_DIR "/assets/fonts/pixel.json");
    }
    /// A texture from RGBA rows, written as a PNG the backend loads like any other.
    Texture& texture(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
        std::string error;
        const std::string path = (dir / (name + ".png")).string();
        const std::vector<uint8_t> png = ImageWriter::encodePng(w, h, rgba, error);
        EXPECT_FALSE(png.empty()) << error;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        textures.push_back(std::make_unique<Texture>(name));
        Texture& t = *textures.back();
        t.path = path;
        t.width = w;
        t.height = h;
        return t;
    }
    /// Red | blue, one pixel each.
    Texture& redBlue() { return texture("redblue", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}); }
    void read() { ASSERT_TRUE(backend->readPixels(width, height, pixels)); }
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static DrawQuad quad(const Texture* t, Rect src, Rect dest) {
        DrawQuad q;
        q.texture = t;
        q.source = src;
        q.dest = dest;
        return q;
    }

    test::TempFolder dir;
    std::vector<std::unique_ptr<Texture>> textures;  // outlive the backend, as the asset cache's do
    std::unique_ptr<SdlSurfaceTarget> target;
    std::unique_ptr<SdlRenderBackend> backend;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

TEST_F(SdlRenderBackendTest, DrawsQuadsFlippedTintedAndPlain) {
    open(1280, 720);
    Texture& t = redBlue();
    backend->beginFrame(kSky);
    backend->drawQuad(quad(&t, {0, 0, 2, 1}, {0, 0, 200, 100}));
    DrawQuad flipped = quad(&t, {0, 0, 2, 1}, {0, 100, 200, 100});
    flipped.flipX = true;
    backend->drawQuad(flipped);
    DrawQuad blueOnly = quad(&t, {1, 0, 1, 1}, {300, 0, 50, 50});  // one cell of the sheet
    backend->drawQuad(blueOnly);
    DrawQuad tinted = quad(&t, {0, 0, 1, 1}, {400, 0, 50, 50});
    tinted.color = {0.5f, 1, 1, 1};
    backend->drawQuad(tinted);
    DrawQuad plain;
    plain.dest = {600, 0, 50, 50};
    plain.color = Color::bytes(0, 255, 0);
    backend->drawQuad(plain);
    DrawQuad half = plain;
    half.dest = {700, 0, 50, 50};
    half.color = {1, 1, 1, 0.5f};
    backend->drawQuad(half);
    backend->endFrame();
    read();
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(at(50, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(150, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(50, 150), (Rgb{0, 0, 255}));  // mirrored
    EXPECT_EQ(at(150, 150), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(325, 25), (Rgb{0, 0, 255}));
    EXPECT_NEAR(at(425, 25).r, 128, 2);  // colour times the tint
    EXPECT_EQ(at(625, 25), (Rgb{0, 255, 0}));
    const Rgb blend = at(725, 25);  // half white over the sky
    EXPECT_NEAR(blend.r, (255 + 40) / 2, 2);
    EXPECT_NEAR(blend.b, (255 + 200) / 2, 2);
    EXPECT_EQ(at(1000, 600), (Rgb{40, 60, 200}));
}

TEST_F(SdlRenderBackendTest, RotatesQuadsAndDrawsThickLines) {
    open(1280, 720);
    backend->beginFrame(Color::black());
    DrawQuad bar;
    bar.dest = {500, 340, 200, 40};  // a wide bar turned upright
    bar.rotation = 90;
    bar.color = Color::white();
    backend->drawQuad(bar);
    backend->drawLine({100, 600}, {300, 600}, 10, Color::bytes(255, 0, 0));
    backend->drawLine({100, 650}, {300, 650}, 1, Color::bytes(0, 255, 0));
    backend->endFrame();
    read();
    EXPECT_EQ(at(600, 280), (Rgb{255, 255, 255}));  // above the unturned bar: the turn put it there
    EXPECT_EQ(at(680, 360), (Rgb{0, 0, 0}));        // where the unturned bar ended
    EXPECT_EQ(at(200, 604), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(200, 608), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(200, 650), (Rgb{0, 255, 0}));
}

TEST_F(SdlRenderBackendTest, ScalesTheLogicalScreenWithBlackBars) {
    open(1024, 768);  // 4:3: the 1280 × 720 picture is 1024 × 576 between 96 px bars
    Texture& t = redBlue();
    backend->beginFrame(kSky);
    backend->drawQuad(quad(&t, {0, 0, 2, 1}, {0, 0, 1280, 720}));
    backend->endFrame();
    EXPECT_FLOAT_EQ(backend->letterbox().scale(), 0.8f);
    // The screenshot is the picture alone.
    read();
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 576);
    EXPECT_EQ(at(10, 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(1000, 500), (Rgb{0, 0, 255}));
    // Nearest scaling: a hard edge in the middle (SDL's scalers may put it a pixel or two off).
    EXPECT_EQ(at(505, 300), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(519, 300), (Rgb{0, 0, 255}));
}

TEST_F(SdlRenderBackendTest, ABackgroundAtASteadyScaleLooksTheSameFromItsScaledCopy) {
    // Art pixels of two logical pixels are whole output pixels at 1.5: the software renderer draws
    // the world at the logical size and stretches it once.
    open(1920, 1080);
    // A 200 × 100 picture: a see-through left quarter, then red, green, blue; the bottom half white.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const int band = x / 50;
            const bool white = y >= 50;
            rgba.push_back(white || band == 1 ? 255 : 0);
            rgba.push_back(white || band == 2 ? 255 : 0);
            rgba.push_back(white || band == 3 ? 255 : 0);
            rgba.push_back(white || band > 0 ? 255 : 0);
        }
    }
    Texture& t = texture("bg", 200, 100, rgba);
    std::vector<uint8_t> first;
    for (int frame = 0; frame < SdlPrescaler::kSteadyUses + 5; ++frame) {
        backend->beginFrame(kSky);
        const RenderBackend::WorldTarget world = backend->beginWorld(2);
        EXPECT_EQ(world.size, (Vec2{1280, 720}));
        EXPECT_FLOAT_EQ(world.scale, 1);
        // Two and a half texels a pixel: a scale with no whole copy, held steady.
        backend->drawQuad(quad(&t, {0, 0, 200, 100}, {100, 100, 500, 250}));
        backend->endWorld();
        backend->endFrame();
        EXPECT_TRUE(backend->staged());
        read();
        if (frame == 0) { first = pixels; }
    }
    EXPECT_EQ(backend->scaledCopies(), 1u);
    EXPECT_EQ(pixels, first);  // the copy draws exactly what scaling each frame drew
    // Output pixels are 1.5 logical ones: the see-through column shows the sky, then red, green, blue.
    EXPECT_EQ(at(static_cast<int>(1.5f * 150), static_cast<int>(1.5f * 150)), (Rgb{40, 60, 200}));
    EXPECT_EQ(at(static_cast<int>(1.5f * 300), static_cast<int>(1.5f * 150)), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(static_cast<int>(1.5f * 400), static_cast<int>(1.5f * 150)), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(static_cast<int>(1.5f * 550), static_cast<int>(1.5f * 150)), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(static_cast<int>(1.5f * 300), static_cast<int>(1.5f * 300)), (Rgb{255, 255, 255}));
}

// Quads of the world at a whole scale, or mirrored, come from copies made at that scale; the same
// quads drawn outside the world (scaled and mirrored by SDL itself, each draw) are the oracle.
TEST_F(SdlRenderBackendTest, WorldQuadsAtAWholeScaleLookTheSameFromTheirCopies) {
    open(1280, 720);  // art pixels of two logical pixels are whole here: the world is the output
    // Four by three texels: opaque colours, a half see-through one and a clear one.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t alpha = x == 3 ? (y == 0 ? 0 : 128) : 255;
            rgba.insert(rgba.end(), {uint8_t(60 * x + 20), uint8_t(90 * y + 10), uint8_t(200 - 40 * x), alpha});
        }
    }
    Texture& t = texture("sheet", 4, 3, rgba);
    struct Case {
        Rect source;
        float k;
        bool flipX, flipY;
        float alpha;
    };
    const Case cases[] = {
        {{0, 0, 4, 3}, 2, false, false, 1}, {{1, 0, 3, 2}, 3, false, false, 1}, {{0, 0, 3, 2}, 2, true, false, 1},
        {{0, 1, 3, 2}, 4, false, true, 1},  {{0, 0, 2, 2}, 1, true, true, 1},   {{0, 0, 4, 3}, 2, false, false, 0.5f},
    };
    backend->beginFrame(kSky);
    backend->beginWorld(2);
    float x = 8;
    for (const Case& c : cases) {
        DrawQuad q = quad(&t, c.source, {x, 8, c.source.w * c.k, c.source.h * c.k});
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        q.color.a = c.alpha;
        backend->drawQuad(q);
        x += 40;
    }
    backend->endWorld();
    EXPECT_GE(backend->wholeCopies(), 5u);
    x = 8;
    for (const Case& c : cases) {
        DrawQuad q = quad(&t, c.source, {x, 108, c.source.w * c.k, c.source.h * c.k});
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        q.color.a = c.alpha;
        backend->drawQuad(q);
        x += 40;
    }
    backend->endFrame();
    read();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        for (int y = 0; y < 20; ++y) {
            for (int dx = 0; dx < 36; ++dx) {
                const int px = 8 + 40 * i + dx;
                ASSERT_EQ(at(px, 8 + y), at(px, 108 + y)) << "case " << i << " at " << dx << "," << y;
            }
        }
    }
    EXPECT_NE(at(9, 9), (Rgb{40, 60, 200}));  // something was drawn
}

// A large UI stretch of a rectangle that is one opaque colour is filled with that colour (tinted as
// the quad asks); the same stretch in the world, scaled by SDL itself, is the oracle.
TEST_F(SdlRenderBackendTest, AStretchOfOneColourLooksTheSameFilled) {
    open(1280, 720);
    // Left three columns one colour, the fourth another: a uniform rectangle and a mixed one.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) { rgba.insert(rgba.end(), {uint8_t(x < 3 ? 46 : 200), 61, 107, 255}); }
    }
    Texture& t = texture("panel", 4, 3, rgba);
    struct Case {
        Rect source;
        Color tint;
    };
    const Case cases[] = {
        {{0, 0, 3, 3}, Color::white()}, {{0, 0, 3, 3}, Color::bytes(200, 120, 255)}, {{1, 0, 3, 3}, Color::white()}};
    backend->beginFrame(kSky);
    backend->beginWorld(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        DrawQuad q = quad(&t, cases[i].source, {10.0f + 250 * static_cast<float>(i), 10, 200, 150});
        q.color = cases[i].tint;
        backend->drawQuad(q);
    }
    backend->endWorld();
    for (size_t i = 0; i < std::size(cases); ++i) {
        DrawQuad q = quad(&t, cases[i].source, {10.0f + 250 * static_cast<float>(i), 300, 200, 150});
        q.color = cases[i].tint;
        backend->drawQuad(q);
    }
    backend->endFrame();
    read();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 210; ++x) {
                const int px = 5 + 250 * i + x;
                ASSERT_EQ(at(px, 5 + y), at(px, 295 + y)) << "case " << i << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(100, 350), (Rgb{46, 61, 107}));
}

// A translucent fill over the whole screen straight after the world goes on the world's picture
// before it is stretched (fewer pixels to blend): the screen shows the same pixels as when the
// picture is put on first and the fill drawn over it.
TEST_F(SdlRenderBackendTest, AVeilOverTheWholeScreenLooksTheSameOnTheWorldsPicture) {
    open(1920, 1080);
    Texture& t = redBlue();
    DrawQuad veil;
    veil.dest = {-50, -50, 1400, 900};
    veil.color = Color::bytes(10, 20, 30, 150);
    std::vector<uint8_t> frames[2];
    for (int putFirst = 0; putFirst < 2; ++putFirst) {
        backend->beginFrame(kSky);
        backend->beginWorld(2);
        backend->drawQuad(quad(&t, {0, 0, 2, 1}, {100, 100, 400, 200}));
        backend->endWorld();
        if (putFirst) {
            DrawQuad nothing;  // drawn on the screen, so the world's picture goes there first
            nothing.dest = {0, 0, 10, 10};
            nothing.color = Color::bytes(0, 0, 0, 0);
            backend->drawQuad(nothing);
        }
        backend->drawQuad(veil);
        backend->drawQuad(quad(&t, {0, 0, 2, 1}, {600, 500, 20, 10}));  // the UI on top, unveiled
        backend->endFrame();
        EXPECT_TRUE(backend->staged());
        read();
        frames[putFirst] = pixels;
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_NE(at(10, 10), (Rgb{40, 60, 200}));  // the sky is veiled
    EXPECT_EQ(at(static_cast<int>(1.5f * 602), static_cast<int>(1.5f * 502)), (Rgb{255, 0, 0}));
}

TEST_F(SdlRenderBackendTest, ScreenshotIsAPngOfTheFinishedFrame) {
    open(1280, 720);
    backend->beginFrame(kSky);
    DrawQuad plain;
    plain.dest = {0, 0, 640, 720};
    plain.color = Color::bytes(250, 200, 0);
    backend->drawQuad(plain);
    backend->endFrame();
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(backend->saveScreenshot(path));
    backend->present();

    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(ImageWriter::decodePng(png, w, h, rgba, error)) << error;
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto pixel = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    };
    EXPECT_EQ(pixel(100, 100), (std::vector<int>{250, 200, 0, 255}));
    EXPECT_EQ(pixel(1000, 100), (std::vector<int>{40, 60, 200, 255}));
    EXPECT_EQ(backend->screenshotsWritten(), 1u);

    // A folder that is not there is reported, and nothing counts as written.
    const std::string nowhere = (dir / "missing" / "shot.png").string();
    EXPECT_FALSE(backend->saveScreenshot(nowhere));
    EXPECT_EQ(backend->screenshotsWritten(), 1u);
    const auto& tail = Log::instance().tail();
    EXPECT_TRUE(std::any_of(tail.begin(), tail.end(),
                            [&](const std::string& l) { return l.rfind("screenshot: " + nowhere + ": ", 0) == 0; }));

    // Only PNG names are written.
    for (const char* bad : {"shot.txt", "settings.json", "noextension"}) {
        EXPECT_FALSE(backend->saveScreenshot((dir / bad).string())) << bad;
        EXPECT_FALSE(std::filesystem::exists(dir / bad)) << bad;
    }
    EXPECT_TRUE(Log::instance().contains("screenshot: refusing to write '" + (dir / "shot.txt").string() +
                                         "': not a .png name"));
}

// A disk that fills up part way through a picture (here: a file size limit below the picture's size)
// leaves the shot that was there before, no part of the new one and no scratch file, and says why.
TEST_F(SdlRenderBackendTest, AScreenshotThatCannotBeWrittenWholeLeavesNothingOfItself) {
    open(1280, 720);
    backend->beginFrame(kSky);
    for (int i = 0; i < 400; ++i) {  // enough detail that the picture does not compress to nothing
        DrawQuad q;
        q.dest = {float(i * 37 % 1280), float(i * 53 % 720), float(5 + i % 17), float(3 + i % 11)};
        q.color = Color::bytes(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29));
        backend->drawQuad(q);
    }
    backend->endFrame();
    const std::filesystem::path path = dir / "shot.png";
    std::ofstream(path, std::ios::binary) << "the shot from before";

    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = before;
    tight.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = backend->saveScreenshot(path.string());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(backend->screenshotsWritten(), 0u);
    EXPECT_EQ(backend->screenshotsFailed(), 1u);
    std::stringstream kept;
    kept << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(kept.str(), "the shot from before");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) { ++files; }
    EXPECT_EQ(files, 1u) << "no scratch file is left behind";
    const auto& tail = Log::instance().tail();
    EXPECT_TRUE(std::any_of(tail.begin(), tail.end(), [&](const std::string& l) {
        return l.rfind("screenshot: " + path.string() + ": cannot write ", 0) == 0 &&
               l.find("File too large") != std::string::npos;
    }));

    // With room again, the same shot is written whole.
    ASSERT_TRUE(backend->saveScreenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(ImageWriter::decodePng(png, w, h, rgba, error)) << error;
}

TEST_F(SdlRenderBackendTest, AScreenshotOnAnUndrawnFrameComesFromTheNextDrawnOne) {
    open(640, 360);
    backend->setDrawing(false);
    backend->beginFrame(kSky);
    backend->endFrame();
    const std::string path = (dir / "later.png").string();
    EXPECT_TRUE(backend->saveScreenshot(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    backend->setDrawing(true);
    backend->beginFrame(kSky);
    backend->endFrame();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(SdlRenderBackendTest, TextIsWholePixelsOfTheFontOutlinedAndAligned) {
    // Light text over a light sky, at screen scales that are and are not whole.
    struct Case {
        int w, h;
        float size;
        int perFontPixel;  ///< output pixels per font pixel
    };
    for (const Case c : {Case{1280, 720, 40, 4}, Case{1920, 1080, 40, 6}, Case{1024, 768, 30, 2}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        open(c.w, c.h);
        const Color sky = Color::bytes(235, 240, 250);
        backend->beginFrame(sky);
        backend->drawText("COINS 42", {100, 100, 500, 80}, c.size, Color::bytes(255, 220, 0), -1);
        backend->endFrame();
        read();
        const Rect box{backend->letterbox().toOutput({100, 100}).x - backend->letterbox().viewport().x,
                       backend->letterbox().toOutput({100, 100}).y - backend->letterbox().viewport().y,
                       500 * backend->letterbox().scale(), 80 * backend->letterbox().scale()};
        auto isFill = [&](int x, int y) { return at(x, y) == (Rgb{255, 220, 0}); };
        auto isSky = [&](int x, int y) { return at(x, y) == (Rgb{235, 240, 250}); };
        int fill = 0, minX = width, maxX = 0;
        for (int y = 0; y < height; ++y) {
            int run = 0;
            for (int x = 0; x <= width; ++x) {
                if (x < width && isFill(x, y)) {
                    ++run;
                    ++fill;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    // Outlined: no fill pixel touches the sky, whatever the background.
                    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                        ASSERT_FALSE(isSky(x + dx, y + dy)) << "fill at " << x << "," << y << " meets the sky";
                    }
                    continue;
                }
                if (run > 0) { EXPECT_EQ(run % c.perFontPixel, 0) << "a run of " << run << " at row " << y; }
                run = 0;
            }
        }
        EXPECT_GT(fill, 100);
        // Left-aligned in its box, the outline's one font pixel before the first ink.
        EXPECT_NEAR(minX, box.x + c.perFontPixel, 1.0f);
        EXPECT_LT(maxX, box.x + box.w);
    }
    // Right and centred lines end where their alignment says.
    open(1280, 720);
    backend->beginFrame(Color::black());
    backend->drawText("TIME\nUP", {100, 100, 400, 100}, 20, Color::white(), 1);
    backend->endFrame();
    read();
    int right = 0;
    for (int y = 100; y < 200; ++y) {
        for (int x = 100; x < 500; ++x) {
            if (at(x, y) == (Rgb{255, 255, 255})) { right = std::max(right, x); }
        }
    }
    EXPECT_NEAR(right, 500 - 2 - 1, 1);  // one font pixel of outline, two output pixels, inside the edge
}

TEST_F(SdlRenderBackendTest, AMissingTextureIsReportedOnceAndSkipped) {
    open(320, 180);
    textures.push_back(std::make_unique<Texture>("ghost"));
    Texture& ghost = *textures.back();
    ghost.path = (dir / "nothing-here.png").string();
    EXPECT_FALSE(backend->prepareTexture(ghost));
    for (int i = 0; i < 3; ++i) {
        backend->beginFrame(kSky);
        backend->drawQuad(quad(&ghost, {0, 0, 4, 4}, {0, 0, 100, 100}));
        backend->endFrame();
    }
    EXPECT_EQ(Log::instance().count("render: cannot load texture 'ghost' (" + ghost.path + ")"), 1u);
}

TEST_F(SdlRenderBackendTest, TexturesLoadOnceAndTheirHandlesClearWhenTheBackendGoes) {
    open(320, 180);
    Texture& t = redBlue();
    ASSERT_TRUE(backend->prepareTexture(t));
    void* handle = t.backendHandle;
    EXPECT_NE(handle, nullptr);
    EXPECT_TRUE(backend->prepareTexture(t));
    EXPECT_EQ(t.backendHandle, handle);
    EXPECT_EQ(backend->loadedTextures(), 1u);
    backend.reset();
    EXPECT_EQ(t.backendHandle, nullptr);
}

}  // namespace
