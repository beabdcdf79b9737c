/*
 * Ties components to the object that owns them and reports changes of layer and activity to the
 * World. A component made by add goes through attach, which fills in its owner, type and cast slot
 * before the World is told, so registration sees a complete component.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace cloudhop {

SceneObject::SceneObject(World& world, std::string name) : world_(world), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer == layer_) { return; }
    layer_ = layer;
    // Without a physics user no collider or body depends on the layer, so nothing is reported.
    if (physicsUsers_ > 0) { world_.markPhysicsMoved(*this); }
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) { return; }
    activeSelf_ = active;
    if (active) {
        world_.objectActivated(*this);
    } else {
        world_.objectDeactivated(*this);
    }
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) { p = t->gameObject().name() + "/" + p; }
    return p;
}

Component& SceneObject::add(const TypeInfo& type) {
    if (!type.create) { throw FieldError("component type '" + type.name + "' cannot be created"); }
    return attach(type.create(), type);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.type_ = &type;
    ref.castSlot_ = ComponentCast::slotOf(typeid(ref));
    // The size before the push is the new component's place: a third component is listed as 2.
    if (type.hasTriggerHooks) { triggerListeners_.push_back(static_cast<uint32_t>(components_.size())); }
    components_.push_back(std::move(c));
    world_.registerComponent(ref);
    return ref;
}

int SceneObject::sendMessage(std::string_view op) {
    int called = 0;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The raw pointer outlives a reallocation of components_, as the components themselves
        // stay put on the heap.
        Component* c = components_[i].get();
        if (c->isDestroyed()) { continue; }
        if (const OpInfo* o = c->typeInfo().op(op)) {
            o->call(*c);
            ++called;
        }
    }
    return called;
}

}  // namespace cloudhop
