#pragma once
// Effect and treasure copies: made from the world's asset cache at a world point and forgotten. An
// empty template spawns nothing, and a bare world without assets (a test) spawns nothing either.
#include "engine/core/Math.h"

namespace cloudhop {

class SceneObject;
class Template;
class World;

SceneObject* spawnCopy(World& world, const Template* what, Vec3 position, float rotationDegrees);

}  // namespace cloudhop
