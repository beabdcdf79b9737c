/*
 * Tracks which pointer holds a button and turns presses, releases and clicks into calls on
 * components named in text. The press methods change the held state first and then hand a binding
 * string to the runner, which splits it, finds a target for each item and calls the operation
 * through reflection. Presses and clicks share one path with let-gos; a flag makes the latter
 * search hidden objects and accept a missing target.
 */
#include "engine/ui/UiButton.h"

#include <exception>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(UiButton)

void UiButton::describe(Describe<UiButton>& d) {
    d.field("onClick", &UiButton::onClick)
        .field("onDown", &UiButton::onDown)
        .field("onUp", &UiButton::onUp)
        .field("interactable", &UiButton::interactable)
        .field("focusable", &UiButton::focusable)
        .field("back", &UiButton::back)
        .field("pressedSprite", &UiButton::pressedSprite)
        .field("disabledSprite", &UiButton::disabledSprite)
        .stateProperty("isPressed", &UiButton::isPressed)
        .op("Click", &UiButton::click);
}

bool UiButton::takesInput() const { return interactable && isActiveAndEnabled(); }

// Pointer releases and the reflected Click operation both come through here, so the input check
// applies to either.
void UiButton::click() {
    if (takesInput()) { runUiBinding(gameObject(), onClick); }
}

void UiButton::press(int64_t pointer) {
    // A second finger on a held button is ignored, and its later release will not match pressedBy_
    // either.
    if (pointer == kNone || isPressed() || !takesInput()) { return; }
    pressedBy_ = pointer;
    runUiBinding(gameObject(), onDown);
}

void UiButton::release(int64_t pointer, bool inside) {
    // There is no takesInput check here: a button made non-interactable during a hold must still
    // run onUp.
    if (pointer == kNone || pointer != pressedBy_) { return; }
    // Freed before the bindings run, so if onUp hides this button, onDisable finds it free and
    // onUp does not run twice.
    pressedBy_ = kNone;
    runLetGo(gameObject(), onUp);
    // click checks the state again, so a button that its own onUp switched off gives no click.
    if (inside) { click(); }
}

void UiButton::onDisable() {
    // A button hidden under a finger must not stay held (a direction button would keep running).
    if (!isPressed()) { return; }
    pressedBy_ = kNone;
    runLetGo(gameObject(), onUp);
}

// ---- bindings -----------------------------------------------------------------------------------

namespace {

// Strips spaces and tabs only; the result is a view into the caller's text and must not outlive
// it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) { s.remove_prefix(1); }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) { s.remove_suffix(1); }
    return s;
}

// Returns the first match in component order, whether or not it is enabled; destroyed components
// are passed over.
Component* componentOfType(const SceneObject& o, std::string_view type) {
    for (const auto& c : o.components()) {
        if (!c->isDestroyed() && c->typeInfo().isA(type)) { return c.get(); }
    }
    return nullptr;
}

void bindingError(const SceneObject& source, std::string_view binding, const std::string& why) {
    logLine("UI binding '" + std::string(binding) + "' of '" + source.path() + "': " + why);
}

// A let-go (`release`) reaches its target even on a hidden object: the group that holds the
// buttons and their target may be hidden as one while a finger is down, and the hold must still
// end. A let-go whose target is gone (the scene is being torn down) has nothing left to let go of.
Component* inactiveOfType(const World& world, std::string_view type) {
    // Unlike the search for active components, this walks the world's whole object list without
    // asking whether an object is active.
    for (const SceneObject* o : world.objects()) {
        if (o->isDestroyed()) { continue; }
        if (Component* c = componentOfType(*o, type)) { return c; }
    }
    return nullptr;
}

// Resolves one binding and calls it. The target is sought on the named object if there is one,
// otherwise on the source, then among active components, and for a let-go finally among hidden
// ones.
void runOne(SceneObject& source, std::string_view binding, bool release) {
    World& world = source.world();
    std::string_view call = binding;
    SceneObject* explicitTarget = nullptr;
    // Splits at the last colon: "HUD/Pad:Mover.Stop" gives the path "HUD/Pad" and the call
    // "Mover.Stop".
    if (size_t colon = binding.rfind(':'); colon != std::string_view::npos) {
        std::string path(trim(binding.substr(0, colon)));
        call = trim(binding.substr(colon + 1));
        explicitTarget = world.find(path);
        if (!explicitTarget && release) { return; }
        if (!explicitTarget) { return bindingError(source, binding, "no object '" + path + "'"); }
    }
    const size_t dot = call.find('.');
    // Rejects "Stop", ".Stop" and "Mover.", which lack a dot, a type or an operation.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == call.size()) {
        return bindingError(source, binding, "expected Type.Operation");
    }
    const std::string type(trim(call.substr(0, dot)));
    const std::string op(trim(call.substr(dot + 1)));
    // Looked up before any target search, so a misspelt type is told apart from one that merely
    // has no instance in the scene.
    const TypeInfo* info = ComponentRegistry::instance().find(type);
    if (!info) { return bindingError(source, binding, "unknown component type '" + type + "'"); }

    Component* target = nullptr;
    if (explicitTarget) {
        // A named object must carry the type itself; the search does not fall back to the rest of
        // the scene.
        target = componentOfType(*explicitTarget, type);
        if (!target) { return bindingError(source, binding, "'" + explicitTarget->path() + "' has no " + type); }
    } else {
        target = componentOfType(source, type);
        if (!target) {
            std::vector<Component*> all;
            world.findObjectsOfType<Component>(all);
            for (Component* c : all) {
                if (c->typeInfo().isA(type)) {
                    target = c;
                    break;
                }
            }
        }
        if (!target && release) { target = inactiveOfType(world, type); }
        if (!target) {
            // Checked even with no target, so a misspelt operation is logged for a let-go too,
            // before the silent return.
            if (!info->op(op)) { return bindingError(source, binding, type + " has no operation '" + op + "'"); }
            if (release) { return; }
            return bindingError(source, binding, "no active " + type + " in the scene");
        }
    }
    // Asks the target's own type information, since the isA match may have found a type other than
    // the one named.
    const OpInfo* o = target->typeInfo().op(op);
    if (!o) { return bindingError(source, binding, type + " has no operation '" + op + "'"); }
    // A standard exception from the operation ends as a log line, so later bindings in the same
    // string still run.
    try {
        o->call(*target);
    } catch (const std::exception& e) { bindingError(source, binding, std::string("failed: ") + e.what()); }
}

void runBindings(SceneObject& source, const std::string& binding, bool release) {
    std::string_view rest = binding;
    while (!rest.empty()) {
        const size_t semi = rest.find(';');
        // Without a semicolon, substr takes all that remains. Blank items are skipped, so "A.X;;
        // B.Y;" runs two bindings.
        std::string_view item = trim(rest.substr(0, semi));
        if (!item.empty()) { runOne(source, item, release); }
        if (semi == std::string_view::npos) { break; }
        rest.remove_prefix(semi + 1);
    }
}

}  // namespace

void runUiBinding(SceneObject& source, const std::string& binding) { runBindings(source, binding, false); }

void runLetGo(SceneObject& source, const std::string& binding) { runBindings(source, binding, true); }

}  // namespace cloudhop
