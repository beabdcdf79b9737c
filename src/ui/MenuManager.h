#pragma once
// The level's panels (start, HUD, pause, game over, level finished) and the ways out of a level.
#include "engine/core/Component.h"

namespace cloudhop {

class MenuManager : public Component {
public:
    static MenuManager* Instance;

    Ref<SceneObject> Startmenu;
    Ref<SceneObject> GUI;
    Ref<SceneObject> Gameover;
    Ref<SceneObject> GameFinish;
    Ref<SceneObject> GamePause;

    void GameOver();
    void Gamefinish();
    void Pause();
    void RestartGame();
    void HomeScene();
    void NextLevel();
    void GotoCheckPoint();

    static void describe(Describe<MenuManager>& d);
    void awake() override;
    void start() override;
};

}  // namespace cloudhop
