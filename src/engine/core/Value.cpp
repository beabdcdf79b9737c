/*
 * Stores arrays and objects behind shared pointers, so copying a Value shares them and the first
 * change to a shared one clones it. Large objects also carry a map from key to position, which has
 * to stay in step with the member list. Parsing feeds the JSON library's events into a builder
 * that fills the final Value in place; writing goes through a temporary ordered_json tree.
 */
#include "engine/core/Value.h"

#include <nlohmann/json.hpp>

namespace cloudhop {

Value::Array& Value::mutableArray() {
    if (kind_ == Kind::Null) { kind_ = Kind::Array; }
    if (!arr_) {
        arr_ = std::make_shared<Array>();
    } else if (arr_.use_count() > 1) {
        // Another Value still holds this array, so it keeps the old one and the change goes to a
        // private copy. Nested containers stay shared until they are changed themselves.
        arr_ = std::make_shared<Array>(*arr_);
    }
    return *arr_;
}

Value::Object& Value::ownObject() {
    if (kind_ == Kind::Null) { kind_ = Kind::Object; }
    if (!obj_) {
        obj_ = std::make_shared<Object>();
    } else if (obj_.use_count() > 1) {
        obj_ = std::make_shared<Object>(*obj_);
    }
    return *obj_;
}

Value::Object& Value::mutableObject() {
    index_.reset();  // the caller may change keys the index could not follow
    return ownObject();
}

void Value::indexIfLarge() {
    if (kind_ != Kind::Object || !obj_ || obj_->size() <= kIndexedSize) {
        index_.reset();
        return;
    }
    auto index = std::make_shared<KeyIndex>();
    index->reserve(obj_->size());
    // emplace ignores a key it already holds, so a repeated key stays mapped to its first member,
    // the same answer the scan in find gives.
    for (size_t i = 0; i < obj_->size(); ++i) { index->emplace((*obj_)[i].first, i); }
    index_ = std::move(index);
}

const Value* Value::find(std::string_view key) const {
    if (kind_ != Kind::Object || !obj_) { return nullptr; }
    if (index_) {
        auto it = index_->find(key);
        return it == index_->end() ? nullptr : &(*obj_)[it->second].second;
    }
    for (const auto& [k, v] : *obj_) {
        if (k == key) { return &v; }
    }
    return nullptr;
}

Value& Value::operator[](std::string_view key) {
    // Unsharing comes first because the returned reference may be written through. The clone keeps
    // the member order, so positions in the index remain right.
    Object& o = ownObject();
    if (index_) {
        if (auto it = index_->find(key); it != index_->end()) { return o[it->second].second; }
    } else {
        for (auto& [k, v] : o) {
            if (k == key) { return v; }
        }
    }
    o.emplace_back(std::string(key), Value());
    if (index_) {
        // Copies of a Value share the index as well. Adding to it in place would give the other
        // copy a position its own member list does not have.
        if (index_.use_count() > 1) { index_ = std::make_shared<KeyIndex>(*index_); }
        index_->emplace(o.back().first, o.size() - 1);
    } else if (o.size() > kIndexedSize) {
        // Reached by the 17th member, or by a later addition after mutableObject dropped the
        // index.
        indexIfLarge();
    }
    return o.back().second;
}

size_t Value::size() const {
    if (kind_ == Kind::Array) { return arr_ ? arr_->size() : 0; }
    if (kind_ == Kind::Object) { return obj_ ? obj_->size() : 0; }
    return 0;
}

bool Value::operator==(const Value& o) const {
    if (isNumber() && o.isNumber()) {
        // Two integers are compared exactly; a mixed pair goes through double, so 3 equals 3.0.
        if (kind_ == Kind::Int && o.kind_ == Kind::Int) { return int_ == o.int_; }
        return asNumber() == o.asNumber();
    }
    if (kind_ != o.kind_) { return false; }
    switch (kind_) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return int_ == o.int_;
    case Kind::String:
        return str_ == o.str_;
    case Kind::Array:
        return asArray() == o.asArray();
    case Kind::Object:
        // Member order counts: the same keys and values in another order are not equal.
        return asObject() == o.asObject();
    default:
        return false;
    }
}

const char* Value::kindName(Kind k) {
    switch (k) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "a boolean";
    case Kind::Int:
        return "an integer";
    case Kind::Number:
        return "a number";
    case Kind::String:
        return "a string";
    case Kind::Array:
        return "an array";
    case Kind::Object:
        return "an object";
    }
    return "?";
}

namespace json {
namespace {

using Json = nlohmann::ordered_json;

// Builds Values straight from the parser's events: no intermediate document, a large object's
// repeated keys found through an index rather than a scan, and the depth and size limits checked
// as the text is read, so hostile input never gets as far as being held.
class ValueBuilder {
public:
    explicit ValueBuilder(std::string& error) : error_(error) {}
    Value root;

