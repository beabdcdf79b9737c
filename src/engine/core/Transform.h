#pragma once
// Position, rotation about z (degrees) and scale, local to the parent; world values compose through
// the parents and are cached until something above changes.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace cloudhop {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 worldPosition);
    float rotation() const;
    void setRotation(float worldDegrees);
    /// World scale (the product of the local scales up the chain).
    Vec3 lossyScale() const;
    /// Moves by a world-space offset.
    void translate(Vec3 delta) { setPosition(position() + delta); }

    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    /// Rotates and scales a local direction into world space (no translation).
    Vec2 transformDirection(Vec2 local) const;

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    /// Child by name, or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;

    /// Grows whenever this transform's world placement changes.
    uint32_t version() const { return version_; }

private:
    friend class World;
    void markDirty();
    void refresh() const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_;
    mutable float worldRotation_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
    uint32_t version_ = 1;
};

}  // namespace cloudhop
