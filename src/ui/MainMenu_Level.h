#pragma once
// A level button: usable once its level has been reached in a reached world; pressing it records the
// world and level being played and loads the level behind the loading overlay. The lock is set when
// the button is made (its panel first shown), so no click can reach a button that is not locked yet.
#include <string>

#include "engine/core/Component.h"

namespace cloudhop {

class PrefStore;
class UiText;

class MainMenu_Level : public Component {
public:
    int worldNumber = 1;
    int levelNumber = 1;
    std::string loadscene = "Level Name";
    Ref<UiText> TextLevel;
    Ref<SceneObject> Locked;

    void LoadScene();

    static void describe(Describe<MainMenu_Level>& d);
    void awake() override;

private:
    bool isOpenIn(const PrefStore& prefs) const;
};

}  // namespace cloudhop
