/*
 * Reads the art sources under a root folder and collects the files of all painters in one
 * OutputSet. The palette is parsed first because the icon grid needs it, and both join three JSON
 * sources in the context that the painters read. The base sheets come first, then a tileset and
 * backgrounds for each theme, then the interface and the font. A source that cannot be read ends
 * the run with a ContentError, so no partial set is returned.
 */
#include "artgen/ArtGenerator.h"

#include <map>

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
    // The error names the path relative to `root`, so it reads the same wherever the project lies.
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
    // The later worlds: the same tileset and backgrounds in each world's colours and shapes.
    const SourceObject themes = json("assets-src/art/themes.json");
    for (const SourceObject& theme : themes.objects("themes")) {
        std::map<std::string, std::string> colours;
        const SourceObject swaps = theme.object("colours");
        for (const std::string& name : swaps.keys()) { colours[name] = swaps.string(name); }
        // Each theme recolours its own copy, so `ctx` keeps the base palette for the next theme
        // and for the interface below. The copy must outlive the theme's BackgroundPainter, which
        // holds a reference to it.
        ArtContext world = ctx;
        world.palette = palette.rebound(colours, "assets-src/art/themes.json: " + theme.label());
        TilesetPainter worldTiles(world, theme.string("tileset"), theme.boolean("waterTiles", true));
        worldTiles.paint();
        worldTiles.emit(out);
        // A seed of 0 leaves the layer seeds as they are in the base world.
        BackgroundPainter(world, theme.string("style"), theme.string("suffix"), theme.integer("seed", 0)).emit(out);
    }
    UiPainter(ctx).emit(out);
    const std::string fontPath = "assets-src/art/font.txt";
    FontPainter(readSource(root, fontPath), fontPath, palette).emit(out);
    return out;
}

}  // namespace cloudhop
