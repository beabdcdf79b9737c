/*
 * Keeps a single holder alive across scenes and matches the stored character id against its
 * templates. The first awake() claims Instance and looks up the pick; a later one destroys its own
 * object and stops.
 */
#include "flow/CharacterHolder.h"

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/platform/PrefStore.h"
#include "flow/GlobalValue.h"

namespace cloudhop {

CharacterHolder* CharacterHolder::Instance = nullptr;

void CharacterHolder::describe(Describe<CharacterHolder>& d) {
    d.field("CharacterPicked", &CharacterHolder::CharacterPicked)
        .field("Characters", &CharacterHolder::Characters)
        .op("GetPickedCharacter", &CharacterHolder::GetPickedCharacter);
}

int CharacterHolder::identityOf(const Template& t) { return static_cast<int>(t.identity()); }

void CharacterHolder::awake() {
    if (Instance) {
        world().destroyNow(gameObject());
        return;
    }
    Instance = this;
    gameObject().setKeepAlive(true);
    GetPickedCharacter();
}

void CharacterHolder::onDestroy() {
    // Duplicates are destroyed too, and must not clear the survivor's pointer.
    if (Instance == this) { Instance = nullptr; }
}

void CharacterHolder::GetPickedCharacter() {
    // Cleared first, so an unmatched id leaves no stale pick.
    CharacterPicked = nullptr;
    const int id = world().prefs().getInt(GlobalValue::ChoosenCharacterInstanceID, 0);
    for (const Template* t : Characters) {
        if (t && identityOf(*t) == id) {
            CharacterPicked = t;
            return;
        }
    }
}

CLOUDHOP_COMPONENT(CharacterHolder)

}  // namespace cloudhop
