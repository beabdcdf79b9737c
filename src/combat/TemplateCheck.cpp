#include "combat/TemplateCheck.h"

#include <string>

#include "engine/assets/AssetCache.h"
#include "engine/assets/Template.h"
#include "engine/core/Reflection.h"

namespace cloudhop {

bool templateCarries(const Template& t, std::string_view typeName, const AssetCache* assets) {
    const TemplateNode* node = &t.root;
    // A chain of copies of copies ends well before this; the bound only guards against a loop.
    for (int depth = 0; depth < 64 && node; ++depth) {
        for (const auto& c : node->components) {
            const TypeInfo* type = ComponentRegistry::instance().find(c.type);
            if (type && type->isA(typeName)) { return true; }
        }
        if (node->templateRef.empty()) { return false; }
        // A copy that cannot be followed here is left for the copy itself to be checked when made.
        if (!assets) { return true; }
        const Template* base = assets->findTemplate(node->templateRef);
        node = base ? &base->root : nullptr;
    }
    return false;
}

void requireTemplateCarries(const Template* t, std::string_view typeName, const AssetCache* assets) {
    if (!t || templateCarries(*t, typeName, assets)) { return; }
    throw FieldError("template '" + t->name() + "' has no " + std::string(typeName) + " component");
}

}  // namespace cloudhop
