/*
 * Checks parsed JSON values one at a time and either hands back the typed content or throws a
 * ContentError by way of fail. The checks build on one another: requiredString goes through string
 * and integer goes through number, so a wrong kind is refused before the narrower rule is tested.
 * member, object, array and string return references, so the Value they were given has to outlive
 * the result.
 */
#include "engine/assets/JsonFieldReader.h"

#include <cmath>

#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

std::string got(const Value& v) { return ", got " + std::string(Value::kindName(v.kind())); }

}  // namespace

void JsonFieldReader::fail(const std::string& object, const std::string& field, const std::string& problem) const {
    throw ContentError(file_, object, field, problem);
}

void JsonFieldReader::onlyKeys(const Value& obj, std::initializer_list<const char*> keys,
                               const std::string& object) const {
    for (const auto& [key, v] : obj.asObject()) {
        bool known = false;
        for (const char* k : keys) { known = known || key == k; }
        if (!known) {
            // The list is put together only once a key has failed. With the known keys x and y,
            // the message ends in "(known: x, y)". The first unknown key ends the check, and an
            // object without keys passes.
            std::string list;
            for (const char* k : keys) { list += (list.empty() ? "" : ", ") + std::string(k); }
            fail(object, key, "unknown field (known: " + list + ")");
        }
    }
}

const Value& JsonFieldReader::member(const Value& obj, const char* key, const std::string& object,
                                     const std::string& field) const {
    const Value* v = obj.find(key);
    if (!v) { fail(object, field, "missing"); }
    return *v;
}

const Value& JsonFieldReader::object(const Value& v, const std::string& object, const std::string& field) const {
    if (!v.isObject()) { fail(object, field, "expected an object" + got(v)); }
    return v;
}

const Value::Array& JsonFieldReader::array(const Value& v, const std::string& object, const std::string& field) const {
    if (!v.isArray()) { fail(object, field, "expected an array" + got(v)); }
    return v.asArray();
}

const std::string& JsonFieldReader::string(const Value& v, const std::string& object, const std::string& field) const {
    if (!v.isString()) { fail(object, field, "expected a string" + got(v)); }
    return v.asString();
}

const std::string& JsonFieldReader::requiredString(const Value& obj, const char* key, const std::string& object) const {
    const Value* v = obj.find(key);
    if (!v) { fail(object, key, "missing"); }
    const std::string& s = string(*v, object, key);
    if (s.empty()) { fail(object, key, "must not be empty"); }
    return s;
}

double JsonFieldReader::number(const Value& v, const std::string& object, const std::string& field) const {
    // The kind is tested first, so asNumber is read only from a number. NaN and the infinities are
    // refused here too, which integer relies on.
    if (!v.isNumber() || !std::isfinite(v.asNumber())) { fail(object, field, "expected a number" + got(v)); }
    return v.asNumber();
}

int JsonFieldReader::integer(const Value& v, const std::string& object, const std::string& field) const {
    double d = number(v, object, field);
    // 2.0 passes and 2.5 does not. The bound of 1e9 keeps the cast below inside the range of a
    // 32-bit int.
    if (d != std::floor(d) || std::fabs(d) > 1e9) { fail(object, field, "expected a whole number"); }
    return static_cast<int>(d);
}

bool JsonFieldReader::boolean(const Value& v, const std::string& object, const std::string& field) const {
    if (!v.isBool()) { fail(object, field, "expected true or false" + got(v)); }
    return v.asBool();
}

}  // namespace cloudhop
