/*
 * Paints the background layers listed in sprites.json and adds each to the output as a one-frame
 * sheet, an image with its JSON. emit() reads a layer's size and seed and calls paint(), which
 * chooses far(), mid() or near() by the layer's name. The style then decides on extra shapes:
 * icicles over the far layer, crystals or towers in place of the near layer's trees. Each painting
 * method seeds its own generator and takes numbers from it in sequence, so adding or removing one
 * draw changes the shapes that follow it.
 */
#include "artgen/BackgroundPainter.h"

#include <cmath>

#include "artgen/Noise.h"
#include "artgen/SpriteSheet.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

constexpr double kPi = 3.14159265358979323846;

// 4×4 ordered dither: smooth gradients in a handful of flat colours, the pixel-art way.
double bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The mask repeats the table every 4 px. Adding 0.5 keeps the threshold strictly between 0 and
    // 1: cell 0 gives 0.03125 and cell 15 gives 0.96875. A blend of 0 therefore never passes a `>`
    // test against it, and a blend of 1 always does.
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// A sum of sines with whole periods across `w`, so the curve meets itself at the edges.
double ridge(double x, int w, const double (*terms)[3], int n) {
    double y = 0;
    // A term holds height in pixels, periods across `w` and phase in radians. With 2 periods, x =
    // w adds a full 4π, so the curve ends where it began; a fraction of a period would leave a
    // step at the seam. Heights add up at worst: 22 + 12 + 5 lets the far hills swing 39 px either
    // way.
    for (int i = 0; i < n; ++i) { y += terms[i][0] * std::sin(2 * kPi * terms[i][1] * x / w + terms[i][2]); }
    return y;
}

}  // namespace

// The empty style and suffix select the trees and the plain sheet names. Only a reference to the
// context is kept, so it must outlive the painter.
BackgroundPainter::BackgroundPainter(const ArtContext& ctx) : ctx_(ctx) {}

BackgroundPainter::BackgroundPainter(const ArtContext& ctx, std::string style, std::string suffix, int seedOffset)
    : ctx_(ctx), style_(std::move(style)), suffix_(std::move(suffix)), seedOffset_(seedOffset) {
    // An empty style is valid and keeps the base shapes. Any other unknown name has to stop here,
    // because near() would draw neither trees, crystals nor towers for it.
    if (!style_.empty() && style_ != "cave" && style_ != "fortress") {
        throw ContentError("assets-src/art/themes.json", "style", style_, "unknown background style (cave, fortress)");
    }
}

PixelCanvas BackgroundPainter::paint(const std::string& layer, int w, int h, int seed) const {
    if (layer == "bg_far") { return far(w, h, seed); }
    if (layer == "bg_mid") { return mid(w, h, seed); }
    if (layer == "bg_near") { return near(w, h, seed); }
    // A new key under `backgrounds` needs its own branch above, or generation stops here.
    throw ContentError("assets-src/art/sprites.json", "backgrounds." + layer, "", "no painter for this layer");
}

void BackgroundPainter::emit(OutputSet& out) const {
    const SourceObject layers = ctx_.sprites.object("backgrounds");
    for (const std::string& name : layers.keys()) {
        const SourceObject s = layers.object(name);
        const int w = s.integer("width"), h = s.integer("height");
        SpriteSheet sheet(name + suffix_, w, h, 1);
        // The offset is added only here; paint() uses the seed it is given.
        sheet.addTag("idle", {paint(name, w, h, s.integer("seed") + seedOffset_)}, 1000);
        // The suffix is part of the file name, so a theme with its own suffix does not collide
        // with the base world's bg_far.png.
        out.add("assets/sprites/" + name + suffix_ + ".png", sheet.png());
        out.addText("assets/sprites/" + name + suffix_ + ".json", sheet.json());
    }
}

