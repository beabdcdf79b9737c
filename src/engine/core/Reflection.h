#pragma once
// Every component type describes its fields and operations once, next to the class:
//     static void describe(Describe<Coin>& d) {
//         d.field("coinToAdd", &Coin::coinToAdd).state("isCollected", &Coin::isCollected)
//          .op("Collect", &Coin::Collect);
//     }
// and registers with CLOUDHOP_COMPONENT(Coin) in its source file. The table serves templates and
// levels (fields set by name with type checks), named messages, button bindings, animation events,
// the state dump and the export of Tiled property types.
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Check.h"
#include "engine/core/ContentError.h"
#include "engine/core/Handle.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace cloudhop {

class Collider;
class Component;
class SceneObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    LayerMask,
    Template,
    Object,
    Component,
    Sprite,
    Sound,
    Animator
};
const char* fieldKindName(FieldKind k);
/// Kinds whose value names something else (null when unset).
bool isReferenceKind(FieldKind k);

struct EnumEntry {
    int value;
    const char* name;
};

/// Thrown by a field setter; the content loader adds the file, object and field to the message.
struct FieldError : std::runtime_error {
    explicit FieldError(const std::string& message) : std::runtime_error(ContentError::printable(message)) {}
    explicit FieldError(const char* message) : FieldError(std::string(message)) {}
};

/// Resolves names in content to the things they name, while fields are being set.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual const Template* findTemplate(std::string_view) { return nullptr; }
    /// A child path of the object being built ("./FirePoint"), a Tiled object id, or an object path.
    virtual SceneObject* findObject(const Value&) { return nullptr; }
    virtual const Sprite* findSprite(std::string_view) { return nullptr; }
    virtual const AudioClip* findSound(std::string_view) { return nullptr; }
    virtual const AnimatorController* findAnimator(std::string_view) { return nullptr; }
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isArray = false;
    bool readOnly = false;  ///< state: dumped, never set from content
    /// A reference the component cannot work without: a copy that leaves it unset is refused.
    bool required = false;
    std::string refType;  ///< component type name for FieldKind::Component
    std::span<const EnumEntry> enumEntries;
    Value defaultValue;  ///< as a freshly made component holds it
    std::function<Value(const Component&)> get;
    std::function<void(Component&, const Value&, FieldContext&)> set;
};

struct OpInfo {
    std::string name;
    std::function<void(Component&)> call;
};

/// A component another one cannot work without, on the same object; `field` is the state field
/// that holds it, which is what a refusal names.
struct RequiredComponent {
    std::string type;
    std::string field;
};

struct TypeInfo {
    std::string name;
    std::vector<std::string> bases;  ///< registered base component types, nearest first
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<RequiredComponent> requiredComponents;
    /// Components of a higher order run update and lateUpdate after those of a lower one (0 by
    /// default); within one order, creation order holds. A following camera runs after what it follows.
    int executionOrder = 0;
    /// False when the class is known to keep Component's empty hook: the frame loop skips it.
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    /// False when it keeps both empty trigger hooks: trigger events pass it by.
    bool hasTriggerHooks = true;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    bool isA(std::string_view typeName) const;
};

// ---- Field traits: how each field type reads from and writes to a Value --------------------------

std::string describeValue(const Value& v);  // for messages: "a string (\"abc\")"

template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Value toValue(bool b) { return Value(b); }
    static void fromValue(const Value& v, FieldContext&, bool& out);
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static Value toValue(int i) { return Value(i); }
    static void fromValue(const Value& v, FieldContext&, int& out);
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Value toValue(float f) { return Value(f); }
    static void fromValue(const Value& v, FieldContext&, float& out);
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static Value toValue(const std::string& s) { return Value(s); }
    static void fromValue(const Value& v, FieldContext&, std::string& out);
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static Value toValue(Vec2 v) { return Value(Value::Array{Value(v.x), Value(v.y)}); }
    static void fromValue(const Value& v, FieldContext&, Vec2& out);
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static Value toValue(Vec3 v) { return Value(Value::Array{Value(v.x), Value(v.y), Value(v.z)}); }
    static void fromValue(const Value& v, FieldContext&, Vec3& out);
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static Value toValue(Color c) { return Value(Value::Array{Value(c.r), Value(c.g), Value(c.b), Value(c.a)}); }
    static void fromValue(const Value& v, FieldContext&, Color& out);
};
template <>
struct FieldTraits<LayerMask> {
    static constexpr FieldKind kind = FieldKind::LayerMask;
    static Value toValue(LayerMask m);
    static void fromValue(const Value& v, FieldContext&, LayerMask& out);
};

