#include "enemies/FireEvil.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace cloudhop {

void FireEvil::describe(Describe<FireEvil>& d) {
    d.field("speed", &FireEvil::speed)
        .state("direction", &FireEvil::direction)
        .state("startPosition", &FireEvil::startPosition);
}

void FireEvil::start() {
    // Positive scale faces left, as for every enemy.
    direction = transform().localScale().x > 0 ? -1.f : 1.f;
    startPosition = transform().position();
}

void FireEvil::update() {
    // Along its own x axis, so a tilted flame runs up or down its slope.
    const float d = speed * world().time().deltaTime * direction;
    const float a = transform().rotation() * kDeg2Rad;
    transform().translate({d * std::cos(a), d * std::sin(a), 0});
}

void FireEvil::onBecameInvisible() { gameObject().setActive(false); }

void FireEvil::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    transform().setPosition(startPosition);
    gameObject().setActive(true);
}

CLOUDHOP_COMPONENT(FireEvil)

}  // namespace cloudhop
