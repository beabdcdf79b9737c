/*
 * Publishes one panel through Instance so that other code can open it. Waking registers the
 * component and start closes the panel; ShowUp opens it again and sets picture and text by whether
 * a rewarded video is loaded at that moment.
 */
#include "ui/NotEnoughCoins.h"

#include "ads/AdControl.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/AdService.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace cloudhop {

NotEnoughCoins* NotEnoughCoins::Instance = nullptr;

void NotEnoughCoins::describe(Describe<NotEnoughCoins>& d) {
    d.field("Panel", &NotEnoughCoins::Panel)
        .field("videoText", &NotEnoughCoins::videoText)
        .field("videoImage", &NotEnoughCoins::videoImage)
        .field("HasVideoImage", &NotEnoughCoins::HasVideoImage)
        .field("NoVideoImage", &NotEnoughCoins::NoVideoImage)
        .op("ShowUp", &NotEnoughCoins::ShowUp)
        .op("Close", &NotEnoughCoins::Close);
}

void NotEnoughCoins::awake() { Instance = this; }

void NotEnoughCoins::start() { Close(); }

void NotEnoughCoins::onDestroy() {
    // Clears the pointer only if it is still this object's, so a newer panel that has already
    // registered stays reachable.
    if (Instance == this) { Instance = nullptr; }
}

void NotEnoughCoins::ShowUp() {
    if (SceneObject* p = Panel.get()) { p->setActive(true); }
    const AdControl* ads = AdControl::control;
    // The checks run left to right, so a missing ad control or missing video object simply counts
    // as no video.
    const bool video = ads && ads->rewardBasedVideo && ads->rewardBasedVideo->isLoaded();
    if (UiImage* img = videoImage.get()) { img->sprite = video ? HasVideoImage : NoVideoImage; }
    if (UiText* t = videoText.get()) { t->text = video ? "+50" : "No Video"; }
}

void NotEnoughCoins::Close() {
    if (SceneObject* p = Panel.get()) { p->setActive(false); }
}

CLOUDHOP_COMPONENT(NotEnoughCoins)

}  // namespace cloudhop
