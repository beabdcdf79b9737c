#pragma once
// Base of the 2D colliders. Every object with a collider gets a physics body (static unless it
// carries a Rigidbody). Moving or scaling the object moves its shapes before the next query.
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
    /// Exact point test in world space (used for rays that start inside).
    virtual bool overlapPoint(Vec2 worldPoint) const = 0;
    Rigidbody* attachedRigidbody() const;

    /// Physics-side handle; owned by Physics.
    void* physicsShape = nullptr;

    static void describe(Describe<Collider>& d) { d.field("isTrigger", &Collider::isTrigger).field("offset", &Collider::offset); }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Shape parameters changed (size, radius, points): rebuild before the next query.
    void markShapeChanged();
};

}  // namespace cloudhop
