/*
 * Polls the game and level managers every frame and turns their counters into label text.
 */
#include "ui/Menu_GUI.h"

#include "engine/ui/UiText.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "ui/NumberFormat.h"

namespace cloudhop {

namespace {
void setText(const Ref<UiText>& label, std::string text) {
    // Writes only on a difference, so an unchanged counter leaves its label untouched; an unset
    // label is skipped.
    if (UiText* t = label.get(); t && t->text != text) { t->text = std::move(text); }
}
}  // namespace

void Menu_GUI::describe(Describe<Menu_GUI>& d) {
    d.field("scoreText", &Menu_GUI::scoreText)
        .required()
        .field("liveText", &Menu_GUI::liveText)
        .required()
        .field("bulletText", &Menu_GUI::bulletText)
        .required()
        .field("coinText", &Menu_GUI::coinText)
        .required()
        .field("timerText", &Menu_GUI::timerText)
        .required();
}

void Menu_GUI::update() {
    GameManager* gm = GameManager::Instance;
    // With no game manager every label keeps its last text; with no level manager just the timer
    // does.
    if (!gm) { return; }
    // 1250 points read 0001250 and 7 coins read 07, while bullets below are written unpadded.
    setText(scoreText, NumberFormat::zeroPadded(gm->Point, 7));
    setText(coinText, NumberFormat::zeroPadded(gm->Coin, 2));
    if (LevelManager::Instance) {
        setText(timerText, NumberFormat::zeroPadded(LevelManager::Instance->currentTimer, 3));
    }
    setText(bulletText, std::to_string(gm->Bullet));
    setText(liveText, "x" + std::to_string(gm->SavedLives()));
}

CLOUDHOP_COMPONENT(Menu_GUI)

}  // namespace cloudhop
