/*
 * Works out how much of the world a sprite covers. `bounds` takes the area from `areaSize`, scales
 * it, places it by the pivot and, for a turned object, boxes the four rotated corners.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace cloudhop {

SpriteRenderer::~SpriteRenderer() = default;

// Each axis is chosen by itself: a 2 × 1 sprite with `tiledSize` {10, 0} covers 10 × 1.
Vec2 SpriteRenderer::areaSize() const {
    Vec2 own = sprite ? sprite->worldSize() : Vec2{};
    return {tiledSize.x > 0 ? tiledSize.x : own.x, tiledSize.y > 0 ? tiledSize.y : own.y};
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vec2 pos = t.position().xy();
    if (!sprite) { return {pos, {}}; }
    Vec3 scale = t.lossyScale();
    Vec2 area = areaSize();
    area = {area.x * std::fabs(scale.x), area.y * std::fabs(scale.y)};
    // Mirroring (a negative scale or a flip flag) turns the picture about its pivot.
    Vec2 pivot = sprite->pivot;
    // For an area 4 wide with pivot 0.25, mirroring gives 0.75, so the low edge moves from -1 to
    // -3 relative to the object.
    if ((scale.x < 0) != flipX) { pivot.x = 1 - pivot.x; }
    if ((scale.y < 0) != flipY) { pivot.y = 1 - pivot.y; }
    Vec2 lo{-pivot.x * area.x, -pivot.y * area.y};
    Vec2 hi = lo + area;
    float deg = t.rotation();
    // Whole turns leave the corners where they are, and skipping the sine and cosine keeps
    // rounding out of the box.
    if (deg == 0 || std::fmod(deg, 360.0f) == 0) { return Bounds::fromMinMax(pos + lo, pos + hi); }
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    // Starts inside out, so the first corner sets both ends.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 k : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 w{pos.x + k.x * c - k.y * s, pos.y + k.x * s + k.y * c};
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    return Bounds::fromMinMax(mn, mx);
}

void SpriteRenderer::describe(Describe<SpriteRenderer>& d) {
    d.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("tiledSize", &SpriteRenderer::tiledSize)
        .field("textureOffset", &SpriteRenderer::textureOffset)
        .state("visible", &SpriteRenderer::visible);
}

CLOUDHOP_COMPONENT(SpriteRenderer)

}  // namespace cloudhop
