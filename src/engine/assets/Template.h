#pragma once
// A template (prefab): an object tree with component field values, instantiated as a whole. Field
// values stay as content Values until instantiation, where references ("@Coin", "./FirePoint",
// sprite and sound names) resolve against the new copy and the asset cache.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace cloudhop {

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    Value fields = Value::object();  ///< field name → value
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    /// A child that is a copy of another template, with field overrides ("Component.field": value).
    std::string templateRef;
    Value overrides;
    /// The object ("." or "./Child/Path") whose box collider a rectangle drawn in Tiled sizes; a
    /// monster keeps its own body and lets the designer size its detector instead.
    std::string sizeFromRectangle = ".";
};

class Template : public Asset {
public:
    using Asset::Asset;
    std::string file;  ///< where it came from, for messages
    TemplateNode root;
    /// Stable across runs: a hash of the name (used to remember a chosen character).
    uint32_t identity() const;
};

}  // namespace cloudhop
