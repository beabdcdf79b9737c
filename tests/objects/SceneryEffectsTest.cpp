/*
 * Runs the scenery components frame by frame in a bare world, without a level or game manager, and
 * checks the texture offsets, colours and lifetimes that result. Durations are written as frame
 * counts at 60 frames a second, so 360 frames are 6 s. Lifetime checks stop shortly before and
 * shortly after the limit, watching the object through a Ref that turns false once it is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiText.h"
#include "flow/FloatingText.h"
#include "objects/AutoDestroy.h"
#include "objects/BackGroundController.h"
#include "objects/CameraFadeInEffect.h"
#include "objects/RiseAndFade.h"
#include "objects/WaterScrollingEffect.h"

using namespace cloudhop;

namespace {

class SceneryTest : public ::testing::Test {
protected:
    World world;
    // Built from `world`, so it has to stay declared after it.
    FrameLoop loop{world};
};

// Records both kinds of fill in one list, so a test can count the fills without caring which call
// the component chose.
struct RecordingPainter : OverlayPainter {
    std::vector<Color> fills;
    Vec2 screenSize() const override { return {1280, 720}; }
    void fillScreen(Color c) override { fills.push_back(c); }
    void fillRect(Rect, Color c) override { fills.push_back(c); }
    void drawText(const std::string&, Rect, float, Color) override {}
};

}  // namespace

TEST_F(SceneryTest, WaterScrollsWithGameTimeKeepingTheSignAndTheVerticalOffset) {
    SceneObject& o = world.create("Water");
    auto& r = o.add<SpriteRenderer>();
    r.textureOffset = {0, 0.3f};
    auto& water = o.add<WaterScrollingEffect>();
    water.speed = 0.25f;
    loop.run(360);  // 6 s: 1.5 widths
    // 0.25 × 6 s = 1.5 widths; the whole width is dropped and 0.5 remains.
    EXPECT_NEAR(r.textureOffset.x, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(r.textureOffset.y, 0.3f);
    water.speed = -0.25f;
    loop.step();
    // The offset follows from total game time, not from the previous offset: about -0.25 × 6.02 =
    // -1.504, which leaves -0.504. Stepping on from 0.5 would have stayed positive, and wrapping
    // into 0 to 1 would have lost the sign.
    EXPECT_LT(r.textureOffset.x, 0);
    EXPECT_GT(r.textureOffset.x, -1);
}

TEST_F(SceneryTest, BackgroundLayersSlideWithTheCameraAtTheirOwnSpeeds) {
    SceneObject& cam = world.create("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>();
    cam.transform().setPosition({100, 0, -10});
    SceneObject& bg = world.create("Background");
    auto& far = world.create("Far", &bg).add<SpriteRenderer>();
    auto& near = world.create("Near", &bg).add<SpriteRenderer>();
    far.textureOffset = {0, 0.25f};
    auto& parallax = bg.add<BackGroundController>();
    parallax.Background = &far;
    parallax.Forceground = &near;  // the middle layer is left empty
    parallax.speedBG = 0.1f;
    parallax.speedFG = 0.3f;
    // Lets the controller take the camera's x of 100 as its reference before the camera moves. At
    // 125 the far layer is then at 25 × 0.1 = 2.5 widths, leaving 0.5.
    loop.step();

    cam.transform().setPosition({125, 0, -10});
    loop.step();
    EXPECT_NEAR(far.textureOffset.x, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(far.textureOffset.y, 0.25f);
    EXPECT_NEAR(near.textureOffset.x, 0.5f, 1e-4);  // 7.5 widths

    cam.transform().setPosition({75, 0, -10});
    loop.step();
    // (75 - 100) × 0.1 = -2.5, leaving -0.5. Measured from the world's origin it would be 7.5 and
    // leave +0.5, so this check proves the reference point.
    EXPECT_NEAR(far.textureOffset.x, -0.5f, 1e-4);
}

TEST_F(SceneryTest, FadeGoesFromItsColourToTransparentAndRemovesItself) {
    SceneObject& o = world.create("Fade");
    auto& fade = o.add<CameraFadeInEffect>();
    fade.color = {1, 1, 1, 1};
    fade.time = 1;
    Ref<SceneObject> ref(&o);
    RecordingPainter painter;

    loop.run(30);
    // The tolerance covers one frame of fading, 1/60 or about 0.017.
    EXPECT_NEAR(fade.currentColor().a, 0.5f, 0.02f);
    fade.onOverlay(painter);
    ASSERT_EQ(painter.fills.size(), 1u);
    EXPECT_EQ(painter.fills[0], fade.currentColor());

    // 59 frames in total, one short of the full second, so the object must still exist.
    loop.run(29);
    ASSERT_TRUE(ref);
    loop.run(2);  // one second has gone by: transparent, and gone the frame after
    EXPECT_FALSE(ref);
}

TEST_F(SceneryTest, AFadeWithoutDurationEndsAtOnce) {
    // A negative duration has to count as already over, just like zero, rather than give an alpha
    // outside 0 to 1.
    for (float duration : {0.f, -1.f}) {
        SceneObject& o = world.create("Fade");
        auto& fade = o.add<CameraFadeInEffect>();
        fade.color = {0, 0, 0, 1};
        fade.time = duration;
        Ref<SceneObject> ref(&o);
        // One update by hand (its removal waits for the frame's end): fully faded, no NaN.
        fade.start();
        fade.update();
        EXPECT_EQ(fade.currentColor(), Color::clear()) << duration;
        loop.step();
        EXPECT_FALSE(ref) << duration;
    }
}

TEST_F(SceneryTest, AutoDestroyRemovesItsObjectAfterItsTime) {
    SceneObject& o = world.create("Puff");
    o.add<AutoDestroy>();
    Ref<SceneObject> ref(&o);
    // The time is left at its default of 3 s, or 180 frames: 178 is just short of it and 181 just
    // past.
    loop.run(178);
    EXPECT_TRUE(ref);
    loop.run(3);
    EXPECT_FALSE(ref);
}

TEST_F(SceneryTest, FloatingTextSetsColourAndText) {
    SceneObject& o = world.create("Text");
    auto& label = o.add<UiText>();
    auto& floating = o.add<FloatingText>();
    floating.floatingText = &label;
    floating.SetText("+5", {1, 0, 0, 1});
    EXPECT_EQ(label.text, "+5");
    EXPECT_EQ(label.color, (Color{1, 0, 0, 1}));
}

TEST_F(SceneryTest, AFloatingTextRisesAndFadesOut) {
    SceneObject& o = world.create("Text");
    o.transform().setLocalPosition({200, 300, 0});
    auto& label = o.add<UiText>();
    auto& motion = o.add<RiseAndFade>();
    motion.riseSpeed = 60;
    motion.fadeDelay = 0.5f;
    motion.fadeTime = 0.5f;
    label.color = {1, 0.92f, 0.02f, 1};
    // Half a second at 60 units a second lifts the text by 30, from 300 to 330. The fade delay is
    // only just over, so the alpha is still about 1.
    loop.run(30);
    EXPECT_NEAR(o.transform().localPosition().y, 330, 1.5);  // canvas offsets have y up
    EXPECT_NEAR(label.color.a, 1, 0.05);
    // 61 frames exceed the delay and fade time together (1 s), so the alpha ends at exactly 0
    // while red keeps its value: only the alpha fades.
    loop.run(31);
    EXPECT_FLOAT_EQ(label.color.a, 0);
    EXPECT_FLOAT_EQ(label.color.r, 1);
}
