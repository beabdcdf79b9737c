#include "engine/assets/Instantiator.h"

#include "engine/assets/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

namespace cloudhop {

namespace {
constexpr int kMaxDepth = 64;
std::string objectLabel(const std::string& path) { return path.empty() ? std::string() : "object '" + path + "'"; }
}  // namespace

Instantiator::Instantiator(World& world, const AssetCache& assets)
    : world_(world), assets_(assets), ctx_(world, assets) {}

SceneObject& Instantiator::build(const Template& t, SceneObject* parent) {
    SceneObject& root = buildTree(t.root, t.file, parent, nullptr, t.root.name, 0);
    root.setTemplateName(t.name());
    return root;
}

SceneObject& Instantiator::buildNode(const TemplateNode& node, const std::string& file, SceneObject* parent) {
    return buildTree(node, file, parent, nullptr, node.name, 0);
}

SceneObject& Instantiator::buildTree(const TemplateNode& node, const std::string& file, SceneObject* parent,
                                     SceneObject* root, const std::string& path, int depth) {
    if (depth > kMaxDepth) {
        throw ContentError(file, objectLabel(path), "template", "templates nest deeper than 64 levels");
    }
    if (!node.templateRef.empty()) {
        const Template* t = assets_.findTemplate(node.templateRef);
        if (!t) {
            throw ContentError(file, objectLabel(path), "template", "unknown template '" + node.templateRef + "'");
        }
        SceneObject& obj = buildTree(t->root, t->file, parent, nullptr, t->root.name, depth + 1);
        obj.setTemplateName(t->name());
        if (!node.name.empty()) { obj.setName(node.name); }
        obj.transform().setLocalPosition(node.position);
        obj.transform().setLocalRotation(node.rotation);
        obj.transform().setLocalScale(node.scale);
        if (!node.active) { obj.setActive(false); }
        if (node.overrides.size() > 0) {
            nestedOverrides_.push_back({Ref<SceneObject>(&obj), node.overrides, file, objectLabel(path)});
        }
        return obj;
    }
    SceneObject& obj = world_.create(node.name, parent);
    if (!root) { root = &obj; }
    obj.setTag(node.tag);
    obj.setLayer(node.layer);
    obj.transform().setLocalPosition(node.position);
    obj.transform().setLocalRotation(node.rotation);
    obj.transform().setLocalScale(node.scale);
    for (const auto& tc : node.components) {
        const TypeInfo* type = ComponentRegistry::instance().find(tc.type);
        if (!type) { throw ContentError(file, objectLabel(path), tc.type, "unknown component type '" + tc.type + "'"); }
        if (!type->create) {
            throw ContentError(file, objectLabel(path), tc.type, "component type '" + tc.type + "' cannot be created");
        }
        Component& c = obj.add(*type);
        if (!tc.enabled) { c.setEnabled(false); }
        pending_.push_back({Ref<Component>(&c), &tc, Ref<SceneObject>(root), file, path});
    }
    for (const auto& child : node.children) {
        std::string childPath = path + "/" + (child.name.empty() ? child.templateRef : child.name);
        buildTree(child, file, &obj, root, childPath, depth + 1);
    }
    // Deactivate last, so children are made under an object that is already inactive.
    if (!node.active) { obj.setActive(false); }
    return obj;
}

void Instantiator::applyFields() {
    std::vector<PendingFields> work;
    std::swap(work, pending_);
    for (const auto& p : work) {
        Component* c = p.component.get();
        if (!c) { continue; }
        ctx_.setRoot(p.root.get());
        for (const auto& [field, value] : p.source->fields.asObject()) {
            try {
                setField(*c, field, value, ctx_);
            } catch (const FieldError& e) {
                throw ContentError(p.file, objectLabel(p.path), p.source->type + "." + field, e.what());
            }
        }
    }
    std::vector<PendingOverrides> nested;
    std::swap(nested, nestedOverrides_);
    for (const auto& n : nested) {
        if (SceneObject* o = n.obj.get()) { applyOverrides(*o, n.overrides, n.file, n.label); }
    }
    ctx_.setRoot(nullptr);
}

void Instantiator::applyOverrides(SceneObject& obj, const Value& overrides, const std::string& file,
                                  const std::string& label) {
    ctx_.setRoot(&obj);
    for (const auto& [key, value] : overrides.asObject()) {
        Component* target = nullptr;
        std::string field = key;
        size_t dot = key.find('.');
        if (dot != std::string::npos) {
            std::string type = key.substr(0, dot);
            field = key.substr(dot + 1);
            for (const auto& c : obj.components()) {
                if (c->typeInfo().isA(type)) {
                    target = c.get();
                    break;
                }
            }
            if (!target) { throw ContentError(file, label, key, "the object has no " + type); }
        } else {
            int found = 0;
            for (const auto& c : obj.components()) {
                if (c->typeInfo().field(field)) {
                    if (!target) { target = c.get(); }
                    ++found;
                }
            }
            if (found == 0) { throw ContentError(file, label, key, "no component of this object has this field"); }
            if (found > 1) {
                throw ContentError(file, label, key, "several components have this field; write Component." + key);
            }
        }
        try {
            setField(*target, field, value, ctx_);
        } catch (const FieldError& e) { throw ContentError(file, label, target->typeName() + "." + field, e.what()); }
    }
}

}  // namespace cloudhop
