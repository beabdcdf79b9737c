#include "objects/WaterScrollingEffect.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace cloudhop {

void WaterScrollingEffect::describe(Describe<WaterScrollingEffect>& d) {
    d.field("speed", &WaterScrollingEffect::speed).state("waterRenderer", &WaterScrollingEffect::waterRenderer_);
}

void WaterScrollingEffect::start() { waterRenderer_ = get<SpriteRenderer>(); }

void WaterScrollingEffect::update() {
    SpriteRenderer* r = waterRenderer_.get();
    if (!r) { return; }
    // fmod keeps the sign of the product, so a negative speed scrolls the other way.
    const double x = std::fmod(static_cast<double>(speed) * world().time().time, 1.0);
    r->textureOffset = {static_cast<float>(x), r->textureOffset.y};
}

CLOUDHOP_COMPONENT(WaterScrollingEffect)

}  // namespace cloudhop