void BackgroundPainter::cloud(PixelCanvas& c, double x, double baseY, double size, bool farAway, int seed,
                              int wrap) const {
    const Palette& p = ctx_.palette;
    const Rgba body = farAway ? p["cloud_far"] : p["cloud"];
    const Rgba shade = farAway ? p["cloud_far_shade"] : p["cloud_shade"];
    Noise rng(static_cast<uint32_t>(seed));
    // A draw of 0.5 gives 3 + 1 = 4 puffs, and the width becomes 1.6 + 4 * 0.45 = 3.4 times
    // `size`.
    const int puffs = 3 + static_cast<int>(rng.next() * 3);
    const double width = size * (1.6 + puffs * 0.45);
    struct Puff {
        double x, r;
    };
    std::vector<Puff> list;
    for (int i = 0; i < puffs; ++i) {
        // `t` is the middle of the puff's slot, and the sine makes the central puffs largest. With
        // three puffs t is 1/6, 1/2 and 5/6, so the radii are 0.725, 1 and 0.725 times `size`
        // before the random factor.
        double t = (i + 0.5) / puffs;
        double r = size * (0.45 + 0.55 * std::sin(kPi * t)) * rng.range(0.8, 1.1);
        list.push_back({x - width / 2 + t * width, r});
    }
    // The puffs were chosen before this loop, so the three copies are identical and a cloud cut by
    // one edge continues exactly at the other.
    for (int copy = -1; copy <= 1; ++copy) {
        const double off = copy * wrap;
        for (int pass = 0; pass < 2; ++pass) {
            const Rgba col = pass == 0 ? shade : body;
            // The shade goes down first and the body is painted over it a little higher, 1.8 px
            // for a size of 10, which leaves a shaded strip along the underside.
            const double lift = pass == 0 ? 0 : size * 0.18;
            for (const Puff& pf : list) {
                c.fillEllipse(pf.x + off, baseY - pf.r * 0.6 - lift, pf.r, pf.r * 0.85, col);
            }
            // This bar fills the gaps between the puffs and gives the cloud its flat base.
            c.fillRoundRect(x - width / 2 - size * 0.3 + off, baseY - size * 0.5 - lift, width + size * 0.6, size * 0.5,
                            size * 0.25, col);
        }
    }
}

PixelCanvas BackgroundPainter::far(int w, int h, int seed) const {
    const Palette& p = ctx_.palette;
    PixelCanvas c(w, h);
    const Rgba top = p["sky_top"], mid = p["sky_mid"], low = p["sky_low"];
    for (int y = 0; y < h; ++y) {
        // Runs from 0 on the top row to exactly 1 on the bottom row, which needs a layer at least
        // 2 px high.
        double t = y / double(h - 1);
        for (int x = 0; x < w; ++x) {
            // Three bands blended by dithering: top to middle over the upper 60 %, then to the horizon.
            Rgba col;
            if (t < 0.6) {
                // At t = 0.3 the blend is 0.5, which exceeds 8 of the 16 thresholds, so half of
                // the pixels take the middle colour.
                col = t / 0.6 > bayer(x, y) ? mid : top;
            } else {
                col = (t - 0.6) / 0.4 > bayer(x, y) ? low : mid;
            }
            c.set(x, y, col);
        }
    }
    Noise rng(static_cast<uint32_t>(seed));
    // Small high clouds, then a bank of big pale ones low down that hills will partly cover.
    for (int i = 0; i < 5; ++i) {
        // Each cloud stays in its own fifth of the width, which spreads them out. For w = 500 and
        // i = 2, x falls between 210 and 270.
        double x = (i + rng.range(0.1, 0.7)) * w / 5.0;
        cloud(c, x, h * rng.range(0.16, 0.42), rng.range(9, 15), false, seed + i, w);
    }
    for (int i = 0; i < 4; ++i) {
        double x = (i + rng.range(0.0, 0.5)) * w / 4.0;
        // Starting at seed + 50 keeps these seeds apart from those of the small clouds, which use
        // seed to seed + 4.
        cloud(c, x, h * rng.range(0.70, 0.80), rng.range(20, 30), true, seed + 50 + i, w);
    }
    // Comes last so that the rock ceiling and the ice cover sky and clouds.
    if (style_ == "cave") { icicles(c, w, h, seed); }
    return c;
}

