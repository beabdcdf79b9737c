/*
 * Cuts a sprite's frame and a target rectangle along the same three-by-three grid and pairs up the
 * cells. The source cuts come from the slice centre, the target cuts from the scaled border sizes,
 * and an unsliced sprite skips the grid.
 */
#include "engine/ui/NineSlice.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace cloudhop {

namespace {

/// The three spans of one axis: `a` and `b` are the two border sizes, fitted into `length`.
struct Spans {
    float edge[4];
};

Spans fit(float start, float length, float a, float b) {
    // Borders 20 and 40 in a length of 30 are halved to 10 and 20, so the edges become 0, 10, 10,
    // 30 and the middle span is empty.
    if (a + b > length) {
        const float k = length / (a + b);
        a *= k;
        b *= k;
    }
    return {{start, start + a, start + length - b, start + length}};
}

}  // namespace

int NineSlice::cut(const Sprite& sprite, Rect dest, float pixelScale, Pieces& out) {
    const Rect& f = sprite.pixels;
    if (!sprite.sliced()) {
        out[0] = {f, dest};
        return 1;
    }
    const Rect& c = sprite.sliceCentre;
    const float k = pixelScale > 0 ? pixelScale : 1.0f;
    // The slice centre is measured from the frame's corner, so the right and bottom borders are
    // what remains beyond it.
    const float left = c.x, top = c.y, right = f.w - c.x - c.w, bottom = f.h - c.y - c.h;
    const float sx[4] = {f.x, f.x + left, f.x + left + c.w, f.x + f.w};
    const float sy[4] = {f.y, f.y + top, f.y + top + c.h, f.y + f.h};
    const Spans dx = fit(dest.x, dest.w, left * k, right * k);
    const Spans dy = fit(dest.y, dest.h, top * k, bottom * k);
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect d{dx.edge[col], dy.edge[row], dx.edge[col + 1] - dx.edge[col], dy.edge[row + 1] - dy.edge[row]};
            const Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) { continue; }
            // n advances only for kept pieces, so the output has no gaps.
            out[static_cast<size_t>(n++)] = {s, d};
        }
    }
    return n;
}

}  // namespace cloudhop
