/*
 * Slides the textures of up to three sprite layers sideways in step with a target's horizontal
 * movement. start puts on the level's pictures, settles the target and records its x as the zero
 * point; update turns the distance from there into one texture offset per layer. Without a target
 * nothing slides.
 */
#include "objects/BackGroundController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace cloudhop {

void BackGroundController::describe(Describe<BackGroundController>& d) {
    d.field("Background", &BackGroundController::Background)
        .field("Midground", &BackGroundController::Midground)
        .field("Forceground", &BackGroundController::Forceground)
        .field("backgroundSprite", &BackGroundController::backgroundSprite)
        .field("midgroundSprite", &BackGroundController::midgroundSprite)
        .field("forcegroundSprite", &BackGroundController::forcegroundSprite)
        .field("speedBG", &BackGroundController::speedBG)
        .field("speedMG", &BackGroundController::speedMG)
        .field("speedFG", &BackGroundController::speedFG)
        .field("target", &BackGroundController::target)
        .state("startX", &BackGroundController::startX_);
}

void BackGroundController::start() {
    auto dress = [](const Ref<SpriteRenderer>& layer, const Sprite* sprite) {
        if (SpriteRenderer* r = layer.get(); r && sprite) { r->sprite = sprite; }
    };
    dress(Background, backgroundSprite);
    dress(Midground, midgroundSprite);
    dress(Forceground, forcegroundSprite);
    if (!target) {
        if (Camera* cam = Camera::main(world())) { target = &cam->gameObject(); }
    }
    // Read after the camera fallback, so the sideways offset begins at zero wherever the target
    // stands.
    if (SceneObject* t = target.get()) { startX_ = t->transform().position().x; }
}

void BackGroundController::update() {
    SceneObject* t = target.get();
    if (!t) { return; }
    const float dx = t->transform().position().x - startX_;
    auto slide = [dx](const Ref<SpriteRenderer>& layer, float speed) {
        // fmod keeps the offset within one texture width and keeps its sign: 30 units at speed
        // 0.05 make 1.5, so the offset is 0.5, and -30 units give -0.5. The y offset is left
        // alone.
        if (SpriteRenderer* r = layer.get()) { r->textureOffset = {std::fmod(dx * speed, 1.f), r->textureOffset.y}; }
    };
    slide(Background, speedBG);
    slide(Midground, speedMG);
    slide(Forceground, speedFG);
}

CLOUDHOP_COMPONENT(BackGroundController)

}  // namespace cloudhop
