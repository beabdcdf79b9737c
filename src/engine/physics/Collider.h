#pragma once
// Base of the 2D colliders. Every object with a collider gets a physics body (static unless it
// carries a Rigidbody). Moving or scaling the object moves its shapes before the next query.
// Shapes use the object's world scale; a negative scale mirrors them.
//
// Fields may be set freely until the first query or step after the collider is enabled. After that,
// change them through the setters (or call markShapeChanged()); size, radius, offset and isTrigger
// are also noticed the next time the object moves.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset;

    /// World-space axis-aligned bounds of the shape as it stands now.
    virtual Bounds bounds() const = 0;
    /// Exact point test in world space (on the outline counts as inside).
    virtual bool overlapPoint(Vec2 worldPoint) const = 0;
    /// The Rigidbody on this object or, failing that, the nearest one above it.
    Rigidbody* attachedRigidbody() const;

    /// Physics-side handle; owned by Physics.
    void* physicsShape = nullptr;

    static void describe(Describe<Collider>& d) {
        d.field("isTrigger", &Collider::isTrigger).field("offset", &Collider::offset);
    }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Shape parameters changed (size, radius, points): rebuild before the next query.
    void markShapeChanged();
    void setOffset(Vec2 o) {
        offset = o;
        markShapeChanged();
    }
    void setTrigger(bool t) {
        isTrigger = t;
        markShapeChanged();
    }

protected:
    /// The object's world scale (x, y).
    Vec2 worldScale() const;
    /// A point of the body's frame (already scaled) in world space.
    Vec2 fromBodyFrame(Vec2 p) const;
    /// A world point in the collider's own unscaled space, offset removed; `ok` is false when the
    /// object is flattened to nothing on an axis.
    Vec2 toUnscaledLocal(Vec2 world, bool& ok) const;
    /// World bounds of points given in the collider's own space (offset and scale applied).
    Bounds boundsOfPoints(std::span<const Vec2> localPoints) const;
};

}  // namespace cloudhop
