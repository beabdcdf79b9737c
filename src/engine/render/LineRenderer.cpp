#include "engine/render/LineRenderer.h"

#include "engine/core/Reflection.h"

namespace cloudhop {

LineRenderer::~LineRenderer() = default;

void LineRenderer::describe(Describe<LineRenderer>& d) {
    d.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("sortingOrder", &LineRenderer::sortingOrder);
}

CLOUDHOP_COMPONENT(LineRenderer)

}  // namespace cloudhop
