#include "engine/core/Value.h"

#include <nlohmann/json.hpp>

namespace cloudhop {

Value::Array& Value::mutableArray() {
    if (kind_ == Kind::Null) { kind_ = Kind::Array; }
    if (!arr_) {
        arr_ = std::make_shared<Array>();
    } else if (arr_.use_count() > 1) {
        arr_ = std::make_shared<Array>(*arr_);
    }
    return *arr_;
}

Value::Object& Value::mutableObject() {
    if (kind_ == Kind::Null) { kind_ = Kind::Object; }
    if (!obj_) {
        obj_ = std::make_shared<Object>();
    } else if (obj_.use_count() > 1) {
        obj_ = std::make_shared<Object>(*obj_);
    }
    return *obj_;
}

const Value* Value::find(std::string_view key) const {
    if (kind_ != Kind::Object || !obj_) { return nullptr; }
    for (const auto& [k, v] : *obj_) {
        if (k == key) { return &v; }
    }
    return nullptr;
}

Value& Value::operator[](std::string_view key) {
    Object& o = mutableObject();
    for (auto& [k, v] : o) {
        if (k == key) { return v; }
    }
    o.emplace_back(std::string(key), Value());
    return o.back().second;
}

size_t Value::size() const {
    if (kind_ == Kind::Array) { return arr_ ? arr_->size() : 0; }
    if (kind_ == Kind::Object) { return obj_ ? obj_->size() : 0; }
    return 0;
}

bool Value::operator==(const Value& o) const {
    if (isNumber() && o.isNumber()) {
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

constexpr int kMaxDepth = 64;

bool fromJson(const nlohmann::ordered_json& j, Value& out, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "nesting deeper than 64 levels";
        return false;
    }
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
        out = Value();
        return true;
    case nlohmann::ordered_json::value_t::boolean:
        out = Value(j.get<bool>());
        return true;
    case nlohmann::ordered_json::value_t::number_integer:
        out = Value(j.get<int64_t>());
        return true;
    case nlohmann::ordered_json::value_t::number_unsigned:
        out = Value(static_cast<int64_t>(j.get<uint64_t>()));
        return true;
    case nlohmann::ordered_json::value_t::number_float:
        out = Value(j.get<double>());
        return true;
    case nlohmann::ordered_json::value_t::string:
        out = Value(j.get<std::string>());
        return true;
    case nlohmann::ordered_json::value_t::array: {
        Value::Array a;
        a.reserve(j.size());
        for (const auto& e : j) {
            Value v;
            if (!fromJson(e, v, depth + 1, error)) { return false; }
            a.push_back(std::move(v));
        }
        out = Value(std::move(a));
        return true;
    }
    case nlohmann::ordered_json::value_t::object: {
        Value::Object o;
        o.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            Value v;
            if (!fromJson(it.value(), v, depth + 1, error)) { return false; }
            o.emplace_back(it.key(), std::move(v));
        }
        out = Value(std::move(o));
        return true;
    }
    default:
        error = "unsupported JSON value";
        return false;
    }
}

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
        for (const auto& [k, e] : v.asObject()) { o[k] = toJson(e); }
        return o;
    }
    }
    return nullptr;
}

}  // namespace

bool parse(std::string_view text, Value& out, std::string& error) {
    // The depth guard runs during parsing so that hostile nesting never reaches the recursion below.
    int depth = 0;
    bool tooDeep = false;
    auto cb = [&](int d, nlohmann::ordered_json::parse_event_t ev, nlohmann::ordered_json&) {
        if (ev == nlohmann::ordered_json::parse_event_t::object_start ||
            ev == nlohmann::ordered_json::parse_event_t::array_start) {
            depth = d;
            if (d > kMaxDepth) {
                tooDeep = true;
                return false;
            }
        }
        return !tooDeep;
    };
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text.begin(), text.end(), cb, true, true);
    } catch (const nlohmann::ordered_json::exception& e) {
        error = e.what();
        return false;
    }
    if (tooDeep) {
        error = "nesting deeper than 64 levels";
        return false;
    }
    (void)depth;
    return fromJson(j, out, 0, error);
}

std::string write(const Value& v, int indent) {
    return toJson(v).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace json
}  // namespace cloudhop
