#pragma once
// Makes a spawned item or piece of debris pop out: its body is launched at a random velocity
// within [minForce, maxForce] and the object goes timeToLive seconds later, collected or not.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Rigidbody;

class SpawnItem : public Component {
public:
    float timeToLive = 5;
    Vec2 minForce;
    Vec2 maxForce;
    Ref<Rigidbody> body;

    static void describe(Describe<SpawnItem>& d);
    void start() override;
};

}  // namespace cloudhop
