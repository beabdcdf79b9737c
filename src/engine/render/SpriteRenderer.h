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
    /// Repeats the sprite over `tiledSize` world units when set (water, backgrounds); an axis left at
    /// 0 shows the sprite once along it.
    Vec2 tiledSize;
    /// Scrolling of the texture inside its rectangle, in texture widths/heights (wraps).
    Vec2 textureOffset;
    bool visible = true;  ///< seen by the camera in the last drawn frame

    ~SpriteRenderer() override;
    /// World box of what is drawn: the drawn area × |scale| around the pivot, rotation included.
    /// Zero-sized at the object's position without a sprite.
    Bounds bounds() const;
    /// The drawn area before scale: `tiledSize` on the axes where it is set, else the sprite's size.
    Vec2 areaSize() const;
    static void describe(Describe<SpriteRenderer>& d);

private:
    friend class RenderSystem;
    // Until the first drawn frame `visible` is only a default: a renderer that appears out of view
    // has not "left" it.
    bool visibilityKnown_ = false;
};

}  // namespace cloudhop
