#pragma once
// Base of every behaviour on a scene object. The world calls the hooks at fixed moments:
// awake (created; deferred while the object is inactive), onEnable, start (before the first update),
// update, lateUpdate, the trigger hooks after physics steps, onBecameInvisible, onOverlay, onDisable
// and onDestroy.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/PoolAllocated.h"
#include "engine/core/Routine.h"

namespace cloudhop {

class Collider;
class OverlayPainter;
class SceneObject;
class Transform;
class World;
struct TypeInfo;

class Component : public Handled, public PoolAllocated<Component> {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    bool isDestroyed() const { return destroyed_; }

    const TypeInfo& typeInfo() const { return *type_; }
    /// Its concrete class's number in the type-lookup table (ComponentCast), once attached.
    uint32_t castSlot() const { return castSlot_; }
    const std::string& typeName() const;

    template <class T>
    T* get() const;

    /// Runs the routine to its first wait now; later resumptions come from the frame loop.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    /// Calls `fn` after `seconds` of game time. Unlike a routine it survives the object being
    /// deactivated; it is dropped when the component is destroyed.
    void invoke(std::function<void()> fn, double seconds);

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onBecameInvisible() {}
    virtual void onOverlay(OverlayPainter&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t castSlot_ = UINT32_MAX;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool onEnableSent_ = false;  // between onEnable and onDisable
};

}  // namespace cloudhop

#include "engine/core/SceneObject.h"

namespace cloudhop {
template <class T>
T* Component::get() const {
    return owner_->get<T>();
}
}  // namespace cloudhop
