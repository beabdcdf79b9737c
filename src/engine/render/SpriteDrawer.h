#pragma once
// Turns one sprite renderer into backend quads: placement by pivot, scale and rotation, mirroring
// by a negative scale or the flip flags, tint, and repetition over `tiledSize` with the texture
// offset scrolling (wrapping) inside each repeat. Only the repeats inside the view are emitted.
#include <vector>

#include "engine/core/Math.h"

namespace cloudhop {

class RenderBackend;
class SpriteRenderer;
struct ViewTransform;

class SpriteDrawer {
public:
    /// Upper bound of pieces along one axis: a tiny sprite repeated over a huge area stays cheap.
    static constexpr int kMaxPiecesPerAxis = 512;

    /// Draws `r` (whose sprite must be set); returns the number of quads sent.
    int draw(const SpriteRenderer& r, const ViewTransform& view, RenderBackend& backend);

    /// One stretch along an axis, in repeats from the area's low edge; `u` is where in the texture
    /// (0..1, from its left or bottom) the stretch starts.
    struct Piece {
        float t0, t1, u;
    };
    /// Splits [visibleFrom, visibleTo] ∩ [0, length] into stretches that each stay inside one
    /// repeat of the texture shifted by `offset` (wrapped into 0..1).
    static void split(float length, float offset, float visibleFrom, float visibleTo, std::vector<Piece>& out);

private:
    std::vector<Piece> xs_, ys_;  // reused every frame
};

}  // namespace cloudhop
