/*
 * Launches one debris piece, then runs two countdowns on it. start switches the box collider off
 * and draws a velocity between forceMin and forceMax plus a spin; update turns the collider on
 * when colliderDelay runs out and, once timeToLive is spent, fades alpha until the object is
 * destroyed.
 */
#include "objects/BlockDestroyEffect.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

namespace cloudhop {

namespace {
constexpr float kFadeFactor = 0.05f;
constexpr float kGoneBelowAlpha = 0.05f;
}  // namespace

void BlockDestroyEffect::describe(Describe<BlockDestroyEffect>& d) {
    d.field("forceMin", &BlockDestroyEffect::forceMin)
        .field("forceMax", &BlockDestroyEffect::forceMax)
        .field("timeToLive", &BlockDestroyEffect::timeToLive)
        .state("alpha", &BlockDestroyEffect::alpha)
        .state("colliderDelay", &BlockDestroyEffect::colliderDelay);
}

void BlockDestroyEffect::start() {
    body_ = get<Rigidbody>();
    renderer_ = get<SpriteRenderer>();
    box_ = get<BoxCollider>();
    // Pieces start inside one another and inside the block's place: let them part first.
    if (BoxCollider* box = box_.get()) { box->setEnabled(false); }
    // Kept so the fade changes alpha alone; red, green and blue are written back as they were at
    // start.
    if (const SpriteRenderer* r = renderer_.get()) { keptColor_ = r->color; }
    if (Rigidbody* body = body_.get()) {
        body->setVelocity({Random::range(forceMin.x, forceMax.x), Random::range(forceMin.y, forceMax.y)});
        body->addTorque(static_cast<float>(Random::range(100, 1000)));
    }
}

void BlockDestroyEffect::update() {
    const float dt = world().time().deltaTime;
    timeToLive -= dt;
    colliderDelay -= dt;
    if (colliderDelay <= 0) {
        if (BoxCollider* box = box_.get(); box && !box->enabled()) { box->setEnabled(true); }
    }
    if (timeToLive > 0) { return; }
    // Each fading update keeps 95% of alpha: 1, 0.95, 0.9025 and so on. That only approaches zero,
    // so the cut at 0.05 ends it, on the 59th such update when alpha starts at 1.
    alpha += (0 - alpha) * kFadeFactor;
    if (SpriteRenderer* r = renderer_.get()) {
        r->color = keptColor_;
        r->color.a = alpha;
    }
    if (alpha < kGoneBelowAlpha) { world().destroy(gameObject()); }
}

CLOUDHOP_COMPONENT(BlockDestroyEffect)

}  // namespace cloudhop