/// Enums list their names with a free function found by argument-dependent look-up:
///     inline std::span<const EnumEntry> enumEntries(GameState) { return kGameStateNames; }
Value enumToValue(int value, std::span<const EnumEntry> entries);
int enumFromValue(const Value& v, std::span<const EnumEntry> entries);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::span<const EnumEntry> entries() { return enumEntries(E{}); }
    static Value toValue(E e) { return enumToValue(static_cast<int>(e), entries()); }
    static void fromValue(const Value& v, FieldContext&, E& out) { out = static_cast<E>(enumFromValue(v, entries())); }
};

std::string assetRefName(const Value& v, const char* what);  // "@Coin" / "Coin" → "Coin"; null → ""

template <>
struct FieldTraits<const Template*> {
    static constexpr FieldKind kind = FieldKind::Template;
    static Value toValue(const Template* t);
    static void fromValue(const Value& v, FieldContext& ctx, const Template*& out);
};
template <>
struct FieldTraits<const Sprite*> {
    static constexpr FieldKind kind = FieldKind::Sprite;
    static Value toValue(const Sprite* s);
    static void fromValue(const Value& v, FieldContext& ctx, const Sprite*& out);
};
template <>
struct FieldTraits<const AudioClip*> {
    static constexpr FieldKind kind = FieldKind::Sound;
    static Value toValue(const AudioClip* s);
    static void fromValue(const Value& v, FieldContext& ctx, const AudioClip*& out);
};
template <>
struct FieldTraits<const AnimatorController*> {
    static constexpr FieldKind kind = FieldKind::Animator;
    static Value toValue(const AnimatorController* s);
    static void fromValue(const Value& v, FieldContext& ctx, const AnimatorController*& out);
};

Value objectRefToValue(const SceneObject* o);
Value componentRefToValue(const Component* c);
SceneObject* objectRefFromValue(const Value& v, FieldContext& ctx);
/// Finds a component of the named type on `o`, or throws FieldError.
Component* componentOn(SceneObject* o, const std::string& typeName, const Value& v);

template <>
struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static Value toValue(const Ref<SceneObject>& r);
    static void fromValue(const Value& v, FieldContext& ctx, Ref<SceneObject>& out);
};

template <class T>
const std::string& componentTypeName();

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static Value toValue(const Ref<T>& r);
    static void fromValue(const Value& v, FieldContext& ctx, Ref<T>& out);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kind = FieldTraits<T>::kind;
    static constexpr bool isArray = true;
    static Value toValue(const std::vector<T>& xs) {
        Value::Array a;
        a.reserve(xs.size());
        for (const auto& x : xs) { a.push_back(FieldTraits<T>::toValue(x)); }
        return Value(std::move(a));
    }
    static void fromValue(const Value& v, FieldContext& ctx, std::vector<T>& out) {
        if (!v.isArray()) { throw FieldError("expected an array, got " + describeValue(v)); }
        std::vector<T> result;
        result.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            try {
                FieldTraits<T>::fromValue(v.asArray()[i], ctx, item);
            } catch (const FieldError& e) { throw FieldError("item " + std::to_string(i) + ": " + e.what()); }
            result.push_back(std::move(item));
        }
        out = std::move(result);
    }
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class M>
void fillFieldShape(FieldInfo& f) {
    if constexpr (IsVector<M>::value) {
        f.isArray = true;
        fillFieldShape<typename IsVector<M>::Element>(f);
    } else {
        f.kind = FieldTraits<M>::kind;
        if constexpr (std::is_enum_v<M>) { f.enumEntries = FieldTraits<M>::entries(); }
        if constexpr (FieldTraits<M>::kind == FieldKind::Component) {
            f.refType = componentTypeName<typename M::Target>();
        }
    }
}

