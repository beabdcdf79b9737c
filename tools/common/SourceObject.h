#pragma once
// A JSON object from one of the asset sources, read field by field: a missing or mistyped field is a
// ContentError naming the source file, the object and the field.
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace cloudhop {

class SourceObject {
public:
    SourceObject(Value value, std::string file, std::string object);
    /// Parses JSON text into the top-level object; throws ContentError on bad JSON or a non-object.
    static SourceObject parse(const std::string& text, const std::string& file);

    bool has(const std::string& key) const { return value_.find(key) != nullptr; }
    double number(const std::string& key) const;
    double number(const std::string& key, double fallback) const;
    int integer(const std::string& key) const;
    int integer(const std::string& key, int fallback) const;
    std::string string(const std::string& key) const;
    std::string string(const std::string& key, const std::string& fallback) const;
    bool boolean(const std::string& key, bool fallback) const;
    SourceObject object(const std::string& key) const;
    /// Array members that are objects, labelled "key[i]" (or by their "name" field when they have one).
    std::vector<SourceObject> objects(const std::string& key) const;
    /// An array of numbers; `count` > 0 demands exactly that many.
    std::vector<double> numbers(const std::string& key, size_t count = 0) const;
    std::vector<std::string> keys() const;

    const Value& value() const { return value_; }
    const std::string& file() const { return file_; }
    const std::string& label() const { return object_; }
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const;

private:
    const Value& require(const std::string& key) const;

    Value value_;
    std::string file_, object_;
};

}  // namespace cloudhop
