#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/TouchControlsVisibility.h"

using namespace cloudhop;

namespace {

class TouchControlsVisibilityTest : public ::testing::Test {
protected:
    TouchControlsVisibilityTest() {
        world.services().input = &input;
        loop.addSystem(input);
        SceneObject& group = world.create("TouchControls");
        group.add<TouchControlsVisibility>();
        left = &world.create("Left", &group);
        jump = &world.create("Jump", &group);
    }
    bool shown() const { return left->activeSelf() && jump->activeSelf(); }
    bool hidden() const { return !left->activeSelf() && !jump->activeSelf(); }

    World world;
    Input input;
    FrameLoop loop{world};
    SceneObject* left = nullptr;
    SceneObject* jump = nullptr;
};

TEST_F(TouchControlsVisibilityTest, ButtonsHideForKeysAndPadsAndReturnOnTheNextTouch) {
    loop.step();
    EXPECT_TRUE(shown());   // nothing used yet: a phone shows its controls from the start

    input.queueKey(Key::Right, true);
    loop.step();
    EXPECT_TRUE(hidden());
    input.queueKey(Key::Right, false);   // letting go of the key changes nothing
    loop.step();
    EXPECT_TRUE(hidden());

    input.queuePointer(5, {100, 600}, PointerPhase::Down, InputDevice::Touch);
    loop.step();
    EXPECT_TRUE(shown());

    input.queueAction("Jump", true, InputDevice::Gamepad);
    loop.step();
    EXPECT_TRUE(hidden());

    input.queuePointer(0, {10, 10}, PointerPhase::Down, InputDevice::Mouse);
    loop.step();
    EXPECT_TRUE(shown());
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