// ---- Describe and the registry ------------------------------------------------------------------

template <class T>
class Describe {
public:
    explicit Describe(TypeInfo& info) : info_(info) {}

    /// A tuning field: set from templates and levels, dumped, exported to Tiled.
    template <class C, class M>
    Describe& field(const char* name, M C::*member) {
        return add<M>(name, member, false);
    }
    /// A state field: dumped, never set from content.
    template <class C, class M>
    Describe& state(const char* name, M C::*member) {
        return add<M>(name, member, true);
    }
    /// A field behind a getter and a setter (a property).
    template <class C, class M>
    Describe& property(const char* name, M (C::*getter)() const, void (C::*setter)(M)) {
        FieldInfo f;
        f.name = name;
        fillFieldShape<std::decay_t<M>>(f);
        f.get = [getter](const Component& c) {
            return FieldTraits<std::decay_t<M>>::toValue((static_cast<const T&>(c).*getter)());
        };
        f.set = [setter](Component& c, const Value& v, FieldContext& ctx) {
            std::decay_t<M> tmp{};
            FieldTraits<std::decay_t<M>>::fromValue(v, ctx, tmp);
            (static_cast<T&>(c).*setter)(tmp);
        };
        replace(std::move(f));
        return *this;
    }
    /// A read-only property (dumped).
    template <class C, class M>
    Describe& stateProperty(const char* name, M (C::*getter)() const) {
        FieldInfo f;
        f.name = name;
        f.readOnly = true;
        fillFieldShape<std::decay_t<M>>(f);
        f.get = [getter](const Component& c) {
            return FieldTraits<std::decay_t<M>>::toValue((static_cast<const T&>(c).*getter)());
        };
        replace(std::move(f));
        return *this;
    }
    /// A public parameterless operation, callable by name.
    template <class C>
    Describe& op(const char* name, void (C::*fn)()) {
        for (auto& o : info_.ops) {
            if (o.name == name) {
                o.call = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
                return *this;
            }
        }
        info_.ops.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    /// Marks the field described last as required: a template must set it, and a level or a copy
    /// that leaves it unset is refused at load. Only references (a template, an object, a
    /// component, a sprite, a sound or an animator) can be required; a required list needs at
    /// least one entry.
    Describe& required() {
        FieldInfo* f = last_ < info_.fields.size() ? &info_.fields[last_] : nullptr;
        if (CLOUDHOP_CHECK(f && !f->readOnly && isReferenceKind(f->kind),
                           info_.name + ": only a reference tuning field can be required")) {
            f->required = true;
        }
        return *this;
    }
    /// The component needs one of type `type` (or derived from it) on its own object: a template or
    /// a copy without one is refused at load, naming `field` (the state field that holds it).
    Describe& requiresComponent(const char* type, const char* field) {
        info_.requiredComponents.push_back({type, field});
        return *this;
    }
    Describe& executionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }
    /// Takes over the description of a registered base class.
    template <class B>
    Describe& base();

private:
    template <class M, class C>
    Describe& add(const char* name, M C::*member, bool readOnly) {
        FieldInfo f;
        f.name = name;
        f.readOnly = readOnly;
        fillFieldShape<M>(f);
        f.get = [member](const Component& c) { return FieldTraits<M>::toValue(static_cast<const T&>(c).*member); };
        if (!readOnly) {
            f.set = [member](Component& c, const Value& v, FieldContext& ctx) {
                FieldTraits<M>::fromValue(v, ctx, static_cast<T&>(c).*member);
            };
        }
        replace(std::move(f));
        return *this;
    }
    void replace(FieldInfo f) {
        for (size_t i = 0; i < info_.fields.size(); ++i) {
            if (info_.fields[i].name == f.name) {
                info_.fields[i] = std::move(f);
                last_ = i;
                return;
            }
        }
        last_ = info_.fields.size();
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
    size_t last_ = static_cast<size_t>(-1);  ///< the field described last
};

template <class T>
concept Describable = requires(Describe<T>& d) {
    T::describe(d);
};

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    template <class T>
    const TypeInfo& add(const char* name) {
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it != byType_.end()) { return *it->second; }
        auto info = std::make_unique<TypeInfo>();
        TypeInfo& ref = *info;
        ref.name = name;
        byType_[std::type_index(typeid(T))] = &ref;
        byName_[ref.name] = &ref;
        owned_.push_back(std::move(info));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            ref.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (Describable<T>) {
            Describe<T> d(ref);
            T::describe(d);
        }
        // A class that does not override a hook names Component's own (an inaccessible one is
        // taken to be overridden).
        if constexpr (requires { &T::update; }) {
            ref.hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        }
        if constexpr (requires { &T::lateUpdate; }) {
            ref.hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        }
        if constexpr (
            requires { &T::onTriggerEnter; } && requires { &T::onTriggerStay; }) {
            ref.hasTriggerHooks = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
                                  !std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>;
        }
        computeDefaults(ref);
        return ref;
    }

    template <class T>
    const TypeInfo& infoFor() {
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it != byType_.end()) { return *it->second; }
        return add<T>(demangledName(typeid(T)).c_str());
    }

    const TypeInfo* find(std::string_view name) const;
    /// Every registered type, sorted by name.
    std::vector<const TypeInfo*> all() const;
    /// True when some registered type has an operation of that name: a name content calls by
    /// (an animation event, a button's binding) that no component answers would never run.
    bool hasOperation(std::string_view name) const;

