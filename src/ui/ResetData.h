#pragma once
// Two developer buttons of the main menu: wipe every stored value, or open every world and level.
// Both reload the main menu.
#include "engine/core/Component.h"

namespace cloudhop {

class SoundManager;

class ResetData : public Component {
public:
    void Reset();
    void UnlockAll();

    static constexpr int kWorldsUnlocked = 99;
    static constexpr int kLevelsUnlocked = 10000;

    static void describe(Describe<ResetData>& d);
    void start() override;

private:
    void reload();
    Ref<SoundManager> soundManager;
};

}  // namespace cloudhop
