#pragma once
// Paints the creatures beyond the walkers: the flapping bird, the leaping fish, the fireball, the
// running flame, the flame jet, the thrown stone, the ambush fish and the hanging spider. Every
// monster faces left, drawn piece by piece with each piece outlined before it is stacked. Sizes, tags
// and timings come from the "creatures" section of sprites.json.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class CreaturePainter {
public:
    explicit CreaturePainter(const ArtContext& ctx);
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int w, int h) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas bird(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas fish(const std::string& tag, int frame, int w, int h, bool spiny) const;
    PixelCanvas fireball(int frame, int w, int h) const;
    PixelCanvas fireEvil(int frame, int w, int h) const;
    PixelCanvas flame(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas stone(int frame, int w, int h) const;
    PixelCanvas hanger(const std::string& tag, int frame, int w, int h) const;
    /// One outlined flame tongue of height `tall` rising from (cx, base).
    void tongue(PixelCanvas& out, double cx, double base, double half, double tall, int frame) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
