#include "engine/runner/ReloadNotice.h"

#include "engine/core/Reflection.h"
#include "engine/render/OverlayPainter.h"

namespace cloudhop {

CLOUDHOP_COMPONENT(ReloadNotice)

void ReloadNotice::describe(Describe<ReloadNotice>& d) { d.field("text", &ReloadNotice::text); }

void ReloadNotice::onOverlay(OverlayPainter& painter) {
    // A dark band across the top, so the line reads over any level.
    constexpr float kHeight = 34, kText = 18, kMargin = 10;
    const float width = painter.screenSize().x;
    painter.fillRect({0, 0, width, kHeight}, {0.1f, 0, 0, 0.8f});
    painter.drawText(text, {kMargin, 0, width - 2 * kMargin, kHeight}, kText, {1, 0.85f, 0.3f, 1});
}

}  // namespace cloudhop
