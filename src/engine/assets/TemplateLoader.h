#pragma once
// Reads template files (JSON object trees) into Templates; refuses bad content with file, object
// path and field.
#include <memory>
#include <string>

#include "engine/assets/Template.h"

namespace cloudhop {

class TemplateLoader {
public:
    /// `name` is the template's name (the file stem); `file` is used in messages.
    static std::unique_ptr<Template> fromText(const std::string& name, const std::string& text,
                                              const std::string& file);
    static std::unique_ptr<Template> fromFile(const std::string& name, const std::string& path,
                                              const std::string& shownPath);
    /// Parses one node (also used for UI scenes, which are object trees of the same form).
    static TemplateNode parseNode(const Value& v, const std::string& file, const std::string& path, int depth);
    /// Refuses a template that leaves a required reference of one of its own components unset: the
    /// template that holds a component sets what it cannot work without. (Copies are checked again
    /// once levels and overrides have had their say.)
    static void checkRequired(const Template& t);
};

}  // namespace cloudhop
