/*
 * Checks that on-screen controls follow the device used last: a touch or mouse press shows them, a
 * key or gamepad action hides them. The fixture puts two buttons and a label under a group that
 * carries TouchControlsVisibility. Tests queue events on Input, step the frame loop so that input
 * and ui take them in, and only then read the enabled flags. The last test asks the device rule
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchControlsVisibility.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

using namespace cloudhop;

namespace {

class TouchControlsVisibilityTest : public ::testing::Test {
protected:
    TouchControlsVisibilityTest() {
        world.services().input = &input;
        world.services().ui = &ui;
        loop.addSystem(input);
        loop.addSystem(ui);
        ui.setScreenSize({1280, 720});
        SceneObject& canvas = world.create("Canvas");
        canvas.add<Canvas>();
        SceneObject& group = world.create("TouchControls", &canvas);
        UiRect& all = group.add<UiRect>();
        all.anchorMin = {0, 0};
        all.anchorMax = {1, 1};
        all.sizeDelta = {0, 0};
        visibility = &group.add<TouchControlsVisibility>();
        left = &button("Left", group, 100);
        shoot = &button("Shoot", group, 1000);
        label = &world.create("Label", &left->gameObject()).add<UiText>();
    }
    // Anchors and pivot sit at the lower left corner, so the button covers x to x + 150 across and
    // 100 to 250 up from the bottom.
    UiButton& button(const char* name, SceneObject& parent, float x) {
        SceneObject& o = world.create(name, &parent);
        UiRect& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {x, 100};
        r.sizeDelta = {150, 150};
        o.add<UiImage>();
        return o.add<UiButton>();
    }
    // Reads the enabled flags of the button and its image, not whether the object is active; both
    // must be on to count as shown.
    bool shown(UiButton& b) const { return b.enabled() && b.gameObject().get<UiImage>()->enabled(); }
    bool allShown() const { return shown(*left) && shown(*shoot) && label->enabled(); }
    // Not the opposite of allShown: when only some controls are hidden both return false, so a
    // half-done switch fails either check.
    bool allHidden() const { return !shown(*left) && !shown(*shoot) && !label->enabled(); }

    World world;
    Input input;
    UiSystem ui;
    FrameLoop loop{world};
    TouchControlsVisibility* visibility = nullptr;
    UiButton* left = nullptr;
    UiButton* shoot = nullptr;
    UiText* label = nullptr;
};

TEST_F(TouchControlsVisibilityTest, ButtonsHideForKeysAndPadsAndReturnOnTheNextTouch) {
    loop.step();
    EXPECT_TRUE(allShown());  // nothing used yet: a phone shows its controls from the start

    input.queueKey(Key::Right, true);
    loop.step();
    EXPECT_TRUE(allHidden());
    EXPECT_FALSE(visibility->shown());
    input.queueKey(Key::Right, false);  // letting go of the key changes nothing
    loop.step();
    EXPECT_TRUE(allHidden());

    input.queuePointer(5, {100, 600}, PointerPhase::Down, InputDevice::Touch);
    loop.step();
    EXPECT_TRUE(allShown());

    input.queueAction("Jump", true, InputDevice::Gamepad);
    loop.step();
    EXPECT_TRUE(allHidden());

    input.queuePointer(0, {10, 10}, PointerPhase::Down, InputDevice::Mouse);
    loop.step();
    EXPECT_TRUE(allShown());
}

TEST_F(TouchControlsVisibilityTest, AHeldButtonLetsGoWhenHiddenAndOtherHidingStillHolds) {
    // A finger holds the left button; then the keyboard takes over.
    input.queuePointer(7, {175, 545}, PointerPhase::Down, InputDevice::Touch);
    loop.step();
    ASSERT_TRUE(left->isPressed());
    input.queueKey(Key::Space, true);
    loop.step();
    EXPECT_FALSE(left->isPressed());

    // The game hides the shoot button itself (no bullets): showing the controls leaves it hidden.
    shoot->gameObject().setActive(false);
    // x 640 lies between Left (100 to 250) and Shoot (1000 to 1150), so this touch brings the
    // controls back without landing on a button.
    input.queuePointer(8, {640, 360}, PointerPhase::Down, InputDevice::Touch);
    loop.step();
    EXPECT_TRUE(shown(*left));
    EXPECT_FALSE(shoot->gameObject().activeSelf());
    EXPECT_FALSE(shoot->isActiveAndEnabled());
    // No new touch is needed here: the controls are already showing, so making the object active
    // is enough to bring the button back.
    shoot->gameObject().setActive(true);
    loop.step();
    EXPECT_TRUE(shoot->isActiveAndEnabled());
}

TEST(TouchControlsVisibility, ShowsForPointersAndNothingElse) {
    struct Case {
        InputDevice device;
        bool show;
    };
    for (Case c : {Case{InputDevice::None, true}, Case{InputDevice::Touch, true}, Case{InputDevice::Mouse, true},
                   Case{InputDevice::Keyboard, false}, Case{InputDevice::Gamepad, false}}) {
        EXPECT_EQ(TouchControlsVisibility::showFor(c.device), c.show) << static_cast<int>(c.device);
    }
}

}  // namespace
