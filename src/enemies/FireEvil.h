#pragma once
// A running flame that cannot be hurt: it runs straight ahead the way it faces and goes out when it
// leaves the view; a respawn at its checkpoint lights it again where it started.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "flow/IPlayerRespawnListener.h"

namespace cloudhop {

class FireEvil : public Component, public IPlayerRespawnListener {
public:
    float speed = 5;
    float direction = -1;
    Vec3 startPosition;

    static void describe(Describe<FireEvil>& d);
    void start() override;
    void update() override;
    void onBecameInvisible() override;
    void OnPlayerRespawnInThisCheckPoint(CheckPoint& checkpoint, Player& player) override;
};

}  // namespace cloudhop
