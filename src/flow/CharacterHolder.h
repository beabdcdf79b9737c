#pragma once
// Tells the level scenes which character template was picked in the main menu (it lives in flow/: the
// game manager swaps the picked character in, and flow does not include the menus). The first holder made
// survives scene loads; later copies remove themselves. The pick is remembered across runs by the
// template's stable identity (a hash of its name), so it does not depend on the order things load in.
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class Template;

class CharacterHolder : public Component {
public:
    static CharacterHolder* Instance;

    /// The picked character, or none: the level then plays with its own player.
    const Template* CharacterPicked = nullptr;
    /// Every character template the cards offer.
    std::vector<const Template*> Characters;

    /// Picks the template whose identity is the stored "ChoosenCharacterInstanceID"; none when no
    /// template has it.
    void GetPickedCharacter();

    /// The identity stored for `t` when it is picked.
    static int identityOf(const Template& t);

    static void describe(Describe<CharacterHolder>& d);
    void awake() override;
    void onDestroy() override;
};

}  // namespace cloudhop
