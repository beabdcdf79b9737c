#pragma once
// Paints the three end-of-world bosses and their props: the horned meadow brute that stomps, the
// crystal-crowned cave golem that hurls icy boulders, the fortress's fire bat that dives, the boulder
// itself and the iron gate that shuts the arena. Each boss is several times the hero's size, faces
// left and is stacked from outlined parts like the other monsters. Sizes, tags, timings and the
// throw's animation event come from the "bosses" section of sprites.json.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class BossPainter {
public:
    explicit BossPainter(const ArtContext& ctx);
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas brute(const std::string& tag, int frame, int frames, int w, int h) const;
    PixelCanvas golem(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas flier(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas boulder(int frame, int w, int h) const;
    PixelCanvas gate(int w, int h) const;
    /// An icy boulder of radius `r` centred on (cx, cy), turned by `turn` radians.
    void drawBoulder(PixelCanvas& out, double cx, double cy, double r, double turn) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
