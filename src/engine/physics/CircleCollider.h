#pragma once
#include "engine/physics/Collider.h"

namespace cloudhop {

/// A circle; under a non-uniform scale it stays round, with the larger of the two scales.
class CircleCollider : public Collider {
public:
    float radius = 0.5f;
    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    void setRadius(float r) {
        radius = r;
        markShapeChanged();
    }
    float worldRadius() const;
    Vec2 worldCentre() const;
    static void describe(Describe<CircleCollider>& d) { d.base<Collider>().field("radius", &CircleCollider::radius); }
};

}  // namespace cloudhop
