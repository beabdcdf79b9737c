/*
 * Turns the poses and characters of the player data into sprite sheets: the lives heads, then one
 * animation sheet and one portrait per character. emit resolves a character's colour names into a
 * Skin, and pose paints a frame with it, back limbs first and front limbs last, so the stacking
 * order gives the depth. Positions derive from the ball's centre and radii, so stretching or
 * shifting the body carries hands, face and head piece along. portrait reuses a finished pose,
 * while livesHead recolours a drawn icon instead.
 */
#include "artgen/PlayerPainter.h"

#include <cmath>
#include <utility>

#include "artgen/SpriteSheet.h"

namespace cloudhop {

namespace {

struct Part {
    PixelCanvas layer;
    explicit Part(int w, int h) : layer(w, h) {}
};

}  // namespace

PlayerPainter::PlayerPainter(const ArtContext& ctx) : ctx_(ctx) {}

PlayerPainter::Skin PlayerPainter::skin(const SourceObject& c) const {
    const Palette& p = ctx_.palette;
    Skin s;
    s.body = p[c.string("body")];
    s.light = p[c.string("light")];
    s.dark = p[c.string("dark")];
    s.belly = p[c.string("belly")];
    s.shoe = p[c.string("shoe")];
    s.shoeLight = p[c.string("shoeLight")];
    s.topper = p[c.string("topper")];
    s.topperLight = p[c.string("topperLight")];
    s.topperShape = c.string("topperShape");
    // Checked here because drawTopper takes whatever is neither sprout nor crystal as a flame, and
    // livesHead builds an icon name from the shape.
    if (s.topperShape != "sprout" && s.topperShape != "crystal" && s.topperShape != "flame") {
        c.fail("topperShape", "unknown head piece '" + s.topperShape + "' (sprout, crystal, flame)");
    }
    return s;
}

// cx and top are floored first, so the head piece moves in whole pixels while lag adds the finer
// sway. A cx of 16.4 puts the stem in column 15.
void PlayerPainter::drawTopper(PixelCanvas& l, const Skin& skin, double cx, double top, double lag) const {
    const int stemX = static_cast<int>(std::floor(cx)) - 1;
    const int t = static_cast<int>(std::floor(top));
    if (skin.topperShape == "sprout") {
        // A stem and two leaves that trail behind when the hero moves up or down.
        l.fillRect(stemX, t - 3, 1, 4, skin.topper);
        // lag has opposite signs on the two leaves, so they tilt against each other: a lag of 1
        // lowers the left leaf to t - 3 and raises the right one to t - 5.5.
        l.fillEllipse(stemX - 2.0, t - 4.0 + lag, 2.6, 1.6, skin.topper);
        l.fillEllipse(stemX + 3.0, t - 4.5 - lag, 2.6, 1.6, skin.topperLight);
    } else if (skin.topperShape == "crystal") {
        // An ice crystal standing on the head, leaning with the motion.
        const double x = stemX + 0.5 - lag * 0.6;
        // Both polygons hang on the same x, so the crystal slides as one piece; a lag of 2 moves
        // it 1.2 px to the left.
        l.fillPolygon({{x, t - 8.0}, {x + 3.2, t - 3.0}, {x, t + 1.0}, {x - 3.2, t - 3.0}}, skin.topper);
        l.fillPolygon({{x, t - 7.0}, {x + 1.6, t - 3.0}, {x, t - 0.5}}, skin.topperLight);
    } else {
        // A flame whose tip flickers back as the hero moves.
        l.fillEllipse(stemX + 0.5, t - 2.0, 3.0, 3.0, skin.topper);
        l.fillPolygon({{stemX - 2.0, t - 3.0}, {stemX + 3.0, t - 3.0}, {stemX + 0.5 - lag, t - 9.0}}, skin.topper);
        l.fillEllipse(stemX + 0.5, t - 1.5, 1.6, 1.8, skin.topperLight);
    }
}

PixelCanvas PlayerPainter::pose(const SourceObject& src) const {
    const Palette& p = ctx_.palette;
    Skin hero;
    hero.body = p["hero"];
    hero.light = p["hero_light"];
    hero.dark = p["hero_dark"];
    hero.belly = p["belly"];
    hero.shoe = p["shoe"];
    hero.shoeLight = p["shoe_light"];
    hero.topper = p["leaf"];
    hero.topperLight = p["leaf_light"];
    return pose(src, hero);
}

// Each part goes on its own canvas of the full frame size, so layers line up without offsets and
// later ones cover earlier ones. The face is painted straight into the stack, and the hit wash has
// to come last.
PixelCanvas PlayerPainter::pose(const SourceObject& src, const Skin& skin) const {
    const Palette& p = ctx_.palette;
    const int w = ctx_.player.integer("width"), h = ctx_.player.integer("height");
    const Rgba ink = p["outline"];
    // Rest geometry: the body is a ball of radius 11 whose shoes rest on row 38.
    const double dx = src.number("dx", 0), dy = src.number("dy", 0);
    const double sx = src.number("sx", 1), sy = src.number("sy", 1);
    const double rx = 11 * sx, ry = 11 * sy;
    // Subtracting ry keeps the underside at row 36 when the ball is squashed: an sy of 0.8 gives
    // ry 8.8 and cy 27.2, and the sum is 36 again. dy then moves the whole ball.
    const double cx = 16 + dx, cy = 36 - ry + dy;
    // The list holds x and y for the back limb, then x and y for the front one; index 1 reads
    // items 2 and 3. A pose without the key leaves both limbs at rest.
    auto offset = [&](const char* key, int i) -> PointF {
        if (!src.has(key)) { return {}; }
        std::vector<double> v = src.numbers(key, 4);
        return {v[i * 2], v[i * 2 + 1]};
    };
    const PointF backFoot = offset("feet", 0), frontFoot = offset("feet", 1);
    const PointF backHand = offset("hands", 0), frontHand = offset("hands", 1);

    PixelCanvas out(w, h);
    auto stack = [&](PixelCanvas& layer) {
        layer.outline(ink);
        out.draw(layer, 0, 0);
    };
    auto hand = [&](PointF o, bool front) {
        PixelCanvas l(w, h);
        double hx = (front ? cx + rx - 2.5 : cx - rx + 2.5) + o.x, hy = cy + 4 + o.y;
        l.fillEllipse(hx, hy, 2.6, 2.6, skin.body);
        l.set(static_cast<int>(hx) - 1, static_cast<int>(hy) - 1, skin.light);
        stack(l);
    };
    auto foot = [&](PointF o, bool front) {
        PixelCanvas l(w, h);
        // Feet follow the body upwards only. A dy of -3 lifts them to 32.5, while a dy of 3 sinks
        // the ball and leaves the shoes on the ground.
        double fx = (front ? cx + 5 : cx - 4) + o.x, fy = 35.5 + o.y + (dy < 0 ? dy : 0);
        l.fillEllipse(fx + 0.5, fy, 4.2, 2.6, skin.shoe);
        l.fillRect(static_cast<int>(fx) - 1, static_cast<int>(fy) - 2, 3, 1, skin.shoeLight);
        stack(l);
    };

    hand(backHand, false);
    foot(backFoot, false);

    // The head piece (a sprout, a crystal, a flame) lags behind when the hero moves up or down.
    {
        PixelCanvas l(w, h);
        // Drawn before the body, so the ball hides the lower end of the head piece.
        drawTopper(l, skin, cx, std::floor(cy - ry), src.number("sprout", 0));
        stack(l);
    }

    // Body: shade, then the lit ball offset up-left, a highlight and a pale belly.
    {
        PixelCanvas l(w, h);
        l.fillEllipse(cx, cy, rx, ry, skin.dark);
        l.fillEllipse(cx - 0.8, cy - 1.2, rx - 1.2, ry - 1.4, skin.body);
        l.fillEllipse(cx + 2.5, cy + ry * 0.55, rx * 0.45, ry * 0.32, skin.belly);
        l.fillEllipse(cx - rx * 0.45, cy - ry * 0.5, 2.4, 1.6, skin.light);
        l.fillRect(static_cast<int>(cx - rx * 0.45) - 2, static_cast<int>(cy - ry * 0.5), 1, 1, skin.light);
        // Keep the belly inside the ball.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Pixel centres are measured in units of the radii, so a sum above 1 lies outside
                // the ellipse. With cx 16 and rx 11, column 26 gives 0.95 and may stay, while
                // column 27 gives 1.05 and is cleared. This comes before stack, so the ink is laid
                // around the trimmed shape.
                double ex = (x + 0.5 - cx) / rx, ey = (y + 0.5 - cy) / ry;
                if (ex * ex + ey * ey > 1.0) { l.set(x, y, {}); }
            }
        }
        stack(l);
    }

    // Face, looking right. Eyes are drawn straight into the frame with their own ink.
    {
        const std::string eyes = src.string("eyes", "open");
        const std::string mouth = src.string("mouth", "smile");
        const double look = src.number("look", 0);
        const int ey = static_cast<int>(std::lround(cy - ry * 0.25));
        // At rest the ball's centre is 16, 25, which puts the eyes at columns 17 and 22 of row 22.
        // They sit right of centre because the hero faces that way, and look shifts both.
        const int exs[2] = {static_cast<int>(std::lround(cx + 1 + look)), static_cast<int>(std::lround(cx + 6 + look))};
        for (int i = 0; i < 2; ++i) {
            int ex = exs[i];
            if (eyes == "open" || eyes == "wide") {
                int tall = eyes == "wide" ? 4 : 3;
                for (int y = ey - tall; y <= ey + tall - 1; ++y) {
                    for (int x = ex - 1; x <= ex + 1; ++x) {
                        bool edge = y == ey - tall || y == ey + tall - 1 || x == ex - 1 || x == ex + 1;
                        bool corner = (y == ey - tall || y == ey + tall - 1) && (x == ex - 1 || x == ex + 1);
                        if (!corner) { out.set(x, y, edge ? ink : p["eye"]); }
                    }
                }
                // White with a pupil looking ahead and a glint.
                out.set(ex, ey - tall + 1, p["eye"]);
                // The glint is set after the pupil because it takes the pupil's top pixel: an open
                // eye keeps pupil at ey and ey + 1, a wide one also at ey + 2.
                for (int y = ey - 1; y <= ey + tall - 2; ++y) { out.set(ex, y, p["pupil"]); }
                out.set(ex, ey - 1, p["eye"]);
            } else if (eyes == "blink") {
                for (int x = ex - 1; x <= ex + 1; ++x) { out.set(x, ey, ink); }
            } else if (eyes == "happy") {
                out.set(ex - 1, ey, ink);
                out.set(ex, ey - 1, ink);
                out.set(ex + 1, ey, ink);
            } else if (eyes == "hurt") {
                // > < : squeezed shut
                int s = i == 0 ? 1 : -1;
                // s is 1 for the left eye, so its outer dots sit one column left of the middle one
                // and form >; -1 mirrors that to < for the right eye.
                out.set(ex - s, ey - 1, ink);
                out.set(ex, ey, ink);
                out.set(ex - s, ey + 1, ink);
            } else if (eyes == "dead") {
                out.set(ex - 1, ey - 1, ink);
                out.set(ex + 1, ey - 1, ink);
                out.set(ex, ey, ink);
                out.set(ex - 1, ey + 1, ink);
                out.set(ex + 1, ey + 1, ink);
            } else {
                src.fail("eyes", "unknown eyes '" + eyes + "' (open, wide, blink, happy, hurt, dead)");
            }
            if (eyes != "dead") { out.set(ex + (i == 0 ? -2 : 2), ey + 3, p["cheek"]); }
        }
        const int mx = static_cast<int>(std::lround(cx + 4 + look)), my = ey + 4;
        if (mouth == "smile") {
            out.set(mx - 2, my, ink);
            out.set(mx - 1, my + 1, ink);
            out.set(mx, my + 1, ink);
            out.set(mx + 1, my + 1, ink);
            out.set(mx + 2, my, ink);
        } else if (mouth == "grin" || mouth == "open") {
            int deep = mouth == "grin" ? 2 : 3;
            for (int y = my; y < my + deep; ++y) {
                int half = y == my ? 2 : 1;
                for (int x = mx - half; x <= mx + half; ++x) { out.set(x, y, ink); }
            }
            out.set(mx, my + deep - 1, p["cheek"]);
        } else if (mouth == "o") {
            out.set(mx, my, ink);
            out.set(mx - 1, my + 1, ink);
            out.set(mx + 1, my + 1, ink);
            out.set(mx, my + 2, ink);
        } else if (mouth == "flat") {
            for (int x = mx - 1; x <= mx + 1; ++x) { out.set(x, my + 1, ink); }
        } else {
            src.fail("mouth", "unknown mouth '" + mouth + "' (smile, grin, open, o, flat)");
        }
    }

    foot(frontFoot, true);
    hand(frontHand, true);

    // A shot: a small muzzle flash just ahead of the front hand.
    if (src.boolean("muzzle", false)) {
        // Repeats the front hand's position from the hand lambda and adds 4 px, so the two have to
        // be changed together. At rest mx is 28.5.
        const double mx = cx + rx - 2.5 + frontHand.x + 4, my = cy + 4 + frontHand.y;
        PixelCanvas l(w, h);
        l.fillPolygon({{mx - 1.5, my - 2}, {mx + 2.5, my}, {mx - 1.5, my + 2}}, p["spark_hot"]);
        l.fillPolygon({{mx, my - 3.5}, {mx + 1, my}, {mx, my + 3.5}, {mx - 1, my}}, p["spark_hot"]);
        l.set(static_cast<int>(std::floor(mx)), static_cast<int>(std::floor(my)), p["flash"]);
        l.outline(p["glow"]);
        out.draw(l, 0, 0);
    }

    // Runs last, so a muzzle flash is washed as well. The test goes by colour, so ink inside the
    // face is kept along with the outlines, and clear pixels stay clear.
    if (src.boolean("flash", false)) {
        // A hit frame: everything washed towards white, ink kept.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Rgba c = out.at(x, y);
                if (!c.clear() && !(c == ink)) { out.set(x, y, Rgba::mix(c, {255, 255, 255, 255}, 0.6)); }
            }
        }
    }
    return out;
}

