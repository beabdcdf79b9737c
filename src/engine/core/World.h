#pragma once
// The scene graph of one running game: owns the objects, runs the component lifecycle and the timed
// routines, keeps game time, and hands out the engine services to components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace cloudhop {

class Physics;
class Input;
class AudioSystem;
class RenderSystem;
class UiSystem;
class PrefStore;
class AssetCache;
class SceneManager;
class AdService;
class Platform;
class RunJournal;
class Settings;

/// Services the engine lends to components. Any of them may be absent in a bare test world.
struct Services {
    Physics* physics = nullptr;
    Input* input = nullptr;
    AudioSystem* audio = nullptr;
    RenderSystem* render = nullptr;
    UiSystem* ui = nullptr;
    PrefStore* prefs = nullptr;
    AssetCache* assets = nullptr;
    SceneManager* scenes = nullptr;
    Platform* platform = nullptr;
    AdService* ads = nullptr;
    const Settings* settings = nullptr;
    RunJournal* journal = nullptr;  ///< the run being kept (absent in bare test worlds)
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Services& services() { return services_; }
    Physics& physics() const;
    Input& input() const;
    AudioSystem& audio() const;
    RenderSystem& render() const;
    UiSystem& ui() const;
    PrefStore& prefs() const;
    AssetCache& assets() const;
    SceneManager& scenes() const;
    Platform& platform() const;

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // ---- objects ----
    /// Makes an active, empty object (under `parent` if given).
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    /// Destroys at the end of this frame (or after `seconds` of game time).
    void destroy(SceneObject& obj, double seconds = 0);
    void destroy(Component& c);
    /// Destroys at once: hooks run now and every handle reads empty; memory goes at the frame's end.
    void destroyNow(SceneObject& obj);
    /// Every live object, in creation order.
    const std::vector<SceneObject*>& objects() const { return objectOrder_; }
    /// Object by path ("Canvas/HUD/Coins") or by name (first in creation order).
    SceneObject* find(std::string_view pathOrName) const;
    SceneObject* findByInstanceId(int id) const;

    /// First component of type T on an active object, in creation order (the scene search order).
    template <class T>
    T* findObjectOfType() const {
        for (Component* c : components_) {
            if (!c || !eligible(*c)) { continue; }
            if (auto* t = ComponentCast::to<T>(c)) { return t; }
        }
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const {
        for (Component* c : components_) {
            if (!c || !eligible(*c)) { continue; }
            if (auto* t = ComponentCast::to<T>(c)) { out.push_back(t); }
        }
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        findObjectsOfType(out);
        return out;
    }

    /// Sends a named parameterless message to every component of `obj` that has the operation.
    int sendMessage(SceneObject& obj, std::string_view op) { return obj.sendMessage(op); }

    /// While a batch is open (scene load, template instantiation) awake and onEnable wait; closing
    /// the outermost batch runs every awake, then every onEnable, in creation order.
    void beginBatch();
    void endBatch();

    // ---- frame steps, in the order the engine calls them ----
    void runStarts();
    void runUpdates();
    void runRoutines();
    void runLateUpdates();
    /// Timed and deferred destroys.
    void endOfFrame();
    /// Destroys every object not kept alive, at once (a scene change).
    void clearScene();

    // ---- routines (used through Component) ----
    RoutineId startRoutine(Component& owner, Routine routine, bool survivesDeactivate = false);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);
    size_t routineCount() const;

    /// Moves on whenever an object or component is made or destroyed, an object is re-parented or
    /// its activity in the hierarchy changes: caches of the tree's shape compare it to know they
    /// are still good. Transforms and fields are not covered.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    /// Moves on whenever a component with trigger hooks joins an object: until it does, an object
    /// that had no such component still has none.
    uint64_t triggerListenersAdded() const { return triggerListenersAdded_; }

    /// Objects whose placement changed since the last call and that carry physics (colliders).
    void takeMovedPhysicsObjects(std::vector<SceneObject*>& out);
    bool hasMovedPhysicsObjects() const { return !movedPhysics_.empty(); }

    /// Called for every component when it is about to be destroyed (physics and renderers listen).
    std::function<void(Component&)> onComponentDestroyed;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        Routine::Handle handle;
        Ref<Component> owner;
        uint64_t id = 0;
        bool survivesDeactivate = false;
        bool cancelled = false;
        bool running = false;
        bool finished = false;
    };

    bool eligible(const Component& c) const {
        const SceneObject& o = c.gameObject();
        return o.activeInHierarchy() && !o.isPendingDestroy() && !c.isDestroyed();
    }
    void registerComponent(Component& c);
    void awakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void objectActivated(SceneObject& o) { updateActivity(o); }
    void objectDeactivated(SceneObject& o) { updateActivity(o); }
    void updateActivity(SceneObject& o);
    void destroyComponentNow(Component& c);
    /// `parentGoing`: called for a child of an object being destroyed, which drops its list at once.
    void destroyTree(SceneObject& obj, bool parentGoing = false);
    void markPhysicsMoved(SceneObject& o);
    void hierarchyChanged() { ++hierarchyVersion_; }
    void resume(RoutineEntry& e);
    void dropFinishedRoutines();
    void compact();
    void mergeUpdateOrder();

    Services services_;
    Time time_;
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> objectOrder_;
    std::vector<Component*> components_;  // creation order (the search order); compacted later
    // By execution order, then creation order; only the components whose class has the hook.
    std::vector<Component*> updateOrder_;
    std::vector<Component*> lateUpdateOrder_;
    std::vector<Component*> newForUpdate_;  // made since the last merge into the two orders
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startScratch_;
    std::vector<SceneObject*> batchObjects_;
    int batchDepth_ = 0;
    std::vector<Ref<SceneObject>> destroyQueue_;
    struct TimedDestroy {
        Ref<SceneObject> obj;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<Ref<SceneObject>> movedPhysics_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    int nextInstanceId_ = 1;
    uint64_t hierarchyVersion_ = 0;
    uint64_t triggerListenersAdded_ = 0;
    bool needsCompact_ = false;
};

}  // namespace cloudhop
