/*
 * Returns null when the template or the world's asset cache is missing, and otherwise the address
 * of the object the cache makes.
 */
#include "engine/assets/SpawnCopy.h"

#include "engine/assets/AssetCache.h"
#include "engine/core/World.h"

namespace cloudhop {

SceneObject* spawnCopy(World& world, const Template* what, Vec3 position, float rotationDegrees) {
    if (!what) { return nullptr; }
    AssetCache* assets = world.services().assets;
    if (!assets) { return nullptr; }
    return &assets->instantiate(world, *what, &position, &rotationDegrees);
}

}  // namespace cloudhop
