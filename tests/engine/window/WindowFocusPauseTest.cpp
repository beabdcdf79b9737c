/*
 * Checks how losing the focus, or being covered by the turn card, stops game time and sound, and
 * how both come back. The fixture wires Input into a frame loop and gives AudioSystem a null
 * backend whose paused flag can be read. Each test sets up its starting state before making a
 * WindowFocusPause, then calls lost, gained and covered by hand. Time scale 0 means paused, and
 * the scale from before is what should return.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runner/WindowFocusPause.h"

using namespace cloudhop;

namespace {

class WindowFocusPauseTest : public ::testing::Test {
protected:
    WindowFocusPauseTest() {
        auto b = std::make_unique<NullAudioBackend>();
        // Taken before the move: audio owns the backend from then on, and this pointer is good
        // only as long as audio lives.
        backend = b.get();
        audio = std::make_unique<AudioSystem>(std::move(b));
        world.services().input = &input;
        loop.addSystem(input);
    }
    World world;
    Input input;
    NullAudioBackend* backend = nullptr;
    std::unique_ptr<AudioSystem> audio;
    FrameLoop loop{world};
};

TEST_F(WindowFocusPauseTest, AwayPausesTheGameAndItsSoundAndLetsGoOfKeys) {
    world.time().timeScale = 0.5f;  // a slow-motion moment: it comes back as it was
    input.queueKey(Key::Right, true);
    loop.step();
    WindowFocusPause focus(world, *audio, input, true);
    focus.lost();
    // If the second call saved the scale again it would save 0, and gained() would then bring back
    // 0 instead of 0.5.
    focus.lost();  // SDL may say so twice
    loop.step();
    EXPECT_FALSE(input.getKey(Key::Right));
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(backend->paused());
    EXPECT_TRUE(audio->muted());
    const double t = world.time().time;
    loop.step();
    EXPECT_EQ(world.time().time, t);

    focus.gained();
    EXPECT_EQ(world.time().timeScale, 0.5f);
    EXPECT_FALSE(backend->paused());
    EXPECT_FALSE(audio->muted());
}

TEST_F(WindowFocusPauseTest, ChoicesMadeMeanwhileStand) {
    audio->setMuted(true);  // --mute
    WindowFocusPause focus(world, *audio, input, true);
    focus.lost();
    focus.gained();
    EXPECT_TRUE(audio->muted());  // the player's own mute stays
    EXPECT_EQ(world.time().timeScale, 1);

    focus.lost();
    // The scale is no longer the 0 set by lost(), so gained() must keep 0.25 rather than put back
    // the earlier 1.
    world.time().timeScale = 0.25f;  // the game changed speed while away
    focus.gained();
    EXPECT_EQ(world.time().timeScale, 0.25f);
}

TEST_F(WindowFocusPauseTest, AScriptedRunKeepsRunning) {
    // With false as the last argument, losing the focus pauses the sound but leaves the time scale
    // at 1.
    WindowFocusPause focus(world, *audio, input, false);
    focus.lost();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_TRUE(backend->paused());
    focus.gained();
    EXPECT_FALSE(backend->paused());
}

TEST_F(WindowFocusPauseTest, TheTurnCardKeepsTheGamePausedUntilItGoesWhateverTheFocusDoes) {
    input.queuePointer(7, {260, 610}, PointerPhase::Down, InputDevice::Touch);  // a thumb on Right
    loop.step();
    ASSERT_EQ(input.pointers().size(), 1u);
    WindowFocusPause focus(world, *audio, input, true);
    focus.covered(true);
    loop.step();
    // False both when pointer 7 has left the list and when it is still listed but no longer held;
    // either counts as let go.
    const auto held = [&] {
        for (const Pointer& p : input.pointers()) {
            if (p.id == 7 && p.held) { return true; }
        }
        return false;
    };
    EXPECT_FALSE(held());
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_TRUE(backend->paused());

    // Under the card the page may lose and regain the focus: the game stays paused.
    focus.lost();
    focus.gained();
    EXPECT_EQ(world.time().timeScale, 0);
    // The focus is back but the card still covers the game, and one of the two reasons is enough
    // to be away.
    EXPECT_TRUE(focus.away());
    // And the card going while the focus is elsewhere still leaves it paused.
    focus.lost();
    focus.covered(false);
    EXPECT_EQ(world.time().timeScale, 0);
    focus.gained();
    EXPECT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(backend->paused());
}

TEST_F(WindowFocusPauseTest, AGamePausedByThePlayerStaysPausedWhenTheCardGoes) {
    // The scale to return to is itself 0, so uncovering resumes the sound while the game stays
    // paused.
    world.time().timeScale = 0;  // the pause panel is open
    WindowFocusPause focus(world, *audio, input, true);
    focus.covered(true);
    focus.covered(false);
    EXPECT_EQ(world.time().timeScale, 0);
    EXPECT_FALSE(backend->paused());
}

}  // namespace
