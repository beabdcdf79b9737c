/*
 * Pins down how Input turns queued events into the state a game reads: held, pressed and released
 * for keys, actions and pointers, plus lists of raw events that last one frame. Queued events take
 * effect at the next beginFrame, while holdAction shows at once. A press and release within one
 * frame still count as a press, and the release follows a frame later. Actions merge keys, gamepad
 * and on-screen buttons, so their edges describe the combined hold and not a single source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace cloudhop;

namespace {

class InputTest : public ::testing::Test {
protected:
    // Events have to be queued before this call to show in the frame it begins.
    void frame() { input.beginFrame(world); }
    World world;
    Input input;
};

TEST(KeyNames, SdlNamesReadBothWaysAndIgnoreCase) {
    struct Case {
        const char* name;
        Key key;
    };
    const Case cases[] = {
        {"Left", Key::Left},
        {"space", Key::Space},
        {"RETURN", Key::Return},
        {"Escape", Key::Escape},
        {"left shift", Key::LeftShift},
        {"Right Ctrl", Key::RightCtrl},
        {"a", Key::A},
        {"Z", Key::Z},
        {"0", Key::Num0},
        {"9", Key::Num9},
        {"f1", Key::F1},
        {"F12", Key::F12},
        {"Backspace", Key::Backspace},
        {"keypad 5", Key::Keypad5},
        {"Keypad Enter", Key::KeypadEnter},
        {"\\", Key::Backslash},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
        // The round trip shows that the name keyName gives is itself readable, whatever casing the
        // case used.
        EXPECT_EQ(keyFromName(keyName(c.key)), c.key) << c.name;
    }
    // Near misses count as unknown: a trailing space, a missing space, a bare prefix, or an
    // action's name.
    for (const char* bad : {"", "Enter ", "LeftShift", "F25", "Keypad", "Jump"}) {
        EXPECT_EQ(keyFromName(bad), Key::None) << bad;
    }
    // Walks the enum up to Count, so a key without a readable name, or two keys sharing one, fails
    // here.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k)) << k;
    }
}

// Each case queues key events before given frames and expects held/pressed/released per frame.
TEST_F(InputTest, KeyEdgesPerFrame) {
    struct Step {
        // Queued in this order before the frame begins; true is down, false is up.
        std::vector<bool> events;
        const char* expect;
    };  // expect: "hpr" with '-' for false
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the third case the tap's release is put off to the second frame, where the new down
    // arrives as well, hence "hpr". In the fourth the key ends up down, so no release is left over
    // and the three events show as one press.
    const std::vector<Case> cases = {
        {"hold then let go", {{{true}, "hp-"}, {{}, "h--"}, {{false}, "--r"}, {{}, "---"}}},
        {"tap within one frame", {{{true, false}, "hp-"}, {{}, "--r"}, {{}, "---"}}},
        {"tap, then down again at once", {{{true, false}, "hp-"}, {{true}, "hpr"}, {{}, "h--"}}},
        {"down, up, down in one frame", {{{true, false, true}, "hp-"}, {{}, "h--"}}},
        {"repeated down is no new press", {{{true}, "hp-"}, {{true}, "h--"}}},
        {"up while not held", {{{false}, "---"}}},
    };
    for (const Case& c : cases) {
        // A fresh Input per case, so that a held key or a put-off release cannot leak into the
        // next one.
        Input in;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            for (bool down : c.steps[i].events) { in.queueKey(Key::Space, down); }
            in.beginFrame(world);
            std::string got = {in.getKey(Key::Space) ? 'h' : '-', in.getKeyDown(Key::Space) ? 'p' : '-',
                               in.getKeyUp(Key::Space) ? 'r' : '-'};
            EXPECT_EQ(got, c.steps[i].expect) << c.name << ", frame " << i;
            EXPECT_FALSE(in.getKey(Key::A)) << c.name;
        }
    }
}

TEST_F(InputTest, KeyEdgesAreRecordedAsQueued) {
    input.queueKey(Key::Left, true);
    input.queueKey(Key::Left, false);
    input.queueKey(Key::A, true);
    frame();
    // The edge list keeps both halves of the tap, although the key's state shows just the press in
    // this frame.
    ASSERT_EQ(input.keyEdges().size(), 3u);
    EXPECT_EQ(input.keyEdges()[1].key, Key::Left);
    EXPECT_FALSE(input.keyEdges()[1].down);
    EXPECT_TRUE(input.anyKeyDown());
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
    frame();
    EXPECT_TRUE(input.keyEdges().empty()) << "the deferred release of a tap is not a new edge";
    EXPECT_TRUE(input.getKeyUp(Key::Left));
    // A is still held here: anyKeyDown tells of new presses, not of keys being held.
    EXPECT_FALSE(input.anyKeyDown());
}

TEST_F(InputTest, ActionsFollowEveryBoundKeyAndTheGamepad) {
    input.bindKey("MoveLeft", Key::Left);
    input.bindKey("MoveLeft", Key::A);
    input.queueKey(Key::Left, true);
    frame();
    EXPECT_TRUE(input.actionDown("MoveLeft"));
    input.queueKey(Key::A, true);
    frame();
    EXPECT_TRUE(input.action("MoveLeft"));
    EXPECT_FALSE(input.actionDown("MoveLeft")) << "a second key on a held action is no new press";
    input.queueKey(Key::Left, false);
    frame();
    // A still holds the action, so letting go of Left gives no release edge.
    EXPECT_TRUE(input.action("MoveLeft"));
    EXPECT_FALSE(input.actionUp("MoveLeft"));
    // The gamepad takes over in the very frame that A lets go. The action stays held throughout,
    // and the key's release does not make the keyboard the last device again.
    input.queueAction("MoveLeft", true);
    input.queueKey(Key::A, false);
    frame();
    EXPECT_TRUE(input.action("MoveLeft")) << "the gamepad still holds it";
    EXPECT_EQ(input.lastDevice(), InputDevice::Gamepad);
    input.queueAction("MoveLeft", false);
    frame();
    EXPECT_TRUE(input.actionUp("MoveLeft"));
    EXPECT_FALSE(input.action("MoveLeft"));
    EXPECT_FALSE(input.action("NoSuchAction"));
}

TEST_F(InputTest, AGamepadTapWithinOneFrameIsPressedThenReleased) {
    input.queueAction("Jump", true);
    input.queueAction("Jump", false);
    frame();
    EXPECT_TRUE(input.actionDown("Jump"));
    EXPECT_TRUE(input.action("Jump"));
    // A gamepad press counts as well, though no key was touched.
    EXPECT_TRUE(input.anyKeyDown());
    frame();
    EXPECT_TRUE(input.actionUp("Jump"));
    EXPECT_FALSE(input.action("Jump"));
    frame();
    EXPECT_FALSE(input.actionUp("Jump"));
}

TEST_F(InputTest, AnActionTappedAndPressedAgainShowsBothEdges) {
    input.bindKey("Jump", Key::Space);
    input.queueKey(Key::Space, true);
    input.queueKey(Key::Space, false);
    frame();
    // The release put off from the tap falls in the same frame as this new press, so both edges
    // show while the action is held.
    input.queueKey(Key::Space, true);
    frame();
    EXPECT_TRUE(input.actionUp("Jump"));
    EXPECT_TRUE(input.actionDown("Jump"));
    EXPECT_TRUE(input.action("Jump"));
}

TEST_F(InputTest, ThePlayActionsStartOnTheirBuiltInKeys) {
    const std::pair<const char*, std::vector<Key>> cases[] = {
        {"MoveLeft", {Key::A, Key::Left}},
        {"MoveRight", {Key::D, Key::Right}},
        {"Down", {Key::S, Key::Down}},
        {"Jump", {Key::Space, Key::Up}},
        {"Punch", {Key::X}},
        {"Shoot", {Key::F}},
        {"Pause", {Key::Escape}},
    };
    for (const auto& [action, keys] : cases) {
        for (Key k : keys) {
            // Keys are tried one at a time and let go before the next, so a second binding cannot
            // hide a missing one.
            input.queueKey(k, true);
            frame();
            EXPECT_TRUE(input.actionDown(action)) << action << " by " << keyName(k);
            input.queueKey(k, false);
            frame();
            EXPECT_TRUE(input.actionUp(action)) << action << " by " << keyName(k);
        }
    }
    input.queueKey(Key::F, true);
    frame();
    EXPECT_FALSE(input.action("Punch")) << "F shoots, it does not punch";

    // Clearing drops the built-in keys too. Space then stays down to the end: were it still bound,
    // it would hold the jump and there would be no release when W goes up.
    input.clearBindings();
    input.bindKey("Jump", Key::W);
    input.queueKey(Key::Space, true);
    input.queueKey(Key::W, true);
    frame();
    EXPECT_TRUE(input.actionDown("Jump"));
    input.queueKey(Key::W, false);
    frame();
    EXPECT_TRUE(input.actionUp("Jump")) << "Space no longer holds the jump";
}

TEST_F(InputTest, OnScreenHoldsCountInTheirOwnFrameAndShareTheAction) {
    frame();
    input.holdAction("Jump", true);  // routed by the UI after the frame began
    EXPECT_TRUE(input.actionDown("Jump"));
    EXPECT_TRUE(input.action("Jump"));
    frame();
    EXPECT_TRUE(input.action("Jump"));
    EXPECT_FALSE(input.actionDown("Jump"));
    // The press belongs to an earlier frame, so this release shows at once, without waiting for
    // the next beginFrame.
    input.holdAction("Jump", false);
    EXPECT_TRUE(input.actionUp("Jump"));
    EXPECT_FALSE(input.action("Jump"));
    frame();
    EXPECT_FALSE(input.actionUp("Jump"));

    // A tap within one frame: pressed in it, released in the next.
    input.holdAction("Punch", true);
    input.holdAction("Punch", false);
    EXPECT_TRUE(input.actionDown("Punch"));
    frame();
    EXPECT_TRUE(input.actionUp("Punch"));
    EXPECT_FALSE(input.action("Punch"));

    // A key and a button on one action: letting go of either leaves it held.
    input.queueKey(Key::A, true);
    frame();
    // A second frame lets the key's own press edge pass; otherwise actionDown would be true below
    // whatever the button did.
    frame();
    input.holdAction("MoveLeft", true);
    EXPECT_FALSE(input.actionDown("MoveLeft")) << "already held by the key";
    input.queueKey(Key::A, false);
    frame();
    EXPECT_TRUE(input.action("MoveLeft"));
    EXPECT_FALSE(input.actionUp("MoveLeft"));
    // The button is the last source holding the action, so here the release edge appears.
    input.holdAction("MoveLeft", false);
    EXPECT_TRUE(input.actionUp("MoveLeft"));

    // Losing focus lets go of the buttons too.
    input.holdAction("MoveRight", true);
    input.releaseAll();
    frame();
    EXPECT_TRUE(input.actionUp("MoveRight"));
    EXPECT_FALSE(input.action("MoveRight"));
}

TEST_F(InputTest, PointersAreTrackedByIdAndLeaveTheFrameAfterRelease) {
    input.queuePointer(1, {100, 200}, PointerPhase::Down, InputDevice::Touch);
    input.queuePointer(2, {900, 200}, PointerPhase::Down, InputDevice::Touch);
    frame();
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_TRUE(input.pointers()[0].pressed && input.pointers()[1].pressed);
    EXPECT_EQ(input.lastDevice(), InputDevice::Touch);

    input.queuePointer(1, {120, 210}, PointerPhase::Move, InputDevice::Touch);
    input.queuePointer(2, {910, 200}, PointerPhase::Up, InputDevice::Touch);
    frame();
    // A released pointer stays listed for the frame of its release, so that its end and last
    // position can be read.
    ASSERT_EQ(input.pointers().size(), 2u);
    const Pointer& one = input.pointers()[0];
    const Pointer& two = input.pointers()[1];
    EXPECT_TRUE(one.held && !one.pressed);
    EXPECT_EQ(one.position, Vec2(120, 210));
    EXPECT_TRUE(two.released && !two.held);
    EXPECT_EQ(two.position, Vec2(910, 200));

    frame();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].id, 1);
    // The held pointer stays in the list without new events, while the event list starts empty
    // again.
    EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(InputTest, APointerTapWithinOneFrameIsReleasedInTheNext) {
    input.queuePointer(0, {10, 10}, PointerPhase::Down, InputDevice::Mouse);
    input.queuePointer(0, {12, 10}, PointerPhase::Up, InputDevice::Mouse);
    frame();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].pressed && input.pointers()[0].held);
    // Both raw events arrive in this frame, though the pointer's state still reads as held.
    EXPECT_EQ(input.pointerEvents().size(), 2u);
    frame();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].released && !input.pointers()[0].held);
    // The x of 12 comes from the Up event, not from the Down at 10.
    EXPECT_EQ(input.pointers()[0].position, Vec2(12, 10));
    frame();
    EXPECT_TRUE(input.pointers().empty());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingNextFrame) {
    input.bindKey("Jump", Key::Space);
    input.queueKey(Key::Space, true);
    input.queueAction("Fire", true);
    input.queuePointer(3, {5, 5}, PointerPhase::Down, InputDevice::Touch);
    frame();
    // Takes effect at the next beginFrame, where key, gamepad action and pointer each show an
    // ordinary release.
    input.releaseAll();
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    EXPECT_TRUE(input.actionUp("Jump"));
    EXPECT_TRUE(input.actionUp("Fire"));
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].released);
    // Space was the one key held; the action's and the pointer's releases are not key edges.
    EXPECT_EQ(input.keyEdges().size(), 1u) << "the release is recorded like any other";
}

TEST_F(InputTest, ButtonEventsLastOneFrame) {
    input.queueButton({"Canvas/Pause", ButtonEvent::Kind::Click});
    // A queued click stays unseen until the frame begins.
    EXPECT_TRUE(input.buttonEvents().empty());
    frame();
    ASSERT_EQ(input.buttonEvents().size(), 1u);
    EXPECT_EQ(input.buttonEvents()[0].target, "Canvas/Pause");
    frame();
    EXPECT_TRUE(input.buttonEvents().empty());
}

}  // namespace
