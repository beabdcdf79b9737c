#pragma once
// An instant-death volume (pits, crushers): the player entering it is killed through the level
// manager; it can also take enemies, or anything at all, out of the level.
#include "engine/core/Component.h"

namespace cloudhop {

class KillPlayerOnTouch : public Component {
public:
    bool killEnemies = false;
    bool killAnything = false;

    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<KillPlayerOnTouch>& d);
};

}  // namespace cloudhop
