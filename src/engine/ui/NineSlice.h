#pragma once
// Cuts a sliced sprite into the pieces that fill a rectangle: the four corners keep their size
// (the art's pixels times `pixelScale`, screen pixels per art pixel), the edges stretch along their side and the centre
// stretches both ways. A rectangle narrower or lower than its two corners shrinks them alike so
// they meet; pieces that come out empty are left out.
#include <array>

#include "engine/core/Math.h"

namespace cloudhop {

class Sprite;

class NineSlice {
public:
    struct Piece {
        Rect source;  ///< texture pixels
        Rect dest;    ///< screen pixels
    };
    using Pieces = std::array<Piece, 9>;

    /// Fills `out` from its start, row by row from the top, and returns how many pieces it wrote.
    /// A sprite without a slice gives one piece: the whole frame over `dest`.
    /// A scale of 0 or less draws the art's own size.
    static int cut(const Sprite& sprite, Rect dest, float pixelScale, Pieces& out);
};

}  // namespace cloudhop
