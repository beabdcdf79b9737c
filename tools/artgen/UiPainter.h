#pragma once
// Paints the interface sheets: the heads-up icons (hud, from the hand-drawn icons), the panel and
// button looks (ui, with 9-slice centres: the light panel of the menus, the dark one of the in-level
// panels) and the round translucent touch buttons with their held looks (touch).
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class UiPainter {
public:
    explicit UiPainter(const ArtContext& ctx);
    void emit(OutputSet& out) const;
    PixelCanvas hudIcon(const std::string& name) const;
    PixelCanvas touchButton(const std::string& glyph, bool pressed, int size) const;

private:
    PixelCanvas panel(int size, bool dark) const;
    PixelCanvas button(const std::string& look, int w, int h) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
