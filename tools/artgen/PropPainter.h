#pragma once
// Paints the level objects and pickups (checkpoint, finish flag, moving platform, crate, coin, heart,
// bullet, water and lava textures) in the shared outlined style. Sizes, tags, frame counts and timings come from
// the sheet's entry in sprites.json; the shapes are drawn here.
#include <string>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class PropPainter {
public:
    explicit PropPainter(const ArtContext& ctx);
    /// Frame `frame` of `frames` of tag `tag` of sheet `sheet`, `w` × `h` px.
    PixelCanvas paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) const;
    /// Every sheet listed in sprites.json "props".
    void emit(OutputSet& out) const;

private:
    PixelCanvas checkpoint(bool active, int frame, int frames, int w, int h) const;
    PixelCanvas finish(int frame, int frames, int w, int h) const;
    PixelCanvas platform(int w, int h) const;
    PixelCanvas crate(int w, int h) const;
    PixelCanvas coin(int frame, int frames, int w, int h) const;
    PixelCanvas heart(int frame, int frames, int w, int h) const;
    PixelCanvas bullet(bool projectile, int frame, int frames, int w, int h) const;
    PixelCanvas water(int w, int h) const;
    PixelCanvas lava(int w, int h) const;

    const ArtContext& ctx_;
};

}  // namespace cloudhop
