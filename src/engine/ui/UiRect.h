#pragma once
// Screen-space placement of a UI object: anchors (0..1 of the parent rect), pivot and offsets in
// reference-resolution pixels, like a stretchy rectangle. Objects without a UiRect under a canvas
// are placed at their transform position.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};  ///< y up (0 bottom, 1 top), as designers think of screens
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     ///< pivot offset from the anchor point, reference pixels, y up
    Vec2 sizeDelta{100, 100};  ///< size beyond the anchors' span, reference pixels

    /// Rectangle in logical screen pixels (x right, y down) as last laid out.
    Rect screenRect() const { return screenRect_; }
    void setScreenRect(Rect r) { screenRect_ = r; }
    static void describe(Describe<UiRect>& d);

private:
    Rect screenRect_;
};

}  // namespace cloudhop
