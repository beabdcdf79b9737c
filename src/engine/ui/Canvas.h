#pragma once
// Root of a screen-space UI tree; scales reference-resolution pixels to the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    /// 0: match width, 1: match height, between: blend (log scale).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    float scaleFactor() const { return scale_; }
    /// The scale for a screen: width and height ratios to the reference blended in log2 space by
    /// matchWidthOrHeight (clamped 0..1); 1 for sizes that are not positive.
    float scaleFor(Vec2 screen) const;
    void setScaleFactor(float s) { scale_ = s; }
    static void describe(Describe<Canvas>& d);

private:
    float scale_ = 1;
};

}  // namespace cloudhop
