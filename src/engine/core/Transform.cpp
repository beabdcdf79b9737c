/*
 * Keeps local placement as the truth and derives world placement from it on demand. A change to a
 * local value marks the whole subtree dirty, and the next world read recomputes through the
 * parents and caches the result. World setters convert their argument into the parent's space and
 * then use the local setters, which do the marking.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace cloudhop {

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) { return v; }
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A zero scale cannot be undone, so that axis yields 0 rather than infinity or NaN.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    if (owner_.physicsUsers_ > 0) { owner_.world().markPhysicsMoved(owner_); }
    // Children are visited even when already dirty, because their versions must grow and their
    // physics users must hear of this change too.
    for (Transform* c : children_) { c->markDirty(); }
}

// Reading the parent refreshes it first, so the work climbs only as far as the nearest clean
// ancestor.
void Transform::refresh() const {
    if (!dirty_) { return; }
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        Vec3 pp = parent_->position();
        float pr = parent_->rotation();
        Vec3 ps = parent_->lossyScale();
        // Scale comes before rotation: with a parent at (10, 0), turned 90 degrees and scaled by
        // 2, local (1, 0) becomes (2, 0), then (0, 2), giving world (10, 2).
        Vec2 offset = rotate({localPosition_.x * ps.x, localPosition_.y * ps.y}, pr);
        worldPosition_ = {pp.x + offset.x, pp.y + offset.y, pp.z + localPosition_.z * ps.z};
        worldRotation_ = pr + localRotation_;
        worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    if (p == localPosition_) { return; }
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(float degrees) {
    if (degrees == localRotation_) { return; }
    localRotation_ = degrees;
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    if (s == localScale_) { return; }
    localScale_ = s;
    markDirty();
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}
float Transform::rotation() const {
    refresh();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->lossyScale();
    // Undoes refresh in reverse order: for the parent in the example there, world (10, 2) gives
    // (0, 2), then (2, 0), and the division yields local (1, 0).
    Vec2 local = rotate({p.x - pp.x, p.y - pp.y}, -parent_->rotation());
    setLocalPosition({safeDiv(local.x, ps.x), safeDiv(local.y, ps.y), safeDiv(p.z - pp.z, ps.z)});
}

void Transform::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec2 Transform::transformPoint(Vec2 local) const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    return p.xy() + rotate({local.x * s.x, local.y * s.y}, rotation());
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Vec3 p = position();
    Vec3 s = lossyScale();
    Vec2 v = rotate(world - p.xy(), -rotation());
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y)};
}

Vec2 Transform::transformDirection(Vec2 local) const {
    Vec3 s = lossyScale();
    return rotate({local.x * s.x, local.y * s.y}, rotation());
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // Parenting to a descendant would make a loop that the walks up the parents could never leave.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) { return; }
    // World values must be read before the link changes; afterwards they would be composed through
    // the new parent.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) { parent_->children_.push_back(this); }
    owner_.world().hierarchyChanged();
    markDirty();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    owner_.world().objectActivated(owner_);  // the hierarchy's activity may have changed
}

Transform* Transform::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().isDestroyed() || c->gameObject().name() != head) { continue; }
        if (slash == std::string_view::npos) { return c; }
        // A dead end does not stop the search: for "A/B", a second child named A is tried when the
        // first has no B.
        if (Transform* deeper = c->find(path.substr(slash + 1))) { return deeper; }
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &other) { return true; }
    }
    return false;
}

}  // namespace cloudhop
