/*
 * Switches a list of objects off shortly after the start and after each respawn call, and on again
 * when an object with a Player component enters the volume.
 */
#include "enemies/MonsterTriggerHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "movement/Player.h"

namespace cloudhop {

void MonsterTriggerHelper::describe(Describe<MonsterTriggerHelper>& d) {
    d.field("Monsters", &MonsterTriggerHelper::Monsters);
}

void MonsterTriggerHelper::start() { startRoutine(HideMonsters(kHideDelay)); }

Routine MonsterTriggerHelper::HideMonsters(float seconds) {
    co_await wait(seconds);
    for (const auto& m : Monsters) {
        if (SceneObject* o = m.get()) { o->setActive(false); }
    }
}

void MonsterTriggerHelper::onTriggerEnter(Collider& other) {
    if (!other.gameObject().get<Player>()) { return; }
    for (const auto& m : Monsters) {
        if (SceneObject* o = m.get()) { o->setActive(true); }
    }
}

void MonsterTriggerHelper::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    // The wait matters here too: monsters set themselves active in their own respawn calls, which
    // could undo hiding them at once.
    startRoutine(HideMonsters(kHideDelay));
}

CLOUDHOP_COMPONENT(MonsterTriggerHelper)

}  // namespace cloudhop
