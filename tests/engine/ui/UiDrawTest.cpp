/*
 * Draws small canvases through a backend that only records, then checks the recorded quads and
 * texts. Each test builds objects in a World, gives them images, text or buttons, calls
 * UiSystem::draw and compares the calls with values worked out by hand. The backend reports a 1920
 * × 1080 screen, so a canvas lays out at 1.5 screen pixels per reference pixel. Offsets count
 * upwards from the bottom, while the recorded rects have y growing downwards from the top of the
 * screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

using namespace cloudhop;

namespace {

/// Keeps the draw calls in order.
class RecordingBackend : public RenderBackend {
public:
    struct Call {
        std::string what;  // "quad" or the text
        DrawQuad quad;
        Rect dest;
        float pixelHeight = 0;
    };
    Vec2 size{1920, 1080};
    std::vector<Call> calls;

    Vec2 screenSize() const override { return size; }
    // Does not empty `calls`, so recordings pile up over several draws. A test that draws twice
    // clears the list itself in between.
    void beginFrame(Color) override {}
    void drawQuad(const DrawQuad& q) override { calls.push_back({"quad", q, q.dest, 0}); }
    // Lines leave no record, so the call counts in the tests cover quads and texts only.
    void drawLine(Vec2, Vec2, float, Color) override {}
    // The text itself becomes the tag in `what`, and the quad stays at its defaults. Colour and
    // the last argument are dropped, so no test here can check them.
    void drawText(const std::string& text, Rect dest, float pixelHeight, Color, int) override {
        calls.push_back({text, {}, dest, pixelHeight});
    }
    void endFrame() override {}
    bool prepareTexture(const Texture&) override { return true; }
    bool saveScreenshot(const std::string&) override { return false; }
};

class UiDrawTest : public ::testing::Test {
protected:
    UiDrawTest() {
        sheet.width = sheet.height = 256;
        look.texture = &sheet;
        look.pixels = {0, 0, 64, 32};
        pressedLook.texture = &sheet;
        pressedLook.pixels = {64, 0, 64, 32};
    }
    // The world owns the object. Tests hold on to the reference while creating more objects, so it
    // has to stay valid as the world grows.
    SceneObject& canvas(const char* name, int order) {
        SceneObject& o = world.create(name);
        o.add<Canvas>().sortingOrder = order;
        return o;
    }
    /// A rect of `w` × `h` reference pixels with its bottom-left corner at (x, y).
    SceneObject& box(const char* name, SceneObject& parent, Rect r) {
        SceneObject& o = world.create(name, &parent);
        UiRect& rect = o.add<UiRect>();
        // With both anchors on the same point the rect does not stretch, so sizeDelta is the whole
        // size. The pivot at (0, 0) makes anchoredPosition the bottom-left corner.
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {r.x, r.y};
        rect.sizeDelta = {r.w, r.h};
        return o;
    }
    // Flattens the calls to short strings so a whole draw order compares in one line. A quad is
    // named by its left edge in screen pixels, cut to an int: a box at x 100 reads "quad@150".
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const auto& c : backend.calls) {
            out.push_back(c.what == "quad" ? "quad@" + std::to_string(int(c.dest.x)) : c.what);
        }
        return out;
    }

    World world;
    UiSystem ui;
    RecordingBackend backend;
    Texture sheet{"sheet"};
    Sprite look{"button"}, pressedLook{"button_pressed"};
};

TEST_F(UiDrawTest, CanvasesDrawBySortingOrderEachFromTheRootDown) {
    // Created before the HUD but with the higher sorting order, so drawing in creation order would
    // fail the test.
    SceneObject& top = canvas("Top", 10);
    SceneObject& hud = canvas("HUD", 0);
    box("A", hud, {0, 0, 10, 10}).add<UiImage>();
    SceneObject& b = box("B", hud, {100, 0, 10, 10});
    b.add<UiImage>();
    b.add<UiText>().text = "label";
    box("C", b, {0, 0, 10, 10}).add<UiImage>();
    box("Over", top, {200, 0, 10, 10}).add<UiImage>();
    box("Gone", hud, {300, 0, 10, 10}).add<UiImage>();
    world.find("Gone")->setActive(false);
    ui.draw(world, backend);
    // B draws its image, then its own text, then its child C, which shares B's left edge at 100 ×
    // 1.5 = 150. "Over" comes last from the higher canvas, and the inactive "Gone" adds nothing.
    EXPECT_EQ(order(), (std::vector<std::string>{"quad@0", "quad@150", "label", "quad@150", "quad@300"}));
    EXPECT_EQ(ui.lastScreenSize(), Vec2(1920, 1080));
}

TEST_F(UiDrawTest, FillAmountCutsTheImageFromTheLeft) {
    SceneObject& hud = canvas("HUD", 0);
    UiImage& bar = box("Bar", hud, {0, 0, 200, 20}).add<UiImage>();
    bar.sprite = &look;
    bar.fillAmount = 0.25f;
    bar.color = Color{1, 0, 0, 1};
    ui.draw(world, backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    const DrawQuad& q = backend.calls[0].quad;
    EXPECT_FLOAT_EQ(q.dest.x, 0);
    EXPECT_FLOAT_EQ(q.dest.w, 75);  // 200 × 1.5 × 0.25
    // The source is cut by the same share as the destination, 64 × 0.25 = 16, so the picture is
    // cropped and not squeezed.
    EXPECT_FLOAT_EQ(q.source.w, 16);
    EXPECT_EQ(q.texture, &sheet);
    EXPECT_EQ(q.color, (Color{1, 0, 0, 1}));
    // An empty bar issues no quad at all, not one of zero width.
    bar.fillAmount = 0;
    backend.calls.clear();
    ui.draw(world, backend);
    EXPECT_TRUE(backend.calls.empty());
}

TEST_F(UiDrawTest, TextSizeFollowsTheCanvasScaleAndPointsCentreTheirText) {
    SceneObject& hud = canvas("HUD", 0);
    SceneObject& floating = world.create("Floating", &hud);
    // No UiRect here, so the object is a point measured from the canvas centre: 960 + 100 × 1.5 =
    // 1110 across, 540 down. Its rect has no size, and the font height is 20 × 1.5 = 30.
    floating.transform().setLocalPosition({100, 0, 0});
    floating.add<UiText>().text = "+100";
    floating.get<UiText>()->fontSize = 20;
    ui.draw(world, backend);
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_FLOAT_EQ(backend.calls[0].pixelHeight, 30);
    EXPECT_EQ(backend.calls[0].dest, (Rect{960 + 150, 540, 0, 0}));
}

TEST_F(UiDrawTest, ButtonsShowTheirPressedAndDisabledLooks) {
    SceneObject& hud = canvas("HUD", 0);
    SceneObject& o = box("Jump", hud, {0, 0, 64, 32});
    UiImage& img = o.add<UiImage>();
    img.sprite = &look;
    UiButton& b = o.add<UiButton>();
    b.pressedSprite = &pressedLook;
    struct Case {
        bool pressed, interactable;
        Rect source;
        Color color;
    };
    const Case cases[] = {
        {false, true, look.pixels, Color::white()},
        {true, true, pressedLook.pixels, Color::white()},
        {false, false, look.pixels, Color{0.78f, 0.78f, 0.78f, 0.5f}},  // no disabled sprite: dimmed
    };
    // One button goes through all the cases, so its state carries over. The release in the third
    // case has to undo the press of the second before the disabled look is checked.
    for (const Case& c : cases) {
        b.interactable = c.interactable;
        if (c.pressed) {
            b.press(1);
        } else {
            b.release(1, false);
        }
        backend.calls.clear();
        ui.draw(world, backend);
        ASSERT_EQ(backend.calls.size(), 1u);
        EXPECT_EQ(backend.calls[0].quad.source, c.source) << c.pressed << c.interactable;
        EXPECT_EQ(backend.calls[0].quad.color, c.color) << c.pressed << c.interactable;
    }
}

TEST_F(UiDrawTest, ASlicedImageDrawsNinePiecesWithCornersAtAWholeScale) {
    // Leaves a border of 8 art pixels on all four sides of the 64 × 32 picture: 64 - 8 - 48 = 8
    // across and 32 - 8 - 16 = 8 down. The pressed sprite needs the same borders to be cut into
    // nine as well.
    look.sliceCentre = {8, 8, 48, 16};
    pressedLook.sliceCentre = {8, 8, 48, 16};
    SceneObject& hud = canvas("HUD", 0);
    SceneObject& o = box("Panel", hud, {0, 0, 400, 200});
    UiImage& img = o.add<UiImage>();
    img.sprite = &look;
    img.sliced = true;
    img.color = Color{0, 0, 1, 0.5f};
    UiButton& b = o.add<UiButton>();
    b.pressedSprite = &pressedLook;
    for (bool pressed : {false, true}) {
        if (pressed) { b.press(1); }
        backend.calls.clear();
        ui.draw(world, backend);
        ASSERT_EQ(backend.calls.size(), 9u);
        const Sprite& shown = pressed ? pressedLook : look;
        for (const auto& c : backend.calls) {
            EXPECT_EQ(c.quad.texture, &sheet);
            EXPECT_EQ(c.quad.color, img.color);
        }
        // 1920 × 1080 against 1280 × 720 is 1.5 screen pixels per reference pixel: the corners
        // take 2 per art pixel, the whole rect still spans 600 × 300.
        EXPECT_EQ(backend.calls[0].quad.source, (Rect{shown.pixels.x, 0, 8, 8}));
        // The panel sits on the bottom edge, so its top is at 1080 - 300 = 780. A corner is 8 art
        // pixels × 2 = 16 on screen.
        EXPECT_EQ(backend.calls[0].dest, (Rect{0, 780, 16, 16}));
        EXPECT_EQ(backend.calls[8].dest, (Rect{584, 1064, 16, 16}));
        // The fifth piece is the middle one; it takes the width that the two 16-pixel corners
        // leave over.
        EXPECT_FLOAT_EQ(backend.calls[4].dest.w, 600 - 32);
    }
}

}  // namespace
