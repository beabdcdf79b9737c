#pragma once
// A pressable UI rectangle. Its events are bound by name: "Type.Operation" calls that operation on
// the first component of that type on the button's own object, or else on the first one on an
// active object of the scene (scene search order); "Object/Path:Type.Operation" names the object
// instead. Several bindings are separated by ';'. A bad binding writes one line to the log naming
// the button and the binding; it never throws.
//
// Events: press → onDown; release → onUp, then onClick when the pointer was let go over the
// button. One pointer holds a button at a time. A hidden, disabled or non-interactable button takes
// no press and gives no click; hiding a held button releases it (onUp, no click). onUp is a let-go:
// it reaches its target even when that target's object is hidden too (a HUD hidden as one while a
// finger holds a button on it), and a target that is gone (a scene being torn down) is no error.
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
    /// The keyboard and pad focus may rest on it. Play's own on-screen controls opt out: the keys
    /// and pad already do what they do, and a focus on them would take the play keys.
    bool focusable = true;
    /// Escape or a pad's B press it while it is in front: its panel's close, back or resume.
    bool back = false;
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;

    bool isPressed() const { return pressedBy_ != kNone; }
    /// The pointer holding the button (kNone when free).
    int64_t pressedBy() const { return pressedBy_; }
    /// Runs the onClick bindings (also used by scripted input), if the button takes input.
    void click();
    /// Takes the press of `pointer` and runs onDown, if the button takes input and is free.
    void press(int64_t pointer);
    /// Lets go of the press of `pointer` (others are ignored): onUp, then onClick if `inside`.
    void release(int64_t pointer, bool inside);
    /// Shown, enabled and interactable.
    bool takesInput() const;

    static void describe(Describe<UiButton>& d);
    void onDisable() override;

    static constexpr int64_t kNone = INT64_MIN;

private:
    int64_t pressedBy_ = kNone;
};

/// Runs a binding string ("Type.Op; Other.Op2") relative to `source`; logs unknown targets.
void runUiBinding(SceneObject& source, const std::string& binding);
/// Runs a let-go binding (onUp): targets on hidden objects count, and a missing target is silent.
void runLetGo(SceneObject& source, const std::string& binding);

}  // namespace cloudhop
