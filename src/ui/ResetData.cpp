/*
 * Rewrites the stored progress, either wiping it or opening everything, and then reloads the
 * active scene so that its objects wake again and read the new values. Both operations finish
 * their writes before the shared reload step.
 */
#include "ui/ResetData.h"

#include <climits>

#include "audio/SoundManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "flow/CharacterHolder.h"
#include "flow/GlobalValue.h"
#include "ui/LoadingSreen.h"

namespace cloudhop {

void ResetData::describe(Describe<ResetData>& d) {
    d.state("soundManager", &ResetData::soundManager)
        .op("Reset", &ResetData::Reset)
        .op("UnlockAll", &ResetData::UnlockAll);
}

void ResetData::start() {
    soundManager = world().findObjectOfType<SoundManager>();
    if (CharacterHolder::Instance) { CharacterHolder::Instance->GetPickedCharacter(); }
}

void ResetData::reload() {
    LoadingSreen::Show();
    if (world().services().scenes) { world().scenes().reloadActiveScene(); }
    // The click sound goes through a reference found at start, and is skipped if that sound
    // manager is gone.
    if (SoundManager* s = soundManager.get()) { SoundManager::PlaySfx(s->soundClick); }
}

void ResetData::Reset() {
    world().prefs().deleteAll();  // one write: the store is wiped whole or not at all
    reload();
}

void ResetData::UnlockAll() {
    {
        // Every world and level opens in one write, never some of them.
        PrefStore& prefs = world().prefs();
        // The inner block ends the batch's life before reload() runs, so the reload never starts
        // with it still open.
        PrefStore::Batch unlockAll(prefs);
        // The largest int passes the worldReached test of any world button, whatever its number.
        prefs.setInt(GlobalValue::WorldReached, INT_MAX);
        // Both ends are included: worlds 1 to 99 each get their own progress key.
        for (int w = 1; w <= kWorldsUnlocked; ++w) { prefs.setInt(GlobalValue::levelProgressKey(w), kLevelsUnlocked); }
    }
    reload();
}

CLOUDHOP_COMPONENT(ResetData)

}  // namespace cloudhop
