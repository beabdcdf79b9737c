#include "objects/CameraFadeInEffect.h"

#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/render/OverlayPainter.h"

namespace cloudhop {

void CameraFadeInEffect::describe(Describe<CameraFadeInEffect>& d) {
    d.field("whiteTexture", &CameraFadeInEffect::whiteTexture)
        .field("color", &CameraFadeInEffect::color)
        .field("time", &CameraFadeInEffect::time)
        .state("elapsed", &CameraFadeInEffect::elapsed_)
        .stateProperty("currentColor", &CameraFadeInEffect::currentColor);
}

void CameraFadeInEffect::start() {
    elapsed_ = 0;
    currentColor_ = color;
}

void CameraFadeInEffect::update() {
    elapsed_ += world().time().deltaTime;
    // A fade without a positive duration has nothing to blend: it is over at once.
    const float t = time > 0 ? Mathf::Clamp(elapsed_ / time, 0.f, 1.f) : 1.f;
    const Color to = Color::clear();
    currentColor_ = {color.r + (to.r - color.r) * t, color.g + (to.g - color.g) * t, color.b + (to.b - color.b) * t,
                     color.a + (to.a - color.a) * t};
    if (elapsed_ > time || time <= 0) { world().destroy(gameObject()); }
}

void CameraFadeInEffect::onOverlay(OverlayPainter& painter) {
    // The overlay tint is a per-call argument here, so there is nothing to remember and restore.
    painter.fillScreen(currentColor_);
}

CLOUDHOP_COMPONENT(CameraFadeInEffect)

}  // namespace cloudhop
