#include "objects/RiseAndFade.h"

#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"

namespace cloudhop {

void RiseAndFade::describe(Describe<RiseAndFade>& d) {
    d.field("riseSpeed", &RiseAndFade::riseSpeed)
        .field("fadeDelay", &RiseAndFade::fadeDelay)
        .field("fadeTime", &RiseAndFade::fadeTime)
        .field("text", &RiseAndFade::text)
        .state("age", &RiseAndFade::age_);
}

void RiseAndFade::start() {
    if (!text) { text = get<UiText>(); }
    // The colour is set by whoever made the copy, before this first frame; fade from that.
    if (UiText* t = text.get()) { startAlpha_ = t->color.a; }
}

void RiseAndFade::update() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    // Canvas children are placed in reference pixels with y up.
    Vec3 p = transform().localPosition();
    p.y += riseSpeed * dt;
    transform().setLocalPosition(p);
    if (UiText* t = text.get()) {
        const float k =
            fadeTime > 0 ? Mathf::Clamp((age_ - fadeDelay) / fadeTime, 0.f, 1.f) : (age_ >= fadeDelay ? 1.f : 0.f);
        t->color.a = startAlpha_ * (1 - k);
    }
}

CLOUDHOP_COMPONENT(RiseAndFade)

}  // namespace cloudhop
