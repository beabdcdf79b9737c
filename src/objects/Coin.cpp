/*
 * Pays out when a player touches the coin, then hides it. onTriggerEnter plays the sound, credits
 * coins and points, spawns the effect and floats the point value before the object goes inactive;
 * without a GameManager the credit and the text are skipped, but the rest still happens.
 */
#include "objects/Coin.h"

#include <string>

#include "audio/SoundManager.h"
#include "engine/assets/SpawnCopy.h"
#include "engine/physics/Collider.h"
#include "flow/GameManager.h"
#include "movement/Player.h"

namespace cloudhop {

void Coin::describe(Describe<Coin>& d) {
    d.field("coinToAdd", &Coin::coinToAdd)
        .field("pointToAdd", &Coin::pointToAdd)
        .field("Effect", &Coin::Effect)
        .field("isRespawnCheckPoint", &Coin::isRespawnCheckPoint)
        .field("sound", &Coin::sound)
        .field("soundVolume", &Coin::soundVolume);
}

void Coin::onTriggerEnter(Collider& other) {
    if (!other.gameObject().get<Player>()) { return; }
    GameManager* gm = GameManager::Instance;
    SoundManager::PlaySfx(sound, soundVolume);
    if (gm) {
        gm->AddCoin(coinToAdd);
        gm->AddPoint(pointToAdd);
    }
    spawnCopy(world(), Effect, transform().position(), transform().rotation());
    // The text is the coin's point value, unsigned; a coin worth no points says nothing.
    if (gm && pointToAdd != 0) {
        gm->ShowFloatingText(std::to_string(pointToAdd), transform().position().xy(), Color::white());
    }
    // Only deactivated, so the checkpoint callback can show it again when isRespawnCheckPoint is
    // set.
    gameObject().setActive(false);
}

void Coin::OnPlayerRespawnInThisCheckPoint(CheckPoint&, Player&) {
    if (isRespawnCheckPoint) { gameObject().setActive(true); }
}

CLOUDHOP_COMPONENT(Coin)

}  // namespace cloudhop
