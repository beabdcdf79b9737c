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
    /// The colours and head piece of one playable character (an entry of player.json's "characters").
    struct Skin {
        Rgba body, light, dark, belly, shoe, shoeLight, topper, topperLight;
        std::string topperShape = "sprout";  ///< sprout, crystal or flame
    };

    explicit PlayerPainter(const ArtContext& ctx);
    /// One frame from a pose object (fields as documented in player.json), in the hero's own colours.
    PixelCanvas pose(const SourceObject& pose) const;
    PixelCanvas pose(const SourceObject& pose, const Skin& skin) const;
    /// The HUD portrait: the character's first idle frame in a small picture frame, 72 px square.
    PixelCanvas portrait(const Skin& skin) const;
    /// The lives head: the hand-drawn head of icons.txt under the character's head piece, in its
    /// colours, at the HUD's icon scale.
    PixelCanvas livesHead(const Skin& skin) const;
    void emit(OutputSet& out) const;

private:
    Skin skin(const SourceObject& character) const;
    void drawTopper(PixelCanvas& l, const Skin& skin, double cx, double top, double lag) const;
    const ArtContext& ctx_;
};

}  // namespace cloudhop