PixelCanvas PlayerPainter::portrait(const Skin& skin) const {
    const Palette& p = ctx_.palette;
    // Takes the first pose of the first tag, so the order in player.json decides what the portrait
    // shows. Both lists need an entry, as front has nothing to return from an empty one.
    const SourceObject idle = ctx_.player.objects("tags").front().objects("poses").front();
    const PixelCanvas frame = pose(idle, skin);
    constexpr int kSize = 36;
    PixelCanvas badge(kSize, kSize);
    badge.fillRoundRect(0, 0, kSize, kSize, 5, p["outline"]);
    badge.fillRoundRect(1, 1, kSize - 2, kSize - 2, 4, p["panel_border"]);
    badge.fillRect(3, 3, kSize - 6, kSize - 6, p["sky_low"]);
    // The head and body, feet cut off by the frame's lower edge.
    badge.draw(frame.crop(1, 2, kSize - 6, kSize - 6), 3, 3);
    return badge.scaled(2);
}

PixelCanvas PlayerPainter::livesHead(const Skin& skin) const {
    // Drawn once in the first hero's colours; each of those becomes this character's own.
    const Palette& p = ctx_.palette;
    const PixelCanvas& drawn = ctx_.icons[skin.topperShape == "sprout" ? "lives" : "lives_" + skin.topperShape];
    const std::pair<Rgba, Rgba> recolour[] = {
        {p["hero"], skin.body},   {p["hero_light"], skin.light}, {p["hero_dark"], skin.dark},
        {p["belly"], skin.belly}, {p["leaf"], skin.topper},      {p["leaf_light"], skin.topperLight},
    };
    // Works on a copy, so the shared icon keeps the first hero's colours for the next character.
    PixelCanvas head = drawn;
    for (int y = 0; y < head.height(); ++y) {
        for (int x = 0; x < head.width(); ++x) {
            for (const auto& [from, to] : recolour) {
                // The first match wins and the break matters: if a new body colour happened to
                // equal hero_light, going on would recolour the same pixel a second time.
                if (head.at(x, y) == from) {
                    head.set(x, y, to);
                    break;
                }
            }
        }
    }
    const int size = ctx_.sprites.object("ui").integer("hudIconSize");
    // Whole-number division: an icon size of 32 and a drawing 16 wide give a factor of 2. The size
    // should be a multiple of the width, since a remainder is dropped.
    return head.scaled(size / head.width());
}

