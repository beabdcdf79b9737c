#pragma once
// A headless world with physics and input for movement tests: solid boxes, slopes and bodies built
// in code, stepped frame by frame.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "movement/Controller2D.h"
#include "support/TestWorld.h"

namespace cloudhop::test {

constexpr int kGroundLayer = 0;
constexpr int kBodyLayer = 8;
constexpr float kDt = Time::kFrameSeconds;

class MovementWorld : public TestWorld {
public:
    MovementWorld() : TestWorld(Uses{.physics = true, .input = true}) { loop.setRendering(false); }

    /// A static box centred at `centre`.
    SceneObject& solid(Vec2 centre, Vec2 size, const std::string& tag = "Untagged", int layer = kGroundLayer) {
        SceneObject& o = world.create("solid");
        o.setTag(tag);
        o.setLayer(layer);
        o.transform().setPosition(centre);
        o.add<BoxCollider>().setSize(size);
        return o;
    }

    /// A static convex polygon with its points in world space.
    SceneObject& polygon(std::vector<Vec2> points) {
        // Built inactive so that the collider never exists without its points.
        SceneObject& o = world.create("polygon");
        o.setLayer(kGroundLayer);
        o.setActive(false);
        o.add<PolygonCollider>().points = std::move(points);
        o.setActive(true);
        return o;
    }

    /// A ramp rising to the right from `foot` at `degrees`, `run` wide, with a flat top `topLength`
    /// long.
    SceneObject& ramp(Vec2 foot, float degrees, float run, float topLength = 0) {
        const float rise = std::tan(degrees * kDeg2Rad) * run;
        std::vector<Vec2> pts{foot, {foot.x + run + topLength, foot.y}};
        pts.push_back({foot.x + run + topLength, foot.y + rise});
        if (topLength > 0) { pts.push_back({foot.x + run, foot.y + rise}); }
        return polygon(std::move(pts));
    }

    /// A moving body: box of `size` centred at `centre`, blocked by the ground layer.
    Controller2D& body(Vec2 centre, Vec2 size = {1, 1}) {
        SceneObject& o = world.create("body");
        o.setLayer(kBodyLayer);
        o.transform().setPosition(centre);
        o.add<BoxCollider>().setSize(size);
        auto& c = o.add<Controller2D>();
        c.collisionMask = LayerMask::of(kGroundLayer);
        return c;
    }

    /// Box bounds of a body.
    static Bounds box(const Controller2D& c) { return c.boxcollider->bounds(); }
};

}  // namespace cloudhop::test
