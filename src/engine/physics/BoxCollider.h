/*
 * Declares a box centred on its offset, with size as full width and height before the object's
 * scale.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace cloudhop {

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};
    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    void setSize(Vec2 s) {
        size = s;
        markShapeChanged();
    }
    static void describe(Describe<BoxCollider>& d) { d.base<Collider>().field("size", &BoxCollider::size); }
};

}  // namespace cloudhop
