/*
 * Turns each template into a Tiled type whose properties carry the values a fresh copy would start
 * with. Both outputs get their fields from propsOf, which follows the chain of base templates,
 * resolves the overrides met on the way and falls back to the reflected defaults. Values travel as
 * text: the XML writes them as they are, while the project JSON parses numbers and booleans back
 * into typed values. exportTo builds both texts and writes them to disk.
 */
#include "engine/assets/TiledTypesExporter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

namespace {

// One exported field, with its default already in text form. `propertyType` names an enum type and
// is empty for the rest.
struct Prop {
    std::string name, type, propertyType, value;
};

// Vectors and enums take the default branch and become strings. An enum is tied to its list of
// choices separately, through Prop::propertyType.
const char* tiledType(const FieldInfo& f) {
    if (f.isArray) { return "string"; }  // JSON text: Tiled has no list properties
    switch (f.kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::Color:
        return "color";
    case FieldKind::Object:
    case FieldKind::Component:
        return "object";
    default:
        return "string";
    }
}

// Reorders an r, g, b, a array of 0 to 1 values into Tiled's alpha-first form. Missing channels
// count as 1, so [1, 0.5, 0] gives "#ffff8000".
std::string colourText(const Value& v) {
    const auto& a = v.asArray();
    auto byte = [&](size_t i) {
        const double d = i < a.size() ? a[i].asNumber() : 1.0;
        return static_cast<int>(std::lround(std::clamp(d, 0.0, 1.0) * 255.0));
    };
    // Exactly '#', eight hex digits and the terminator. The clamp in `byte` keeps each channel
    // within two digits, so the text fits.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(3), byte(0), byte(1), byte(2));
    return buf;
}

// The checks run in order: null first, then lists as JSON whatever their element kind, then single
// values by kind. A null link is "0", Tiled's id for no object; other nulls become empty text.
std::string valueText(const FieldInfo& f, const Value& v) {
    if (v.isNull()) { return f.kind == FieldKind::Object || f.kind == FieldKind::Component ? "0" : ""; }
    if (f.isArray) { return json::write(v); }
    switch (f.kind) {
    case FieldKind::Bool:
        return v.asBool() ? "true" : "false";
    case FieldKind::Color:
        return v.isArray() ? colourText(v) : (v.isString() ? v.asString() : "");
    case FieldKind::Vec2:
    case FieldKind::Vec3: {
        if (!v.isArray()) { return v.isString() ? v.asString() : ""; }
        std::string s;
        // Joins the elements with commas and no brackets, so a vector of 1.5 and 2.5 reads
        // "1.5,2.5".
        for (const auto& e : v.asArray()) { s += (s.empty() ? "" : ",") + json::write(e); }
        return s;
    }
    case FieldKind::Object:
    case FieldKind::Component:
        return "0";  // links are made in Tiled, not by default
    default:
        return v.isString() ? v.asString() : json::write(v);
    }
}

/// The node whose components a copy of `t` gets: its own root, or for a template built on another,
/// that template's (followed as far as it goes). `overrides` collects the values set on the way,
/// the template's own first, as they win over those of the templates it is built on. Empty for an
/// unknown base or a loop of templates (making a copy refuses those, naming the template).
const TemplateNode* componentsOf(const Template& t, const AssetCache& assets, std::vector<const Value*>& overrides) {
    // Starts with `t` itself, so a template that names itself as its base is caught on the first
    // step.
    std::set<const Template*> seen{&t};
    const TemplateNode* node = &t.root;
    while (!node->templateRef.empty()) {
        if (node->overrides.size() > 0) { overrides.push_back(&node->overrides); }
        const Template* base = assets.findTemplate(node->templateRef);
        if (!base || !seen.insert(base).second) { return nullptr; }
        node = &base->root;
    }
    return node;
}

/// The component an override key ("Component.field", or "field" when one component has it) sets,
/// or -1 when none does; the field's name goes to `field`.
int overrideTarget(const TemplateNode& node, const std::string& key, std::string& field) {
    // Only the first dot splits the key: "Body.size" looks for component "Body" and field "size".
    const size_t dot = key.find('.');
    field = dot == std::string::npos ? key : key.substr(dot + 1);
    int found = -1;
    for (size_t i = 0; i < node.components.size(); ++i) {
        const TypeInfo* type = ComponentRegistry::instance().find(node.components[i].type);
        if (!type) { continue; }
        if (dot != std::string::npos) {
            // isA also lets a key name a base type of the component, and the first match wins. The
            // field is not checked here; an entry for an unknown field is simply never looked up
            // by propsOf.
            if (type->isA(std::string_view(key).substr(0, dot))) { return static_cast<int>(i); }
        } else if (type->field(field)) {
            if (found >= 0) { return -1; }  // ambiguous: a copy refuses it
            found = static_cast<int>(i);
        }
    }
    return found;
}

/// Every tuning field of every component a copy of the template gets, with the template's own
/// values (and those it sets on the template it is built on) as defaults.
std::vector<Prop> propsOf(const Template& t, const AssetCache& assets) {
    std::vector<Prop> out;
    std::vector<const Value*> overrides;
    const TemplateNode* node = componentsOf(t, assets, overrides);
    if (!node) { return out; }
    // The stored pointers refer to values inside the templates, so they are good only while the
    // assets stay unchanged. Keying by component index keeps two components of the same type
    // apart.
    std::map<std::pair<int, std::string>, const Value*> overridden;  // (component, field) → value
    for (const Value* o : overrides) {
        for (const auto& [key, v] : o->asObject()) {
            std::string field;
            const int target = overrideTarget(*node, key, field);
            // emplace leaves an existing entry alone, and the overrides come nearest template
            // first, so a derived template's value is not replaced by its base's.
            if (target >= 0) { overridden.emplace(std::make_pair(target, field), &v); }  // the nearest stays
        }
    }
    for (size_t i = 0; i < node->components.size(); ++i) {
        const TemplateComponent& tc = node->components[i];
        const TypeInfo* type = ComponentRegistry::instance().find(tc.type);
        if (!type) { continue; }
        for (const auto& f : type->fields) {
            if (f.readOnly) { continue; }
            const auto set = overridden.find({static_cast<int>(i), f.name});
            // The order of precedence is an override, then the value written on the component,
            // then (below, when this is null) the reflected default.
            const Value* value = set != overridden.end() ? set->second : tc.fields.find(f.name);
            Prop p{tc.type + "." + f.name, tiledType(f), "", valueText(f, value ? *value : f.defaultValue)};
            // This name must match the one projectJson gives the enum, and both places leave out
            // read-only and list fields. Changing one alone would leave a property pointing at a
            // type that is not in the project.
            if (f.kind == FieldKind::Enum && !f.isArray) { p.propertyType = type->name + "." + f.name; }
            out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace

std::string TiledTypesExporter::objectTypesXml(const AssetCache& assets) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    auto root = doc.append_child("objecttypes");
    for (const Template* t : assets.templates()) {
        auto ot = root.append_child("objecttype");
        ot.append_attribute("name") = t->name().c_str();
        ot.append_attribute("color") = "#ff3c8dd6";
        for (const auto& p : propsOf(*t, assets)) {
            auto e = ot.append_child("property");
            e.append_attribute("name") = p.name.c_str();
            e.append_attribute("type") = p.type.c_str();
            e.append_attribute("default") = p.value.c_str();
        }
    }
    // The document is saved through a string stream, indented by two spaces, so callers can have
    // the text without touching the disk.
    std::ostringstream ss;
    doc.save(ss, "  ");
    return ss.str();
}

std::string TiledTypesExporter::projectJson(const AssetCache& assets) {
    Value types = Value::array();
    // One counter serves enums and classes alike, so no id is used twice in the project. Ids
    // follow iteration order and can shift when types or templates are added.
    int id = 1;
    std::set<std::string> enumsDone;
    for (const TypeInfo* type : ComponentRegistry::instance().all()) {
        for (const auto& f : type->fields) {
            if (f.kind != FieldKind::Enum || f.readOnly || f.isArray) { continue; }
            std::string name = type->name + "." + f.name;
            // Checked before the id is taken, so a repeated name leaves no gap in the numbering.
            if (!enumsDone.insert(name).second) { continue; }
            Value e = Value::object();
            e["id"] = id++;
            e["name"] = name;
            e["type"] = "enum";
            e["storageType"] = "string";
            Value values = Value::array();
            for (const auto& v : f.enumEntries) { values.push(v.name); }
            e["values"] = std::move(values);
            e["valuesAsFlags"] = false;
            types.push(std::move(e));
        }
    }
    for (const Template* t : assets.templates()) {
        Value c = Value::object();
        c["id"] = id++;
        c["name"] = t->name();
        c["type"] = "class";
        c["useAs"] = Value(Value::Array{Value("object")});
        c["color"] = "#ff3c8dd6";
        Value members = Value::array();
        for (const auto& p : propsOf(*t, assets)) {
            Value m = Value::object();
            m["name"] = p.name;
            m["type"] = p.type;
            if (!p.propertyType.empty()) { m["propertyType"] = p.propertyType; }
            if (p.type == "bool") {
                m["value"] = p.value == "true";
            } else if (p.type == "int") {
                // Undoes the text form of propsOf so that JSON holds a number. Empty text, from a
                // null default, parses as 0; the same holds for floats below.
                m["value"] = static_cast<int64_t>(std::strtoll(p.value.c_str(), nullptr, 10));
            } else if (p.type == "float") {
                m["value"] = std::strtod(p.value.c_str(), nullptr);
            } else if (p.type == "object") {
                m["value"] = 0;
            } else {
                // Strings, colours, enum names and lists in JSON form stay as text.
                m["value"] = p.value;
            }
            members.push(std::move(m));
        }
        c["members"] = std::move(members);
        types.push(std::move(c));
    }
    Value project = Value::object();
    project["automappingRulesFile"] = "";
    project["commands"] = Value::array();
    project["extensionsPath"] = "extensions";
    project["folders"] = Value(Value::Array{Value(".")});
    project["objectTypesFile"] = "objecttypes.xml";
    project["propertyTypes"] = std::move(types);
    return json::write(project, 2) + "\n";
}

// The files are written in turn, and a failure on the first skips the second. A failure on the
// second leaves the new objecttypes.xml in place.
bool TiledTypesExporter::exportTo(const AssetCache& assets, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error is not looked at here: if the directory is unusable, opening the file fails and
    // `write` reports it.
    fs::create_directories(dir, ec);
    auto write = [&](const std::string& name, const std::string& text) {
        fs::path p = fs::path(dir) / name;
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out errors that buffering would hide until the stream
        // closes. A file that never opened fails here too.
        if (!out.flush()) {
            logLine("Could not write " + p.string());
            return false;
        }
        return true;
    };
    return write("objecttypes.xml", objectTypesXml(assets)) && write("cloudhop.tiled-project", projectJson(assets));
}

}  // namespace cloudhop
