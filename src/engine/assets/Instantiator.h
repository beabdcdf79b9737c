#pragma once
// Builds scene objects from templates. Objects are made first and their fields set afterwards, so a
// field may point at any object of the copy (or, in a level, at any object of the map).
#include <string>
#include <vector>

#include "engine/assets/ContentContext.h"
#include "engine/assets/Template.h"

namespace cloudhop {

class AssetCache;
class SceneObject;
class World;

class Instantiator {
public:
    Instantiator(World& world, const AssetCache& assets);

    /// Makes the object tree of `t` under `parent` (no fields set yet).
    SceneObject& build(const Template& t, SceneObject* parent);
    /// Makes an object tree from a node of a file (UI scenes).
    SceneObject& buildNode(const TemplateNode& node, const std::string& file, SceneObject* parent);
    /// Sets every field recorded by build/buildNode; throws ContentError.
    void applyFields();
    /// Sets level or nested-template overrides: keys "Component.field" or "field" (when exactly one
    /// component of `obj` has it). `label` names the object in messages.
    void applyOverrides(SceneObject& obj, const Value& overrides, const std::string& file, const std::string& label);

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
    SceneObject& buildTree(const TemplateNode& node, const std::string& file, SceneObject* parent, SceneObject* root,
                           const std::string& path, int depth);

    World& world_;
    const AssetCache& assets_;
    ContentContext ctx_;
    std::vector<PendingFields> pending_;
    std::vector<PendingOverrides> nestedOverrides_;
};

}  // namespace cloudhop
