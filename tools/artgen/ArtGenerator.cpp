#include "artgen/ArtGenerator.h"

#include "artgen/ArtContext.h"
#include "artgen/BackgroundPainter.h"
#include "artgen/BlockPainter.h"
#include "artgen/BossPainter.h"
#include "artgen/CreaturePainter.h"
#include "artgen/EnemyPainter.h"
#include "artgen/FontPainter.h"
#include "artgen/HazardPainter.h"
#include "artgen/PickupPainter.h"
#include "artgen/PlayerPainter.h"
#include "artgen/PropPainter.h"
#include "artgen/TilesetPainter.h"
#include "artgen/UiPainter.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

std::string readSource(const std::string& root, const std::string& rel) {
    std::string text;
    if (!readFileText(root + "/" + rel, text)) { throw ContentError(rel, "", "", "cannot read the file"); }
    return text;
}

}  // namespace

OutputSet ArtGenerator::generate(const std::string& root) {
    const std::string palettePath = "assets-src/art/palette.txt";
    const std::string iconsPath = "assets-src/art/icons.txt";
    Palette palette = Palette::parse(readSource(root, palettePath), palettePath);
    PixelGridFile icons = PixelGridFile::parse(readSource(root, iconsPath), iconsPath, palette);
    auto json = [&](const std::string& rel) { return SourceObject::parse(readSource(root, rel), rel); };
    ArtContext ctx{palette, icons, json("assets-src/art/sprites.json"), json("assets-src/art/player.json"),
                   json("assets-src/art/tiles.json")};

    OutputSet out;
    TilesetPainter tiles(ctx);
    tiles.paint();
    tiles.emit(out);
    PlayerPainter(ctx).emit(out);
    PropPainter(ctx).emit(out);
    PickupPainter(ctx).emit(out);
    BlockPainter(ctx).emit(out);
    HazardPainter(ctx).emit(out);
    EnemyPainter(ctx).emit(out);
    CreaturePainter(ctx).emit(out);
    BossPainter(ctx).emit(out);
    BackgroundPainter(ctx).emit(out);
    UiPainter(ctx).emit(out);
    const std::string fontPath = "assets-src/art/font.txt";
    FontPainter(readSource(root, fontPath), fontPath, palette).emit(out);
    return out;
}

}  // namespace cloudhop
