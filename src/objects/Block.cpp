/*
 * Turns a player's trigger contact from below into one hit on the block. onTriggerEnter checks who
 * touched it and from where, then releases treasure, strikes the enemies on top and takes one from
 * hitsLeft_. When the count reaches zero, blockTyle decides between a lasting rock picture, which
 * lateUpdate keeps in place, and a hidden object. The respawn callback restores the picture, the
 * count and the active state.
 */
#include "objects/Block.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/core/Check.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/GameManager.h"
#include "movement/ICanTakeDamage.h"
#include "movement/Player.h"

namespace cloudhop {

namespace {
// Length of the ray cast down from the block's own position, not from its underside.
constexpr float kPlayerBelowDistance = 0.5f;
constexpr float kKnockOutDamage = 10000;
}  // namespace

void Block::describe(Describe<Block>& d) {
    d.field("blockTyle", &Block::blockTyle)
        .field("maxHit", &Block::maxHit)
        .field("pushEnemyUp", &Block::pushEnemyUp)
        .field("sizeDetectEnemies", &Block::sizeDetectEnemies)
        .field("pointToAdd", &Block::pointToAdd)
        .field("DestroyEffect", &Block::DestroyEffect)
        .field("Treasure", &Block::Treasure)
        .field("spawnPoint", &Block::spawnPoint)
        .required()
        .field("imageBlockStatic", &Block::imageBlockStatic)
        .field("soundDestroy", &Block::soundDestroy)
        .field("soundDestroyVolume", &Block::soundDestroyVolume)
        .field("soundSpawn", &Block::soundSpawn)
        .field("soundSpawnVolume", &Block::soundSpawnVolume)
        .stateProperty("startSprite", &Block::startSprite)
        .stateProperty("hitsLeft", &Block::hitsLeft);
}

void Block::start() {
    anim_ = get<Animator>();
    renderer_ = get<SpriteRenderer>();
    startSprite_ = renderer_ ? renderer_->sprite : nullptr;
    // At least one hit even when maxHit is zero or negative; a maxHit of 3 counts 3, 2, 1, 0 and
    // ends on the third hit.
    hitsLeft_ = std::max(1, maxHit);
}

void Block::lateUpdate() {
    // The bump animation may swap pictures as it settles; a used-up rock keeps its look regardless.
    if (!usedUpRock() || !imageBlockStatic) { return; }
    if (SpriteRenderer* r = renderer_.get(); r && r->sprite != imageBlockStatic) { r->sprite = imageBlockStatic; }
}

Vec3 Block::spawnPosition() const {
    // Content must name a spawn point; one removed during play leaves the block's own place.
    const SceneObject* point = spawnPoint.get();
    return point ? point->transform().position() : transform().position();
}

void Block::onTriggerEnter(Collider& other) {
    Player* player = other.gameObject().get<Player>();
    if (!player) { return; }
    const Physics* physics = world().services().physics;
    if (!CLOUDHOP_CHECK(physics, "a block's trigger fired in a world without physics")) { return; }
    const Vec2 here = transform().position().xy();
    // Only a player just below the block hits it, not one touching its side or standing on it.
    if (!physics->raycast(here, {0, -1}, kPlayerBelowDistance, Layers::instance().mask("Player"))) { return; }
    // A used-up rock stays active and can still be triggered, so further bumps have to be ignored
    // here.
    if (hitsLeft_ < 1) { return; }

    player->SetForce({player->velocity.x, 0});

    // Stays null when the list is empty or the drawn entry is; a breaking block then plays
    // soundDestroy, while one that gave treasure has already played soundSpawn.
    const Template* treasure = nullptr;
    if (!Treasure.empty()) {
        treasure = Treasure[static_cast<size_t>(Random::range(0, static_cast<int>(Treasure.size())))];
    }
    if (treasure) {
        spawnCopy(world(), treasure, spawnPosition(), 0);
        SoundManager::PlaySfx(soundSpawn, soundSpawnVolume);
    }

    HitEnemiesOnTop();
    if (Animator* a = anim_.get()) { a->setTrigger("hit"); }

    hitsLeft_ -= 1;
    if (hitsLeft_ > 0) { return; }

    if (blockTyle == BlockType::Rocky) {
        // Without a used-up picture the rock keeps the one it has rather than turning invisible.
        if (SpriteRenderer* r = renderer_.get(); r && imageBlockStatic) { r->sprite = imageBlockStatic; }
        // A rock leaves before the debris, points and deactivation below, so it stays in the
        // level.
        return;
    }
    if (!treasure) { SoundManager::PlaySfx(soundDestroy, soundDestroyVolume); }
    spawnCopy(world(), DestroyEffect, transform().position(), 0);
    if (pointToAdd != 0 && GameManager::Instance) {
        GameManager::Instance->ShowFloatingText(std::to_string(pointToAdd), here, Color::white());
    }
    // Hidden rather than destroyed, so the respawn callback can switch it back on.
    gameObject().setActive(false);
}

// Uses physics without a check: onTriggerEnter, its only caller, has already tested it.
void Block::HitEnemiesOnTop() {
    const Physics* physics = world().services().physics;
    physics->overlapCircleAll(spawnPosition().xy(), sizeDetectEnemies, Layers::instance().mask("Enemies"),
                              overlapScratch_);
    // Handlers may destroy things, so keep handles; an enemy with several colliders is hit once.
    enemyScratch_.clear();
    for (Collider* c : overlapScratch_) {
        SceneObject& o = c->gameObject();
        const bool seen = std::any_of(enemyScratch_.begin(), enemyScratch_.end(),
                                      [&](const Ref<SceneObject>& r) { return r.get() == &o; });
        if (!seen) { enemyScratch_.emplace_back(&o); }
    }
    for (const Ref<SceneObject>& ref : enemyScratch_) {
        SceneObject* o = ref.get();
        if (!o) { continue; }
        if (auto* target = o->getInterface<ICanTakeDamage>()) {
            // The push is straight up: a pushEnemyUp of 7 gives (0, 7).
            target->TakeDamage(kKnockOutDamage, Vec2(0, 1) * pushEnemyUp, &gameObject());
        }
    }
}

// The count must come back along with the picture: with hitsLeft_ still at zero, lateUpdate would
// put imageBlockStatic back on a rock.
void Block::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    if (SpriteRenderer* r = renderer_.get()) { r->sprite = startSprite_; }
    hitsLeft_ = std::max(1, maxHit);
    gameObject().setActive(true);
}

CLOUDHOP_COMPONENT(Block)

}  // namespace cloudhop
