#pragma once
// A named object in the scene: tag, layer, active flag, a transform and an ordered list of
// components. Owned by its World; others hold Ref<SceneObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace cloudhop {

class Component;
class World;
struct TypeInfo;

class SceneObject : public Handled {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    /// A new layer reaches the physics queries at their next sync, like a move.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    /// Unique within a run, in creation order.
    int instanceId() const { return instanceId_; }
    /// Name of the template this object was made from ("" for objects made in code or by the map).
    const std::string& templateName() const { return templateName_; }
    void setTemplateName(std::string n) { templateName_ = std::move(n); }
    /// Tiled object id when the object came from a map (0 otherwise); used in messages and links.
    int sourceId() const { return sourceId_; }
    void setSourceId(int id) { sourceId_ = id; }
    /// "Parent/Child/Name".
    std::string path() const;
    /// Kept when another scene loads (root objects only).
    bool keepAlive() const { return keepAlive_; }
    void setKeepAlive(bool k) { keepAlive_ = k; }
    bool isDestroyed() const { return destroyed_; }
    /// Destroy was asked for (this frame's end, or a timer).
    bool isPendingDestroy() const { return pendingDestroy_ || destroyed_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Places in components() of those whose class has trigger hooks, in order: a trigger event
    /// visits only them. Components are never taken out of that list, so the places hold.
    const std::vector<uint32_t>& triggerListeners() const { return triggerListeners_; }

    /// Physics components call these so that moves of this object reach the physics world.
    void retainPhysics() { ++physicsUsers_; }
    void releasePhysics() {
        if (physicsUsers_ > 0) { --physicsUsers_; }
    }

    template <class T>
    T* get() const;
    template <class T>
    void getAll(std::vector<T*>& out) const;
    /// Looks for a component implementing an interface (any class the component derives from).
    template <class I>
    I* getInterface() const {
        return get<I>();
    }
    template <class T>
    T* getInChildren() const;
    template <class T>
    T* getInParent() const;

    /// Adds a component of a registered type, created with its defaults.
    template <class T>
    T& add();
    Component& add(const TypeInfo& type);
    /// Adds an already made component (the registry's factory or a test's).
    Component& attach(std::unique_ptr<Component> c, const TypeInfo& type);

    /// Calls the parameterless operation `op` on every component of this object that has it;
    /// returns how many were called.
    int sendMessage(std::string_view op);

private:
    friend class World;
    friend class Transform;

    World& world_;
    Transform transform_;
    std::string name_, tag_ = "Untagged", templateName_;
    int layer_ = 0;
    int instanceId_ = 0;
    int sourceId_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAlive_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool inBatch_ = false;       // created while the world defers awake/onEnable
    uint32_t physicsUsers_ = 0;  // colliders/bodies that need to hear about moves
    bool inDirtyList_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<uint32_t> triggerListeners_;
};

}  // namespace cloudhop

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

template <class T>
T* SceneObject::get() const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) { continue; }
        if (auto* t = ComponentCast::to<T>(c.get())) { return t; }
    }
    return nullptr;
}

template <class T>
void SceneObject::getAll(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->isDestroyed()) { continue; }
        if (auto* t = ComponentCast::to<T>(c.get())) { out.push_back(t); }
    }
}

template <class T>
T& SceneObject::add() {
    return static_cast<T&>(add(ComponentRegistry::instance().infoFor<T>()));
}

template <class T>
T* SceneObject::getInChildren() const {
    if (auto* t = get<T>()) { return t; }
    for (Transform* c : transform_.children()) {
        if (auto* t = c->gameObject().getInChildren<T>()) { return t; }
    }
    return nullptr;
}

template <class T>
T* SceneObject::getInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (auto* c = t->gameObject().get<T>()) { return c; }
    }
    return nullptr;
}

}  // namespace cloudhop
