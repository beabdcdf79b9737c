/*
 * Lays out UI trees at chosen screen sizes and compares the screen rects with positions worked out
 * by hand. The fixture holds one canvas of 1280 × 720 reference pixels; tests hang rects, stacks
 * or plain objects under it, call UiSystem::layout and read screenRect or rectOf. Anchored
 * positions have y pointing up, screen rects have y pointing down from the top, so most expected
 * values flip the vertical offset. At 1280 × 720 the scale is 1 and reference pixels equal screen
 * pixels. The last two tests cover what must be laid out afresh after a change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStack.h"
#include "engine/ui/UiSystem.h"

using namespace cloudhop;

namespace {

// Filled by position in the tests, so the order of the fields matters. `position` and `size` go to
// anchoredPosition and sizeDelta, which makes `size` an addition to the anchored span when the
// anchors lie apart.
struct Anchored {
    Vec2 anchorMin, anchorMax, pivot, position, size;
};

// The tolerance of 0.01 pixel absorbs float rounding from the scale. The checks do not stop at the
// first miss, so a failure shows all the wrong sides at once.
void expectRect(Rect got, Rect want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

class UiLayoutTest : public ::testing::Test {
protected:
    UiLayoutTest() {
        canvasObj = &world.create("Canvas");
        canvas = &canvasObj->add<Canvas>();  // 1280 × 720, match 0.5
    }
    // Without a parent the rect goes straight under the fixture's canvas. The world owns the
    // object, and tests keep the returned reference across later layouts.
    UiRect& place(const char* name, const Anchored& a, SceneObject* parent = nullptr) {
        UiRect& r = world.create(name, parent ? parent : canvasObj).add<UiRect>();
        r.anchorMin = a.anchorMin;
        r.anchorMax = a.anchorMax;
        r.pivot = a.pivot;
        r.anchoredPosition = a.position;
        r.sizeDelta = a.size;
        return r;
    }
    World world;
    UiSystem ui;
    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, ScaleBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match, scale;
    };
    // A match of 0 follows the width alone (1024 / 1280 = 0.8) and 1 the height alone. At 0.5, a
    // screen twice as wide and equally high gives √(2 × 1) = 1.4142, where a plain average would
    // give 1.5. A screen of zero width has no usable ratio and falls back to a scale of 1.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.5f},           {{1024, 768}, 0.0f, 0.8f},
        {{1024, 768}, 1.0f, 768.0f / 720.0f}, {{1024, 768}, 0.5f, 0.923760f},  // the geometric mean of 0.8 and 1.0667
        {{2560, 720}, 0.5f, 1.414214f},       {{0, 720}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        canvas->matchWidthOrHeight = c.match;
        ui.layout(world, c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

// Corner anchors keep their corner at every aspect; stretch anchors follow the screen's edges.
TEST_F(UiLayoutTest, AnchorsHoldTheirCornersAt16By9And4By3) {
    UiRect& topLeft = place("TopLeft", {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}});
    UiRect& bottomRight = place("BottomRight", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}});
    UiRect& centre = place("Centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    // Between stretched anchors the size is relative: -40 takes 40 off the full width and height,
    // and the central pivot splits that into 20 on each side.
    UiRect& full = place("Full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
    UiRect& topBar = place("TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}});
    for (Vec2 screen : {Vec2{1920, 1080}, Vec2{1024, 768}}) {
        ui.layout(world, screen);
        const float s = canvas->scaleFactor();
        const float W = screen.x, H = screen.y;
        expectRect(topLeft.screenRect(), {20 * s, 20 * s, 100 * s, 50 * s}, "top left");
        // The pivot is the bottom-right corner, 20 in from both edges. The left side is therefore
        // 20 + 100 = 120 from the right edge, and the top 20 + 50 = 70 from the bottom.
        expectRect(bottomRight.screenRect(), {W - 120 * s, H - 70 * s, 100 * s, 50 * s}, "bottom right");
        expectRect(centre.screenRect(), {W / 2 - 50 * s, H / 2 - 50 * s, 100 * s, 100 * s}, "centre");
        expectRect(full.screenRect(), {20 * s, 20 * s, W - 40 * s, H - 40 * s}, "stretch");
        expectRect(topBar.screenRect(), {0, 0, W, 80 * s}, "top bar");
    }
    // Repeats one case in plain numbers, since the loop takes its scale from the canvas under
    // test: 1920 - 120 × 1.5 = 1740 and 1080 - 70 × 1.5 = 975.
    ui.layout(world, {1920, 1080});
    expectRect(bottomRight.screenRect(), {1740, 975, 150, 75}, "bottom right at 1920x1080");
}

TEST_F(UiLayoutTest, ChildrenLayOutInTheirParentsRectAndLocalScaleShrinksAboutThePivot) {
    UiRect& panel = place("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    // A health bar: fill from the left edge of the panel, scaled to half by the game.
    UiRect& fill = place("Fill", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, &panel.gameObject());
    UiRect& badge = place("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40}}, &fill.gameObject());
    // Only x is halved. The pivot is on the left edge, so that edge stays at 100 and the right one
    // moves from 500 to 300.
    fill.transform().setLocalScale({0.5f, 1, 1});
    ui.layout(world, {1280, 720});
    expectRect(panel.screenRect(), {100, 420, 400, 200}, "panel");
    expectRect(fill.screenRect(), {100, 420, 200, 200}, "half-scaled fill keeps its left edge");
    // The badge hangs from the top-right corner of the scaled fill, at x 300. Its width of 40 is
    // halved too, so it starts at 300 - 20 = 280, while its height stays 40.
    expectRect(badge.screenRect(), {280, 420, 20, 40}, "a child of a scaled object is scaled too");
}

TEST_F(UiLayoutTest, ObjectsWithoutARectArePointsFromTheirParentsCentre) {
    UiRect& panel = place("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    SceneObject& text = world.create("FloatingText", &panel.gameObject());
    text.transform().setLocalPosition({10, 20, 0});
    SceneObject& onCanvas = world.create("Marker", canvasObj);
    onCanvas.transform().setLocalPosition({-100, 50, 0});
    ui.layout(world, {1920, 1080});  // scale 1.5
    const Rect p = panel.screenRect();
    auto r = ui.rectOf(text);
    ASSERT_TRUE(r.has_value());
    // The local position is scaled by 1.5 and its y flipped: 10 becomes 15 to the right and 20
    // becomes 30 upwards. The result is a point, so width and height are zero.
    expectRect(*r, {p.x + p.w / 2 + 15, p.y + p.h / 2 - 30, 0, 0}, "under a rect");
    expectRect(*ui.rectOf(onCanvas), {960 - 150, 540 - 75, 0, 0}, "under the canvas");
    // An object outside a canvas has no rect at all, which differs from the zero-sized rect of a
    // point.
    EXPECT_FALSE(ui.rectOf(world.create("World object")).has_value());
}

TEST_F(UiLayoutTest, HiddenPanelsAreStillLaidOut) {
    UiRect& panel = place("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    UiRect& inner = place("Inner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}}, &panel.gameObject());
    // Switched off before the first layout, so the rect of the child can only come from laying out
    // a hidden branch.
    panel.gameObject().setActive(false);
    ui.layout(world, {1280, 720});
    expectRect(inner.screenRect(), {0, 710, 10, 10}, "inner");
}

TEST_F(UiLayoutTest, AStackLinesUpOnlyItsShownChildren) {
    // A column of 100×40 buttons at the screen's centre (1280×720: centre 640, 360; y up in offsets).
    for (bool horizontal : {false, true}) {
        SceneObject& column = world.create(horizontal ? "Row" : "Column", canvasObj);
        column.add<UiRect>().sizeDelta = {400, 400};
        UiStack& stack = column.add<UiStack>();
        stack.horizontal = horizontal;
        // `start` is the offset of the first child's centre from the stack's centre, to the right
        // in a row and upwards in a column. `spacing` is the step from centre to centre, not the
        // gap between children; a column steps downwards.
        stack.start = 20;
        stack.spacing = 80;
        UiRect& first = place("First", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}}, &column);
        UiRect& hidden = place("Hidden", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}}, &column);
        UiRect& last = place("Last", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}}, &column);
        hidden.gameObject().setActive(false);
        ui.layout(world, {1280, 720});
        if (horizontal) {
            expectRect(first.screenRect(), {640 + 20 - 50, 340, 100, 40}, "first in the row");
            // The hidden child uses up no step, so the last one is second in line: 20 + 80 = 100
            // right of the centre.
            expectRect(last.screenRect(), {640 + 100 - 50, 340, 100, 40}, "last takes the hidden one's place");
        } else {
            expectRect(first.screenRect(), {590, 360 - 20 - 20, 100, 40}, "first in the column");
            // One step down from the start: 20 - 80 = -60, so the centre lies 60 below the middle
            // of the screen, and the top edge half a height above that.
            expectRect(last.screenRect(), {590, 360 + 60 - 20, 100, 40}, "last takes the hidden one's place");
        }
        hidden.gameObject().setActive(true);
        ui.layout(world, {1280, 720});
        // Now third in line, two steps from the start: 20 + 160 = 180 to the right, or 20 - 160 =
        // -140, that is 140 down. Only one axis differs between row and column, so adding x and y
        // lets one check serve both.
        EXPECT_NEAR(last.screenRect().x + last.screenRect().y, horizontal ? 640 + 180 - 50 + 340 : 590 + 360 + 140 - 20,
                    0.01f)
            << "shown again, it pushes the next one on";
        column.setActive(false);
    }
}

TEST_F(UiLayoutTest, AFittingStackClosesAroundItsShownChildrenNestedStacksIncluded) {
    // A framed column at the screen's centre (640, 360): a 40-high label, then a group of two
    // 60-high buttons that fits itself; 10 between children, 20 padding at either end.
    SceneObject& frame = world.create("Frame", canvasObj);
    UiRect& frameRect = frame.add<UiRect>();
    // The height of 999 is there to be overruled: a fitting stack sets its own length along its
    // axis. The width of 300 lies across the axis and stays.
    frameRect.sizeDelta = {300, 999};
    UiStack& outer = frame.add<UiStack>();
    outer.fit = true;
    outer.spacing = 10;
    outer.padding = 20;
    const Anchored centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40}};
    UiRect& label = place("Label", centred, &frame);
    // The group starts with no height, so the frame can only come out right if the inner stack is
    // measured before the outer one.
    UiRect& group = place("Group", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 0}}, &frame);
    group.gameObject().add<UiStack>().fit = true;
    group.gameObject().get<UiStack>()->spacing = 10;
    // The pivots of the two buttons lie at opposite ends, top and bottom. Placing them by pivot
    // without allowing for this would shift them half a height away from the expected spots.
    UiRect& first = place("First", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {200, 60}}, &group.gameObject());
    UiRect& second = place("Second", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {200, 60}}, &group.gameObject());

    ui.layout(world, {1280, 720});
    // Length 40 + 10 + (60 + 10 + 60) = 180, framed 220: from y 250 to 470 on screen.
    expectRect(frameRect.screenRect(), {490, 250, 300, 220}, "the frame");
    expectRect(label.screenRect(), {540, 270, 200, 40}, "the label under the top padding");
    expectRect(first.screenRect(), {540, 320, 200, 60}, "the group's first, whatever its pivot");
    expectRect(second.screenRect(), {540, 390, 200, 60}, "the group's last above the bottom padding");

    label.gameObject().setActive(false);
    second.gameObject().setActive(false);
    ui.layout(world, {1280, 720});
    // Only one 60-high button is left, and hidden children take their gaps with them: 60 + 2 × 20
    // = 100. The frame keeps its centre at 360, so it now starts at 310.
    expectRect(frameRect.screenRect(), {490, 310, 300, 100}, "the frame shrinks to what is shown");
    expectRect(first.screenRect(), {540, 330, 200, 60}, "and keeps it centred");
}

// The tree's shape is kept between layouts: every kind of change must still reach the rects.
TEST_F(UiLayoutTest, EveryChangeSinceTheLastLayoutIsLaidOutAgain) {
    UiRect& panel = place("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    UiRect& child = place("Child", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}}, &panel.gameObject());
    SceneObject& marker = world.create("Marker", canvasObj);
    // Null until the step that creates each one has run.
    UiRect *late = nullptr, *gained = nullptr;
    ui.layout(world, {1280, 720});
    expectRect(child.screenRect(), {550, 380, 20, 20}, "at first");
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 screen;
        // A function and not a plain reference, because two of the rects do not exist yet when the
        // table is built. It must be called after `change`.
        std::function<UiRect&()> rect;
        Rect want;
    };
    // The steps build on each other and must keep this order: the panel stays moved by 100, so
    // "Late" lands around x 740 and not 640, and the scaling step halves that same rect about its
    // centre.
    const Step steps[] = {
        {"the parent's rect moved",
         [&] {
             panel.anchoredPosition = {100, 0};
         },
         {1280, 720},
         [&]() -> UiRect& { return child; },
         {650, 380, 20, 20}},
        {"the screen grew", [] {}, {1920, 1080}, [&]() -> UiRect& { return child; }, {975, 570, 30, 30}},
        {"re-parented to the canvas",
         [&] { child.transform().setParent(&canvasObj->transform(), false); },
         {1280, 720},
         [&]() -> UiRect& { return child; },
         {10, 690, 20, 20}},
        {"made after the last layout",
         [&] {
             late = &place("Late", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, &panel.gameObject());
         },
         {1280, 720},
         [&]() -> UiRect& { return *late; },
         {690, 310, 100, 100}},
        {"the parent was scaled",
         [&] {
             panel.transform().setLocalScale({0.5f, 0.5f, 1});
         },
         {1280, 720},
         [&]() -> UiRect& { return *late; },
         {715, 335, 50, 50}},
        {"a point gained a rect",
         [&] {
             (gained = &marker.add<UiRect>())->sizeDelta = {40, 40};
         },
         {1280, 720},
         [&]() -> UiRect& { return *gained; },
         {620, 340, 40, 40}},
    };
    for (const Step& s : steps) {
        s.change();
        ui.layout(world, s.screen);
        expectRect(s.rect().screenRect(), s.want, s.what);
    }
}

// An undrawn frame's closing layout serves the next frame's start only while nothing it rests on
// changed in between.
TEST_F(UiLayoutTest, AFrameEndLayoutIsRedoneAtTheNextStartWhenTheScreenOrTheTreeChanged) {
    UiRect& panel = place("Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    ui.layoutAtFrameEnd(world, {1280, 720});
    // Changes the size after the closing layout, so beginFrame may not reuse it. At scale 1.5 the
    // panel's bottom-left offset of 100 becomes 150, and its top is 1080 - 150 - 300 = 630.
    ui.setScreenSize({1920, 1080});
    ui.beginFrame(world);
    expectRect(panel.screenRect(), {150, 630, 600, 300}, "the new screen size");
    ui.layoutAtFrameEnd(world, {1280, 720});
    UiRect& late = place("Late", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}}, &panel.gameObject());
    ui.beginFrame(world);
    // The expected numbers are at scale 1: this beginFrame works with the 1280 × 720 of the latest
    // layoutAtFrameEnd, not the larger size set before. The panel spans y 420 to 620, so the
    // child's top is 620 - 10 - 20 = 590.
    expectRect(late.screenRect(), {110, 590, 20, 20}, "made between the frames");
}

}  // namespace
