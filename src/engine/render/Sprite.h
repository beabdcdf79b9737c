#pragma once
// One frame of a texture: a rectangle of a sheet, its pivot and its size in world units.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Texture;

class Sprite : public Asset {
public:
    using Asset::Asset;
    const Texture* texture = nullptr;
    Rect pixels;             ///< rectangle in the texture, pixels
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 within the rectangle, y up
    float pixelsPerUnit = 32;
    /// The part of the frame that stretches when the picture is drawn nine-sliced: pixels from the
    /// frame's top-left corner, y down. Empty for a sprite that has no slice.
    Rect sliceCentre;
    bool sliced() const { return sliceCentre.w > 0 && sliceCentre.h > 0; }
    Vec2 worldSize() const { return {pixels.w / pixelsPerUnit, pixels.h / pixelsPerUnit}; }
};

/// A loaded image; the backend keeps its own texture behind `backendHandle`.
class Texture : public Asset {
public:
    using Asset::Asset;
    int width = 0, height = 0;
    std::string path;
    mutable void* backendHandle = nullptr;
};

}  // namespace cloudhop