PixelCanvas BackgroundPainter::mid(int w, int h, int seed) const {
    const Palette& p = ctx_.palette;
    PixelCanvas c(w, h);
    Noise rng(static_cast<uint32_t>(seed));
    const double far[][3] = {{22, 2, rng.range(0, 6)}, {12, 5, rng.range(0, 6)}, {5, 9, rng.range(0, 6)}};
    const double near[][3] = {{18, 3, rng.range(0, 6)}, {9, 7, rng.range(0, 6)}, {3, 13, rng.range(0, 6)}};
    for (int x = 0; x < w; ++x) {
        int farTop = static_cast<int>(std::lround(h * 0.42 + ridge(x, w, far, 3)));
        int nearTop = static_cast<int>(std::lround(h * 0.66 + ridge(x, w, near, 3)));
        // The ridge can rise above the canvas: at h = 80 the line sits near row 34 and may swing
        // up by 39. Clamping starts the column at row 0, while the edge colours still count from
        // the true top.
        for (int y = std::max(0, farTop); y < h; ++y) {
            Rgba col = y < farTop + 1 ? p["hill_far_dark"] : y < farTop + 4 ? p["hill_far_light"] : p["hill_far"];
            // Soft vertical stripes of shade, like fields on far slopes.
            if (y > farTop + 6 && std::sin(2 * kPi * 16 * x / w + y * 0.08) > 0.85) { col = p["hill_far_dark"]; }
            c.set(x, y, col);
        }
        // The near hills are painted over the far ones in the same column, so this loop has to
        // come second.
        for (int y = std::max(0, nearTop); y < h; ++y) {
            Rgba col = y < nearTop + 1 ? p["hill_near_dark"] : y < nearTop + 4 ? p["hill_near_light"] : p["hill_near"];
            // This noise depends on position and seed and takes nothing from `rng`.
            if (y > nearTop + 10 && Noise::unit(x, y, static_cast<uint32_t>(seed)) < 0.02) {
                col = p["hill_near_light"];
            }
            c.set(x, y, col);
        }
    }
    return c;
}

PixelCanvas BackgroundPainter::near(int w, int h, int seed) const {
    const Palette& p = ctx_.palette;
    PixelCanvas c(w, h);
    Noise rng(static_cast<uint32_t>(seed));
    const int ground = h - 36;
    // Calls `draw` with offsets -w, 0 and w. Random values must be taken before the call; drawn
    // inside it they would differ between the copies and break the seam.
    auto wrapped = [&](auto&& draw) {
        for (int copy = -1; copy <= 1; ++copy) { draw(copy * w); }
    };
    // These shapes go down first so that the hedge and ground strip, painted later, cover their
    // feet.
    if (style_ == "cave") {
        crystals(c, w, ground, seed);
    } else if (style_ == "fortress") {
        towers(c, w, ground, seed);
    }
    // Trees first: trunk, then a canopy of three outlined puffs with a lit side.
    const int trees = style_.empty() ? 5 : 0;
    // A styled world has no trees and skips their random draws, so its hedge starts with the
    // generator's first number.
    for (int i = 0; i < trees; ++i) {
        const double x = (i + rng.range(0.2, 0.8)) * w / trees;
        const double size = rng.range(22, 32);
        const double trunkH = rng.range(28, 44);
        // The trunk gets its own canvas because outline() works on everything a canvas holds. On
        // `c` it would also trace the shapes already there.
        PixelCanvas layer(w, h);
        wrapped([&](double off) {
            layer.fillRect(static_cast<int>(x + off) - 3, static_cast<int>(ground - trunkH), 7,
                           static_cast<int>(trunkH) + 4, p["trunk"]);
            layer.fillRect(static_cast<int>(x + off) + 2, static_cast<int>(ground - trunkH), 2,
                           static_cast<int>(trunkH) + 4, p["trunk_dark"]);
        });
        layer.outline(p["tree_leaf_dark"]);
        c.draw(layer, 0, 0);
        PixelCanvas crown(w, h);
        // Sets the crown low enough to hide the top of the trunk. With size 30 and a 40 px trunk
        // the centre is 56.5 px above the ground and the main puff reaches down to 29.5 px,
        // overlapping the trunk by about 10 px.
        const double cy = ground - trunkH - size * 0.55;
        wrapped([&](double off) {
            crown.fillEllipse(x + off, cy, size, size * 0.9, p["tree_leaf"]);
            crown.fillEllipse(x + off - size * 0.7, cy + size * 0.35, size * 0.6, size * 0.55, p["tree_leaf"]);
            crown.fillEllipse(x + off + size * 0.7, cy + size * 0.3, size * 0.62, size * 0.55, p["tree_leaf"]);
            crown.fillEllipse(x + off - size * 0.25, cy - size * 0.3, size * 0.5, size * 0.4, p["tree_leaf_light"]);
        });
        crown.outline(p["tree_leaf_dark"]);
        c.draw(crown, 0, 0);
    }
    // A hedge of bushes along the ground, then the ground strip itself.
    PixelCanvas bushes(w, h);
    const int clumps = 9;
    for (int i = 0; i < clumps; ++i) {
        const double x = (i + rng.range(0.0, 1.0)) * w / clumps;
        const double r = rng.range(12, 20);
        wrapped([&](double off) {
            bushes.fillEllipse(x + off, ground + 4 - r * 0.5, r, r * 0.8, p["bush"]);
            bushes.fillEllipse(x + off + r * 0.8, ground + 6 - r * 0.35, r * 0.7, r * 0.6, p["bush"]);
            bushes.fillEllipse(x + off - r * 0.2, ground + 2 - r * 0.8, r * 0.45, r * 0.35, p["bush_light"]);
        });
    }
    // The ground strip shares the bushes' canvas and is filled before outlining, so the two get
    // one common outline with no line between them.
    bushes.fillRect(0, ground, w, h - ground, p["bush_dark"]);
    bushes.outline(p["tree_leaf_dark"]);
    c.draw(bushes, 0, 0);
    // Flowers dotted in the hedge (frost glints in the cave, embers in the fortress).
    for (int i = 0; i < 14; ++i) {
        int x = static_cast<int>(rng.range(0, w)), y = ground - static_cast<int>(rng.range(-4, 10));
        Rgba col = i % 2 == 0 ? p["flower_a"] : p["flower_b"];
        // Skips positions in the open air or on an outline, so flowers start on foliage or ground.
        // The position was drawn beforehand, so a skipped flower does not move the later ones.
        if (c.at(x, y).clear() || c.at(x, y) == p["tree_leaf_dark"]) { continue; }
        c.set(x, y, col);
        // Wraps the second pixel: a flower in the last column continues in column 0.
        c.set((x + 1) % w, y, col);
        c.set(x, y - 1, col);
    }
    // Bands of darker grass in the ground strip.
    for (int y = ground + 1; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (Noise::unit(x, y, static_cast<uint32_t>(seed) + 9) < 0.05) { c.set(x, y, p["tree_leaf_dark"]); }
        }
    }
    return c;
}

