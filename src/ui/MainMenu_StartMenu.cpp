/*
 * Connects the start menu's buttons to the world's services, any of which may be absent, so each
 * use is guarded. start() brings the sound picture, the quit button, the links and the resume
 * group in line with the current state. showResume() alone decides what is shown of a saved run,
 * and it runs again after a discard or when a run to resume turns out to be gone.
 */
#include "ui/MainMenu_StartMenu.h"

#include "audio/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/runner/RunJournal.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "flow/GlobalValue.h"

namespace cloudhop {

void MainMenu_StartMenu::describe(Describe<MainMenu_StartMenu>& d) {
    d.field("facebookLink", &MainMenu_StartMenu::facebookLink)
        .field("twitterLink", &MainMenu_StartMenu::twitterLink)
        .field("soundImage", &MainMenu_StartMenu::soundImage)
        .field("soundOn", &MainMenu_StartMenu::soundOn)
        .field("soundOff", &MainMenu_StartMenu::soundOff)
        .field("quitButton", &MainMenu_StartMenu::quitButton)
        .state("soundManager", &MainMenu_StartMenu::soundManager)
        .op("TurnSound", &MainMenu_StartMenu::TurnSound)
        .op("OpenFacebook", &MainMenu_StartMenu::OpenFacebook)
        .field("resumeGroup", &MainMenu_StartMenu::resumeGroup)
        .field("resumeLabel", &MainMenu_StartMenu::resumeLabel)
        .op("OpenTwitter", &MainMenu_StartMenu::OpenTwitter)
        .op("ResumeRun", &MainMenu_StartMenu::ResumeRun)
        .op("DiscardRun", &MainMenu_StartMenu::DiscardRun)
        .op("Quit", &MainMenu_StartMenu::Quit);
}

void MainMenu_StartMenu::start() {
    if (UiImage* img = soundImage.get()) {
        const AudioSystem* audio = world().services().audio;
        // Follows the actual volume, as the game may already be muted when this menu starts;
        // without an audio system the picture shows sound on.
        img->sprite = audio && audio->masterVolume() == 0 ? soundOff : soundOn;
    }
    if (SceneObject* quit = quitButton.get(); quit && !Platform::canQuit()) { quit->setActive(false); }
    soundManager = world().findObjectOfType<SoundManager>();
    // The settings were checked when read: a refused link is already reported there and left empty.
    if (const Settings* s = world().services().settings) {
        // A link set in the scene wins; the settings only fill an empty one.
        if (facebookLink.empty()) { facebookLink = s->social.facebook; }
        if (twitterLink.empty()) { twitterLink = s->social.twitter; }
    }
    showResume();
}

void MainMenu_StartMenu::showResume() {
    RunJournal* journal = world().services().journal;
    // Having no journal counts as having no saved run.
    const std::optional<SavedRun> run = journal ? journal->savedRun() : std::nullopt;
    if (SceneObject* group = resumeGroup.get()) { group->setActive(run.has_value()); }
    if (UiText* label = resumeLabel.get(); label && run) { label->text = "Resume " + run->title(); }
}

void MainMenu_StartMenu::ResumeRun() {
    click();
    RunJournal* journal = world().services().journal;
    // Asked again rather than remembered from start(): if the run is gone by now, the group is
    // hidden and nothing is resumed.
    const std::optional<SavedRun> run = journal ? journal->savedRun() : std::nullopt;
    if (!run) {
        showResume();
        return;
    }
    // The level plays as the one it was opened as: its world and number decide what a win opens.
    for (const auto& [name, value] : run->game) {
        // Other names are passed over. A run holding world 2 and level 3 sets worldPlaying to 2
        // and levelPlaying to 3, before the resume is requested.
        if (name == "world") { GlobalValue::worldPlaying = value; }
        if (name == "level") { GlobalValue::levelPlaying = value; }
    }
    journal->requestResume();
}

void MainMenu_StartMenu::DiscardRun() {
    click();
    if (RunJournal* journal = world().services().journal) { journal->discard("the player let it go"); }
    // Asks the journal again, so the group disappears only if no run is left.
    showResume();
}

void MainMenu_StartMenu::click() {
    if (SoundManager* s = soundManager.get()) { SoundManager::PlaySfx(s->soundClick); }
}

void MainMenu_StartMenu::TurnSound() {
    if (AudioSystem* audio = world().services().audio) {
        // The volume itself is the switch's state. Unmuting goes to full volume, not back to an
        // earlier one: 0.4 becomes 0, then 1.
        const bool muted = audio->masterVolume() == 0;
        audio->setMasterVolume(muted ? 1.0f : 0.0f);
        if (UiImage* img = soundImage.get()) { img->sprite = muted ? soundOn : soundOff; }
    }
    // Played after the change, so the click is heard on unmuting and silent on muting.
    click();
}

void MainMenu_StartMenu::open(const std::string& link) {
    // No link is no button: nothing to open and nothing more to say.
    if (!link.empty()) {
        if (Platform* p = world().services().platform) { p->openUrl(link); }
    }
    click();
}

void MainMenu_StartMenu::OpenFacebook() { open(facebookLink); }
void MainMenu_StartMenu::OpenTwitter() { open(twitterLink); }

void MainMenu_StartMenu::Quit() {
    click();
    // The same test as in start(), so where the game cannot quit this operation does no more than
    // click.
    if (Platform* p = world().services().platform; p && Platform::canQuit()) { p->requestQuit(); }
}

CLOUDHOP_COMPONENT(MainMenu_StartMenu)

}  // namespace cloudhop
