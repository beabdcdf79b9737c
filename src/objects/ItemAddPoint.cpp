/*
 * Credits points and floats them as text when a player touches the item, then spawns its effect,
 * plays its sound and hides it. The respawn callback shows it again with no flag to ask, so the
 * same item can pay out again after a continue.
 */
#include "objects/ItemAddPoint.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/physics/Collider.h"
#include "flow/GameManager.h"
#include "movement/Player.h"

namespace cloudhop {

void ItemAddPoint::describe(Describe<ItemAddPoint>& d) {
    d.field("pointToAdd", &ItemAddPoint::pointToAdd)
        .field("PointEffect", &ItemAddPoint::PointEffect)
        .field("soundEffect", &ItemAddPoint::soundEffect)
        .field("soundEffectVolume", &ItemAddPoint::soundEffectVolume);
}

void ItemAddPoint::onTriggerEnter(Collider& other) {
    if (!other.gameObject().get<Player>()) { return; }
    GameManager* gm = GameManager::Instance;
    const Vec3 here = transform().position();
    if (gm) {
        // A value of 25 reads "+25"; zero is not filtered out and reads "+0".
        gm->ShowFloatingText("+" + std::to_string(pointToAdd), here.xy(), Color::white());
        gm->AddPoint(pointToAdd);
    }
    spawnCopy(world(), PointEffect, here, 0);
    SoundManager::PlaySfx(soundEffect, soundEffectVolume);
    gameObject().setActive(false);
}

void ItemAddPoint::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) { gameObject().setActive(true); }

CLOUDHOP_COMPONENT(ItemAddPoint)

}  // namespace cloudhop
