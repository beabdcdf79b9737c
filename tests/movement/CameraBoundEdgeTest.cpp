/*
 * Checks that the walls made by CameraBoundEdge stand at the camera's current bounds and stop a
 * walking player, and that they are off when the camera has no bounds. Each test builds a camera,
 * edges and a player in one world, runs two frames so the components can start, then holds a key
 * and measures where the player's box ends up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "movement/BlankScreen.h"
#include "movement/CameraBoundEdge.h"
#include "movement/CameraFollow.h"
#include "movement/MovementWorld.h"
#include "movement/NoSingletons.h"
#include "movement/Player.h"

using namespace cloudhop;
using namespace cloudhop::test;

namespace {

class CameraBoundEdgeTest : public ::testing::Test {
protected:
    CameraBoundEdgeTest() {
        w.world.services().render = &render;
        // The floor's top is at y = 0 and it spans x from -100 to 200, so the player still has
        // ground beyond both camera bounds.
        w.solid({50, -0.5f}, {300, 1});
    }
    /// The level camera; with bounds from (0, -10) to (100, 20) unless `withBounds` is false.
    CameraFollow& camera(bool withBounds = true) {
        Collider* limits = nullptr;
        if (withBounds) {
            SceneObject& b = w.world.create("Bounds");
            b.setLayer(5);
            b.transform().setPosition(Vec2{50, 5});
            auto& box = b.add<BoxCollider>();
            box.isTrigger = true;
            box.setSize({100, 30});
            limits = &box;
        }
        SceneObject& o = w.world.create("Camera");
        o.setTag("MainCamera");
        o.add<Camera>().orthographicSize = 5;
        auto& cf = o.add<CameraFollow>();
        cf.Bounds = limits;
        cf.focusAreaSize = {3, 5};
        return cf;
    }
    CameraBoundEdge& edge(BoundSide side) {
        SceneObject& o = w.world.create("edge");
        o.setLayer(kGroundLayer);
        o.add<BoxCollider>();
        auto& e = o.add<CameraBoundEdge>();
        e.side = side;
        return e;
    }
    Player& player(float x) {
        SceneObject& o = w.world.create("player");
        o.setLayer(kBodyLayer);
        o.transform().setPosition(Vec2{x, 0.5f});
        o.add<BoxCollider>().setSize({1, 1});
        o.add<Controller2D>().collisionMask = LayerMask::of(kGroundLayer);
        return o.add<Player>();
    }
    void hold(Key k, int frames) {
        w.input.queueKey(k, true);
        w.loop.run(frames);
        // The release is queued too and needs a step of its own, or the key would still be down
        // when the next hold begins.
        w.input.queueKey(k, false);
        w.loop.step();
    }
    static Bounds box(const Player& p) { return p.controller->boxcollider->bounds(); }

    NoSingletons noSingletons;
    // Declared before the world, so it is destroyed after the world that holds its address.
    RenderSystem render{std::make_unique<BlankScreen>(Vec2{1920, 1080})};
    MovementWorld w;
};

TEST_F(CameraBoundEdgeTest, TheEdgesFollowTheBoundsAndStopThePlayerAtThem) {
    CameraFollow& cam = camera();
    edge(BoundSide::Left);
    edge(BoundSide::Right);
    Player& p = player(50);
    w.loop.run(2);

    cam._min.x = 45;  // a bound reset moved the left bound forward
    // The player's box starts at 49.5, so it walks 4.5 units before it meets the moved wall.
    hold(Key::A, 180);
    EXPECT_NEAR(box(p).min().x, 45, 0.05f);

    hold(Key::D, 60 * 20);
    EXPECT_NEAR(box(p).max().x, 100, 0.05f);
}

TEST_F(CameraBoundEdgeTest, ACameraWithoutBoundsHasNoWalls) {
    camera(false);
    CameraBoundEdge& e = edge(BoundSide::Left);
    Player& p = player(2);
    w.loop.run(2);
    EXPECT_FALSE(e.box->enabled());
    // Starting at x = 2, the whole box must get past 0, where the left wall stands in the bounded
    // level.
    hold(Key::A, 120);
    EXPECT_LT(box(p).max().x, -1);
}

}  // namespace
