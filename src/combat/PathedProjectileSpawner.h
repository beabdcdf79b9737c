#pragma once
// Emits a pathed projectile toward its destination every fireRate seconds while the game is played.
#include "engine/core/Component.h"

namespace cloudhop {

class AudioClip;
class Template;

class PathedProjectileSpawner : public Component {
public:
    /// Where every projectile flies (required).
    Ref<SceneObject> Destination;
    /// What is spawned (required); content naming a template without a PathedProjectile is refused.
    const Template* Projectile = nullptr;
    const Template* SpawnEffect = nullptr;
    const AudioClip* spawnSound = nullptr;
    float spawnSoundVolume = 0.5f;
    float speed = 0;
    float fireRate = 0;
    /// Game time of the last spawn (the start, before the first).
    float lastSpawnTime = 0;

    const Template* projectileTemplate() const { return Projectile; }
    void setProjectileTemplate(const Template* t);

    void start() override;
    void update() override;

    static void describe(Describe<PathedProjectileSpawner>& d);
};

}  // namespace cloudhop
