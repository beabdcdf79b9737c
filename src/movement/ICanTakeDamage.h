#pragma once
#include "engine/core/Math.h"

namespace cloudhop {

class SceneObject;

/// Everything that can be hurt; each implementer decides how it uses the damage and the force.
class ICanTakeDamage {
public:
    virtual ~ICanTakeDamage() = default;
    virtual void TakeDamage(float damage, Vec2 force, SceneObject* instigator) = 0;
};

}  // namespace cloudhop
