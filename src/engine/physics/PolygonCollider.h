#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace cloudhop {

/// A convex polygon of 3–8 points in the object's local space (slopes, wedges).
class PolygonCollider : public Collider {
public:
    std::vector<Vec2> points;
    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    static void describe(Describe<PolygonCollider>& d) { d.base<Collider>().field("points", &PolygonCollider::points); }
};

}  // namespace cloudhop
