#pragma once
// The panel that opens when a purchase lacks coins; it offers the rewarded video when one is loaded.
#include "engine/core/Component.h"

namespace cloudhop {

class Sprite;
class UiImage;
class UiText;

class NotEnoughCoins : public Component {
public:
    static NotEnoughCoins* Instance;

    Ref<SceneObject> Panel;
    Ref<UiText> videoText;
    Ref<UiImage> videoImage;
    const Sprite* HasVideoImage = nullptr;
    const Sprite* NoVideoImage = nullptr;

    /// Opens the panel; whether a video is offered is decided now, once.
    void ShowUp();
    void Close();

    static void describe(Describe<NotEnoughCoins>& d);
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace cloudhop
