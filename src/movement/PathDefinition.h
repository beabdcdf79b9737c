#pragma once
#include "engine/core/Component.h"

namespace cloudhop {

/// A marker that level data puts on path objects; it has no fields and no behaviour.
class PathDefinition : public Component {
public:
    static void describe(Describe<PathDefinition>&) {}
};

}  // namespace cloudhop
