#pragma once
// Draws the cells of a tile layer that the view overlaps. The visible column and row range comes
// from index arithmetic on the view's edges, so a huge map costs what the screen shows.
namespace cloudhop {

class RenderBackend;
class TextureGate;
class TileLayerRenderer;
struct ViewTransform;

class TileLayerDrawer {
public:
    struct Range {
        int col0 = 0, col1 = -1, row0 = 0, row1 = -1;  ///< inclusive; empty when col1 < col0
        bool empty() const { return col1 < col0 || row1 < row0; }
    };
    /// The cells of `layer` that overlap the view.
    static Range visibleCells(const TileLayerRenderer& layer, const ViewTransform& view);
    /// Returns the number of quads sent.
    static int draw(const TileLayerRenderer& layer, const ViewTransform& view, RenderBackend& backend,
                    TextureGate& gate);
};

}  // namespace cloudhop
