/*
 * Fills the start panel's two labels once, at start, so a later change in lives is not followed
 * here.
 */
#include "ui/Menu_StartScreen.h"

#include "engine/ui/UiText.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"

namespace cloudhop {

void Menu_StartScreen::describe(Describe<Menu_StartScreen>& d) {
    d.field("levelName", &Menu_StartScreen::levelName).required().field("lives", &Menu_StartScreen::lives).required();
}

void Menu_StartScreen::start() {
    if (UiText* t = levelName.get(); t && LevelManager::Instance) { t->text = LevelManager::Instance->LevelName; }
    // Three saved lives read x3; without a label or a game manager the step is skipped.
    if (UiText* t = lives.get(); t && GameManager::Instance) {
        t->text = "x" + std::to_string(GameManager::Instance->SavedLives());
    }
}

CLOUDHOP_COMPONENT(Menu_StartScreen)

}  // namespace cloudhop
