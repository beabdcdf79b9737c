#pragma once
// Turns a collider's fields into Box2D shapes in its body's frame, at the object's world scale.
#include "engine/core/internal/EngineOnly.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace cloudhop {

class Collider;

/// One shape ready for a fixture.
struct BuiltShape {
    bool isCircle = false;
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape& shape() const {
        return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
    }
};

class ShapeBuilder {
public:
    /// Shapes thinner than this (half-width) are left out: a zero scale or size has no collision.
    static constexpr float kMinHalfExtent = 0.0025f;
    /// Outline points closer than this merge (twice Box2D's own welding distance, so it never refuses
    /// what we hand it).
    static constexpr float kWeld = 0.005f;

    /// Appends the shapes of `c` at world scale `scale`. A negative scale mirrors the shape. Bad
    /// content (an outline Box2D cannot use) is left out and described in `problem`.
    static void build(const Collider& c, Vec2 scale, std::vector<BuiltShape>& out, std::string& problem);

private:
    static void addBox(Vec2 centre, Vec2 size, Vec2 scale, std::vector<BuiltShape>& out);
    static void addLine(const std::vector<Vec2>& pts, Vec2 offset, Vec2 scale, std::vector<BuiltShape>& out,
                        std::string& problem);
    static void addOutline(const std::vector<Vec2>& pts, Vec2 offset, Vec2 scale, std::vector<BuiltShape>& out,
                           std::string& problem);
};

}  // namespace cloudhop
