/*
 * Carries one ray hit by value; it tests true once collider is set.
 */
#pragma once
#include "engine/core/Math.h"

namespace cloudhop {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace cloudhop
