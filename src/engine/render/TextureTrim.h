#pragma once
// A copy of a rectangle of a picture onto the screen, narrowed to the box of the picture's pixels
// that are not wholly clear: the same picture for less fill. The parallax layers are mostly sky
// over their hills, and blending clear pixels over the whole screen costs a GPU (and a browser's
// WebGL on the CPU) real time for nothing.
#include "engine/core/Math.h"

namespace cloudhop {

/// A rectangle of whole pixels of a picture.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelBox&) const = default;
};

class TextureTrim {
public:
    /// Narrows `source` (drawn onto `dest`, mirrored along x and/or y as the flags say) to the part
    /// inside `content`; every pixel left lands where it landed before. False when none is left.
    static bool toContent(const PixelBox& content, PixelBox& source, Rect& dest, bool flipX, bool flipY);
};

}  // namespace cloudhop
