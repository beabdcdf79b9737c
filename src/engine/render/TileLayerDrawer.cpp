#include "engine/render/TileLayerDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureGate.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/ViewTransform.h"

namespace cloudhop {

namespace {

// Clamps before converting, so a view far from the map cannot overflow an int.
int clampedIndex(double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); }

/// Map flip flags as the map editor stores them (diagonal first, then horizontal, then vertical),
/// expressed as the backend's flip-then-rotate-clockwise. Cells are square, so a quarter turn
/// about the centre keeps the cell's rectangle.
void applyFlags(uint8_t flags, DrawQuad& q) {
    bool h = flags & 1, v = flags & 2, d = flags & 4;
    if (!d) {
        q.flipX = h;
        q.flipY = v;
        q.rotation = 0;
        return;
    }
    // The diagonal flip swaps the axes: a vertical flip followed by a quarter turn clockwise.
    if (h && v) {
        q.flipX = true;
        q.flipY = false;
        q.rotation = 90;
    } else if (h) {
        q.flipX = false;
        q.flipY = false;
        q.rotation = 90;
    } else if (v) {
        q.flipX = false;
        q.flipY = false;
        q.rotation = 270;
    } else {
        q.flipX = false;
        q.flipY = true;
        q.rotation = 90;
    }
}

}  // namespace

TileLayerDrawer::Range TileLayerDrawer::visibleCells(const TileLayerRenderer& layer, const ViewTransform& view) {
    Range r;
    float ts = layer.tileSize;
    if (!(ts > 0) || layer.width <= 0 || layer.height <= 0) { return r; }
    Bounds vb = view.bounds();
    Vec2 vmin = vb.min(), vmax = vb.max();
    // Column c spans [origin.x + c·ts, origin.x + (c+1)·ts]; row r spans downwards from origin.y − r·ts.
    r.col0 = clampedIndex(std::floor((double(vmin.x) - layer.origin.x) / ts), 0, layer.width);
    r.col1 = clampedIndex(std::ceil((double(vmax.x) - layer.origin.x) / ts) - 1, -1, layer.width - 1);
    r.row0 = clampedIndex(std::floor((double(layer.origin.y) - vmax.y) / ts), 0, layer.height);
    r.row1 = clampedIndex(std::ceil((double(layer.origin.y) - vmin.y) / ts) - 1, -1, layer.height - 1);
    return r;
}

int TileLayerDrawer::draw(const TileLayerRenderer& layer, const ViewTransform& view, RenderBackend& backend,
                          TextureGate& gate) {
    Range r = visibleCells(layer, view);
    if (r.empty()) { return 0; }
    const float ts = layer.tileSize;
    const size_t cellCount = layer.cells.size();
    DrawQuad q;
    q.color = layer.tint;
    int sent = 0;
    for (int row = r.row0; row <= r.row1; ++row) {
        size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(layer.width);
        if (rowStart >= cellCount) { break; }  // a short cell list draws what it has
        float top = layer.origin.y - row * ts;
        float y0 = std::round(view.toScreen({0, top}).y), y1 = std::round(view.toScreen({0, top - ts}).y);
        for (int col = r.col0; col <= r.col1; ++col) {
            size_t idx = rowStart + static_cast<size_t>(col);
            if (idx >= cellCount) { break; }
            const TileLayerRenderer::Cell& cell = layer.cells[idx];
            if (!cell.sprite || !gate.ready(backend, cell.sprite->texture)) { continue; }
            float left = layer.origin.x + col * ts;
            // Rounded shared edges: neighbouring tiles meet without gaps or overlaps.
            float x0 = std::round(view.toScreen({left, 0}).x), x1 = std::round(view.toScreen({left + ts, 0}).x);
            q.texture = cell.sprite->texture;
            q.source = cell.sprite->pixels;
            q.dest = {x0, y0, x1 - x0, y1 - y0};
            applyFlags(cell.flags, q);
            backend.drawQuad(q);
            ++sent;
        }
    }
    return sent;
}

}  // namespace cloudhop
