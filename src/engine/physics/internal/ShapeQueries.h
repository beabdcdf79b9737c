#pragma once
// Exact tests between Box2D shapes that Box2D itself only offers with its collision skin: overlap
// (touching counts) and a circle swept along a line.
#include "engine/core/internal/EngineOnly.h"

#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

namespace cloudhop {

struct SweepHit {
    float distance = 0;  ///< how far the circle's centre travelled
    b2Vec2 point;        ///< contact point on the target
    b2Vec2 normal;       ///< target surface normal at the contact
};

class ShapeQueries {
public:
    /// Shapes overlap or touch. Polygons are taken at their true outline (no skin).
    static bool overlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb);
    /// First contact of a circle moving from `origin` along unit `dir` for up to `maxDistance`, with a
    /// target it does not overlap at the start.
    static bool sweepCircle(const b2Shape& target, const b2Transform& xf, b2Vec2 origin, float radius, b2Vec2 dir,
                            float maxDistance, SweepHit& hit);
};

}  // namespace cloudhop
