#pragma once
// Paints the monsters: the round walker, the snail with its spiral shell, the helmeted shooter and
// its shot, and the hatch that spawners drop things from. Every monster faces left (the game
// mirrors it when it turns) and is drawn part by part, each part outlined before it is stacked.
// Sizes, tags and timings come from the "enemies" section of sprites.json.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class EnemyPainter {
public:
    explicit EnemyPainter(const ArtContext& ctx);
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) const;
    void emit(OutputSet& out) const;

private:
    PixelCanvas walker(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas shooter(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas snail(const std::string& tag, int frame, int w, int h) const;
    PixelCanvas shot(int frame, int w, int h) const;
    PixelCanvas hatch(const std::string& tag, int frame, int w, int h) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
