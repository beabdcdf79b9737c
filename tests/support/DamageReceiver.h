#pragma once
// A stand-in for enemies and anything else that can be hurt: it records every hit it takes, so
// combat and block tests can see who was hurt, how hard, which way and by whom.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "movement/ICanTakeDamage.h"

namespace cloudhop::test {

class DamageReceiver : public Component, public ICanTakeDamage {
public:
    struct Hit {
        float damage;
        Vec2 force;
        SceneObject* instigator;
    };
    std::vector<Hit> hits;
    void TakeDamage(float damage, Vec2 force, SceneObject* instigator) override {
        hits.push_back({damage, force, instigator});
    }
    static void describe(Describe<DamageReceiver>&) {}
};

}  // namespace cloudhop::test
