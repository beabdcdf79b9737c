/*
 * Wraps a JSON object in typed getters that throw a ContentError when a field does not fit. parse
 * makes the root, and object and objects make children that carry the file name and a growing
 * label, so an error deep in the source still tells where it is. The getters fetch through
 * require, which rejects a missing key, then check the kind before converting.
 */
#include "common/SourceObject.h"

#include "engine/core/ContentError.h"

namespace cloudhop {

SourceObject::SourceObject(Value value, std::string file, std::string object)
    : value_(std::move(value)), file_(std::move(file)), object_(std::move(object)) {}

SourceObject SourceObject::parse(const std::string& text, const std::string& file) {
    Value v;
    std::string error;
    if (!json::parse(text, v, error)) { throw ContentError(file, "", "", error); }
    if (!v.isObject()) { throw ContentError(file, "", "", "expected a JSON object at the top"); }
    // The empty label marks the root, and its children then start their labels without a leading
    // dot.
    return SourceObject(v, file, "");
}

void SourceObject::fail(const std::string& field, const std::string& problem) const {
    throw ContentError(file_, object_, field, problem);
}

const Value& SourceObject::require(const std::string& key) const {
    const Value* v = value_.find(key);
    // fail does not return, so the pointer is valid below.
    if (!v) { fail(key, "missing"); }
    return *v;
}

double SourceObject::number(const std::string& key) const {
    const Value& v = require(key);
    if (!v.isNumber()) { fail(key, std::string("expected a number, got ") + Value::kindName(v.kind())); }
    return v.asNumber();
}

// The fallback stands in for an absent key alone; a present one of the wrong kind still throws.
// The other fallback overloads work the same way.
double SourceObject::number(const std::string& key, double fallback) const { return has(key) ? number(key) : fallback; }

int SourceObject::integer(const std::string& key) const {
    const Value& v = require(key);
    if (!v.isInt()) { fail(key, std::string("expected an integer, got ") + Value::kindName(v.kind())); }
    return static_cast<int>(v.asInt());
}

int SourceObject::integer(const std::string& key, int fallback) const { return has(key) ? integer(key) : fallback; }

std::string SourceObject::string(const std::string& key) const {
    const Value& v = require(key);
    if (!v.isString()) { fail(key, std::string("expected a string, got ") + Value::kindName(v.kind())); }
    return v.asString();
}

std::string SourceObject::string(const std::string& key, const std::string& fallback) const {
    return has(key) ? string(key) : fallback;
}

bool SourceObject::boolean(const std::string& key, bool fallback) const {
    if (!has(key)) { return fallback; }
    const Value& v = require(key);
    if (!v.isBool()) { fail(key, std::string("expected true or false, got ") + Value::kindName(v.kind())); }
    return v.asBool();
}

SourceObject SourceObject::object(const std::string& key) const {
    const Value& v = require(key);
    if (!v.isObject()) { fail(key, std::string("expected an object, got ") + Value::kindName(v.kind())); }
    // Key "b" read from the object labelled "a" gives "a.b"; read from the root it is just "b".
    return SourceObject(v, file_, object_.empty() ? key : object_ + "." + key);
}

// An empty array gives an empty list, while one element that is not an object fails the whole
// call.
std::vector<SourceObject> SourceObject::objects(const std::string& key) const {
    const Value& v = require(key);
    if (!v.isArray()) { fail(key, std::string("expected an array, got ") + Value::kindName(v.kind())); }
    std::vector<SourceObject> out;
    const std::string base = object_.empty() ? key : object_ + "." + key;
    for (size_t i = 0; i < v.asArray().size(); ++i) {
        const Value& item = v.asArray()[i];
        std::string label = base + "[" + std::to_string(i) + "]";
        // Thrown directly because fail would name this object instead of the element at fault.
        if (!item.isObject()) { throw ContentError(file_, label, "", "expected an object"); }
        // The index stays in front of the name, as in "tiles[2] 'grass'", so elements with equal
        // names can still be told apart. A name that is not a string is ignored here.
        if (const Value* name = item.find("name"); name && name->isString()) { label += " '" + name->asString() + "'"; }
        out.emplace_back(item, file_, label);
    }
    return out;
}

std::vector<double> SourceObject::numbers(const std::string& key, size_t count) const {
    const Value& v = require(key);
    if (!v.isArray()) { fail(key, "expected an array of numbers"); }
    std::vector<double> out;
    for (const Value& item : v.asArray()) {
        if (!item.isNumber()) { fail(key, "expected an array of numbers"); }
        out.push_back(item.asNumber());
    }
    // A count of 0 accepts any length, an empty array included.
    if (count > 0 && out.size() != count) {
        fail(key, "expected " + std::to_string(count) + " numbers, got " + std::to_string(out.size()));
    }
    return out;
}

std::vector<std::string> SourceObject::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : value_.asObject()) { out.push_back(k); }
    return out;
}

}  // namespace cloudhop
