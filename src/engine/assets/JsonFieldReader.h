#pragma once
// Typed reads of a content file's JSON fields: each wrong or missing field is refused as a content
// error that names the file, the object (a frame, a state, "parameter 2 ('speed')") and the field.
#include <initializer_list>
#include <string>

#include "engine/core/Value.h"

namespace cloudhop {

class JsonFieldReader {
public:
    /// `file` must outlive the reader (it is the name every error carries).
    explicit JsonFieldReader(const std::string& file) : file_(file) {}

    [[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& problem) const;

    /// Refuses any key of `obj` not among `keys`, listing the known ones.
    void onlyKeys(const Value& obj, std::initializer_list<const char*> keys, const std::string& object) const;
    const Value& member(const Value& obj, const char* key, const std::string& object, const std::string& field) const;

    const Value& object(const Value& v, const std::string& object, const std::string& field) const;
    const Value::Array& array(const Value& v, const std::string& object, const std::string& field) const;
    const std::string& string(const Value& v, const std::string& object, const std::string& field) const;
    /// The member `key` of `obj`, a string that is present and not empty.
    const std::string& requiredString(const Value& obj, const char* key, const std::string& object) const;
    /// A finite number.
    double number(const Value& v, const std::string& object, const std::string& field) const;
    /// A whole number within ±1e9.
    int integer(const Value& v, const std::string& object, const std::string& field) const;
    bool boolean(const Value& v, const std::string& object, const std::string& field) const;

private:
    const std::string& file_;
};

}  // namespace cloudhop
