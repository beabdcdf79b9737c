/*
 * Converts component fields to and from loosely typed Values, and keeps the registry that finds
 * component types by name. Reading goes from setField through a field's setter; the readers here
 * check shape and range and throw FieldError with a short reason when the input does not fit.
 * Names of assets and objects are looked up through the FieldContext passed along, so the same
 * reader works wherever the caller finds them. The registry learns field defaults by running
 * getters on a probe component, and the requirement checks judge a reference by the Value its
 * getter returns.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>

#include "engine/core/ColorText.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace cloudhop {

// The switch has no default, so a compiler can warn when a new kind is left without a name; a
// value outside the enum gives "?".
const char* fieldKindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Vec2:
        return "vector2";
    case FieldKind::Vec3:
        return "vector3";
    case FieldKind::Color:
        return "color";
    case FieldKind::Enum:
        return "enum";
    case FieldKind::LayerMask:
        return "layermask";
    case FieldKind::Template:
        return "template";
    case FieldKind::Object:
        return "object";
    case FieldKind::Component:
        return "component";
    case FieldKind::Sprite:
        return "sprite";
    case FieldKind::Sound:
        return "sound";
    case FieldKind::Animator:
        return "animator";
    }
    return "?";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) { return &f; }
    }
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops) {
        if (o.name == n) { return &o; }
    }
    return nullptr;
}

// The bases are one flat list compared by name, with no walk through parent types, so an ancestor
// counts only if this type's own list names it.
bool TypeInfo::isA(std::string_view typeName) const {
    return name == typeName || std::find(bases.begin(), bases.end(), typeName) != bases.end();
}

// Strings are cut to 40 bytes to keep messages short. Kinds other than strings, numbers and
// booleans show their name alone, so a large array is not written out.
std::string describeValue(const Value& v) {
    std::string s = Value::kindName(v.kind());
    if (v.isString()) {
        s += " (\"" + v.asString().substr(0, 40) + "\")";
    } else if (v.isNumber() || v.isBool()) {
        s += " (" + json::write(v) + ")";
    }
    return s;
}

namespace {

double finiteNumber(const Value& v, const char* what) {
    if (!v.isNumber()) {
        // Tiled writes numbers inside string properties now and then; accept clean numeric text.
        if (v.isString()) {
            const std::string& s = v.asString();
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            // The parse must reach the end of the text, so "12px" and "12 " are refused, while "
            // 12" passes because strtod skips leading blanks. "nan", "inf" and an overflowing
            // "1e999" do parse, and the finite test stops them.
            if (!s.empty() && end == s.c_str() + s.size() && std::isfinite(d)) { return d; }
        }
        throw FieldError(std::string("expected ") + what + ", got " + describeValue(v));
    }
    double d = v.asNumber();
    if (!std::isfinite(d)) { throw FieldError(std::string("expected a finite ") + what); }
    return d;
}

// Reads an array, an object with x, y, z, w or r, g, b, a keys, or comma-separated text into one
// list. The count is checked at the end, so callers may index the first minCount entries without a
// test of their own.
std::vector<float> numberList(const Value& v, size_t minCount, size_t maxCount, const char* what) {
    std::vector<float> out;
    if (v.isArray()) {
        for (const auto& e : v.asArray()) { out.push_back(static_cast<float>(finiteNumber(e, "a number"))); }
    } else if (v.isObject()) {
        static const char* keys[] = {"x", "y", "z", "w"};
        static const char* colourKeys[] = {"r", "g", "b", "a"};
        // Reading stops at the first missing key, so {x, z} yields one number and fails a minimum
        // of two. Keys past maxCount are ignored, whereas an array that is too long is refused.
        // maxCount must stay within the four entries of the key tables.
        for (size_t i = 0; i < maxCount; ++i) {
            const Value* e = v.find(keys[i]);
            if (!e) { e = v.find(colourKeys[i]); }
            if (!e) { break; }
            out.push_back(static_cast<float>(finiteNumber(*e, "a number")));
        }
    } else if (v.isString()) {
        const std::string& s = v.asString();
        size_t start = 0;
        // Using <= also visits an empty part after a trailing comma, which finiteNumber then
        // refuses: "1, 2" gives two numbers, "1,2," throws.
        while (start <= s.size()) {
            size_t end = s.find(',', start);
            if (end == std::string::npos) { end = s.size(); }
            out.push_back(static_cast<float>(finiteNumber(Value(s.substr(start, end - start)), "a number")));
            start = end + 1;
        }
    } else {
        throw FieldError(std::string("expected ") + what + ", got " + describeValue(v));
    }
    if (out.size() < minCount || out.size() > maxCount) {
        throw FieldError(std::string("expected ") + what + " with " + std::to_string(minCount) +
                         (minCount == maxCount ? "" : "–" + std::to_string(maxCount)) + " numbers, got " +
                         std::to_string(out.size()));
    }
    return out;
}

}  // namespace

void FieldTraits<bool>::fromValue(const Value& v, FieldContext&, bool& out) {
    if (v.isBool()) {
        out = v.asBool();
        return;
    }
    // Only these exact words pass; "True", "1" and the number 1 are errors.
    if (v.isString() && (v.asString() == "true" || v.asString() == "false")) {
        out = v.asString() == "true";
        return;
    }
    throw FieldError("expected a boolean, got " + describeValue(v));
}

void FieldTraits<int>::fromValue(const Value& v, FieldContext&, int& out) {
    double d = finiteNumber(v, "an integer");
    // Any whole number passes whatever its form: 3.0 and "3" both give 3, while 3.5 throws.
    if (d != std::floor(d)) { throw FieldError("expected an integer, got " + describeValue(v)); }
    // Casting a double that does not fit an int is undefined, so the range is tested before the
    // cast. Both limits are exact in a double.
    if (d < -2147483648.0 || d > 2147483647.0) {
        // A whole number, only too big: say the range rather than "expected an integer, got an integer".
        const std::string text = v.isString() ? v.asString().substr(0, 40) : json::write(v);
        throw FieldError("expected an integer from -2147483648 to 2147483647, got " + text);
    }
    out = static_cast<int>(d);
}

void FieldTraits<float>::fromValue(const Value& v, FieldContext&, float& out) {
    double d = finiteNumber(v, "a number");
    // The limit lies a little under the largest float, about 3.4e38, so the narrowing below cannot
    // overflow.
    if (std::fabs(d) > 3.0e38) { throw FieldError("number out of range"); }
    out = static_cast<float>(d);
}

void FieldTraits<std::string>::fromValue(const Value& v, FieldContext&, std::string& out) {
    if (v.isString()) {
        out = v.asString();
        return;
    }
    // Null means an empty string, but numbers and booleans are not turned into text.
    if (v.isNull()) {
        out.clear();
        return;
    }
    throw FieldError("expected a string, got " + describeValue(v));
}

void FieldTraits<Vec2>::fromValue(const Value& v, FieldContext&, Vec2& out) {
    auto n = numberList(v, 2, 2, "a 2D vector");
    out = {n[0], n[1]};
}

void FieldTraits<Vec3>::fromValue(const Value& v, FieldContext&, Vec3& out) {
    auto n = numberList(v, 2, 3, "a 3D vector");
    // A missing z becomes 0, so a 2D value such as "1,2" fits a 3D field as (1, 2, 0).
    out = {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
}

void FieldTraits<Color>::fromValue(const Value& v, FieldContext&, Color& out) {
    // The leading # selects the hex form; other text, such as "1,0,0", goes on to the number list.
    if (v.isString() && !v.asString().empty() && v.asString()[0] == '#') {
        // Tiled writes #AARRGGBB (or #RRGGBB).
        if (v.asString().size() < 7 || !ColorText::parse(v.asString(), out)) {
            throw FieldError("expected a colour #RRGGBB or #AARRGGBB");
        }
        return;
    }
    auto n = numberList(v, 3, 4, "a colour");
    // Alpha defaults to opaque. Channels are taken as given, without clamping to 0..1.
    out = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
}

// Widening to 64 bits keeps the top layer's bit from reading as a sign: a full mask is written as
// 4294967295, which fromValue takes back.
Value FieldTraits<LayerMask>::toValue(LayerMask m) { return Value(static_cast<int64_t>(m.bits)); }

void FieldTraits<LayerMask>::fromValue(const Value& v, FieldContext&, LayerMask& out) {
    if (v.isInt()) {
        int64_t i = v.asInt();
        // Both the signed and the unsigned spelling of 32 bits are accepted, so -1 and 4294967295
        // each set every layer.
        if (i < -2147483648LL || i > 4294967295LL) { throw FieldError("layer mask out of range"); }
        out.bits = static_cast<uint32_t>(i);
        return;
    }
    std::string names;
    if (v.isString()) {
        names = v.asString();
    } else if (v.isArray()) {
        for (const auto& e : v.asArray()) {
            if (!e.isString()) { throw FieldError("expected layer names, got " + describeValue(e)); }
            // Joining with | gives the form that Layers::mask splits, so ["A", "B"] and "A|B" mean
            // the same.
            names += (names.empty() ? "" : "|") + e.asString();
        }
    } else {
        throw FieldError("expected a layer mask (bits, \"A|B\" or a list of layer names), got " + describeValue(v));
    }
    std::string unknown;
    // Unknown names leave no trace in the mask itself, so without the check below a misspelt layer
    // would simply be missing from it.
    out = Layers::instance().mask(names, &unknown);
    if (!unknown.empty()) { throw FieldError("unknown layer '" + unknown + "'"); }
}

// Writes the name of the first entry with this value, or the bare number if there is none. Such a
// number does not read back, since enumFromValue accepts listed values only.
Value enumToValue(int value, std::span<const EnumEntry> entries) {
    for (const auto& e : entries) {
        if (e.value == value) { return Value(e.name); }
    }
    return Value(value);
}

// Names must match exactly, case included, and a number must equal a listed value. Everything else
// falls through to an error that lists the allowed names.
int enumFromValue(const Value& v, std::span<const EnumEntry> entries) {
    if (v.isString()) {
        for (const auto& e : entries) {
            if (v.asString() == e.name) { return e.value; }
        }
    } else if (v.isInt()) {
        for (const auto& e : entries) {
            if (v.asInt() == e.value) { return e.value; }
        }
    }
    std::string names;
    for (const auto& e : entries) { names += (names.empty() ? "" : ", ") + std::string(e.name); }
    throw FieldError("expected one of " + names + ", got " + describeValue(v));
}

// Removes one leading @, so "@Coin" and "Coin" name the same asset. Null gives an empty name,
// which resolveAsset reads as no asset.
std::string assetRefName(const Value& v, const char* what) {
    if (v.isNull()) { return {}; }
    if (!v.isString()) { throw FieldError(std::string("expected the name of ") + what + ", got " + describeValue(v)); }
    std::string s = v.asString();
    if (!s.empty() && s[0] == '@') { s.erase(0, 1); }
    return s;
}

Value FieldTraits<const Template*>::toValue(const Template* t) {
    // The cast holds only while Asset is the first base of Template, as for asAsset below. The
    // added @ is removed again by assetRefName on reading.
    return t ? Value("@" + reinterpret_cast<const Asset*>(t)->name()) : Value();
}

namespace {
// The asset classes derive from Asset; this cast is valid once their headers are seen, but core must
// not include them. Each asset type puts Asset first in its bases, checked where they are defined.
template <class A>
const Asset* asAsset(const A* a) {
    return reinterpret_cast<const Asset*>(a);
}

// Shared by the four asset kinds, which differ only in the finder and the word used in messages.
// An empty name clears the field; an unknown one throws before out is assigned, so the field keeps
// its old value.
template <class A, class Find>
void resolveAsset(const Value& v, const A*& out, const char* what, Find find) {
    std::string name = assetRefName(v, what);
    if (name.empty()) {
        out = nullptr;
        return;
    }
    const A* a = find(name);
    if (!a) { throw FieldError(std::string("unknown ") + what + " '" + name + "'"); }
    out = a;
}
}  // namespace

void FieldTraits<const Template*>::fromValue(const Value& v, FieldContext& ctx, const Template*& out) {
    resolveAsset(v, out, "template", [&](const std::string& n) { return ctx.findTemplate(n); });
}
Value FieldTraits<const Sprite*>::toValue(const Sprite* s) { return s ? Value(asAsset(s)->name()) : Value(); }
void FieldTraits<const Sprite*>::fromValue(const Value& v, FieldContext& ctx, const Sprite*& out) {
    resolveAsset(v, out, "sprite", [&](const std::string& n) { return ctx.findSprite(n); });
}
Value FieldTraits<const AudioClip*>::toValue(const AudioClip* s) { return s ? Value(asAsset(s)->name()) : Value(); }
void FieldTraits<const AudioClip*>::fromValue(const Value& v, FieldContext& ctx, const AudioClip*& out) {
    resolveAsset(v, out, "sound", [&](const std::string& n) { return ctx.findSound(n); });
}
Value FieldTraits<const AnimatorController*>::toValue(const AnimatorController* s) {
    return s ? Value(asAsset(s)->name()) : Value();
}
void FieldTraits<const AnimatorController*>::fromValue(const Value& v, FieldContext& ctx,
                                                       const AnimatorController*& out) {
    resolveAsset(v, out, "animator", [&](const std::string& n) { return ctx.findAnimator(n); });
}

// An object is written as its path, and a component as the path of the object it sits on. Which
// component was meant is not recorded, so it has to be picked by type again, as componentOn does.
Value objectRefToValue(const SceneObject* o) { return o ? Value(o->path()) : Value(); }
Value componentRefToValue(const Component* c) { return c ? objectRefToValue(&c->gameObject()) : Value(); }

namespace {
// How a reference names its object in a message: Tiled links by id, templates and code by path.
std::string objectNamed(const Value& v) {
    if (v.isInt()) { return "with id " + std::to_string(v.asInt()); }
    if (v.isString()) { return "'" + v.asString().substr(0, 80) + "'"; }
    return "named by " + describeValue(v);
}
}  // namespace

SceneObject* objectRefFromValue(const Value& v, FieldContext& ctx) {
    // Null, an empty string and id 0 all mean a deliberately empty reference and skip the lookup.
    // Any other value must name an existing object, or the caller gets an error instead of a
    // silent null.
    if (v.isNull() || (v.isString() && v.asString().empty()) || (v.isInt() && v.asInt() == 0)) { return nullptr; }
    SceneObject* o = ctx.findObject(v);
    if (!o) { throw FieldError("no object " + objectNamed(v)); }
    return o;
}

Value FieldTraits<Ref<SceneObject>>::toValue(const Ref<SceneObject>& r) { return objectRefToValue(r.get()); }
void FieldTraits<Ref<SceneObject>>::fromValue(const Value& v, FieldContext& ctx, Ref<SceneObject>& out) {
    // The plain pointer becomes a weak handle here, so the field reads as empty once the object is
    // destroyed.
    out = objectRefFromValue(v, ctx);
}

// Returns the first component not marked destroyed whose type is typeName or lists it as a base,
// so with several matches the order on the object decides. The object must not be null; v serves
// only to name it in the error.
Component* componentOn(SceneObject* o, const std::string& typeName, const Value& v) {
    for (const auto& c : o->components()) {
        if (!c->isDestroyed() && c->typeInfo().isA(typeName)) { return c.get(); }
    }
    throw FieldError("object " + objectNamed(v) + " has no " + typeName);
}

// Built on first use, so types that register during start-up find it ready whatever order the
// static initialisers run in.
ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry registry;
    return registry;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::all() const {
    std::vector<const TypeInfo*> out;
    out.reserve(owned_.size());
    for (const auto& t : owned_) { out.push_back(t.get()); }
    // Sorting by name makes the list independent of the order in which types registered.
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

bool ComponentRegistry::hasOperation(std::string_view name) const {
    for (const auto& t : owned_) {
        if (t->op(name)) { return true; }
    }
    return false;
}

// Keeps what follows the last "::", so cloudhop::Coin becomes Coin. If demangling fails, the raw
// name goes through the same cut.
std::string ComponentRegistry::demangledName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : t.name();
    // The demangler allocates its result with malloc, so it is freed here once copied into s;
    // after a failure d is null and free does nothing.
    std::free(d);
    size_t colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

// Records what each getter returns on a freshly made component as that field's default. A type
// that cannot be created is left as it is.
void ComponentRegistry::computeDefaults(TypeInfo& info) {
    if (!info.create) { return; }
    // The probe sits on an object of a private world inside an open batch, so getters that look at
    // their object work, while no hook (awake, onEnable) ever runs on it.
    static World* probeWorld = new World();  // lives for the process: types register during start-up
    probeWorld->beginBatch();
    SceneObject& holder = probeWorld->create("probe");
    Component& probe = holder.attach(info.create(), info);
    for (auto& f : info.fields) {
        // Fields without a getter and read-only fields keep the defaultValue they came with.
        if (!f.get || f.readOnly) { continue; }
        try {
            f.defaultValue = f.get(probe);
        } catch (const std::exception&) {
            f.defaultValue = Value();  // a getter that needs a running game has no static default
        }
    }
    // The holder goes while the batch is still open; closing the batch first would leave a live
    // probe for the hooks to run on.
    probeWorld->destroyNow(holder);
    probeWorld->endBatch();
    probeWorld->endOfFrame();
}

Value dumpComponent(const Component& c) {
    Value out = Value::object();
    out["type"] = c.typeName();
    out["enabled"] = c.enabled();
    Value fields = Value::object();
    for (const auto& f : c.typeInfo().fields) {
        // Read-only fields are included, since a getter is all that is needed, so the dump can
        // hold entries that setField refuses.
        if (f.get) { fields[f.name] = f.get(c); }
    }
    out["fields"] = std::move(fields);
    return out;
}

// Enums and layer masks may be written by name but are plain values, so they do not count. A new
// kind falls under false until it is listed here.
bool isReferenceKind(FieldKind k) {
    switch (k) {
    case FieldKind::Template:
    case FieldKind::Object:
    case FieldKind::Component:
    case FieldKind::Sprite:
    case FieldKind::Sound:
    case FieldKind::Animator:
        return true;
    default:
        return false;
    }
}

// Matches what the readers take as no reference: null, an empty string or id 0, plus a bare "@"
// for assets. An array is unset only when it has no elements; the elements themselves are not
// examined.
bool isUnsetReference(const Value& v, FieldKind kind) {
    if (v.isArray()) { return v.size() == 0; }
    if (v.isNull() || (v.isString() && v.asString().empty()) || (v.isInt() && v.asInt() == 0)) { return true; }
    // Only asset names lose their @ on reading, so for an object or component "@" stays an
    // ordinary name.
    const bool asset = kind != FieldKind::Object && kind != FieldKind::Component;
    return asset && v.isString() && v.asString() == "@";  // names no asset
}

// Fields are tried in the order of the type's list and the first unset one is returned. The
// pointer leads into that list, so it is valid only as long as the list is unchanged.
const FieldInfo* missingRequiredField(const Component& c) {
    for (const auto& f : c.typeInfo().fields) {
        if (f.required && f.get && isUnsetReference(f.get(c), f.kind)) { return &f; }
    }
    return nullptr;
}

std::string requiredFieldProblem(const FieldInfo& f) {
    const std::string kind = fieldKindName(f.kind);
    return f.isArray ? "needs at least one " + kind + " reference" : "a required " + kind + " reference is not set";
}

std::string requiredComponentProblem(const RequiredComponent& r) { return "needs a " + r.type + " on its own object"; }

// Reports one problem at a time, with required fields ahead of required components; an empty
// result means nothing is missing. The first part names the component type and field, as in
// "Coin.target".
MissingRequirement missingRequirement(const Component& c) {
    if (const FieldInfo* f = missingRequiredField(c)) {
        return {c.typeName() + "." + f->name, requiredFieldProblem(*f)};
    }
    for (const RequiredComponent& r : c.typeInfo().requiredComponents) {
        bool found = false;
        // Matching through isA lets a derived component stand in for the required type.
        for (const auto& other : c.gameObject().components()) { found = found || other->typeInfo().isA(r.type); }
        if (!found) { return {c.typeName() + "." + r.field, requiredComponentProblem(r)}; }
    }
    return {};
}

// Refuses an unknown or unsettable field before the value is looked at, so a bad name is reported
// even when the value is bad too.
void setField(Component& c, std::string_view field, const Value& v, FieldContext& ctx) {
    const FieldInfo* f = c.typeInfo().field(field);
    if (!f) { throw FieldError(c.typeName() + " has no field '" + std::string(field) + "'"); }
    // The read-only flag wins even when the field has a setter.
    if (f->readOnly || !f->set) { throw FieldError(c.typeName() + "." + f->name + " is state and cannot be set"); }
    f->set(c, v, ctx);
}

}  // namespace cloudhop
