/*
 * Builds a Template from JSON in one recursive descent, then checks what can be judged only once
 * the tree is whole. fromFile reads the bytes and hands them to fromText, which parses the JSON,
 * lets parseNode build the nodes, names the root and checks its size hint. Bad content is refused
 * by throwing a ContentError, so a caller gets a complete template or none. checkRequired is a
 * separate pass that the caller starts; it looks types up in the ComponentRegistry and passes over
 * those it does not find.
 */
#include "engine/assets/TemplateLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/ContentError.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

namespace {

// The root is depth 0, so a node at depth 64 is still read and one at 65 is refused. This bounds
// the recursion here and in the later walks over the tree. The message in parseNode spells the
// number out, so change both together.
constexpr int kMaxDepth = 64;

[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& field,
                       const std::string& what) {
    // An empty path means the problem concerns the whole file or a root without a name, and the
    // object part is left blank.
    throw ContentError(file, path.empty() ? std::string() : "object '" + path + "'", field, what);
}

float number(const Value& v, const std::string& file, const std::string& path, const char* field) {
    // isNumber comes first so that asNumber is asked of numbers only.
    if (!v.isNumber() || !std::isfinite(v.asNumber())) { fail(file, path, field, "expected a finite number"); }
    return static_cast<float>(v.asNumber());
}

// Only the z of `fallbackZ` is used, when the array has two entries: a scale of [2, 3] with
// fallback {1, 1, 1} gives (2, 3, 1).
Vec3 vec3(const Value& v, const std::string& file, const std::string& path, const char* field, Vec3 fallbackZ) {
    if (!v.isArray() || v.size() < 2 || v.size() > 3) { fail(file, path, field, "expected [x, y] or [x, y, z]"); }
    const auto& a = v.asArray();
    Vec3 out{number(a[0], file, path, field), number(a[1], file, path, field), fallbackZ.z};
    if (a.size() == 3) { out.z = number(a[2], file, path, field); }
    return out;
}

/// The child a "./A/B" path names inside `node`'s own tree, or null.
const TemplateNode* childAt(const TemplateNode& node, std::string_view path) {
    // Takes one name off the front of the path each round. "A/B" looks for A with "B" left over,
    // then for B below A with nothing left. An empty path gives `node` itself.
    const TemplateNode* at = &node;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const TemplateNode* next = nullptr;
        for (const auto& c : at->children) {
            // The loop runs on after a match, so among siblings of the same name the last one is
            // taken.
            if (c.name == part) { next = &c; }
        }
        if (!next) { return nullptr; }
        at = next;
    }
    return at;
}

void checkSizeHint(const TemplateNode& root, const std::string& file) {
    const std::string& hint = root.sizeFromRectangle;
    if (hint == ".") { return; }
    // Cutting two characters relies on parseNode, which accepts only "." or text that starts with
    // "./".
    const TemplateNode* target = childAt(root, std::string_view(hint).substr(2));
    if (!target) { fail(file, root.name, "sizeFromRectangle", "no child '" + hint + "' in this template"); }
    if (!target->templateRef.empty()) { return; }  // its collider is known once copied
    for (const auto& tc : target->components) {
        if (tc.type == "BoxCollider") { return; }
    }
    fail(file, root.name, "sizeFromRectangle", "'" + hint + "' has no BoxCollider to size");
}

// Walks the tree depth first, extending `path` by one name per level for the messages, and throws
// at the first problem found.
void checkRequiredIn(const TemplateNode& node, const std::string& file, const std::string& path) {
    if (!node.templateRef.empty()) { return; }  // that template is checked on its own
    for (const auto& tc : node.components) {
        const TypeInfo* type = ComponentRegistry::instance().find(tc.type);
        if (!type) { continue; }  // refused with its own message when copied
        for (const auto& f : type->fields) {
            if (!f.required) { continue; }
            const Value* v = tc.fields.find(f.name);
            // A field that is absent and one that is present but holds an unset reference are
            // refused alike.
            if (!v || isUnsetReference(*v, f.kind)) {
                fail(file, path, tc.type + "." + f.name, requiredFieldProblem(f));
            }
        }
        for (const auto& r : type->requiredComponents) {
            // The need is met by a component on the same node whose type is, or derives from, the
            // required one. Components on parents or children do not count, and `enabled` is not
            // looked at.
            const bool found = std::any_of(node.components.begin(), node.components.end(), [&](const auto& other) {
                const TypeInfo* t = ComponentRegistry::instance().find(other.type);
                return t && t->isA(r.type);
            });
            if (!found) { fail(file, path, tc.type + "." + r.field, requiredComponentProblem(r)); }
        }
    }
    for (const auto& child : node.children) {
        // A copy without a name of its own is shown in the path under the name of the template it
        // copies.
        checkRequiredIn(child, file, path + "/" + (child.name.empty() ? child.templateRef : child.name));
    }
}

}  // namespace

