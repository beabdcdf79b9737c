#pragma once
// Scrolls the water texture sideways at a steady speed.
#include "engine/core/Component.h"

namespace cloudhop {

class SpriteRenderer;

class WaterScrollingEffect : public Component {
public:
    /// Texture widths per second.
    float speed = 0;

    static void describe(Describe<WaterScrollingEffect>& d);
    void start() override;
    void update() override;

private:
    Ref<SpriteRenderer> waterRenderer_;
};

}  // namespace cloudhop
