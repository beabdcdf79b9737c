/*
 * Drives whole frames through the loop and compares the quads, lines and texts the backend
 * recorded with positions worked out by hand. Most tests change the scene, call frame() and read
 * the last frame, so nothing they set shows before the next frame(). The expected numbers rest on
 * the fixture's 1280×720 screen, where one world unit is 72 pixels and the world's origin lies at
 * (640, 360).
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TileLayerRenderer.h"

using namespace cloudhop;
using cloudhop::test::RenderFixture;

namespace {

// Counts the calls made when the sprite on the same object leaves the view.
struct LeaveCounter : Component {
    int left = 0;
    void onBecameInvisible() override { ++left; }
};

// Half-transparent red over the whole screen, easy to tell from sprites because its quad has no
// texture.
struct RedFlash : Component {
    void onOverlay(OverlayPainter& p) override { p.fillScreen({1, 0, 0, 0.5f}); }
};

using Quad = NullRenderBackend::Quad;

class RenderSystemTest : public RenderFixture {
protected:
    const std::vector<Quad>& quads() const { return backend->lastFrame().quads; }
    void frame() { loop.step(); }
};

TEST_F(RenderSystemTest, SortingOrderDecidesDrawOrderAndCreationOrderBreaksTies) {
    // Colours identify the objects in the recording. Orders 0, 1, 2, 2 must give b, tiles, a, c,
    // with a before c because it was created first.
    spriteAt("a", {0, 0}, 2).color = {1, 0, 0, 1};
    spriteAt("b", {0, 0}, 0).color = {0, 1, 0, 1};
    spriteAt("c", {0, 0}, 2).color = {0, 0, 1, 1};
    auto& layer = world.create("tiles").add<TileLayerRenderer>();
    layer.width = layer.height = 1;
    layer.cells = {{&sprite, 0}};
    layer.tint = {0.5f, 0.5f, 0.5f, 1};
    layer.sortingOrder = 1;
    auto& line = world.create("line").add<LineRenderer>();
    line.positions = {{0, 0, 0}, {1, 1, 0}};
    line.sortingOrder = -1;
    frame();

    ASSERT_EQ(quads().size(), 4u);
    EXPECT_EQ(quads()[0].quad.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(quads()[1].quad.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(quads()[2].quad.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(quads()[3].quad.color, (Color{0, 0, 1, 1}));
    ASSERT_EQ(backend->lastFrame().lines.size(), 1u);
    // Lines and quads are recorded in separate lists, so only seq tells which was drawn first. The
    // line has order -1 and must precede every quad.
    EXPECT_LT(backend->lastFrame().lines[0].seq, quads()[0].seq);
    EXPECT_EQ(quads()[0].textureName(), "tex");
}

TEST_F(RenderSystemTest, SpriteSitsOnItsPivotAndMirrorsByNegativeScaleOrFlipX) {
    sprite.pivot = {0, 0.5f};  // left middle
    SpriteRenderer& r = spriteAt("s", {0, 0});
    r.color = {1, 1, 0, 1};
    frame();
    // 1280×720 at size 5: 72 pixels a unit; the camera's centre is the screen's centre.
    ASSERT_EQ(quads().size(), 1u);
    // The pivot is the left middle, so the quad starts at x 640 and reaches 36 pixels above and
    // below y 360.
    EXPECT_EQ(quads()[0].quad.dest, (Rect{640, 324, 72, 72}));
    EXPECT_FALSE(quads()[0].quad.flipX);
    EXPECT_EQ(quads()[0].quad.color, r.color);
    EXPECT_EQ(quads()[0].quad.source, sprite.pixels);

    r.transform().setLocalScale({-1, 1, 1});
    frame();
    // Mirrored about its left edge, the sprite now covers the unit to the left: 640 - 72 = 568.
    EXPECT_EQ(quads()[0].quad.dest, (Rect{568, 324, 72, 72}));  // turned about the pivot
    EXPECT_TRUE(quads()[0].quad.flipX);
    EXPECT_NEAR(r.bounds().min().x, -1, 1e-6f);

    r.flipX = true;  // both mirrorings cancel out
    frame();
    EXPECT_EQ(quads()[0].quad.dest, (Rect{640, 324, 72, 72}));
    EXPECT_FALSE(quads()[0].quad.flipX);
}

TEST_F(RenderSystemTest, RotationTurnsThePictureAboutItsPivot) {
    sprite.pivot = {0, 0.5f};
    SpriteRenderer& r = spriteAt("s", {0, 0});
    r.transform().setRotation(90);  // anticlockwise in the world: the sprite now points up
    frame();
    ASSERT_EQ(quads().size(), 1u);
    const DrawQuad& q = quads()[0].quad;
    // The sign turns round because world y points up and screen y points down.
    EXPECT_FLOAT_EQ(q.rotation, -90);
    // dest is the rectangle before turning, which happens about its centre, so the centre is
    // compared and not the corner. It lies half a unit, 36 pixels, above the pivot.
    EXPECT_NEAR(q.dest.x + q.dest.w / 2, 640, 1e-3f);
    EXPECT_NEAR(q.dest.y + q.dest.h / 2, 360 - 36, 1e-3f);
    Bounds b = r.bounds();
    EXPECT_NEAR(b.min().y, 0, 1e-5f);
    EXPECT_NEAR(b.max().y, 1, 1e-5f);
}

TEST_F(RenderSystemTest, TextureOffsetScrollsInsideEachRepeatAndWraps) {
    sprite.pivot = {0, 0.5f};
    SpriteRenderer& r = spriteAt("water", {0, 0});
    r.tiledSize = {3, 1};
    r.textureOffset = {0.25f, 0};
    frame();
    // Starting a quarter into the texture: ¾ of a repeat, two whole ones, then the last quarter.
    ASSERT_EQ(quads().size(), 4u);
    // A quarter of 32 pixels is 8, leaving 24 for the first piece, which covers 0.75 * 72 = 54
    // pixels on screen.
    EXPECT_FLOAT_EQ(quads()[0].quad.source.x, 8);
    EXPECT_FLOAT_EQ(quads()[0].quad.source.w, 24);
    EXPECT_EQ(quads()[0].quad.dest, (Rect{640, 324, 54, 72}));
    EXPECT_FLOAT_EQ(quads()[1].quad.source.x, 0);
    EXPECT_FLOAT_EQ(quads()[1].quad.source.w, 32);
    EXPECT_FLOAT_EQ(quads()[3].quad.source.w, 8);
    // The pieces together still span three units, from 640 to 856.
    EXPECT_FLOAT_EQ(quads()[3].quad.dest.x + quads()[3].quad.dest.w, 640 + 3 * 72);
    for (size_t i = 1; i < quads().size(); ++i) {
        EXPECT_FLOAT_EQ(quads()[i].quad.dest.x, quads()[i - 1].quad.dest.x + quads()[i - 1].quad.dest.w)
            << "seam at " << i;
    }

    // A copy, because quads() refers to the backend's own record, which later frames change.
    std::vector<Quad> first = quads();
    // All three offsets wrap to 0.25. These fractions are exact in binary, so the rectangles can
    // be compared for equality.
    for (float same : {1.25f, -0.75f, 7.25f}) {
        r.textureOffset = {same, 0};
        frame();
        ASSERT_EQ(quads().size(), first.size()) << same;
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(quads()[i].quad.source, first[i].quad.source) << same;
            EXPECT_EQ(quads()[i].quad.dest, first[i].quad.dest) << same;
        }
    }
}

TEST_F(RenderSystemTest, UntiledSpriteScrollsItsTextureToo) {
    SpriteRenderer& r = spriteAt("bg", {0, 0});
    r.textureOffset = {0.5f, 0.5f};
    frame();
    // Half an offset on both axes cuts the picture into two by two pieces of 16 pixels.
    ASSERT_EQ(quads().size(), 4u);
    for (const Quad& q : quads()) {
        EXPECT_FLOAT_EQ(q.quad.source.w, 16);
        EXPECT_FLOAT_EQ(q.quad.source.h, 16);
    }
}

TEST_F(RenderSystemTest, LongTiledStripDrawsOnlyTheRepeatsInView) {
    sprite.pivot = {0, 0.5f};
    // With its pivot on the left edge the strip runs from -500 to 500, so the view sits in its
    // middle and both ends must be cut off.
    SpriteRenderer& r = spriteAt("strip", {-500, 0});
    r.tiledSize = {1000, 1};
    frame();
    // The view is 17.8 units wide: 18 or 19 repeats, never 1000.
    EXPECT_GE(quads().size(), 18u);
    EXPECT_LE(quads().size(), 19u);
    // Each quad must overlap the screen; one that merely touches the edge counts as wasted.
    for (const Quad& q : quads()) {
        EXPECT_LT(q.quad.dest.x, 1280);
        EXPECT_GT(q.quad.dest.x + q.quad.dest.w, 0);
    }
}

TEST_F(RenderSystemTest, TileLayerDrawsOnlyTheCellsInView) {
    auto& layer = world.create("ground").add<TileLayerRenderer>();
    layer.width = layer.height = 1000;
    // The origin is the layer's top-left corner and rows run downwards, so the cell at column 500,
    // row 500 has its corner on the world's origin.
    layer.origin = {-500, 500};
    layer.cells.assign(1000u * 1000u, {&sprite, 0});
    frame();
    // View x −8.9…8.9 covers 18 columns, y −5…5 covers 10 rows.
    EXPECT_EQ(quads().size(), 180u);
    EXPECT_EQ(render->lastStats().tileQuads, 180);
    bool found = false;
    for (const Quad& q : quads()) {
        if (q.quad.dest == Rect{640, 360, 72, 72}) { found = true; }  // the cell just below-right of the origin
    }
    EXPECT_TRUE(found);

    camera->transform().setPosition({0.5f, 0, 0});
    frame();
    // Half a unit to the right the view spans x −8.4 to 9.4, which touches 19 columns: 19 * 10 =
    // 190.
    EXPECT_EQ(quads().size(), 190u);
    // Far left of the layer's edge at -500, where no cell may be drawn.
    camera->transform().setPosition({-2000, 0, 0});
    frame();
    EXPECT_TRUE(quads().empty());
}

// The map editor's flags mean: swap the axes (diagonal), then mirror x, then mirror y. The backend
// mirrors first and then turns clockwise about the centre. Both must move every corner alike.
TEST_F(RenderSystemTest, TileFlipFlagsMatchTheMapEditor) {
    auto& layer = world.create("t").add<TileLayerRenderer>();
    layer.width = layer.height = 1;
    layer.cells = {{&sprite, 0}};
    // Three flag bits give eight combinations, and all are tried.
    for (uint8_t flags = 0; flags < 8; ++flags) {
        layer.cells[0].flags = flags;
        frame();
        ASSERT_EQ(quads().size(), 1u);
        const DrawQuad& q = quads()[0].quad;
        // The fourth corner needs no check: about the centre, (0, 0) is the opposite of (1, 1),
        // and flips and turns keep opposites opposite.
        for (Vec2 p : {Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {  // corners relative to the centre, y down
            Vec2 p2 = p - Vec2{0.5f, 0.5f};
            Vec2 want = p2;
            // The swap must come before the mirrors. With flags 5 the top-right corner (0.5, -0.5)
            // swaps to (-0.5, 0.5) and mirrors to (0.5, 0.5), the bottom right: a quarter turn
            // clockwise.
            if (flags & 4) { want = {want.y, want.x}; }
            if (flags & 1) { want.x = -want.x; }
            if (flags & 2) { want.y = -want.y; }
            Vec2 got = {q.flipX ? -p2.x : p2.x, q.flipY ? -p2.y : p2.y};
            float a = q.rotation * kDeg2Rad;
            // With y down, a positive angle in this formula turns clockwise. Both new coordinates
            // are worked out before got is overwritten.
            got = {got.x * std::cos(a) - got.y * std::sin(a), got.x * std::sin(a) + got.y * std::cos(a)};
            EXPECT_NEAR(got.x, want.x, 1e-5f) << "flags " << int(flags);
            EXPECT_NEAR(got.y, want.y, 1e-5f) << "flags " << int(flags);
        }
    }
}

TEST_F(RenderSystemTest, LeavingTheViewIsToldOnceAndAppearingOutsideIsNot) {
    SpriteRenderer& r = spriteAt("runner", {0, 0});
    auto& counter = r.gameObject().add<LeaveCounter>();
    // At x 100 this sprite starts beyond the view's edge at 8.9 and never enters it, so it has
    // nothing to leave.
    auto& outsider = spriteAt("outsider", {100, 0}).gameObject().add<LeaveCounter>();
    frame();
    EXPECT_TRUE(r.visible);
    r.transform().setPosition({30, 0, 0});
    frame();
    EXPECT_FALSE(r.visible);
    EXPECT_EQ(counter.left, 1);
    // A second frame outside must not report the same departure again.
    frame();
    EXPECT_EQ(counter.left, 1);
    // The sprite has to be seen again before another departure can count. The next move takes it
    // out below, past the view's edge at y -5.
    r.transform().setPosition({0, 0, 0});
    frame();
    r.transform().setPosition({0, -20, 0});
    frame();
    EXPECT_EQ(counter.left, 2);
    EXPECT_EQ(outsider.left, 0);
    // The runner and the outsider are both out of view in this last frame.
    EXPECT_EQ(render->lastStats().culledSprites, 2);
}

TEST_F(RenderSystemTest, UiDrawsAfterTheWorldAndOverlaysLast) {
    spriteAt("s", {0, 0});
    world.create("fade").add<RedFlash>();
    // A disabled component must not paint, so the frame holds two quads: the sprite and one flash.
    world.create("off").add<RedFlash>().setEnabled(false);
    render->drawUi = [](RenderBackend& b) { b.drawText("HUD", {0, 0, 100, 20}, 20, Color::white(), -1); };
    frame();
    const auto& f = backend->lastFrame();
    ASSERT_EQ(f.quads.size(), 2u);
    ASSERT_EQ(f.texts.size(), 1u);
    EXPECT_EQ(f.quads[0].textureName(), "tex");
    EXPECT_LT(f.quads[0].seq, f.texts[0].seq);
    // seq puts the text between the two quads, so the overlay covers the HUD as well as the world.
    EXPECT_LT(f.texts[0].seq, f.quads[1].seq);
    EXPECT_EQ(f.quads[1].quad.texture, nullptr);
    EXPECT_EQ(f.quads[1].quad.dest, (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(f.quads[1].quad.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(f.clear, camera->background);
}

TEST_F(RenderSystemTest, WithoutACameraOnlyUiAndOverlaysDraw) {
    spriteAt("s", {0, 0});
    world.create("fade").add<RedFlash>();
    // This is the world's only camera. The sprite is then not drawn, while the flash still is,
    // over a black background instead of the camera's colour.
    camera->setEnabled(false);
    frame();
    ASSERT_EQ(quads().size(), 1u);
    EXPECT_EQ(quads()[0].quad.texture, nullptr);
    EXPECT_EQ(backend->lastFrame().clear, Color::black());
}

TEST_F(RenderSystemTest, ScreenshotIsAskedOnceAfterTheFrameAndAFailureIsLogged) {
    Log::instance().setEcho(false);
    render->requestScreenshot("shots/one.png");
    frame();
    // The second frame shows that the request was used up by the first: one request and one logged
    // failure in all.
    frame();
    ASSERT_EQ(backend->screenshotRequests().size(), 1u);
    EXPECT_EQ(backend->screenshotRequests()[0], "shots/one.png");
    EXPECT_EQ(Log::instance().count("screenshot: could not write shots/one.png"), 1u);
}

TEST_F(RenderSystemTest, LinesFollowTheirObjectInLocalSpace) {
    SceneObject& o = world.create("thread");
    o.transform().setPosition({1, 0, 0});
    auto& line = o.add<LineRenderer>();
    // The points are now relative to the object at (1, 0), so the first lands at 640 + 72 = 712.
    line.useWorldSpace = false;
    line.positions = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    line.width = 0.5f;
    frame();
    const auto& lines = backend->lastFrame().lines;
    // Three points make two segments. The first ends one unit up, at 360 - 72 = 288, and a width
    // of 0.5 units becomes 36 pixels.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].a, (Vec2{712, 360}));
    EXPECT_EQ(lines[0].b, (Vec2{712, 288}));
    EXPECT_FLOAT_EQ(lines[0].width, 36);
}

}  // namespace
