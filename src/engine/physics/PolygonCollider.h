#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace cloudhop {

/// A polygon in the object's local space (slopes, wedges): usually convex with 3–8 points; a longer
/// or concave outline is split into convex pieces.
class PolygonCollider : public Collider {
public:
    std::vector<Vec2> points;
    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    void setPoints(std::vector<Vec2> p) {
        points = std::move(p);
        markShapeChanged();
    }
    static void describe(Describe<PolygonCollider>& d) { d.base<Collider>().field("points", &PolygonCollider::points); }
};

}  // namespace cloudhop
