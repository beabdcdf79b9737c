#pragma once
// Builds scene objects from templates. Objects are made first and their fields set afterwards, so a
// field may point at any object of the copy (or, in a level, at any object of the map).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentContext.h"
#include "engine/assets/Template.h"

namespace cloudhop {

class AssetCache;
class SceneObject;
class World;

class Instantiator {
public:
    /// What one instantiator (a level, a UI scene, one spawned copy) may make: objects plus components,
    /// counted through nested templates. The biggest shipped level makes about 300 and a long hand-made
    /// level a few thousand; a template fan-out (ten templates of ten children, nested) is refused
    /// before anything is made instead of running the machine out of memory.
    static constexpr uint64_t kMaxInstances = 250'000;

    Instantiator(World& world, const AssetCache& assets);

    /// Makes the object tree of `t` under `parent` (no fields set yet). `file` and `who` name the place
    /// that asks for the copy in a refusal (the level and its object); by default the template itself.
    SceneObject& build(const Template& t, SceneObject* parent, const std::string& file = {},
                       const std::string& who = {});
    /// Makes an object tree from a node of a file (UI scenes).
    SceneObject& buildNode(const TemplateNode& node, const std::string& file, SceneObject* parent);
    /// Objects and components made so far.
    uint64_t made() const { return made_; }
    /// Sets every field recorded by build/buildNode; throws ContentError.
    void applyFields();
    /// Sets level or nested-template overrides: keys "Component.field" or "field" (when exactly one
    /// component of `obj` has it). `label` names the object in messages.
    void applyOverrides(SceneObject& obj, const Value& overrides, const std::string& file, const std::string& label);

    /// Refuses the first component made here whose required reference is still unset; call once every
    /// field, override and link is in place. Names the place that asked for the copy.
    void checkRequired() const;

    ContentContext& context() { return ctx_; }

private:
    struct PendingFields {
        Ref<Component> component;
        const TemplateComponent* source;
        Ref<SceneObject> root;
        std::string file, path;
    };
    struct PendingOverrides {
        Ref<SceneObject> obj;
        Value overrides;
        std::string file, label;
    };
    struct Request {
        std::string file, who;  ///< the level and its object, or the template itself
    };
    struct Requirement {
        Ref<Component> component;
        size_t request;
        std::string file, path;  ///< where the component itself is written
    };
    SceneObject& buildTree(const TemplateNode& node, const std::string& file, SceneObject* parent, SceneObject* root,
                           const std::string& path, int depth);
    /// Objects plus components a copy of `node` makes, saturating; templates are counted once each.
    uint64_t countOf(const TemplateNode& node, int depth);
    uint64_t countOf(const Template& t, int depth);
    /// Refuses a copy of `count` more instances when it would cross the budget.
    void reserve(uint64_t count, const std::string& file, const std::string& who, const std::string& what);

    World& world_;
    const AssetCache& assets_;
    ContentContext ctx_;
    std::vector<PendingFields> pending_;
    std::vector<PendingOverrides> nestedOverrides_;
    std::vector<Request> requests_;
    std::vector<Requirement> requirements_;  // components with a required field
    uint64_t made_ = 0;
    std::unordered_map<const Template*, uint64_t> counts_;  // a template being counted maps to 0 (cycles)
};

}  // namespace cloudhop
