#pragma once
// Paints the pickups and the small effects around them: the gem (a point item), the ammo box, the
// sparkle left where something was collected and the burst where something was hit. Sizes, tags and
// timings come from the "pickups" section of sprites.json; the shapes are drawn here.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class PickupPainter {
public:
    explicit PickupPainter(const ArtContext& ctx);
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas gem(int frame, int frames, int w, int h) const;
    PixelCanvas ammo(int frame, int frames, int w, int h) const;
    PixelCanvas sparkle(int frame, int frames, int w, int h) const;
    PixelCanvas hit(int frame, int frames, int w, int h) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
