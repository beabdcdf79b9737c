#pragma once
// Draws a sprite at its object's place. Facing is the sign of the object's x scale.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Sprite;

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// Repeats the sprite over `tiledSize` world units when set (water, backgrounds).
    Vec2 tiledSize;
    /// Scrolling of the texture inside its rectangle, in texture widths/heights (wraps).
    Vec2 textureOffset;
    bool visible = true;  ///< seen by the camera in the last drawn frame

    Bounds bounds() const;
    static void describe(Describe<SpriteRenderer>& d);
};

}  // namespace cloudhop
