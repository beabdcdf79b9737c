#include "enemies/CloseGateBoss.h"

#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

namespace {
// A step per frame at the normal speed, scaled with game time: it holds while the game is paused.
constexpr float kGateStep = 0.1f;
}  // namespace

void CloseGateBoss::describe(Describe<CloseGateBoss>& d) {
    d.field("TheGate", &CloseGateBoss::TheGate).required().state("isClosing", &CloseGateBoss::isClosing);
}

void CloseGateBoss::onTriggerEnter(Collider& other) {
    if (other.gameObject().get<Player>()) { isClosing = true; }
}

void CloseGateBoss::update() {
    SceneObject* gate = TheGate.get();
    if (!isClosing || !gate) { return; }
    const float step = kGateStep * world().time().timeScale;
    if (step <= 0) { return; }
    const Vec2 at = Mathf::MoveTowards(gate->transform().position().xy(), transform().position().xy(), step);
    gate->transform().setPosition({at.x, at.y, 0});
}

CLOUDHOP_COMPONENT(CloseGateBoss)

}  // namespace cloudhop
