#pragma once
// The collision of a tile layer: solid tiles merged into few rectangles, plus the tiles' own
// polygons (slopes). One object per kind of surface, so one-way tiles sit on an object tagged
// "Through".
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace cloudhop {

class TilemapCollider : public Collider {
public:
    /// Rectangles and convex polygons in the object's local space.
    std::vector<Bounds> rects;
    std::vector<std::vector<Vec2>> polygons;

    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    void setShapes(std::vector<Bounds> r, std::vector<std::vector<Vec2>> p) {
        rects = std::move(r);
        polygons = std::move(p);
        markShapeChanged();
    }
    /// Adds a grid of solid cells (row 0 at the top, y pointing down as Tiled draws it) as merged
    /// rectangles of `tile` units a cell; returns how many rectangles it added.
    size_t addSolidCells(const std::vector<uint8_t>& solid, int width, int height, float tile = 1);
    static void describe(Describe<TilemapCollider>& d) { d.base<Collider>(); }
};

}  // namespace cloudhop
