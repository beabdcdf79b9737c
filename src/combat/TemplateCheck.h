#pragma once
// Content checks for template fields that must spawn a particular kind of object.
#include <string_view>

namespace cloudhop {

class AssetCache;
class Template;

/// Whether a copy of `t` carries, on its root object, a component of type `typeName` or derived
/// from it. A root that is itself a copy of another template is followed through `assets`; without
/// them such a root is given the benefit of the doubt.
bool templateCarries(const Template& t, std::string_view typeName, const AssetCache* assets);

/// Throws a FieldError naming the template when it does not carry `typeName`; nothing for null.
void requireTemplateCarries(const Template* t, std::string_view typeName, const AssetCache* assets);

}  // namespace cloudhop
