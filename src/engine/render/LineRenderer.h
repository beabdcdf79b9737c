#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;  ///< world points unless useWorldSpace is false
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color = Color::white();
    int sortingOrder = 0;
    ~LineRenderer() override;
    static void describe(Describe<LineRenderer>& d);
};

}  // namespace cloudhop