void PlayerPainter::emit(OutputSet& out) const {
    const SourceObject& src = ctx_.player;
    const int height = src.integer("height");
    // The lives heads, one frame per character named like its template: the lives icons show the
    // hero being played.
    const int iconSize = ctx_.sprites.object("ui").integer("hudIconSize");
    SpriteSheet lives("lives", iconSize, iconSize, 4);
    for (const SourceObject& character : src.objects("characters")) {
        lives.addFrame(livesHead(skin(character)), 1000, character.string("portrait"));
    }
    out.add("assets/sprites/lives.png", lives.png());
    out.addText("assets/sprites/lives.json", lives.json());
    for (const SourceObject& character : src.objects("characters")) {
        const Skin look = skin(character);
        // Sheet and portrait names become file paths, so they must differ between characters.
        const std::string name = character.string("sheet");
        SpriteSheet sheet(name, src.integer("width"), height, src.integer("columns"));
        // The hero stands on its origin: the pivot is at the soles, `soleRow` rows down the frame.
        sheet.setPivot(0.5, static_cast<double>(height - src.integer("soleRow")) / height);
        for (const SourceObject& tag : src.objects("tags")) {
            std::vector<PixelCanvas> frames;
            for (const SourceObject& p : tag.objects("poses")) { frames.push_back(pose(p, look)); }
            if (frames.empty()) { tag.fail("poses", "needs at least one pose"); }
            sheet.addTag(tag.string("name"), frames, tag.integer("ms"));
        }
        out.add("assets/sprites/" + name + ".png", sheet.png());
        out.addText("assets/sprites/" + name + ".json", sheet.json());
        // The HUD portrait is a one-frame sheet named like the character's template.
        const std::string portraitName = character.string("portrait");
        const PixelCanvas face = portrait(look);
        SpriteSheet picture(portraitName, face.width(), face.height(), 1);
        picture.addFrame(face, 1000, "portrait");
        out.add("assets/sprites/" + portraitName + ".png", picture.png());
        out.addText("assets/sprites/" + portraitName + ".json", picture.json());
    }
}

}  // namespace cloudhop
