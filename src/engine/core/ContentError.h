#pragma once
// A refusal of bad content: one line naming the file, the object and the field at fault.
#include <stdexcept>
#include <string>

namespace cloudhop {

struct ContentError : std::runtime_error {
    std::string file, object, field, problem;
    ContentError(std::string file_, std::string object_, std::string field_, std::string problem_)
        : std::runtime_error(format(file_, object_, field_, problem_)), file(std::move(file_)),
          object(std::move(object_)), field(std::move(field_)), problem(std::move(problem_)) {}

    /// "assets/levels/a.tmx: object 'Coin' (id 12): field 'coinToAdd': expected an integer".
    static std::string format(const std::string& file, const std::string& object, const std::string& field,
                              const std::string& problem) {
        std::string s = file.empty() ? std::string("<content>") : file;
        if (!object.empty()) { s += ": " + object; }
        if (!field.empty()) { s += ": field '" + field + "'"; }
        s += ": " + problem;
        return s;
    }
};

}  // namespace cloudhop
