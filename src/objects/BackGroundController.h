#pragma once
// A parallax background of up to three layers: their textures slide as the camera moves.
#include "engine/core/Component.h"

namespace cloudhop {

class SpriteRenderer;
class Sprite;

class BackGroundController : public Component {
public:
    Ref<SpriteRenderer> Background;
    Ref<SpriteRenderer> Midground;
    Ref<SpriteRenderer> Forceground;
    /// A world's own pictures for the layers, set from a level's map properties; a layer keeps the
    /// template's picture when its sprite is left empty.
    const Sprite* backgroundSprite = nullptr;
    const Sprite* midgroundSprite = nullptr;
    const Sprite* forcegroundSprite = nullptr;
    /// Texture widths per world unit of camera movement, per layer.
    float speedBG = 0;
    float speedMG = 0;
    float speedFG = 0;
    /// What the layers follow; the main camera when empty.
    Ref<SceneObject> target;

    static void describe(Describe<BackGroundController>& d);
    void start() override;
    void update() override;

private:
    float startX_ = 0;
};

}  // namespace cloudhop
