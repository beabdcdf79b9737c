/*
 * Switches one referenced panel on and off through two registered operations, which do nothing
 * when no panel is set.
 */
#include "ui/MainMenuHelper.h"

#include "engine/core/SceneObject.h"

namespace cloudhop {

void MainMenuHelper::describe(Describe<MainMenuHelper>& d) {
    d.field("Helper", &MainMenuHelper::Helper)
        .op("ShowHelper", &MainMenuHelper::ShowHelper)
        .op("HideHelper", &MainMenuHelper::HideHelper);
}

// The panel begins closed even if the scene has it active.
void MainMenuHelper::start() { HideHelper(); }

void MainMenuHelper::ShowHelper() {
    if (SceneObject* h = Helper.get()) { h->setActive(true); }
}

void MainMenuHelper::HideHelper() {
    if (SceneObject* h = Helper.get()) { h->setActive(false); }
}

CLOUDHOP_COMPONENT(MainMenuHelper)

}  // namespace cloudhop
