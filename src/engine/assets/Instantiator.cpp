/*
 * Builds live objects from templates in separate passes. build and buildNode first count what they
 * would make and charge it to a budget, then create the objects and queue their fields, nested
 * overrides and requirements. applyFields sets the queued values once the objects exist, and
 * checkRequired then looks for required values that are still missing. Calling checkRequired
 * before applyFields would report fields that were merely waiting.
 */
#include "engine/assets/Instantiator.h"

#include <algorithm>

#include "engine/assets/AssetCache.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"

namespace cloudhop {

namespace {
constexpr int kMaxDepth = 64;
// Two values of at most 2^62 add up to at most 2^63, which fits in 64 bits, so the sum is clamped
// before it can wrap.
constexpr uint64_t kSaturated = uint64_t{1} << 62;
std::string objectLabel(const std::string& path) { return path.empty() ? std::string() : "object '" + path + "'"; }
uint64_t saturatingAdd(uint64_t a, uint64_t b) { return a + b > kSaturated ? kSaturated : a + b; }
}  // namespace

Instantiator::Instantiator(World& world, const AssetCache& assets)
    : world_(world), assets_(assets), ctx_(world, assets) {}

// An empty file means the template is copied for itself, so errors name its own file and root
// object; otherwise they name the file and object that asked. The budget is charged before the
// first object is created, so a refused copy leaves nothing behind.
SceneObject& Instantiator::build(const Template& t, SceneObject* parent, const std::string& file,
                                 const std::string& who) {
    const std::string& askedBy = file.empty() ? t.file : file;
    const std::string askedFor = file.empty() ? objectLabel(t.root.name) : who;
    reserve(countOf(t, 0), askedBy, askedFor, "a copy of template '" + t.name() + "'");
    requests_.push_back({askedBy, askedFor});
    SceneObject& root = buildTree(t.root, t.file, parent, nullptr, t.root.name, 0);
    root.setTemplateName(t.name());
    return root;
}

SceneObject& Instantiator::buildNode(const TemplateNode& node, const std::string& file, SceneObject* parent) {
    reserve(countOf(node, 0), file, objectLabel(node.name), "this object");
    requests_.push_back({file, objectLabel(node.name)});
    return buildTree(node, file, parent, nullptr, node.name, 0);
}

// Each template is counted once and remembered by address, so a chain of templates that each hold
// two of the next costs one visit per template rather than a doubling per level. The 0 entered
// before the recursion stops a cycle from recursing forever.
uint64_t Instantiator::countOf(const Template& t, int depth) {
    auto [it, fresh] = counts_.try_emplace(&t, 0);
    if (!fresh) { return it->second; }  // counted already, or a cycle (refused by buildTree)
    const uint64_t n = countOf(t.root, depth);
    // The recursion may have added entries, so the result is stored by key and not through `it`.
    counts_[&t] = n;
    return n;
}

// An object counts as one plus its components and children: two components and a child with one
// component make 3 + 2 = 5. A template reference creates no object of its own, so it counts just
// what the template does. An unknown template counts 0 because buildTree throws for it.
uint64_t Instantiator::countOf(const TemplateNode& node, int depth) {
    if (depth > kMaxDepth) { return 0; }  // buildTree refuses it with its own message
    if (!node.templateRef.empty()) {
        const Template* t = assets_.findTemplate(node.templateRef);
        return t ? countOf(*t, depth + 1) : 0;
    }
    uint64_t n = saturatingAdd(1, node.components.size());
    for (const auto& child : node.children) { n = saturatingAdd(n, countOf(child, depth + 1)); }
    return n;
}

void Instantiator::reserve(uint64_t count, const std::string& file, const std::string& who, const std::string& what) {
    // made_ adds up over successive calls; the min keeps the subtraction from wrapping below zero.
    if (count > kMaxInstances - std::min(made_, kMaxInstances)) {
        const std::string size =
            count >= kSaturated ? "more than " + std::to_string(kSaturated) : std::to_string(count);
        throw ContentError(file, who, "template",
                           what + " makes " + size + " objects and components, past the budget of " +
                               std::to_string(kMaxInstances) + " per level (" + std::to_string(made_) +
                               " made before it)");
    }
    made_ += count;
}

// A null root means this node starts a new template copy and becomes the object that "./"
// references in its fields resolve against. Children inherit that root, while a nested template
// gets its own. depth grows through children and nested templates alike, which also ends templates
// that contain themselves.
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
        // The reference's transform replaces the one on the template's root, but its name does so
        // only when not empty. An inactive reference switches the copy off; an active one does not
        // switch on a template whose root is inactive.
        obj.transform().setLocalPosition(node.position);
        obj.transform().setLocalRotation(node.rotation);
        obj.transform().setLocalScale(node.scale);
        if (!node.active) { obj.setActive(false); }
        if (node.overrides.size() > 0) {
            // Overrides have to wait, because the template's own field values are still queued in
            // pending_ and would overwrite them.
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
        // The entry points into the template node, so the template must stay alive until
        // applyFields has run.
        pending_.push_back({Ref<Component>(&c), &tc, Ref<SceneObject>(root), file, path});
        const bool hasRequired =
            !type->requiredComponents.empty() ||
            std::any_of(type->fields.begin(), type->fields.end(), [](const FieldInfo& f) { return f.required; });
        // The last request is the one build or buildNode has just added, so a later error can name
        // who asked for the copy.
        if (hasRequired) { requirements_.push_back({Ref<Component>(&c), requests_.size() - 1, file, path}); }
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
    // Fields are set after building, so a reference can reach an object created later than the one
    // holding it. Taking the queue out first leaves it empty, and a later call handles just the
    // new entries.
    std::vector<PendingFields> work;
    std::swap(work, pending_);
    for (const auto& p : work) {
        Component* c = p.component.get();
        // A component destroyed since it was built is skipped.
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
    // Inner references were queued before the ones around them, so where both set the same field
    // of one object, the outer value is applied last and stays.
    std::vector<PendingOverrides> nested;
    std::swap(nested, nestedOverrides_);
    for (const auto& n : nested) {
        if (SceneObject* o = n.obj.get()) { applyOverrides(*o, n.overrides, n.file, n.label); }
    }
    // Clears the root, so a later "./" reference cannot resolve against the last object handled
    // here.
    ctx_.setRoot(nullptr);
}

void Instantiator::checkRequired() const {
    for (const auto& r : requirements_) {
        const Component* c = r.component.get();
        const MissingRequirement missing = c ? missingRequirement(*c) : MissingRequirement{};
        if (!missing) { continue; }
        const Request& asked = requests_[r.request];
        // A level names its own object and where in the template the component sits; a file copied
        // for itself names the object that holds the component.
        const bool elsewhere = r.file != asked.file;
        // When the component comes from another file than the request, the error blames the
        // requester and adds the template's object path and file to the text.
        std::string problem = missing.problem;
        if (elsewhere) { problem += " (object '" + r.path + "' of " + r.file + ")"; }
        throw ContentError(asked.file, elsewhere ? asked.who : objectLabel(r.path), missing.field, problem);
    }
}

// Splits a key at its first dot. With a type in front, the first component that is of that type,
// or derived from it, takes the value; a bare field name must match exactly one component, so an
// ambiguous key fails instead of depending on component order. "./" references here start from obj
// itself.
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
