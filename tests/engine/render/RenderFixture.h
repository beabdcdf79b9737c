/*
 * Wires a world, a frame loop and a render system to a recording backend, so that a derived test
 * can place sprites, step the loop and read back what was drawn. The camera carries the
 * "MainCamera" tag and keeps its default position and size.
 */
#pragma once
// A world with a render system over the recording backend and a main camera at the origin.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace cloudhop::test {

class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(Vec2 screen = {1280, 720}) {
        auto b = std::make_unique<NullRenderBackend>(screen);
        // Taken before the move: the render system owns the backend afterwards, and this pointer
        // only looks into it.
        backend = b.get();
        render = std::make_unique<RenderSystem>(std::move(b));
        world.services().render = render.get();
        loop.addSystem(*render);
        SceneObject& cam = world.create("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.add<Camera>();
        texture.width = 256;
        texture.height = 256;
        sprite.texture = &texture;
        sprite.pixels = {0, 0, 32, 32};  // one world unit at 32 pixels per unit
    }

    // Every renderer made here shares the fixture's one sprite, so changing its pivot or pixels
    // changes them all.
    SpriteRenderer& spriteAt(const char* name, Vec2 at, int order = 0) {
        SceneObject& o = world.create(name);
        o.transform().setPosition(at);
        auto& r = o.add<SpriteRenderer>();
        r.sprite = &sprite;
        r.sortingOrder = order;
        return r;
    }

    World world;
    FrameLoop loop{world};
    NullRenderBackend* backend = nullptr;
    std::unique_ptr<RenderSystem> render;
    Camera* camera = nullptr;
    Texture texture{"tex"};
    Sprite sprite{"tex/0"};
};

}  // namespace cloudhop::test
