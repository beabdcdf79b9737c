#pragma once
// Paints the hero, a round cheerful ball with big eyes, shoes and a leaf sprout, from the poses in
// player.json. Each body part is drawn on its own layer and outlined before it is stacked, so parts
// that overlap keep their 1-px ink line between them. The hero faces right (the game mirrors it).
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class PlayerPainter {
public:
    explicit PlayerPainter(const ArtContext& ctx);
    /// One frame from a pose object (fields as documented in player.json).
    PixelCanvas pose(const SourceObject& pose) const;
    void emit(OutputSet& out) const;

private:
    const ArtContext& ctx_;
};

}  // namespace cloudhop