    bool null() { return put(Value()); }
    bool boolean(bool b) { return put(Value(b)); }
    bool number_integer(Json::number_integer_t i) { return put(Value(static_cast<int64_t>(i))); }
    bool number_unsigned(Json::number_unsigned_t u) { return put(Value(static_cast<int64_t>(u))); }
    bool number_float(Json::number_float_t d, const Json::string_t&) { return put(Value(d)); }
    bool string(Json::string_t& s) { return put(Value(std::move(s))); }
    bool binary(Json::binary_t&) {
        error_ = "unsupported JSON value";
        return false;
    }
    bool start_object(std::size_t) { return open(Value::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value::array()); }
    bool end_array() { return close(); }
    bool key(Json::string_t& k) {
        Open& top = open_.back();
        Value::Object& members = *top.members;
        // Small objects are scanned; the key that arrives when 16 members are present builds the
        // map, which serves the rest of this object. A repeated key only moves slot back to the
        // earlier member, whose value is then overwritten.
        if (members.size() < Value::kIndexedSize && !top.keys) {
            for (size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == k) {
                    top.slot = i;
                    return true;
                }
            }
        } else {
            if (!top.keys) {
                top.keys = std::make_unique<std::unordered_map<std::string, size_t>>();
                for (size_t i = 0; i < members.size(); ++i) { top.keys->emplace(members[i].first, i); }
            }
            if (auto it = top.keys->find(k); it != top.keys->end()) {
                top.slot = it->second;
                return true;
            }
            // The map takes a copy of k, so this has to come before k is moved into the members.
            top.keys->emplace(k, members.size());
        }
        // Checked after the look-ups, so a repeated key is still accepted in a full object.
        if (members.size() >= kMaxMembers) {
            error_ = "an object with more than " + std::to_string(kMaxMembers) + " members";
            return false;
        }
        top.slot = members.size();
        members.emplace_back(std::move(k), Value());
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }

private:
    struct Open {
        Value* value;
        Value::Object* members = nullptr;  // for an object
        size_t slot = 0;                   // the member the next value goes to
        std::unique_ptr<std::unordered_map<std::string, size_t>> keys;
    };

    // Gives the place for the next value: the root, the slot chosen by key, or a new array
    // element. The pointer stays good while a container is open, because its parent gains no
    // further element until it closes.
    Value* next() {
        if (open_.empty()) { return &root; }
        Open& top = open_.back();
        if (top.members) { return &(*top.members)[top.slot].second; }
        Value::Array& items = top.value->mutableArray();
        items.emplace_back();
        return &items.back();
    }
    bool deepEnough() {
        if (open_.size() <= static_cast<size_t>(kMaxDepth)) { return true; }
        error_ = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    bool put(Value v) {
        if (!deepEnough()) { return false; }
        *next() = std::move(v);
        return true;
    }
    bool open(Value v) {
        if (!deepEnough()) { return false; }
        Value* slot = next();
        *slot = std::move(v);
        Open o{slot};
        // Members are then appended straight to this list, so Value's own index is not kept up
        // while the object is open.
        if (slot->isObject()) { o.members = &slot->mutableObject(); }
        open_.push_back(std::move(o));
        return true;
    }
    bool close() {
        Value* done = open_.back().value;
        open_.pop_back();
        // The object was empty when constructed, so it has no index yet; constructing it anew from
        // its members builds one.
        if (done->isObject() && done->size() > Value::kIndexedSize) {
            *done = Value(std::move(done->mutableObject()));  // with its key index
        }
        return true;
    }

    std::string& error_;
    std::vector<Open> open_;
};

nlohmann::ordered_json toJson(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Bool:
        return v.asBool();
    case Value::Kind::Int:
        return v.asInt();
    case Value::Kind::Number:
        return v.asNumber();
    case Value::Kind::String:
        return v.asString();
    case Value::Kind::Array: {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : v.asArray()) { a.push_back(toJson(e)); }
        return a;
    }
    case Value::Kind::Object: {
        auto o = nlohmann::ordered_json::object();
        if (v.size() <= Value::kIndexedSize) {
            for (const auto& [k, e] : v.asObject()) { o[k] = toJson(e); }
            return o;
        }
        // A large object's members are appended as they are: inserting by key would scan for each.
        auto& members = o.get_ref<nlohmann::ordered_json::object_t&>();
        members.reserve(v.size());
        for (const auto& [k, e] : v.asObject()) { members.emplace_back(k, toJson(e)); }
        return o;
    }
    }
    return nullptr;
}

}  // namespace

bool parse(std::string_view text, Value& out, std::string& error) {
    ValueBuilder builder(error);
    // The last two arguments reject text after the first value and let comments pass.
    if (!Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, true)) {
        // A builder handler that returns false has already set its own message, so this only fills
        // a gap.
        if (error.empty()) { error = "invalid JSON"; }
        return false;
    }
    // Only a successful parse writes out; a failed one leaves it as it was.
    out = std::move(builder.root);
    return true;
}

std::string write(const Value& v, int indent) {
    // Invalid UTF-8 is replaced instead of making dump throw, and other non-ASCII text is written
    // unescaped. A negative indent gives a single line.
    return toJson(v).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace json
}  // namespace cloudhop
