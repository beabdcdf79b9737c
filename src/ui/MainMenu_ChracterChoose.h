#pragma once
// One character card: pick the character when it is unlocked, or buy it with coins. Unlocking does not
// pick it.
#include "engine/core/Component.h"

namespace cloudhop {

class SoundManager;
class Template;
class UiText;

class MainMenu_ChracterChoose : public Component {
public:
    int characterID = 1;
    int price = 0;
    const Template* CharacterPrefab = nullptr;
    bool unlockDefault = false;
    Ref<SceneObject> UnlockButton;
    Ref<UiText> pricetxt;
    Ref<UiText> state;

    void Pick();
    void Unlock();
    bool isUnlocked() const { return isUnlocked_; }

    static void describe(Describe<MainMenu_ChracterChoose>& d);
    void start() override;
    void update() override;

private:
    void click();
    bool isUnlocked_ = false;
    Ref<SoundManager> soundManager;
};

}  // namespace cloudhop
