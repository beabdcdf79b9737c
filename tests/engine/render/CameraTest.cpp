/*
 * Checks the camera's mapping between world units and screen pixels against a backend that only
 * reports a screen size, then how the main camera is chosen. The fixture's camera stands off the
 * origin at (3, -2), so a mapping that forgot the camera's position would fail. The last two tests
 * build their own world without a renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

using namespace cloudhop;

namespace {

struct CameraTest : ::testing::Test {
    CameraTest() {
        render = std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>(Vec2{1920, 1080}));
        world.services().render = render.get();
        SceneObject& o = world.create("cam");
        o.transform().setPosition({3, -2, -10});
        cam = &o.add<Camera>();
    }
    World world;
    std::unique_ptr<RenderSystem> render;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ViewOfFullHdAtSizeFiveIsSixteenByNineAroundTheCamera) {
    Bounds b = cam->viewBounds();
    // Half the view's height is 5 units, so half its width is 5 * 1920 / 1080 = 8.889.
    EXPECT_NEAR(b.extents().x, 8.8888889f, 1e-5f);
    EXPECT_NEAR(b.extents().y, 5.0f, 1e-6f);
    EXPECT_FLOAT_EQ(b.center.x, 3);
    EXPECT_FLOAT_EQ(b.center.y, -2);
}

TEST_F(CameraTest, WorldToScreenPutsTheCameraMidScreenWithYDown) {
    Vec3 mid = cam->worldToScreen({3, -2, 7});
    EXPECT_FLOAT_EQ(mid.x, 960);
    EXPECT_FLOAT_EQ(mid.y, 540);
    EXPECT_FLOAT_EQ(mid.z, 7);
    // Top-left corner of the view; one unit is 1080 / 10 = 108 pixels.
    Vec3 corner = cam->worldToScreen({3 - 8.8888889f, -2 + 5, 0});
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    // One unit above the camera lands 108 pixels higher, at 432, since screen y grows downwards.
    Vec3 up = cam->worldToScreen({3, -1, 0});
    EXPECT_FLOAT_EQ(up.y, 540 - 108);
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreen) {
    // The point at x = -100 lies far outside the view: the mapping must not clamp to the screen.
    for (Vec2 p : {Vec2{0, 0}, Vec2{12.5f, -3.25f}, Vec2{-100, 40}}) {
        Vec3 s = cam->worldToScreen(p);
        Vec2 back = cam->screenToWorld(s.xy());
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST_F(CameraTest, FollowsTheBackendsScreenSize) {
    // The cast holds because the fixture's constructor made this backend. Half the width becomes 5
    // * 1000 / 500 = 10.
    static_cast<NullRenderBackend&>(render->backend()).setScreenSize({1000, 500});
    EXPECT_FLOAT_EQ(cam->screenSize().x, 1000);
    EXPECT_NEAR(cam->viewBounds().extents().x, 10.0f, 1e-5f);
}

TEST(CameraHeadless, WithoutARendererTheDefaultScreenIsUsed) {
    World world;
    Camera& c = world.create("cam").add<Camera>();
    EXPECT_EQ(c.screenSize(), Camera::kDefaultScreenSize);
    EXPECT_NEAR(c.viewBounds().extents().x, 5.0f * 1280 / 720, 1e-5f);
}

TEST(CameraMain, TaggedCameraWinsElseFirstEnabledInCreationOrder) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera& a = world.create("a").add<Camera>();
    Camera& b = world.create("b").add<Camera>();
    EXPECT_EQ(Camera::main(world), &a);
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &b);
    a.setEnabled(true);
    // From here the tag outranks creation order, although a is enabled again.
    b.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(world), &b);
    // The tag does not help a camera on an inactive object, so the choice falls back to a.
    b.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), &a);
}

}  // namespace
