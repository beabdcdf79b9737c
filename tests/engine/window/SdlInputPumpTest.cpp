/*
 * Drives SdlInputPump from SDL's event queue to the results a game sees. Tests inject events or
 * move a virtual controller, frame() pumps them and steps the loop, and the checks then read
 * Input, the UI buttons or the returned window events. An injected event shows nowhere until
 * frame() has run. The output matches the 1280 × 720 logical screen unless a test sets another
 * letterbox.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEventInjector.h"
#include "engine/input/SdlInputPump.h"
#include "engine/input/SdlVirtualGamepad.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using namespace cloudhop;

namespace {

// gtest builds a new fixture for each test, so no held key or finger carries over in these
// members. Their order matters: the loop is built on the world and the pump on the input, so those
// two are declared first and destroyed later.
class SdlInputPumpTest : public ::testing::Test {
protected:
    SdlInputPumpTest() {
        // The log is one shared instance, so lines from earlier tests are dropped here; the
        // gamepad test searches its tail for a message.
        Log::instance().setEcho(false);
        Log::instance().clear();
        world.services().input = &input;
        world.services().ui = &ui;
        loop.addSystem(input);
        loop.addSystem(ui);
        ui.setScreenSize({1280, 720});
        // Equal sizes give scale 1 and no bars, which is what lets norm() reach a logical point by
        // dividing by 1280 and 720 alone.
        pump.setLetterbox(SdlLetterbox::fit(1280, 720, 1280, 720));
    }

    /// SDL's events so far become the next frame's input.
    SdlInputPump::WindowEvents frame() {
        // Pumping has to come first; stepping first would show each event a frame late. Window
        // requests such as quit go back to the caller in the result.
        SdlInputPump::WindowEvents w = pump.pump();
        loop.step();
        return w;
    }
    // Gives null when no current pointer has the id. The result points into Input's list, so look
    // it up again after each frame() instead of keeping it.
    const Pointer* pointer(int64_t id) const {
        for (const Pointer& p : input.pointers()) {
            if (p.id == id) { return &p; }
        }
        return nullptr;
    }
    UiButton& button(const char* name, Rect screen) {
        // The first button creates the canvas and later ones share it; tests without buttons run
        // with none.
        if (!canvas) {
            canvas = &world.create("Canvas");
            canvas->add<Canvas>();
        }
        SceneObject& o = world.create(name, canvas);
        UiRect& r = o.add<UiRect>();
        // With anchors and pivot all at (0, 0), anchoredPosition is the button's own bottom left
        // corner. A screen rectangle at y 500 and 150 high therefore gets 720 - 500 - 150 = 70.
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = {screen.x, 720 - screen.y - screen.h};  // y up from the bottom
        r.sizeDelta = {screen.w, screen.h};
        o.add<UiImage>();
        return o.add<UiButton>();
    }
    // Screen pixels to the 0..1 range of finger events. Right only for the letterbox without bars
    // that the constructor sets.
    static Vec2 norm(float x, float y) { return {x / 1280.0f, y / 720.0f}; }

    World world;
    Input input;
    UiSystem ui;
    FrameLoop loop{world};
    SdlInputPump pump{input, nullptr};
    SceneObject* canvas = nullptr;
};

TEST_F(SdlInputPumpTest, FingersOnTheBarsLandOutsideTheScreen) {
    // A 4:3 output: 96 px bars above and below the picture.
    pump.setLetterbox(SdlLetterbox::fit(1024, 768, 1280, 720));
    // 0.01 of 768 is 7.68 px, inside the 96 px bar; at scale 0.8 that is (7.68 - 96) / 0.8 =
    // -110.4 in logical pixels.
    SdlEventInjector::finger(1, 7, {0.5f, 0.01f}, PointerPhase::Down);
    SdlEventInjector::finger(1, 8, {0.5f, 0.5f}, PointerPhase::Down);
    frame();
    ASSERT_EQ(input.pointers().size(), 2u);
    const Pointer& onBar = input.pointers()[0];
    EXPECT_LT(onBar.position.y, 0);  // SDL's own mapping would have pinned it to the edge
    EXPECT_EQ(onBar.device, InputDevice::Touch);
    EXPECT_NEAR(input.pointers()[1].position.x, 640, 0.5f);
    EXPECT_NEAR(input.pointers()[1].position.y, 360, 0.5f);
    EXPECT_NE(input.pointers()[0].id, input.pointers()[1].id);
    EXPECT_EQ(input.lastDevice(), InputDevice::Touch);
}

TEST_F(SdlInputPumpTest, TwoFingersHoldTwoButtonsAndLettingOneGoKeepsTheOther) {
    UiButton& left = button("Left", {100, 500, 150, 150});
    UiButton& jump = button("Jump", {1000, 500, 150, 150});
    SdlEventInjector::finger(3, 11, norm(170, 570), PointerPhase::Down);
    frame();
    SdlEventInjector::finger(3, 12, norm(1070, 570), PointerPhase::Down);
    frame();
    EXPECT_TRUE(left.isPressed());
    EXPECT_TRUE(jump.isPressed());
    EXPECT_NE(left.pressedBy(), jump.pressedBy());

    SdlEventInjector::finger(3, 11, norm(170, 570), PointerPhase::Up);
    // The button is checked two frames after the finger lifts, so the test does not fix which of
    // them lets it go.
    frame();
    frame();
    EXPECT_FALSE(left.isPressed());
    EXPECT_TRUE(jump.isPressed());
    // The jump finger slides a little: still held.
    SdlEventInjector::finger(3, 12, norm(1080, 560), PointerPhase::Move);
    frame();
    EXPECT_TRUE(jump.isPressed());
    EXPECT_EQ(pump.fingerCount(), 1u);
    SdlEventInjector::finger(3, 12, norm(1080, 560), PointerPhase::Up);
    frame();
    frame();
    EXPECT_FALSE(jump.isPressed());
    EXPECT_EQ(pump.fingerCount(), 0u);
}

TEST_F(SdlInputPumpTest, MouseIsPointerZeroAndTouchMadeMouseEventsAreIgnored) {
    // SDL can make mouse events out of touches. Taking those as well as the finger events would
    // give one touch two pointers.
    SdlEventInjector::mouse({300, 200}, PointerPhase::Down, /*fromTouch=*/true);
    frame();
    EXPECT_TRUE(input.pointers().empty());

    SdlEventInjector::mouse({300, 200}, PointerPhase::Down);
    frame();
    ASSERT_NE(pointer(0), nullptr);
    EXPECT_TRUE(pointer(0)->pressed);
    EXPECT_EQ(pointer(0)->device, InputDevice::Mouse);
    EXPECT_EQ(pointer(0)->position, (Vec2{300, 200}));
    SdlEventInjector::mouse({320, 210}, PointerPhase::Move);
    frame();
    EXPECT_EQ(pointer(0)->position, (Vec2{320, 210}));
    SdlEventInjector::mouse({320, 210}, PointerPhase::Up);
    frame();
    // The pointer is still listed in the frame of its release, so code that reads it then can see
    // the button go up.
    EXPECT_TRUE(pointer(0)->released);
}

