/*
 * Runs a Player on a flat floor and checks jumping, wall sliding, damage, death, respawn, input
 * and sound. The base fixture builds the world, the floor and a silent audio system; derived
 * fixtures add a wall or a sound manager. A test spawns a player, sets its tuning fields and then
 * runs a frame or more, because play starts and the jump values are worked out only then. After
 * that, calls such as Jump change the velocity at once, while travel and landing show after
 * further frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "flow/GameManager.h"
#include "movement/MovementWorld.h"
#include "movement/NoSingletons.h"
#include "movement/Player.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

constexpr float kTol = 1e-4f;

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        w.world.services().audio = &audio;
        w.loop.addSystem(audio);
        w.solid({0, -0.5f}, {200, 1});  // floor, top at y = 0
    }

    /// A player whose box (1 x 1) stands with its bottom at `feet`; fields can be set before it starts.
    Player& spawn(Vec2 feet = {0, 0}) {
        // The box is centred on the object, hence feet.y + 0.5 for a box 1 high. Player is added
        // last, when the collider and the controller it works with are already there.
        SceneObject& o = w.world.create("player");
        o.setLayer(kBodyLayer);
        o.transform().setPosition(Vec3{feet.x, feet.y + 0.5f, 0});
        o.add<BoxCollider>().setSize({1, 1});
        o.add<Controller2D>().collisionMask = LayerMask::of(kGroundLayer);
        return o.add<Player>();
    }
    // Measures the collider's lower edge. It goes through p.controller, so call it after the
    // player has run its first frame.
    static float feet(const Player& p) { return p.controller->boxcollider->bounds().min().y; }
    void settle(int frames = 3) { w.loop.run(frames); }

    // The order of these members matters, as they are destroyed from the bottom up. The
    // single-instance pointers are cleared before the world is built and again after it is gone,
    // and the audio system outlives the world, which holds a pointer to it.
    NoSingletons noSingletons;
    AudioSystem audio{std::make_unique<NullAudioBackend>()};
    MovementWorld w;
};

// The first three values are set on the player; the last three are what it must work out from
// them.
struct JumpShape {
    float maxHeight, minHeight, apexTime;
    float gravity, maxVelocity, minVelocity;
};

class JumpPhysicsTest : public PlayerTest, public ::testing::WithParamInterface<JumpShape> {};

TEST_P(JumpPhysicsTest, GravityAndTakeOffSpeedsComeFromTheWantedHeights) {
    const JumpShape& k = GetParam();
    Player& p = spawn();
    p.maxJumpHeight = k.maxHeight;
    p.minJumpHeight = k.minHeight;
    p.timeToJumpApex = k.apexTime;
    settle(1);
    EXPECT_NEAR(p.gravity, k.gravity, 1e-4f);
    EXPECT_NEAR(p.maxJumpVelocity, k.maxVelocity, 1e-4f);
    EXPECT_NEAR(p.minJumpVelocity, k.minVelocity, 1e-4f);
}

// The first row follows from gravity = -2 * 3 / 0.4^2 = -37.5, full take-off speed = 37.5 * 0.4 =
// 15 and short take-off speed = sqrt(2 * 37.5 * 1) = sqrt(75), about 8.66. The second gives -8 /
// 0.25 = -32, 16 and sqrt(2 * 32 * 2).
INSTANTIATE_TEST_SUITE_P(Shapes, JumpPhysicsTest,
                         ::testing::Values(JumpShape{3, 1, 0.4f, -37.5f, 15, std::sqrt(75.f)},
                                           JumpShape{4, 2, 0.5f, -32, 16, std::sqrt(128.f)}));

TEST_F(PlayerTest, AHeldJumpRisesThreeUnitsInFourTenthsOfASecond) {
    Player& p = spawn();
    settle();
    ASSERT_TRUE(p.controller->collisions.below);
    const float ground = feet(p);

    // The key stays down for the whole test, since letting go while rising would cut the jump
    // short.
    w.input.queueKey(Key::Space, true);
    float peak = ground;
    int peakFrame = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        w.loop.step();
        // The small margin keeps rounding noise around the top from counting as a new peak and
        // shifting peakFrame.
        if (feet(p) > peak + 1e-5f) {
            peak = feet(p);
            peakFrame = frame;
        }
    }
    // Within a frame of the continuous jump: 0.4 s, and 3 units less at most one frame's rise.
    EXPECT_NEAR(peakFrame * kDt, 0.4f, kDt + 1e-4f);
    // Gravity is applied in frame steps, so the peak may miss 3 by up to 15 / 60 = 0.25.
    EXPECT_NEAR(peak - ground, 3, p.maxJumpVelocity * kDt);
    EXPECT_EQ(p.jumpsLeft, 1);
}

TEST_F(PlayerTest, ReleasingTheJumpEarlyCapsTheRisingSpeed) {
    Player& p = spawn();
    settle();
    w.input.queueKey(Key::Space, true);
    w.loop.run(3);
    // Three frames at 37.5 / 60 = 0.625 each leave about 13 of the initial 15, still above the cap
    // of 8.66. Without that the release would have nothing to cut.
    ASSERT_GT(p.velocity.y, p.minJumpVelocity);

    w.input.queueKey(Key::Space, false);
    w.loop.step();
    // Capped at sqrt(75) on release, then one frame of gravity.
    EXPECT_NEAR(p.velocity.y, std::sqrt(75.f) + p.gravity * kDt, kTol);

    // Once slower than the cap, a release changes nothing.
    w.loop.run(10);
    // Eleven frames of gravity after the cap leave roughly 8.66 - 6.9 = 1.8, well under the cap
    // but still rising.
    const float vy = p.velocity.y;
    p.JumpOff();
    EXPECT_EQ(p.velocity.y, vy);
}

TEST_F(PlayerTest, AirJumpsSpendTheCounterAndTakeOffAtTheShortJumpSpeed) {
    Player& p = spawn();
    p.numberOfJumpMax = 2;
    settle();

    p.Jump();
    EXPECT_EQ(p.velocity.y, p.maxJumpVelocity);
    // A jump from the ground refills the counter to numberOfJumpMax and does not spend one itself.
    EXPECT_EQ(p.jumpsLeft, 2);
    w.loop.run(5);
    ASSERT_FALSE(p.controller->collisions.below);

    p.Jump();
    // An air jump lowers the counter first and takes off only if something is left: 2 becomes 1
    // and jumps, while the next attempt makes it 0 and does nothing.
    EXPECT_EQ(p.jumpsLeft, 1);
    EXPECT_EQ(p.velocity.y, p.minJumpVelocity);

    w.loop.step();
    const float vy = p.velocity.y;
    p.Jump();  // none left: the attempt only lowers the counter
    EXPECT_EQ(p.jumpsLeft, 0);
    EXPECT_EQ(p.velocity.y, vy);
    p.Jump();
    EXPECT_EQ(p.jumpsLeft, -1);

    // Landing does not give the jumps back; only a ground jump does.
    w.loop.run(120);
    ASSERT_TRUE(p.controller->collisions.below);
    EXPECT_EQ(p.jumpsLeft, -1);
    p.Jump();
    EXPECT_EQ(p.jumpsLeft, 2);
}

TEST_F(PlayerTest, WithOneJumpAnAirJumpOnlyLowersTheCounter) {
    Player& p = spawn({0, 5});
    settle(2);
    ASSERT_FALSE(p.controller->collisions.below);
    const float vy = p.velocity.y;
    p.Jump();
    // The counter started at the default maximum of 1, so lowering it leaves 0 and no take-off
    // follows.
    EXPECT_EQ(p.jumpsLeft, 0);
    EXPECT_EQ(p.velocity.y, vy);
}

/// A player falling beside a wall on its right (or left), close enough to feel it standing still.
class WallTest : public PlayerTest {
protected:
    // Spawns the player with its feet at 8 beside a wall 20 high; wallSide is 1 for right and -1
    // for left. The face is at 0.52 and the player's side at 0.5, which leaves a gap of 0.02. The
    // first frame starts the player; faceDir is then turned to the wall by hand, because without
    // sideways movement it decides which side is probed.
    Player& slideOn(int wallSide) {
        const float face = wallSide * 0.52f;
        w.solid({face + wallSide * 0.5f, 10}, {1, 20});
        Player& p = spawn({0, 8});
        p.allowSlideWall = true;
        p.wallJumpClimb = {4, 14};
        p.wallJumpOff = {6, 8};
        p.wallLeap = {10, 14};
        settle(1);
        p.controller->collisions.faceDir = wallSide;
        w.loop.run(3);
        return p;
    }
};

TEST_F(WallTest, SlidingIsSlowedAndPushingAwayIsResistedForTheStickTime) {
    Player& p = slideOn(1);
    ASSERT_TRUE(p.wallSliding);
    EXPECT_EQ(p.wallDirX, 1);
    w.loop.run(30);
    // The slide speed is capped at 3, and one frame of gravity may come on top: -3 - 0.625 =
    // -3.625 is the fastest fall allowed.
    EXPECT_GE(p.velocity.y, -p.wallSlideSpeedMax + p.gravity * kDt - kTol);

    p.input = {-1, 0};
    int held = 0;
    // Counts the frames in which pushing away has no effect yet. With a stick time of 0.25 s that
    // is about 15; the limit of 40 ends the loop if the player never comes loose.
    while (held < 40) {
        w.loop.step();
        if (p.velocity.x != 0) { break; }
        ++held;
    }
    EXPECT_NEAR(held * kDt, p.wallStickTime, kDt + 1e-4f);
    EXPECT_LT(p.velocity.x, 0);
    w.loop.run(5);
    EXPECT_FALSE(p.wallSliding);
}

TEST_F(WallTest, PushingIntoTheWallKeepsTheStick) {
    Player& p = slideOn(1);
    p.input = {1, 0};
    w.loop.run(40);
    EXPECT_TRUE(p.wallSliding);
    EXPECT_EQ(p.velocity.x, 0);
    // Forty frames are far longer than the stick time, so a full timer shows that pushing into the
    // wall keeps resetting it.
    EXPECT_EQ(p.timeToWallUnstick, p.wallStickTime);
}

struct WallJumpCase {
    const char* name;
    int wallSide;
    float inputX;
    Vec2 velocity;
    bool flips;
};

class WallJumpTest : public WallTest, public ::testing::WithParamInterface<WallJumpCase> {};

TEST_P(WallJumpTest, TheInputPicksTheWallJump) {
    const WallJumpCase& k = GetParam();
    Player& p = slideOn(k.wallSide);
    ASSERT_TRUE(p.wallSliding);
    const bool facedRight = p.isFacingRight;
    const int jumps = p.jumpsLeft;
    p.input = {k.inputX, 0};
    p.Jump();
    EXPECT_EQ(p.velocity.xy(), k.velocity);
    EXPECT_EQ(p.isFacingRight != facedRight, k.flips);
    // The facing is drawn by mirroring, so the sign of the x scale must agree with isFacingRight
    // after the jump.
    EXPECT_EQ(p.transform().localScale().x > 0, p.isFacingRight);
    // Wall jumps neither spend nor refill the counter for air jumps.
    EXPECT_EQ(p.jumpsLeft, jumps);
}

// Input towards the wall picks wallJumpClimb, none picks wallJumpOff and input away picks
// wallLeap. The x part is turned away from the wall: {4, 14} becomes (-4, 14) on a right wall and
// stays (4, 14) on a left one. The climb keeps the facing; the other two turn the player round.
INSTANTIATE_TEST_SUITE_P(Cases, WallJumpTest,
                         ::testing::Values(WallJumpCase{"ClimbRightWall", 1, 1, {-4, 14}, false},
                                           WallJumpCase{"OffRightWall", 1, 0, {-6, 8}, true},
                                           WallJumpCase{"LeapFromRightWall", 1, -1, {-10, 14}, true},
                                           WallJumpCase{"ClimbLeftWall", -1, -1, {4, 14}, false},
                                           WallJumpCase{"LeapFromLeftWall", -1, 1, {10, 14}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, DamageIsTruncatedAndEveryHitWithAForcePushes) {
    Player& p = spawn();
    p.maxHealth = 10;
    settle();
    SceneObject& spike = w.world.create("spike");
    spike.transform().setPosition(Vec3{-2, 0, 0});

    // Damage drops its fraction, so 0.9 costs nothing and 1.9 below costs 1. The push still
    // happens at 0 damage, away from the spike on the left.
    p.TakeDamage(0.9f, {1, 1}, &spike);
    EXPECT_EQ(p.Health(), 10);
    EXPECT_EQ(p.velocity.xy(), Vec2(10, -5));

    p.TakeDamage(1.9f, {0, 0}, &spike);
    EXPECT_EQ(p.Health(), 9);
    EXPECT_EQ(p.velocity.xy(), Vec2(10, -5));  // no force, no push

    // With GodMode on, neither the health nor the velocity changes, even for a hit with a force.
    p.GodMode = true;
    p.TakeDamage(5, {1, 1}, &spike);
    EXPECT_EQ(p.Health(), 9);
    EXPECT_EQ(p.velocity.xy(), Vec2(10, -5));
}

struct KnockbackCase {
    const char* name;
    float instigatorX;  // the player is at x = 0
    Vec2 velocity;
    Vec2 expected;
    bool inTheAir = false;
};

class KnockbackTest : public PlayerTest, public ::testing::WithParamInterface<KnockbackCase> {};

TEST_P(KnockbackTest, ThePushHasAFixedSizeAwayFromTheInstigator) {
    const KnockbackCase& k = GetParam();
    Player& p = spawn({0, k.inTheAir ? 5.f : 0.f});
    settle();
    SceneObject& source = w.world.create("source");
    source.transform().setPosition(Vec3{k.instigatorX, 0.5f, 0});
    // Overwrites whatever the settling frames left, so that the push is computed from exactly this
    // velocity.
    p.velocity = Vec3{k.velocity.x, k.velocity.y, 0};
    // The force only has to be non-zero: its size and direction do not enter the result.
    p.TakeDamage(1, {0, 1}, &source);
    EXPECT_EQ(p.velocity, Vec3(k.expected.x, k.expected.y, 0));
}

// Sideways the push points away from the source with the current speed held between 10 and 15, so
// 2 gives 10, 12 stays and 40 gives 15; a source at the same x pushes right. Vertically the speed
// is reversed and held between 5 and 15: -20 becomes 15 and 3 becomes -5. A player at rest gets
// -5, and so does one standing on the floor with -0.5, which would otherwise turn into +5.
INSTANTIATE_TEST_SUITE_P(Cases, KnockbackTest,
                         ::testing::Values(KnockbackCase{"FallingHitFromTheLeft", -1, {0, -20}, {10, 15}, true},
                                           KnockbackCase{"RisingHitFromTheRight", 1, {2, 3}, {-10, -5}},
                                           KnockbackCase{"RestingLevelWithIt", 0, {0, 0}, {10, -5}},
                                           KnockbackCase{"FastRunKeepsItsSpeed", 3, {-12, -8}, {-12, 8}, true},
                                           KnockbackCase{"TooFastIsCapped", -3, {40, 40}, {15, -15}},
                                           // Gravity added this frame, not yet cancelled by the move.
                                           KnockbackCase{"StandingMidFrame", 1, {0, -0.5f}, {-10, -5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AKillingHitHopsThePlayerOutOfTheLevel) {
    Player& p = spawn();
    p.maxHealth = 2;
    settle();
    SceneObject& source = w.world.create("source");
    source.transform().setPosition(Vec3{-1, 0.5f, 0});
    p.input = {1, 0};

    p.TakeDamage(2, {1, 0}, &source);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.Health(), 0);
    EXPECT_FALSE(p.controller->HandlePhysic);
    EXPECT_EQ(p.input, Vec2(0, 0));
    // The death hop (0, 7), then the push computed from it.
    EXPECT_EQ(p.velocity, Vec3(10, -7, 0));

    // Dead: no more damage, and a second kill changes nothing.
    p.velocity = {0, 0, 0};
    p.TakeDamage(5, {1, 0}, &source);
    p.Kill();
    EXPECT_EQ(p.velocity, Vec3(0, 0, 0));

    // The body falls through the floor under gravity.
    w.loop.run(60);
    // HandlePhysic is off after death, so the floor no longer stops the body.
    EXPECT_LT(feet(p), -1);
}

TEST_F(PlayerTest, KillHopsAndRespawnRestoresThePlayer) {
    Player& p = spawn();
    p.maxHealth = 4;
    settle();
    // Without a force there is no push to aim, so no instigator is needed.
    p.TakeDamage(1, {0, 0}, nullptr);
    p.Kill();
    EXPECT_EQ(p.velocity, Vec3(0, 7, 0));
    EXPECT_FALSE(p.controller->HandlePhysic);
    p.MoveLeft();
    p.Jump();
    EXPECT_EQ(p.input, Vec2(0, 0));
    EXPECT_EQ(p.velocity, Vec3(0, 7, 0));
    w.loop.run(30);

    // Switched off by hand so that the check below can tell that RespawnAt turns the collider on
    // again.
    p.controller->boxcollider->setEnabled(false);
    p.RespawnAt({5, 2});
    EXPECT_EQ(p.transform().position(), Vec3(5, 2, 0));
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.Health(), 4);
    EXPECT_TRUE(p.controller->HandlePhysic);
    EXPECT_TRUE(p.controller->boxcollider->enabled());
    // The feet restart at 1.5 and reach the floor in about 0.3 s, well within 90 frames.
    w.loop.run(90);
    EXPECT_NEAR(feet(p), 0, kTol);  // lands on the floor again
}

TEST_F(PlayerTest, HealthNeverExceedsTheMaximum) {
    Player& p = spawn();
    p.maxHealth = 10;
    settle();
    p.TakeDamage(3, {0, 0}, nullptr);
    p.GiveHealth(2, nullptr);
    EXPECT_EQ(p.Health(), 9);
    p.GiveHealth(5, nullptr);
    // 10 - 3 + 2 = 9, and 5 more would make 14, so the result is held at 10.
    EXPECT_EQ(p.Health(), 10);
}

TEST_F(PlayerTest, OnlyPlayingPlayersMoveJumpOrGetHurt) {
    Player& p = spawn();
    // Before its first frame the player is not playing yet.
    p.MoveRight();
    EXPECT_EQ(p.input, Vec2(0, 0));
    settle();
    p.MoveRight();
    EXPECT_EQ(p.input, Vec2(1, 0));

    p.GameFinish();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isFinish());
    EXPECT_EQ(p.input, Vec2(0, 0));
    // Finishing ends play but leaves collisions on, unlike Kill, so the player keeps standing on
    // the floor.
    EXPECT_TRUE(p.controller->HandlePhysic);
    p.MoveLeft();
    p.Jump();
    p.TakeDamage(3, {1, 1}, nullptr);
    EXPECT_EQ(p.input, Vec2(0, 0));
    EXPECT_EQ(p.Health(), p.maxHealth);
    EXPECT_EQ(p.velocity.y, 0);

    // These still act.
    p.FallDown();
    EXPECT_EQ(p.input, Vec2(0, -1));
    p.SetForce({2, 3});
    p.AddForce({1, 1});
    // SetForce replaces the velocity with (2, 3) and AddForce adds (1, 1) to it.
    EXPECT_EQ(p.velocity, Vec3(3, 4, 0));
}

TEST_F(PlayerTest, KeyboardDrivesTheSameOperations) {
    Player& p = spawn();
    settle();
    ASSERT_TRUE(p.isFacingRight);

    w.input.queueKey(Key::A, true);
    w.loop.run(10);
    EXPECT_EQ(p.input, Vec2(-1, 0));
    EXPECT_FALSE(p.isFacingRight);
    EXPECT_LT(p.transform().localScale().x, 0);
    EXPECT_LT(p.velocity.x, 0);

    w.input.queueKey(Key::A, false);
    w.loop.step();
    EXPECT_EQ(p.input, Vec2(0, 0));

    for (Key down : {Key::S, Key::Down}) {  // either asks to drop through a plank
        w.input.queueKey(down, true);
        w.loop.step();
        EXPECT_EQ(p.input, Vec2(0, -1)) << keyName(down);
        // Released before the next round, so the second key is tested from zero input and not
        // carried by the first.
        w.input.queueKey(down, false);
        w.loop.step();
        EXPECT_EQ(p.input, Vec2(0, 0)) << keyName(down);
    }

    w.input.queueKey(Key::Right, true);
    w.loop.step();
    EXPECT_TRUE(p.isFacingRight);
    EXPECT_EQ(p.input, Vec2(1, 0));
}

TEST_F(PlayerTest, RunSpeedIsSmoothedTowardsTheInput) {
    Player& p = spawn();
    settle();
    p.MoveRight();
    w.loop.step();
    EXPECT_GT(p.velocity.x, 0);
    EXPECT_LT(p.velocity.x, p.moveSpeed);
    // One second is ten times the default ground acceleration time of 0.1 s, enough for the
    // smoothing to come within 0.001 of moveSpeed.
    w.loop.run(60);
    EXPECT_NEAR(p.velocity.x, p.moveSpeed, 1e-3f);
    EXPECT_TRUE(p.controller->collisions.below);
}

/// The player with the level's sound manager: what it plays can be heard.
class PlayerSoundTest : public PlayerTest {
protected:
    PlayerSoundTest() { w.world.create("SoundManager").add<SoundManager>(); }

    Player& voicedPlayer(Vec2 feet = {0, 0}) {
        Player& p = spawn(feet);
        p.jumpSound = &jump;
        p.landSound = &land;
        p.hurtSound = &hurt;
        p.deadSound = &dead;
        p.wallSlideSound = &wallSlide;
        // Differs from the default of 0.5, so a recorded volume of 0.8 proves that the field is
        // used.
        p.hurtSoundVolume = 0.8f;
        return p;
    }
    int played(const std::string& clip) const {
        int n = 0;
        for (const PlayedSound& s : audio.played()) { n += s.clip == clip; }
        return n;
    }

    AudioClip jump{"jump"}, land{"land"}, hurt{"hurt"}, dead{"dead"}, wallSlide{"wallslide"};
};

TEST_F(PlayerSoundTest, LandingJumpingAndDyingAreHeardOnce) {
    Player& p = voicedPlayer({0, 2});
    // Falling 2 units takes about 0.33 s or 20 frames; the rest shows that standing does not
    // repeat the landing sound.
    w.loop.run(40);
    ASSERT_TRUE(p.controller->collisions.below);
    EXPECT_EQ(played("land"), 1);
    EXPECT_TRUE(p.wasGrounded);

    p.Jump();
    EXPECT_EQ(played("jump"), 1);
    // A full jump is 0.4 s up and 0.4 s down, 48 frames, so the second landing falls inside these
    // 60.
    w.loop.run(60);
    EXPECT_EQ(played("land"), 2);

    p.Kill();
    p.Kill();
    EXPECT_EQ(played("dead"), 1);
}

TEST_F(PlayerSoundTest, AHitTooSmallToHurtIsStillHeard) {
    Player& p = voicedPlayer();
    p.maxHealth = 5;
    settle();
    // Forgets the sounds of settling, so that back() below is the sound of the hit.
    audio.clearPlayed();
    p.TakeDamage(0.9f, {0, 0}, nullptr);
    EXPECT_EQ(p.Health(), 5);
    ASSERT_EQ(played("hurt"), 1);
    EXPECT_FLOAT_EQ(audio.played().back().volume, 0.8f);

    p.GodMode = true;
    p.TakeDamage(3, {1, 1}, nullptr);
    EXPECT_EQ(played("hurt"), 2);
    EXPECT_EQ(p.Health(), 5);
}

TEST_F(PlayerSoundTest, TheWallSlideLoopPlaysOnlyWhileSliding) {
    w.solid({1.02f, 10}, {1, 20});  // wall face 0.02 to the right of the player
    Player& p = voicedPlayer({0, 8});
    p.allowSlideWall = true;
    w.loop.run(4);
    ASSERT_TRUE(p.wallSliding);
    ASSERT_TRUE(p.wallSlideAudio);
    EXPECT_TRUE(p.wallSlideAudio->isPlaying());
    EXPECT_TRUE(p.wallSlideAudio->loop);
    EXPECT_EQ(played("wallslide"), 1);

    w.loop.run(10);
    EXPECT_EQ(played("wallslide"), 1);  // one loop, not restarted every frame

    // Takes the player out of reach of the wall, which must end the slide and stop the loop with
    // it.
    p.transform().translate(Vec3{-2, 0, 0});
    w.loop.run(2);
    EXPECT_FALSE(p.wallSliding);
    EXPECT_FALSE(p.wallSlideAudio->isPlaying());
}

}  // namespace
