#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Sprite;

class UiImage : public Component {
public:
    const Sprite* sprite = nullptr;  ///< null: a plain rectangle of `color`
    Color color = Color::white();
    /// 0..1 of the width shown from the left (health bars).
    float fillAmount = 1;
    bool preserveAspect = false;
    /// Draws a sliced sprite as nine pieces: the corners keep their pixel size (to the nearest whole
    /// multiple of the canvas scale) however large the rect, so one frame picture fits any panel.
    bool sliced = false;
    static void describe(Describe<UiImage>& d);
};

}  // namespace cloudhop
