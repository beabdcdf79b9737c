#pragma once
// The main menu's panel switch: start menu, world choice, the level groups of each world and the
// character choice. Every entry into the main menu starts at the start menu.
#include <vector>

#include "engine/core/Component.h"

namespace cloudhop {

class SoundManager;

class MainMenuHomeScene : public Component {
public:
    static MainMenuHomeScene* Instance;

    Ref<SceneObject> StartMenu;
    Ref<SceneObject> WorldsChoose;
    Ref<SceneObject> LevelsChoose;
    Ref<SceneObject> CharacterChoose;
    /// Entry i holds the level buttons of world i + 1.
    std::vector<Ref<SceneObject>> WorldLevel;

    void OpenStartMenu();
    void OpenWorldChoose();
    void OpenCharacterChoose();
    /// Shows the level group of `world` (counted from 1); a number without a group shows none.
    void OpenWorld(int world);
    /// The menu's click sound on its own, for buttons whose operation plays none (the help and shop
    /// cards open and close through `MainMenuHelper`).
    void Click();

    static void describe(Describe<MainMenuHomeScene>& d);
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    Ref<SoundManager> soundManager;
};

}  // namespace cloudhop
