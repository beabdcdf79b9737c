#pragma once
// A stone thrown at the place where the player stood when it appeared: it flies straight on, never
// turning, until something else removes it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Player;
class Template;

class ChasingStone : public Component {
public:
    float speedMin = 2;
    float speedMax = 3;
    /// Computed when the stone appears.
    Vec2 direction;
    /// Kept for the level data; the stone's remover shows its own effect.
    const Template* ExplosionFx = nullptr;

    float speed() const { return speed_; }

    static void describe(Describe<ChasingStone>& d);
    void start() override;
    void update() override;

private:
    Ref<Player> player_;
    float speed_ = 0;
};

}  // namespace cloudhop