TEST_F(SdlInputPumpTest, KeysRepeatsAndWindowShortcuts) {
    input.bindKey("Jump", Key::Space);
    SdlEventInjector::key("Space", true);
    frame();
    EXPECT_TRUE(input.actionDown("Jump"));
    SdlEventInjector::key("Space", true, /*repeat=*/true);
    frame();
    EXPECT_TRUE(input.keyEdges().empty());  // auto-repeat is no new press
    EXPECT_TRUE(input.action("Jump"));
    SdlEventInjector::key("Space", false);
    frame();
    EXPECT_TRUE(input.actionUp("Jump"));

    SdlEventInjector::key("Return", true, false, /*alt=*/true);
    EXPECT_TRUE(frame().toggleFullscreen);
    EXPECT_FALSE(input.getKeyDown(Key::Return));  // Alt+Enter belongs to the window
    SdlEventInjector::key("F11", true);
    EXPECT_TRUE(frame().toggleFullscreen);
    SdlEventInjector::quit();
    EXPECT_TRUE(frame().quit);
}

TEST_F(SdlInputPumpTest, KeyNamesMatchSdlKeyCodes) {
    // Goes through each value between 0 and Count by name, so a key whose name SDL does not know
    // fails here with that name printed.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        // The std::string supplies the terminating null that a C string needs, and the temporary
        // lives until the call returns.
        SdlEventInjector::key(std::string(keyName(k)).c_str(), true);
        frame();
        EXPECT_TRUE(input.getKeyDown(k)) << keyName(k);
        SdlEventInjector::key(std::string(keyName(k)).c_str(), false);
        frame();
    }
}

// Settings may bind any key SDL shows a name for; a name SDL knows and we do not would bind nothing.
TEST_F(SdlInputPumpTest, EveryKeySdlNamesIsAKey) {
    EXPECT_EQ(SdlInputPump::sdlKeyNamesWithoutKey(), std::vector<std::string>{});
    input.bindKey("Jump", keyFromName("Keypad 5"));
    SdlEventInjector::key("Keypad 5", true);
    frame();
    EXPECT_TRUE(input.actionDown("Jump"));
}

TEST_F(SdlInputPumpTest, VirtualGamepadDrivesTheActions) {
    std::string error;
    auto pad = SdlVirtualGamepad::attach(error);
    ASSERT_NE(pad, nullptr) << error;
    // A new controller arrives as an SDL event, so the pump counts it only after a frame.
    frame();
    ASSERT_EQ(pump.controllerCount(), 1u);
    bool announced = false;
    for (const std::string& line : Log::instance().tail()) {
        // rfind() with position 0 matches only at the start of the line. The text after the prefix
        // is left unchecked.
        announced = announced || line.rfind("input: game controller connected: ", 0) == 0;
    }
    EXPECT_TRUE(announced);

    using B = SdlGamepadMapper::Button;
    using A = SdlGamepadMapper::Axis;
    pad->setAxis(A::LeftX, -0.9f);
    pad->setButton(B::A, true);
    frame();
    EXPECT_TRUE(input.actionDown("MoveLeft"));
    EXPECT_TRUE(input.actionDown("Jump"));
    EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);

    pad->setButton(B::A, false);    // letting go cuts the jump
    pad->setAxis(A::LeftX, -0.4f);  // inside the hysteresis band: still moving
    frame();
    EXPECT_TRUE(input.actionUp("Jump"));
    EXPECT_TRUE(input.action("MoveLeft"));

    // The stick still holds MoveLeft all through this loop, so MoveRight has to go down and up
    // beside it.
    for (auto [button, action] : {std::pair{B::X, "Punch"}, std::pair{B::B, "Shoot"}, std::pair{B::Start, "Pause"},
                                  std::pair{B::DpadDown, "Down"}, std::pair{B::DpadRight, "MoveRight"}}) {
        pad->setButton(button, true);
        frame();
        EXPECT_TRUE(input.actionDown(action)) << action;
        pad->setButton(button, false);
        frame();
        EXPECT_TRUE(input.actionUp(action)) << action;
    }

    pad.reset();  // unplugged while the stick is still pushed: the action lets go
    frame();
    EXPECT_EQ(pump.controllerCount(), 0u);
    frame();
    EXPECT_FALSE(input.action("MoveLeft"));
}

}  // namespace
