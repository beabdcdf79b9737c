#pragma once
// Paints what hurts: a row of floor spikes, the flying saw blade of the hazard lanes and the launcher
// that sends the saws out. Sizes, tags and timings come from the "hazards" section of sprites.json; the
// shapes are drawn here.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class HazardPainter {
public:
    explicit HazardPainter(const ArtContext& ctx);
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas spikes(int w, int h) const;
    PixelCanvas saw(int frame, int frames, int w, int h) const;
    PixelCanvas launcher(bool firing, int frame, int w, int h) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
