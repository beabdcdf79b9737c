#pragma once
#include "engine/physics/Collider.h"

namespace cloudhop {

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    static void describe(Describe<CircleCollider>& d) { d.base<Collider>().field("radius", &CircleCollider::radius); }
};

}  // namespace cloudhop
