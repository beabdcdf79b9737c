#pragma once
// Paints the things the hero bumps and bounces on: the brick block (intact and bumped), the rock block
// (intact, bumped and used up), the brick debris and the spring (idle and pushing). Sizes, tags and timings come
// from the "blocks" section of sprites.json; the shapes are drawn here.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class BlockPainter {
public:
    explicit BlockPainter(const ArtContext& ctx);
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas brick(int lift, bool cracked, int w, int h) const;
    PixelCanvas rock(bool used, int lift, int w, int h) const;
    PixelCanvas debris(int frame, int w, int h) const;
    PixelCanvas spring(double stretch, int w, int h) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
