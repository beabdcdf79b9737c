#pragma once
// A full-screen fade from a colour to transparent, drawn over everything; removes itself when done.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace cloudhop {

class Sprite;

class CameraFadeInEffect : public Component {
public:
    /// Drawn over the whole screen, tinted (a white texture gives the tint itself).
    const Sprite* whiteTexture = nullptr;
    Color color;
    /// Seconds; a fade of 0 or less is over at once.
    float time = 0;

    Color currentColor() const { return currentColor_; }

    static void describe(Describe<CameraFadeInEffect>& d);
    void start() override;
    void update() override;
    void onOverlay(OverlayPainter& painter) override;

private:
    float elapsed_ = 0;
    Color currentColor_;
};

}  // namespace cloudhop
