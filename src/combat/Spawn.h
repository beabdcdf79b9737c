#pragma once
// Spawning of effect and shot templates at a point with no rotation.
#include "engine/core/Math.h"

namespace cloudhop {

class SceneObject;
class Template;
class World;

/// A copy of `t` at `position`, unrotated; nothing (null) for an empty template or a world without
/// assets.
SceneObject* SpawnCopy(World& world, const Template* t, Vec3 position);

}  // namespace cloudhop
