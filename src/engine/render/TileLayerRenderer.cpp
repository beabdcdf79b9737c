#include "engine/render/TileLayerRenderer.h"

#include "engine/core/Reflection.h"

namespace cloudhop {

TileLayerRenderer::~TileLayerRenderer() = default;

void TileLayerRenderer::describe(Describe<TileLayerRenderer>& d) {
    // The cells come from the map loader, not from content fields; their shape is dumped.
    d.state("width", &TileLayerRenderer::width)
        .state("height", &TileLayerRenderer::height)
        .field("tileSize", &TileLayerRenderer::tileSize)
        .field("origin", &TileLayerRenderer::origin)
        .field("tint", &TileLayerRenderer::tint)
        .field("sortingOrder", &TileLayerRenderer::sortingOrder);
}

CLOUDHOP_COMPONENT(TileLayerRenderer)

}  // namespace cloudhop
