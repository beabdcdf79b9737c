#pragma once
// Paints the 32 px tileset from tiles.json and writes it with its Tiled tileset (.tsx): collision
// shapes that follow the drawn surfaces exactly, the one-way and water properties, tile animations.
//
// Terrain tiles are windows onto a larger imagined piece of ground whose surface is a polyline: a 45°
// slope and the tile under it are two windows on one piece, so the grass band runs on across the seam.
// A pixel is ground when its centre is on or below the surface; the collision polygon is the same
// region clipped to the tile, so what the player sees is what the player stands on.
#include <string>
#include <vector>

#include "artgen/ArtContext.h"
#include "artgen/PixelCanvas.h"
#include "common/OutputSet.h"

namespace cloudhop {

class TilesetPainter {
public:
    struct Tile {
        int id = 0;
        std::string name, about;
        PixelCanvas pixels;
        bool collides = false;
        std::vector<PointF> polygon;  ///< empty with `collides` for a box
        double box[4] = {0, 0, 32, 32};
        bool oneWay = false, water = false;
        int animationFrames = 0, animationMs = 0;  ///< set on the first tile of an animated run
    };

    explicit TilesetPainter(const ArtContext& ctx);
    /// Another world's copy of the tileset: written as `stem`.png/.tsx. With `liquidIsWater` false the
    /// water tiles are art only (lava): they carry no `water` property, and a Lava object does the harm.
    TilesetPainter(const ArtContext& ctx, std::string stem, bool liquidIsWater);
    void paint();
    const std::vector<Tile>& tiles() const { return tiles_; }
    int columns() const { return columns_; }
    PixelCanvas image() const;
    std::string tsx() const;
    /// The tile id table for level designers.
    std::string readme() const;
    void emit(OutputSet& out) const;

private:
    struct Terrain;
    void paintTerrain(const SourceObject& src);
    void paintBrick(Tile& t) const;
    void paintStone(Tile& t) const;
    void paintPlank(Tile& t, const std::string& end) const;
    void paintWaterSurface(Tile& t, int frame, int frames) const;
    void paintWater(Tile& t) const;
    Tile& add(const std::string& name);

    const ArtContext& ctx_;
    std::string stem_ = "tiles";
    bool liquidIsWater_ = true;
    int columns_ = 8;
    std::vector<Tile> tiles_;
};

}  // namespace cloudhop
