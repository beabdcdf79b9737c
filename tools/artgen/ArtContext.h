#pragma once
// What every painter reads: the shared palette, the hand-drawn icons and the sources' JSON.
#include <string>

#include "artgen/Palette.h"
#include "artgen/PixelGridFile.h"
#include "common/SourceObject.h"

namespace cloudhop {

struct ArtContext {
    Palette palette;
    PixelGridFile icons;
    SourceObject sprites;  ///< assets-src/art/sprites.json: frame sizes, tags and timings per sheet
    SourceObject player;   ///< assets-src/art/player.json: the hero's poses
    SourceObject tiles;    ///< assets-src/art/tiles.json: the tileset's tiles in id order
};

}  // namespace cloudhop