private:
    static std::string demangledName(const std::type_info& t);
    static void computeDefaults(TypeInfo& info);
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::vector<std::unique_ptr<TypeInfo>> owned_;
};

template <class T>
const std::string& componentTypeName() {
    return ComponentRegistry::instance().infoFor<T>().name;
}

template <class T>
template <class B>
Describe<T>& Describe<T>::base() {
    const TypeInfo& baseInfo = ComponentRegistry::instance().infoFor<B>();
    info_.bases.push_back(baseInfo.name);
    for (const auto& b : baseInfo.bases) { info_.bases.push_back(b); }
    Describe<B> d(info_);
    if constexpr (Describable<B>) { B::describe(d); }
    return *this;
}

template <class T>
Value FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::toValue(const Ref<T>& r) {
    return componentRefToValue(r.get());
}

template <class T>
void FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::fromValue(const Value& v,
                                                                                       FieldContext& ctx, Ref<T>& out) {
    SceneObject* o = objectRefFromValue(v, ctx);
    if (!o) {
        out.reset();
        return;
    }
    Component* c = componentOn(o, componentTypeName<T>(), v);
    out = Ref<T>(dynamic_cast<T*>(c));
}

/// Dumps every field of a component: {"type", "enabled", "fields": {...}}.
Value dumpComponent(const Component& c);
/// The first required field of `c` left unset, or null.
const FieldInfo* missingRequiredField(const Component& c);
/// Whether a content value leaves a reference of this kind unset (null, "", object id 0, or a bare
/// "@" for an asset; an empty list for a list of references).
bool isUnsetReference(const Value& v, FieldKind kind);
/// What a refusal of an unset required field says.
std::string requiredFieldProblem(const FieldInfo& f);

/// A contract of a component left unmet: the field to name ("Type.field") and the problem.
struct MissingRequirement {
    std::string field, problem;
    explicit operator bool() const { return !field.empty(); }
};
/// The first required field left unset or required component missing from `c`'s object.
MissingRequirement missingRequirement(const Component& c);
/// What a refusal of a missing required component says.
std::string requiredComponentProblem(const RequiredComponent& r);
/// Sets one field by name from content; throws FieldError naming the problem.
void setField(Component& c, std::string_view field, const Value& v, FieldContext& ctx);

}  // namespace cloudhop

#define CLOUDHOP_CONCAT_INNER(a, b) a##b
#define CLOUDHOP_CONCAT(a, b) CLOUDHOP_CONCAT_INNER(a, b)
/// Registers a component type under its class name. Use once, in the type's source file.
#define CLOUDHOP_COMPONENT(Type)                                                                                       \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool                                                                                        \
        CLOUDHOP_CONCAT(registered_, __LINE__) = (::cloudhop::ComponentRegistry::instance().add<Type>(#Type), true);   \
    }
