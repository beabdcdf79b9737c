#pragma once
// Paints the three parallax layers: far sky with clouds, middle hills, near trees and bushes. Each is
// as wide as its entry in sprites.json and repeats seamlessly sideways: shapes near an edge are drawn
// again one width over, and every wave across the layer has a whole number of periods. A style gives a
// later world its own shapes over the same layers: "cave" hangs icicles from a rock ceiling and grows
// ice crystals instead of trees; "fortress" raises towers with lit windows behind its battlements.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class BackgroundPainter {
public:
    explicit BackgroundPainter(const ArtContext& ctx);
    /// A world's backgrounds: sheets named `bg_far` + `suffix` and so on, painted in `style`, with
    /// `seedOffset` added to every layer's seed so no two worlds share a skyline.
    BackgroundPainter(const ArtContext& ctx, std::string style, std::string suffix, int seedOffset);
    PixelCanvas paint(const std::string& layer, int w, int h, int seed) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas far(int w, int h, int seed) const;
    PixelCanvas mid(int w, int h, int seed) const;
    PixelCanvas near(int w, int h, int seed) const;
    void icicles(PixelCanvas& c, int w, int h, int seed) const;
    void crystals(PixelCanvas& c, int w, int ground, int seed) const;
    void towers(PixelCanvas& c, int w, int ground, int seed) const;
    /// A puffy cloud whose flat base sits at `baseY`, drawn wrapped around a layer `wrap` px wide.
    void cloud(PixelCanvas& c, double x, double baseY, double size, bool farAway, int seed, int wrap) const;

    const ArtContext& ctx_;
    std::string style_, suffix_;
    int seedOffset_ = 0;
};

}  // namespace cloudhop
