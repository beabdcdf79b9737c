/*
 * Checks how button, axis and pad events turn into action changes. Each test feeds its own mapper
 * and then reads either the queued changes, through take(), or the current state, through held().
 * The cases cover plain buttons, the stick's separate press and release points, and one action
 * held by several sources at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/SdlGamepadMapper.h"

using namespace cloudhop;
using M = SdlGamepadMapper;

namespace {

// Empties the queue through the reference changes() returns, so the next call reports only what
// happened since. Without the clear, a check after a release would still find the earlier press.
std::vector<M::Change> take(M& m) {
    std::vector<M::Change> out = m.changes();
    m.changes().clear();
    return out;
}

TEST(SdlGamepadMapper, ButtonsMapToTheirActions) {
    struct Case {
        M::Button button;
        M::Action action;
    };
    for (Case c : {Case{M::Button::A, M::Jump}, Case{M::Button::X, M::Punch}, Case{M::Button::B, M::Shoot},
                   Case{M::Button::Start, M::Pause}, Case{M::Button::DpadLeft, M::MoveLeft},
                   Case{M::Button::DpadRight, M::MoveRight}, Case{M::Button::DpadDown, M::Down},
                   Case{M::Button::DpadUp, M::Up}}) {
        M m;
        m.addPad(1);
        m.button(1, c.button, true);
        auto down = take(m);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].action, c.action);
        EXPECT_TRUE(down[0].down);
        m.button(1, c.button, false);
        auto up = take(m);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_FALSE(up[0].down);
    }
    M m;
    m.button(1, M::Button::Y, true);
    m.button(1, M::Button::Back, true);
    EXPECT_TRUE(take(m).empty());
}

TEST(SdlGamepadMapper, StickHasADeadZoneAndHysteresis) {
    M m;
    m.addPad(1);
    m.axis(1, M::Axis::LeftX, -0.3f);  // inside the dead zone
    EXPECT_FALSE(m.held(M::MoveLeft));
    m.axis(1, M::Axis::LeftX, -0.55f);
    EXPECT_TRUE(m.held(M::MoveLeft));
    m.axis(1, M::Axis::LeftX, -0.4f);  // eased back, but not past the release point
    EXPECT_TRUE(m.held(M::MoveLeft));
    m.axis(1, M::Axis::LeftX, -0.3f);
    EXPECT_FALSE(m.held(M::MoveLeft));
    // Resting near the press threshold does not flicker.
    take(m);
    // No sample after the press drops below 0.4, a push that kept the left side held above. With a
    // single threshold at 0.5 the same samples would queue press, release, press, release: four
    // changes instead of one.
    for (float v : {0.49f, 0.51f, 0.45f, 0.52f, 0.4f}) { m.axis(1, M::Axis::LeftX, v); }
    auto changes = take(m);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].action, M::MoveRight);
    EXPECT_TRUE(changes[0].down);

    m.axis(1, M::Axis::LeftY, 0.5f);
    EXPECT_FALSE(m.held(M::Down));  // down wants a firmer push: running diagonally must not drop
    m.axis(1, M::Axis::LeftY, 0.7f);
    EXPECT_TRUE(m.held(M::Down));
    m.axis(1, M::Axis::LeftY, -0.9f);  // up is no action
    EXPECT_FALSE(m.held(M::Down));
}

TEST(SdlGamepadMapper, StickAndDpadAndTwoPadsShareOneAction) {
    M m;
    m.addPad(1);
    m.addPad(2);
    m.axis(1, M::Axis::LeftX, -1);
    m.button(1, M::Button::DpadLeft, true);
    m.button(2, M::Button::DpadLeft, true);
    EXPECT_EQ(take(m).size(), 1u);  // one press, however many hold it
    // Pad 1 lets go of both its sources, stick and D-pad. Neither may queue a release while
    // another source still holds the action.
    m.axis(1, M::Axis::LeftX, 0);
    m.button(1, M::Button::DpadLeft, false);
    EXPECT_TRUE(m.held(M::MoveLeft));  // pad 2 still holds it
    EXPECT_TRUE(take(m).empty());
    m.removePad(2);  // unplugged while held: let go
    auto up = take(m);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].action, M::MoveLeft);
    EXPECT_FALSE(up[0].down);
    EXPECT_EQ(m.padCount(), 1u);
}

}  // namespace