// A rock ceiling along the top with icicles of several lengths hanging from it, wrapped sideways.
void BackgroundPainter::icicles(PixelCanvas& c, int w, int h, int seed) const {
    const Palette& p = ctx_.palette;
    // The + 77 keeps this sequence apart from the seeds far() uses for placing and shaping clouds.
    Noise rng(static_cast<uint32_t>(seed) + 77);
    const double roof[][3] = {{6, 3, rng.range(0, 6)}, {3, 8, rng.range(0, 6)}, {1.5, 17, rng.range(0, 6)}};
    PixelCanvas ice(w, h);
    const int count = 22;
    for (int i = 0; i < count; ++i) {
        const double x = (i + rng.range(0.1, 0.9)) * w / count;
        // Every third icicle may grow longer. At h = 200 those measure 10 to 44 px and the rest 10
        // to 24 px.
        const double len = rng.range(h * 0.05, h * (i % 3 == 0 ? 0.22 : 0.12));
        const double half = rng.range(4, 9);
        // Uses the same `roof` terms as the ceiling below, so the roots follow its wavy edge. If
        // the two calls differed, icicles would float or sink into the rock.
        const double base = h * 0.05 + ridge(x, w, roof, 3);
        for (int copy = -1; copy <= 1; ++copy) {
            const double off = copy * w;
            ice.fillPolygon({{x - half + off, base - 2}, {x + half + off, base - 2}, {x + off, base + len}},
                            p["crystal"]);
            ice.fillPolygon({{x - half + off, base - 2}, {x - half * 0.2 + off, base - 2}, {x + off, base + len}},
                            p["crystal_light"]);
        }
    }
    ice.outline(p["crystal_dark"]);
    c.draw(ice, 0, 0);
    // The ceiling is painted straight onto `c` after the ice, which hides the icicles' flat tops
    // and the outline around them. A column whose edge lies above row 0 gets no rock.
    for (int x = 0; x < w; ++x) {
        const int bottom = static_cast<int>(std::lround(h * 0.05 + ridge(x, w, roof, 3)));
        for (int y = 0; y <= bottom && y < h; ++y) { c.set(x, y, y == bottom ? p["hill_far_dark"] : p["hill_far"]); }
    }
}

