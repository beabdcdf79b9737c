/*
 * Turns a template into a live object by handing the world's asset cache a position and a zero
 * rotation.
 */
#include "combat/Spawn.h"

#include "engine/assets/AssetCache.h"
#include "engine/core/World.h"

namespace cloudhop {

SceneObject* SpawnCopy(World& world, const Template* t, Vec3 position) {
    if (!t) { return nullptr; }
    AssetCache* assets = world.services().assets;
    if (!assets) { return nullptr; }
    // instantiate takes the rotation by address, so the zero needs a variable of its own.
    const float rotation = 0;
    return &assets->instantiate(world, *t, &position, &rotation);
}

}  // namespace cloudhop