// `path` is the parent's path and `depth` this node's own level. Keys that are absent leave the
// defaults of TemplateNode in place.
TemplateNode TemplateLoader::parseNode(const Value& v, const std::string& file, const std::string& path, int depth) {
    if (depth > kMaxDepth) { fail(file, path, "children", "nesting deeper than 64 levels"); }
    if (!v.isObject()) { fail(file, path, "", "expected an object"); }
    TemplateNode n;
    std::string here = path;
    // The name is read in a pass of its own so that messages about the other keys can carry this
    // object's full path, wherever "name" stands in the object. A node without a name reports
    // under its parent's path.
    for (const auto& [key, val] : v.asObject()) {
        if (key == "name") {
            if (!val.isString()) { fail(file, path, "name", "expected a string"); }
            n.name = val.asString();
            here = path.empty() ? n.name : path + "/" + n.name;
        }
    }
    for (const auto& [key, val] : v.asObject()) {
        if (key == "name") { continue; }
        if (key == "tag") {
            if (!val.isString()) { fail(file, here, "tag", "expected a string"); }
            n.tag = val.asString();
        } else if (key == "layer") {
            // A layer is given as an integer from 0 to 31 or as a name known to Layers, whose
            // index is negative for an unknown one.
            if (val.isInt() && val.asInt() >= 0 && val.asInt() < 32) {
                n.layer = static_cast<int>(val.asInt());
            } else if (val.isString() && Layers::instance().index(val.asString()) >= 0) {
                n.layer = Layers::instance().index(val.asString());
            } else {
                fail(file, here, "layer", "unknown layer " + json::write(val));
            }
        } else if (key == "active") {
            if (!val.isBool()) { fail(file, here, "active", "expected true or false"); }
            n.active = val.asBool();
        } else if (key == "position") {
            n.position = vec3(val, file, here, "position", {0, 0, 0});
        } else if (key == "rotation") {
            n.rotation = number(val, file, here, "rotation");
        } else if (key == "scale") {
            n.scale = vec3(val, file, here, "scale", {1, 1, 1});
        } else if (key == "components") {
            if (!val.isArray()) { fail(file, here, "components", "expected an array"); }
            for (size_t i = 0; i < val.size(); ++i) {
                const Value& c = val.asArray()[i];
                const Value* type = c.find("type");
                if (!c.isObject() || !type || !type->isString()) {
                    fail(file, here, "components[" + std::to_string(i) + "]", "expected an object with a \"type\"");
                }
                TemplateComponent tc;
                tc.type = type->asString();
                for (const auto& [ck, cv] : c.asObject()) {
                    if (ck == "type") { continue; }
                    if (ck == "enabled") {
                        if (!cv.isBool()) { fail(file, here, tc.type + ".enabled", "expected true or false"); }
                        tc.enabled = cv.asBool();
                        continue;
                    }
                    // Everything except "type" and "enabled" is kept as a raw Value. Neither the
                    // field's name nor its type is checked at this point, so those two words
                    // cannot serve as field names.
                    tc.fields[ck] = cv;
                }
                n.components.push_back(std::move(tc));
            }
        } else if (key == "children") {
            if (!val.isArray()) { fail(file, here, "children", "expected an array"); }
            for (const auto& child : val.asArray()) { n.children.push_back(parseNode(child, file, here, depth + 1)); }
        } else if (key == "template") {
            if (!val.isString()) { fail(file, here, "template", "expected \"@Name\""); }
            n.templateRef = val.asString();
            // "@Coin" and "Coin" are both stored as "Coin". A non-empty `templateRef` is what
            // marks a node as a copy in the checks above.
            if (!n.templateRef.empty() && n.templateRef[0] == '@') { n.templateRef.erase(0, 1); }
        } else if (key == "sizeFromRectangle") {
            // rfind with position 0 is a starts-with test. Only the form is checked here, because
            // "children" may come later in the object; checkSizeHint looks for the root's target
            // after the tree is complete.
            if (!val.isString() || (val.asString() != "." && val.asString().rfind("./", 0) != 0)) {
                fail(file, here, "sizeFromRectangle", "expected \".\" or \"./Child\"");
            }
            n.sizeFromRectangle = val.asString();
        } else if (key == "overrides") {
            if (!val.isObject()) { fail(file, here, "overrides", "expected an object"); }
            n.overrides = val;
        } else {
            // A misspelt key stops the load instead of silently leaving a default in place.
            fail(file, here, key, "unknown key");
        }
    }
    return n;
}

std::unique_ptr<Template> TemplateLoader::fromText(const std::string& name, const std::string& text,
                                                   const std::string& file) {
    Value v;
    std::string err;
    if (!json::parse(text, v, err)) { throw ContentError(file, "", "", "not valid JSON: " + err); }
    auto t = std::make_unique<Template>(name);
    t->file = file;
    t->root = parseNode(v, file, "", 0);
    // Must come before checkSizeHint, which names the root in its messages. It also gives
    // checkRequired a path to start from.
    if (t->root.name.empty()) { t->root.name = name; }
    checkSizeHint(t->root, file);
    return t;
}

std::unique_ptr<Template> TemplateLoader::fromFile(const std::string& name, const std::string& path,
                                                   const std::string& shownPath) {
    // Binary mode passes the bytes on without newline translation. `path` is what gets opened,
    // while `shownPath` appears in messages and becomes the template's `file`.
    std::ifstream in(path, std::ios::binary);
    if (!in) { throw ContentError(shownPath, "", "", "cannot be read"); }
    std::ostringstream ss;
    ss << in.rdbuf();
    return fromText(name, ss.str(), shownPath);
}

void TemplateLoader::checkRequired(const Template& t) { checkRequiredIn(t.root, t.file, t.root.name); }

}  // namespace cloudhop
