/*
 * Forwards asset names to the cache and turns an object reference into a live object according to
 * the type and prefix of its value. A reference that is neither an integer, a wrapped integer nor
 * a string yields null.
 */
#include "engine/assets/ContentContext.h"

#include "engine/assets/AssetCache.h"
#include "engine/core/World.h"

namespace cloudhop {

const Template* ContentContext::findTemplate(std::string_view name) { return assets_.findTemplate(name); }
const Sprite* ContentContext::findSprite(std::string_view name) { return assets_.findSprite(name); }
const AudioClip* ContentContext::findSound(std::string_view name) { return assets_.findSound(name); }
const AnimatorController* ContentContext::findAnimator(std::string_view name) { return assets_.findAnimator(name); }

SceneObject* ContentContext::findObject(const Value& ref) {
    if (ref.isInt()) {
        auto it = tiledIds_.find(static_cast<int>(ref.asInt()));
        return it == tiledIds_.end() ? nullptr : it->second;
    }
    // Unwraps a value such as {"object": 12} and looks up id 12.
    if (const Value* id = ref.find("object"); id && id->isInt()) { return findObject(*id); }
    if (!ref.isString()) { return nullptr; }
    const std::string& s = ref.asString();
    if (s == ".") { return root_; }
    if (s.rfind("./", 0) == 0) {
        // Relative paths need setRoot first; "./Arm/Hand" then searches for "Arm/Hand" below that
        // root.
        if (!root_) { return nullptr; }
        Transform* t = root_->transform().find(s.substr(2));
        return t ? &t->gameObject() : nullptr;
    }
    if (!s.empty() && s[0] == '/') { return world_.find(s.substr(1)); }
    return world_.find(s);
}

}  // namespace cloudhop
