#pragma once
// A refusal of bad content: one line naming the file, the object and the field at fault.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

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
        return printable(s);
    }

    /// `text` with its control characters written out ("\0", "\n", "\x1b"): a message stays one
    /// line, a terminal is not steered by it, and what() does not end at an embedded NUL.
    static std::string printable(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u != 0x7f) {
                out += c;
            } else if (c == '\0') {
                out += "\\0";
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\r') {
                out += "\\r";
            } else {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", u);
                out += hex;
            }
        }
        return out;
    }
};

}  // namespace cloudhop
