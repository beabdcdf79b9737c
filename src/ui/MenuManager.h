#pragma once
// The level's panels (start, HUD, pause, game over, level finished) and the ways out of a level.
#include <string>

#include "engine/core/Component.h"
#include "flow/IGameFlowListener.h"

namespace cloudhop {

class MenuManager : public Component, public IGameFlowListener {
public:
    /// The level scene's menu; reads empty once its scene is gone.
    static MenuManager* Instance;

    Ref<SceneObject> Startmenu;
    Ref<SceneObject> GUI;
    Ref<SceneObject> Gameover;
    Ref<SceneObject> GameFinish;
    Ref<SceneObject> GamePause;

    void GameOver() override;
    void Gamefinish() override;
    void Pause();
    void RestartGame();
    void HomeScene();
    void NextLevel();
    void GotoCheckPoint();

    static void describe(Describe<MenuManager>& d);
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Routine StartLevelDelayed(float delay);
    Routine GameOverDelayed(float delay);
    Routine GameFinishDelayed(float delay);
    void reloadActiveScene();
    /// False (and one log line) when the scene list has no such scene.
    bool loadSceneNamed(const std::string& name);

    int levelOfScene_ = 0;  ///< GlobalValue::levelPlaying when this level's scene was made
};

}  // namespace cloudhop
