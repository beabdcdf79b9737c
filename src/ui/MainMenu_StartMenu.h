#pragma once
// The start menu's own buttons: the sound switch, the social links and Quit (hidden where the game
// cannot leave on its own: a browser tab). Links left empty in the scene
// come from the player's settings; an address that is not a plain web address is never opened.
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class Sprite;
class SoundManager;
class UiImage;
class UiText;

class MainMenu_StartMenu : public Component {
public:
    std::string facebookLink;
    std::string twitterLink;
    Ref<UiImage> soundImage;
    const Sprite* soundOn = nullptr;
    const Sprite* soundOff = nullptr;
    Ref<SceneObject> quitButton;
    /// Shown while an unfinished run is kept: "Resume World 2-3" and a way to let it go.
    Ref<SceneObject> resumeGroup;
    Ref<UiText> resumeLabel;

    /// Mutes or unmutes the whole game (the master output), for the rest of the run.
    void TurnSound();
    void OpenFacebook();
    void OpenTwitter();
    /// Ends the run once this frame is over.
    void Quit();
    /// Back into the kept run, behind its pause panel.
    void ResumeRun();
    void DiscardRun();

    static void describe(Describe<MainMenu_StartMenu>& d);
    void start() override;

private:
    void open(const std::string& link);
    void click();
    void showResume();
    Ref<SoundManager> soundManager;
};

}  // namespace cloudhop
