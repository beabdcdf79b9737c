#pragma once
// A pressable UI rectangle. Its events are bound by name: "Type.Operation" calls that operation on
// the first component of that type in the scene (or on the button's own object when the type is
// there); several bindings are separated by ';'.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Sprite;

class UiButton : public Component {
public:
    std::string onClick;
    std::string onDown;
    std::string onUp;
    bool interactable = true;
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;

    bool isPressed() const { return pressedBy_ != kNone; }
    /// Runs the bindings of one event (also used by scripted input).
    void click();
    void press(int64_t pointer);
    void release(int64_t pointer, bool inside);

    static void describe(Describe<UiButton>& d);
    void onDisable() override;

    static constexpr int64_t kNone = INT64_MIN;

private:
    int64_t pressedBy_ = kNone;
};

/// Runs a binding string ("Type.Op; Other.Op2") relative to `source`; logs unknown targets.
void runUiBinding(SceneObject& source, const std::string& binding);

}  // namespace cloudhop
