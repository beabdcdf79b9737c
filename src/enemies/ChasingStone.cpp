/*
 * Picks a random speed and a fixed heading once in start, then moves by them each frame in update.
 * The player's later movement has no effect, because only start reads its position.
 */
#include "enemies/ChasingStone.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "movement/Player.h"

namespace cloudhop {

void ChasingStone::describe(Describe<ChasingStone>& d) {
    d.field("speedMin", &ChasingStone::speedMin)
        .field("speedMax", &ChasingStone::speedMax)
        .state("direction", &ChasingStone::direction)
        .field("ExplosionFx", &ChasingStone::ExplosionFx)
        .stateProperty("speed", &ChasingStone::speed);
}

void ChasingStone::start() {
    player_ = Ref<Player>(world().findObjectOfType<Player>());
    speed_ = Random::range(speedMin, speedMax);
    if (!player_) {
        // Nothing to aim at: the stone stays where it was put rather than fly off at random.
        logLine("ChasingStone on '" + gameObject().path() + "' found no Player in the scene: it stays still");
        // A zero direction makes each step in update zero, whatever speed was drawn.
        direction = {};
        return;
    }
    // Normalizing leaves the distance out of the speed: a player 4 right and 3 up gives {0.8,
    // 0.6}.
    const Vec3 to = (player_->transform().position() - transform().position()).normalized();
    direction = {to.x, to.y};
}

void ChasingStone::update() {
    const Vec2 d = direction * (speed_ * world().time().deltaTime);
    const float a = transform().rotation() * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    transform().translate({d.x * c - d.y * s, d.x * s + d.y * c, 0});
}

CLOUDHOP_COMPONENT(ChasingStone)

}  // namespace cloudhop
