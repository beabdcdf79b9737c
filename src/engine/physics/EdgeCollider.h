#pragma once
#include <array>
#include <vector>

#include "engine/physics/Collider.h"

namespace cloudhop {

/// An open line in the object's local space: ground drawn as a polyline (a hill's top, a slanted
/// bridge). Each segment is solid to kDepth under the line, so it holds from above and stops a jump
/// from below whichever way it was drawn, and a mover's rays that start just under the surface (its
/// box's back corner going over a sharp crest) count as inside, as with any outline. Repeated points
/// merge; a line without length has no collision.
class EdgeCollider : public Collider {
public:
    /// How deep the ground reaches under the line (units, at the object's scale; on the left of a
    /// wall drawn upwards).
    static constexpr float kDepth = 0.25f;

    std::vector<Vec2> points;
    Bounds bounds() const override;
    bool overlapPoint(Vec2 worldPoint) const override;
    void setPoints(std::vector<Vec2> p) {
        points = std::move(p);
        markShapeChanged();
    }
    static void describe(Describe<EdgeCollider>& d) { d.base<Collider>().field("points", &EdgeCollider::points); }

private:
    /// The segments' slabs in the body's frame, at the object's world scale.
    std::vector<std::array<Vec2, 4>> slabs() const;
};

}  // namespace cloudhop
