#pragma once
// A brick the player bumps from below: each hit may release a random treasure and knocks out the
// enemies standing on it; after the last hit it breaks into debris or turns into a used-up rock.
// It comes back whole when the player respawns at its checkpoint.
#include <vector>

#include "engine/core/Component.h"
#include "flow/IPlayerRespawnListener.h"
#include "objects/BlockType.h"

namespace cloudhop {

class Animator;
class AudioClip;
class Sprite;
class SpriteRenderer;
class Template;

class Block : public Component, public IPlayerRespawnListener {
public:
    BlockType blockTyle = BlockType::Destroyable;
    int maxHit = 1;
    float pushEnemyUp = 7;
    float sizeDetectEnemies = 0.25f;
    int pointToAdd = 100;
    const Template* DestroyEffect = nullptr;
    /// One entry may come out per hit; an empty entry is a hit that gives nothing.
    std::vector<const Template*> Treasure;
    /// Where treasure comes out and the centre of the circle in which enemies stand on the block.
    Ref<SceneObject> spawnPoint;
    const Sprite* imageBlockStatic = nullptr;
    const AudioClip* soundDestroy = nullptr;
    float soundDestroyVolume = 0.5f;
    const AudioClip* soundSpawn = nullptr;
    float soundSpawnVolume = 0.5f;

    int hitsLeft() const { return hitsLeft_; }
    const Sprite* startSprite() const { return startSprite_; }

    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;

    static void describe(Describe<Block>& d);
    void start() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

private:
    Vec3 spawnPosition() const;
    void HitEnemiesOnTop();
    bool usedUpRock() const { return blockTyle == BlockType::Rocky && hitsLeft_ < 1; }

    Ref<Animator> anim_;
    Ref<SpriteRenderer> renderer_;
    const Sprite* startSprite_ = nullptr;
    int hitsLeft_ = 1;
    std::vector<Collider*> overlapScratch_;
    std::vector<Ref<SceneObject>> enemyScratch_;
};

}  // namespace cloudhop
