#pragma once
// A self-describing value (null, bool, integer, number, string, array, object). Content files, field
// reflection and state dumps speak it, so game code never sees a parser's own types.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cloudhop {

class Value {
public:
    enum class Kind { Null, Bool, Int, Number, String, Array, Object };
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;  // keeps insertion order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : kind_(Kind::Bool), int_(b ? 1 : 0) {}
    Value(int i) : kind_(Kind::Int), int_(i) {}
    Value(int64_t i) : kind_(Kind::Int), int_(i) {}
    Value(uint32_t i) : kind_(Kind::Int), int_(i) {}
    Value(float d) : kind_(Kind::Number), num_(d) {}
    Value(double d) : kind_(Kind::Number), num_(d) {}
    Value(const char* s) : kind_(Kind::String), str_(s) {}
    Value(std::string s) : kind_(Kind::String), str_(std::move(s)) {}
    Value(std::string_view s) : kind_(Kind::String), str_(s) {}
    Value(Array a) : kind_(Kind::Array), arr_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : kind_(Kind::Object), obj_(std::make_shared<Object>(std::move(o))) { indexIfLarge(); }

    static Value array() { return Value(Array{}); }
    static Value object() { return Value(Object{}); }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInt() const { return kind_ == Kind::Int; }
    bool isNumber() const { return kind_ == Kind::Number || kind_ == Kind::Int; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool asBool() const { return int_ != 0; }
    int64_t asInt() const { return kind_ == Kind::Number ? static_cast<int64_t>(num_) : int_; }
    double asNumber() const { return kind_ == Kind::Int ? static_cast<double>(int_) : num_; }
    const std::string& asString() const { return str_; }
    const Array& asArray() const {
        static const Array empty;
        return arr_ ? *arr_ : empty;
    }
    const Object& asObject() const {
        static const Object empty;
        return obj_ ? *obj_ : empty;
    }
    Array& mutableArray();
    /// The members to change at will; a large object's key index is dropped (look-ups scan again).
    Object& mutableObject();

    /// Objects with more members than this keep an index of their keys, so a look-up does not
    /// scan them.
    static constexpr size_t kIndexedSize = 16;

    /// Object member look-up; nullptr when absent or when this is not an object. A large object
    /// answers from its key index; a repeated key answers with its first member.
    const Value* find(std::string_view key) const;
    /// Object member, created (as null) when absent. Turns a null value into an object.
    Value& operator[](std::string_view key);
    void push(Value v) { mutableArray().push_back(std::move(v)); }
    size_t size() const;

    bool operator==(const Value& o) const;
    /// A short name for messages: "a number", "a string"...
    static const char* kindName(Kind k);

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    using KeyIndex = std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>>;
    void indexIfLarge();
    /// The members, no longer shared with a copy; the key index stays.
    Object& ownObject();

    Kind kind_ = Kind::Null;
    int64_t int_ = 0;
    double num_ = 0;
    std::string str_;
    std::shared_ptr<Array> arr_;  // copy-on-write: shared until mutated
    std::shared_ptr<Object> obj_;
    std::shared_ptr<KeyIndex> index_;  // member positions by key, for a large object
};

/// JSON text in and out (implemented over the engine's JSON library).
namespace json {
/// The most members one object may have, and the deepest nesting of arrays and objects.
constexpr size_t kMaxMembers = 65536;
constexpr int kMaxDepth = 64;
/// Parses JSON text. On failure returns false and sets `error` to a message with line and column.
/// A key given twice keeps its first place and its last value.
bool parse(std::string_view text, Value& out, std::string& error);
std::string write(const Value& v, int indent = -1);
}  // namespace json

}  // namespace cloudhop