// Clusters of tall ice crystals standing on the ground line, lit on their left faces.
void BackgroundPainter::crystals(PixelCanvas& c, int w, int ground, int seed) const {
    const Palette& p = ctx_.palette;
    Noise rng(static_cast<uint32_t>(seed) + 5);
    PixelCanvas layer(c.width(), c.height());
    const int clusters = 7;
    for (int i = 0; i < clusters; ++i) {
        const double x = (i + rng.range(0.15, 0.85)) * w / clusters;
        const int shards = 3 + static_cast<int>(rng.next() * 3);
        for (int k = 0; k < shards; ++k) {
            // All of a shard's random values are taken before the copy loop, so its wrapped copies
            // match.
            const double sx = x + rng.range(-22, 22);
            const double tall = rng.range(40, 110);
            const double half = rng.range(6, 12);
            const double lean = rng.range(-10, 10);
            for (int copy = -1; copy <= 1; ++copy) {
                const double off = copy * w + sx;
                // Five corners make a shard: two feet, two shoulders at 80 % of the height and the
                // tip. The tip moves by the full lean and the shoulders by 0.3 of it, so a lean of
                // 10 shifts them by 10 and 3 px. The feet reach 4 px below the ground line, where
                // the ground strip covers them.
                const std::vector<PointF> body = {{off - half, double(ground) + 4},
                                                  {off - half + lean * 0.3, ground - tall * 0.8},
                                                  {off + lean, ground - tall},
                                                  {off + half + lean * 0.3, ground - tall * 0.8},
                                                  {off + half, double(ground) + 4}};
                layer.fillPolygon(body, p["crystal_dark"]);
                // The lit face is laid over the dark body and stops at a line from the tip to near
                // the middle of the foot, leaving the right side dark.
                layer.fillPolygon({{off - half, double(ground) + 4},
                                   {off - half + lean * 0.3, ground - tall * 0.8},
                                   {off + lean, ground - tall},
                                   {off + lean * 0.2, double(ground) + 4}},
                                  p["crystal"]);
                layer.line(static_cast<int>(off - half * 0.5), ground - static_cast<int>(tall * 0.3),
                           static_cast<int>(off - half * 0.3 + lean * 0.5), ground - static_cast<int>(tall * 0.75),
                           p["crystal_light"]);
            }
        }
    }
    // Outlining once after all shards traces their joint silhouette, so overlapping shards get no
    // outline between them.
    layer.outline(p["outline"]);
    c.draw(layer, 0, 0);
}

// Towers with battlements and lit windows rising behind the rock, wrapped sideways.
void BackgroundPainter::towers(PixelCanvas& c, int w, int ground, int seed) const {
    const Palette& p = ctx_.palette;
    Noise rng(static_cast<uint32_t>(seed) + 9);
    PixelCanvas layer(c.width(), c.height());
    const int count = 4;
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>((i + rng.range(0.2, 0.8)) * w / count);
        const int tw = static_cast<int>(rng.range(34, 52));
        const int th = static_cast<int>(rng.range(90, 150));
        const int top = ground - th;
        for (int copy = -1; copy <= 1; ++copy) {
            const int off = x + copy * w - tw / 2;
            // The body runs 4 px below the ground line, where the ground strip hides its lower
            // edge. The two narrower strips then light its left side and shade its right.
            layer.fillRect(off, top, tw, th + 4, p["tree_leaf"]);
            layer.fillRect(off, top, 4, th + 4, p["tree_leaf_light"]);
            layer.fillRect(off + tw - 5, top, 5, th + 4, p["trunk"]);
            // Merlons along the top.
            for (int m = 0; m + 6 <= tw + 2; m += 10) { layer.fillRect(off - 1 + m, top - 7, 7, 8, p["tree_leaf"]); }
            // Two rows of narrow lit windows.
            for (int row = 0; row < 2; ++row) {
                // The windows start 18 and 52 px below the top. The wall painted later begins 46
                // px above the ground, so a 90 px tower loses its lower row behind it, while a 150
                // px tower shows both.
                const int wy = top + 18 + row * 34;
                for (int col = 0; col < 2; ++col) {
                    const int wx = off + tw / 3 * (col + 1) - 2;
                    layer.fillRect(wx, wy, 4, 10, p["flower_b"]);
                    layer.fillRect(wx + 1, wy + 1, 2, 4, p["flower_a"]);
                }
            }
        }
    }
    // A curtain wall joining the towers.
    const int wallTop = ground - 46;
    // Spans the full width, so it needs no wrapped copies. The 50 px are the wall's 46 px plus 4
    // px below the ground line.
    layer.fillRect(0, wallTop, w, 50, p["trunk"]);
    // The 16 px rhythm continues evenly across the seam when `w` is a multiple of 16.
    for (int m = 0; m < w; m += 16) { layer.fillRect(m, wallTop - 6, 9, 7, p["trunk"]); }
    for (int y = wallTop + 8; y < ground; y += 10) {
        // `y` advances by 10, so y / 10 switches between odd and even on each row and the marks
        // are staggered by half their spacing, as in brickwork.
        const int shift = (y / 10) % 2 == 0 ? 0 : 8;
        for (int x = shift; x < w; x += 16) { layer.set(x, y, p["trunk_dark"]); }
    }
    layer.outline(p["outline"]);
    c.draw(layer, 0, 0);
}

}  // namespace cloudhop
