/*
 * Draws the boss art one frame at a time: three bosses, the boulder the golem throws and the arena
 * gate. emit hands the "bosses" section of the sprite data to emitSheetList with a callback into
 * paint, which picks a drawing method by sheet name. The three boss methods first turn tag and
 * frame into a handful of pose numbers, then paint body parts back to front, so the order of the
 * calls is what puts one part in front of another. Most parts get a blank canvas of full frame
 * size and go through stack, which inks and merges them. Nothing is kept between frames; a picture
 * depends on the arguments and the palette.
 */
#include "artgen/BossPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Floors instead of just casting, because a cast rounds toward zero: -0.5 has to land on pixel -1,
// not 0, or shapes crossing the left or top edge would shift by a pixel.
int ipx(double v) { return static_cast<int>(std::floor(v)); }

// Outlines a part and stacks it on the picture: every part gets its own ink line, so overlapping
// parts read as separate shapes.
void stack(PixelCanvas& out, PixelCanvas& part, Rgba ink) {
    // The outline is added to the part itself, so the caller's canvas is changed and should not be
    // stacked twice. It must happen before the merge, while the part is still alone on its canvas.
    // Parts are drawn in frame coordinates, hence the offset of 0, 0.
    part.outline(ink);
    out.draw(part, 0, 0);
}

// A limb: discs of radius r along the segment.
void capsule(PixelCanvas& c, double x0, double y0, double x1, double y1, double r, Rgba col) {
    // Rounding the length up keeps neighbouring discs at most one pixel apart, so the limb has no
    // gaps. From (99, 44) to (106, 58) the length is about 15.7, giving 16 steps and 17 discs. The
    // minimum of 1 avoids dividing by zero when both ends coincide.
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0))));
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        c.fillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, r, col);
    }
}

// A round mass lit from the upper right: a dark rim below and to the left, a glint up top.
void shadedBall(PixelCanvas& c, double cx, double cy, double rx, double ry, Rgba dark, Rgba mid, Rgba light) {
    c.fillEllipse(cx, cy, rx, ry, dark);
    // The shift and the smaller radii together set the rim widths: the dark disc shows 4 pixels on
    // the left, 5 at the bottom and 1 on the right and at the top. The radii must stay above 2.5
    // and 3 for this middle disc to exist.
    c.fillEllipse(cx + 1.5, cy - 2, rx - 2.5, ry - 3, mid);
    c.fillEllipse(cx + rx * 0.4, cy - ry * 0.55, rx * 0.2, ry * 0.13, light);
}

// The top edge of an ellipse at x (its centre row when x lies outside).
double ellipseTop(double cx, double cy, double rx, double ry, double x) {
    // The clamp keeps 1 - u * u from going negative, which would make the square root NaN. Outside
    // the ellipse u becomes -1 or 1, the root is 0 and the result is cy.
    const double u = std::clamp((x - cx) / rx, -1.0, 1.0);
    return cy - ry * std::sqrt(1 - u * u);
}

// An ice crystal standing on (cx, base): a long hexagon with a bright facet.
void crystal(PixelCanvas& c, const Palette& p, double cx, double base, double half, double tall) {
    // The widest points sit at 60 percent of the height and the foot narrows to 60 percent of the
    // width. The caller's canvas is painted without an outline, so several crystals can share one
    // ink line.
    c.fillPolygon({{cx, base - tall},
                   {cx + half, base - tall * 0.6},
                   {cx + half * 0.6, base},
                   {cx - half * 0.6, base},
                   {cx - half, base - tall * 0.6}},
                  p["ice"]);
    c.line(ipx(cx), ipx(base - tall + 2), ipx(cx), ipx(base - 2), p["ice_light"]);
    c.line(ipx(cx + half * 0.5), ipx(base - tall * 0.55), ipx(cx + half * 0.3), ipx(base - 1), p["frost"]);
}

// A flame tongue rising from (cx, base), leaning with the frame's flicker.
void flameTongue(PixelCanvas& out, const Palette& p, double cx, double base, double half, double tall, int frame) {
    // Only the parity of the frame matters, so a caller can pass frame + 1 to make a neighbouring
    // tongue lean the other way.
    const double lean = frame % 2 == 0 ? -2 : 2;
    PixelCanvas l(out.width(), out.height());
    l.fillPolygon({{cx - half, base}, {cx + lean, base - tall}, {cx + half, base}}, p["ember"]);
    l.fillEllipse(cx, base - half * 0.7, half, half * 0.9, p["ember"]);
    l.fillPolygon({{cx - half * 0.5, base - 1}, {cx + lean * 0.6, base - tall * 0.65}, {cx + half * 0.5, base - 1}},
                  p["flame"]);
    l.fillEllipse(cx, base - half * 0.5, half * 0.35, half * 0.45, p["flame_light"]);
    // The tongue is edged in dark ember instead of the ink the body parts use, and goes straight
    // onto the picture, so it covers whatever was painted before it.
    l.outline(p["ember_dark"]);
    out.draw(l, 0, 0);
}

}  // namespace

BossPainter::BossPainter(const ArtContext& ctx) : ctx_(ctx) {}

// The boss methods treat a tag they do not recognise as the idle pose, so a misspelt tag gives
// idle frames, not an error. An unknown sheet does throw. Only the brute needs the frame count,
// for its walk cycle; the boulder ignores the tag, and the gate ignores both tag and frame.
PixelCanvas BossPainter::paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w,
                               int h) const {
    if (sheet == "boss1") { return brute(tag, frame, frames, w, h); }
    if (sheet == "boss2") { return golem(tag, frame, w, h); }
    if (sheet == "boss3") { return flier(tag, frame, w, h); }
    if (sheet == "bossstone") { return boulder(frame, w, h); }
    if (sheet == "bossgate") { return gate(w, h); }
    throw ContentError("assets-src/art/sprites.json", "bosses." + sheet, "", "no painter for this sheet");
}

void BossPainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("bosses"),
        [this](const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) {
            // Routing through paint gives written sheets and direct callers of paint the same
            // pictures, and lets the error for an unknown sheet surface here too.
            return paint(sheet, tag, frame, frames, w, h);
        },
        out);
}

// The meadow's brute: a rust-red bull of a beast with a mossy, flowering hump, curved horns, tusks
// and a little gold crown. It plods on four thick legs; its attack rears up on the front legs and
// stomps the ground in a cloud of dust. Hit: a white flash, then a wince. Death: it sinks to its
// knees and lies down, eyes crossed.
PixelCanvas BossPainter::brute(const std::string& tag, int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    // When none of these flags is set, the last branch below draws the idle breathing.
    const bool walk = tag == "walk", attack = tag == "attack", hit = tag == "hit", dead = tag == "death";
    const double ground = h - 1.0;  // the soles end here; their ink line is the frame's bottom row
    // Legs, in order: near front, far front, near back, far back. Diagonal pairs step together.
    double legDx[4] = {0, 0, 0, 0}, lift[4] = {0, 0, 0, 0};
    // Offsets are in pixels with y growing downward, so a negative Dy raises a part. The dust
    // value is a stage: 0 for none, 1 for the burst, 2 for the settling cloud.
    double bodyDy = 0, headDx = 0, headDy = 0, dust = 0;
    bool squint = false, snort = false;
    if (walk) {
        // One full turn is spread over the tag's frames, so the step after the last frame matches
        // frame 0 and the walk loops. The minimum of 1 guards against a frame count of zero.
        const double ph = 2 * kPi * frame / std::max(1, frames);
        const double phase[4] = {ph, ph + kPi, ph + kPi, ph};
        for (int k = 0; k < 4; ++k) {
            legDx[k] = 5 * std::sin(phase[k]);
            // The negative half of the cosine is cut off, so a foot is raised for half of its
            // cycle and stays on the ground for the other half. At frame 0 the near front foot is
            // 4 pixels up while the far front one, half a turn away, is at 0.
            lift[k] = std::max(0.0, 4 * std::cos(phase[k]));
        }
        // The absolute value makes the body bob twice per cycle: 1.5 pixels up when the legs pass
        // under it (sine 0), and at rest height when the stride is widest.
        bodyDy = -1.5 * (1 - std::abs(std::sin(ph)));
        headDy = bodyDy + (frame % 2 == 0 ? 0 : 1);
    } else if (attack) {
        struct Pose {
            double headDx, headDy, bodyDy, frontLift, frontDx, dust;
        };
        // The four poses are a raised head, the full rear with the front foot 14 pixels up, the
        // stomp with the foot back on the ground and dust stage 1, and the recovery with dust
        // stage 2.
        const Pose poses[4] = {
            {5, -6, -1, 6, 3, 0}, {3, -12, -3, 14, -2, 0}, {-7, 7, 2, 0, -7, 1}, {-4, 3, 1, 0, -3, 2}};
        // Clamping holds the last pose if the tag has more than four frames and keeps the index
        // inside the table.
        const Pose& q = poses[std::clamp(frame, 0, 3)];
        headDx = q.headDx;
        headDy = q.headDy;
        bodyDy = q.bodyDy;
        lift[0] = q.frontLift;
        // The far front leg rises half as high as the near one, so both remain visible in the
        // rear. The hind legs keep their zero offsets and carry the weight.
        lift[1] = q.frontLift * 0.5;
        legDx[0] = q.frontDx;
        dust = q.dust;
        squint = frame == 2;
    } else if (hit) {
        // Frame 0 keeps the neutral pose because the whole picture is tinted with the flash colour
        // at the end; the wince starts one frame later.
        if (frame > 0) {
            headDx = 3;
            headDy = 2;
            bodyDy = 1;
            squint = true;
        }
    } else if (dead) {
        // The head drops further than the body, 21 pixels against 13 at the end, so it ends up
        // lying low in front of it. The feet stay where they are, and the legs shorten because
        // their tops follow the body.
        const double sink[4] = {3, 7, 11, 13}, drop[4] = {4, 11, 18, 21};
        bodyDy = sink[std::clamp(frame, 0, 3)];
        headDy = drop[std::clamp(frame, 0, 3)];
        headDx = -2.0 * frame;
    } else {
        const double breathe[4] = {0, -1, -2, -1};
        // The body moves half as far as the head, which reads as breathing instead of the whole
        // beast hopping. The modulo lets the four steps repeat over longer tags.
        bodyDy = breathe[frame % 4] * 0.5;
        headDy = breathe[frame % 4];
        snort = frame % 4 >= 2;
    }

    PixelCanvas out(w, h);
    auto leg = [&](int k, bool nearSide) {
        PixelCanvas l(w, h);
        // The index and nearSide must agree: legs 0 and 2 are near, 1 and 3 far. Far legs stand
        // closer to the middle (48 and 76 against 38 and 84), so they peep out between the near
        // ones.
        const double x = (k < 2 ? (nearSide ? 38 : 48) : (nearSide ? 84 : 76)) + legDx[k];
        const double top = 64 + bodyDy, bottom = ground - lift[k];
        // When the body has sunk so low that 6 pixels or less remain, the shaft is left out and
        // the hoof alone is drawn.
        if (bottom - top > 6) {
            l.fillRoundRect(x - 7.5, top, 15, bottom - top, 5, nearSide ? p["brute"] : p["brute_dark"]);
            if (nearSide) { l.fillRect(ipx(x + 3), ipx(top + 4), 2, ipx(bottom - top - 10), p["brute_light"]); }
        }
        l.fillRoundRect(x - 8, bottom - 5, 16, 5, 2, nearSide ? p["horn"] : p["horn_dark"]);
        stack(out, l, ink);
    };
    // Far legs and tail come before the body so that it hides their upper ends; the near legs
    // follow after the moss and overlap both.
    leg(1, false);
    leg(3, false);
    {
        PixelCanvas tail(w, h);
        capsule(tail, 99, 44 + bodyDy, 106, 58 + bodyDy, 1.8, p["brute_dark"]);
        tail.fillEllipse(106.5, 62 + bodyDy, 3.5, 4.5, p["brute_dark"]);
        stack(out, tail, ink);
    }
    {
        PixelCanvas body(w, h);
        shadedBall(body, 64, 52 + bodyDy, 38, 28, p["brute_dark"], p["brute"], p["brute_light"]);
        body.fillEllipse(60, 71 + bodyDy, 21, 6.5, p["brute_belly"]);
        stack(out, body, ink);
    }
    {
        // A cape of moss draped over the back, ragged along its lower edge, tufted along the top,
        // with two flowers in it.
        PixelCanvas moss(w, h);
        // These are the centre and radii of the body ball above. They have to change together, or
        // the moss will float off the back or sink into it.
        const double bx = 64, by = 52 + bodyDy, brx = 38, bry = 28;
        for (int x = 38; x <= 96; ++x) {
            const double u = (x + 0.5 - 67) / 29.5;
            // The two sine waves make a ragged depth of 4 to 12 pixels. The sixth power leaves it
            // almost untouched in the middle (at u = 0.5 the factor is 0.98) and pulls it in
            // sharply at the ends: at x = 96, u is 1 and the depth is 0, so that column stays
            // empty.
            const double depth = (8 + 2.5 * std::sin(x * 0.55) + 1.5 * std::sin(x * 0.21 + 1)) * (1 - std::pow(u, 6));
            const int top = ipx(ellipseTop(bx, by, brx, bry, x + 0.5)) + 1;
            for (int y = top; y < top + ipx(depth); ++y) {
                // The light test comes first, so a column of one or two pixels is all light, with
                // no dark lower edge.
                moss.set(x, y,
                         y < top + 2 ? p["grass_light"] : (y + 1 == top + ipx(depth) ? p["grass_dark"] : p["grass"]));
            }
        }
        for (int k = 0; k < 9; ++k) {
            const double x = 42 + k * 6.5;
            const double top = ellipseTop(bx, by, brx, bry, x) + 2;
            moss.fillPolygon({{x - 2.5, top + 1}, {x + (k % 2 ? 1.5 : -1.5), top - 5}, {x + 2.5, top + 1}},
                             k % 2 ? p["grass"] : p["grass_light"]);
        }
        for (double fx : {55.0, 81.0}) {
            const double fy = ellipseTop(bx, by, brx, bry, fx) + 4;
            const Rgba petal = fx < 70 ? p["flower_b"] : p["flower_a"];
            moss.fillRect(ipx(fx) - 2, ipx(fy), 5, 1, petal);
            moss.fillRect(ipx(fx), ipx(fy) - 2, 1, 5, petal);
            moss.set(ipx(fx), ipx(fy), p["coin_dark"]);
        }
        stack(out, moss, ink);
    }
    leg(0, true);
    leg(2, true);

    // Horns, crown, snout, face and breath are all placed relative to this point, so a pose moves
    // the whole head by setting headDx and headDy alone.
    const double hx = 32 + headDx, hy = 54 + headDy;
    // A horn from its base (bx, by), rising and curling forward, ringed twice.
    auto horn = [&](double bx, double by, Rgba fill, Rgba ring) {
        PixelCanvas l(w, h);
        l.fillPolygon({{bx - 5, by + 2},
                       {bx - 8, by - 8},
                       {bx - 12, by - 16},
                       {bx - 15, by - 23},
                       {bx - 6, by - 16},
                       {bx, by - 8},
                       {bx + 5, by + 1}},
                      fill);
        l.line(ipx(bx - 7), ipx(by - 6), ipx(bx + 1), ipx(by - 4), ring);
        l.line(ipx(bx - 10), ipx(by - 13), ipx(bx - 4), ipx(by - 11), ring);
        stack(out, l, ink);
    };
    // The far horn goes down before the head, which covers its root. The near horn waits until
    // head and crown are painted, so it stands in front of both.
    horn(hx + 11, hy - 12, p["horn_dark"], p["brute_dark"]);
    {
        PixelCanvas head(w, h);
        shadedBall(head, hx, hy, 19, 17, p["brute_dark"], p["brute"], p["brute_light"]);
        stack(out, head, ink);
    }
    {
        // The crown: a gold band with three points, a jewel on each.
        PixelCanvas crown(w, h);
        const double cx = hx + 2, cy = hy - 14;
        crown.fillPolygon({{cx - 8, cy + 2},
                           {cx - 8, cy - 6},
                           {cx - 4, cy - 2},
                           {cx, cy - 9},
                           {cx + 4, cy - 2},
                           {cx + 8, cy - 6},
                           {cx + 8, cy + 2}},
                          p["gold"]);
        crown.fillRect(ipx(cx - 8), ipx(cy), 17, 2, p["coin_dark"]);
        crown.set(ipx(cx - 8), ipx(cy - 5), p["heart"]);
        crown.set(ipx(cx), ipx(cy - 8), p["gem"]);
        crown.set(ipx(cx + 8), ipx(cy - 5), p["heart"]);
        crown.set(ipx(cx), ipx(cy + 1), p["coin_light"]);
        stack(out, crown, ink);
    }
    horn(hx - 8, hy - 9, p["horn"], p["horn_dark"]);
    {
        PixelCanvas snout(w, h);
        snout.fillEllipse(hx - 11, hy + 6, 10, 7.5, p["brute_belly"]);
        snout.fillEllipse(hx - 16, hy + 4, 1.6, 1.3, p["brute_dark"]);
        snout.fillEllipse(hx - 10, hy + 4, 1.6, 1.3, p["brute_dark"]);
        stack(out, snout, ink);
    }
    {
        PixelCanvas face(w, h);
        const double ex = hx - 3, ey = hy - 4;
        // Death is tested before the squint, so crossed eyes win over any other look.
        if (dead) {
            face.line(ipx(ex - 3), ipx(ey - 3), ipx(ex + 3), ipx(ey + 3), ink);
            face.line(ipx(ex - 3), ipx(ey + 3), ipx(ex + 3), ipx(ey - 3), ink);
        } else if (squint) {
            face.line(ipx(ex - 4), ipx(ey), ipx(ex + 3), ipx(ey - 1), ink);
        } else {
            face.fillEllipse(ex, ey, 3.6, 3.2, p["eye"]);
            face.fillEllipse(ex - 1.4, ey + 0.4, 1.6, 2, p["pupil"]);
        }
        // The angry brow, two pixels thick.
        face.line(ipx(ex - 6), ipx(ey - 6), ipx(ex + 5), ipx(ey - 3), ink);
        face.line(ipx(ex - 6), ipx(ey - 5), ipx(ex + 5), ipx(ey - 2), ink);
        face.line(ipx(hx - 19), ipx(hy + 11), ipx(hx - 5), ipx(hy + 12), ink);
        // The face is merged without an outline: its lines are already ink, and a further ink edge
        // would thicken them into blots. The tusks go on afterwards, with their own edge, so they
        // overlap the mouth line.
        out.draw(face, 0, 0);
        PixelCanvas tusks(w, h);
        for (double tx : {hx - 17.0, hx - 7.0}) {
            tusks.fillPolygon({{tx - 1.5, hy + 11.5}, {tx, hy + 5}, {tx + 1.5, hy + 11.5}}, p["horn"]);
        }
        if (dead) { tusks.fillEllipse(hx - 12, hy + 14, 2.5, 2, p["heart"]); }
        stack(out, tusks, ink);
    }
    if (snort) {
        PixelCanvas puff(w, h);
        // The breath appears in idle frames 2 and 3. In the second of them the main puff is a
        // pixel larger and 2 pixels further from the snout, so it seems to drift away.
        const double big = frame % 4 == 3 ? 1 : 0;
        puff.fillEllipse(hx - 24 - big * 2, hy + 5, 2.5 + big, 2 + big, p["cloud"]);
        puff.fillEllipse(hx - 27 - big * 3, hy + 2 - big, 1.8 + big * 0.5, 1.5 + big * 0.5, p["cloud_shade"]);
        stack(out, puff, ink);
    }
    if (dust > 0) {
        // The stomp throws up dust either side of the front foot, spreading as it settles.
        PixelCanvas cloud(w, h);
        // The cloud follows the near front foot. In the stomp, x is 38 - 7 = 31 and the left puff
        // sits at 17 with radius 6; one frame later x is 35, the puff is at 15 and its radius has
        // shrunk to 4.2.
        const double spread = dust == 1 ? 0 : 6, x = 38 + legDx[0];
        cloud.fillEllipse(x - 14 - spread, ground - 4, 6 - spread * 0.3, 4, p["pebble"]);
        cloud.fillEllipse(x - 22 - spread * 1.5, ground - 7, 3.5, 3, p["pebble"]);
        cloud.fillEllipse(x + 14 + spread, ground - 3, 5 - spread * 0.3, 3, p["pebble"]);
        cloud.fillEllipse(x - 14 - spread, ground - 5, 3, 1.5, p["mortar"]);
        stack(out, cloud, ink);
        if (dust == 1) {
            for (int k = 0; k < 3; ++k) {
                out.line(ipx(x - 10 - k * 7), ipx(ground - 12 - k * 3), ipx(x - 14 - k * 8), ipx(ground - 17 - k * 4),
                         p["cloud"]);
            }
        }
    }
    // Tinting comes last so that it covers every part already merged, ink lines included.
    if (hit && frame == 0) { out.tint(p["flash"]); }
    return out;
}

void BossPainter::drawBoulder(PixelCanvas& out, double cx, double cy, double r, double turn) const {
    const Palette& p = ctx_.palette;
    // Fixed corner distances, none above 1, make the rock uneven yet identical in every frame, and
    // keep the corners within r of the centre.
    const double radii[9] = {1, 0.86, 0.97, 0.83, 0.95, 0.88, 1, 0.84, 0.93};
    auto outlineAt = [&](double scale, double dx, double dy) {
        std::vector<PointF> pts;
        for (int k = 0; k < 9; ++k) {
            // Nine corners 40 degrees apart, all offset by the turn, so the same silhouette
            // rotates as a whole.
            const double a = turn + k * 2 * kPi / 9;
            pts.push_back({cx + dx + std::cos(a) * r * radii[k] * scale, cy + dy + std::sin(a) * r * radii[k] * scale});
        }
        return pts;
    };
    PixelCanvas l(out.width(), out.height());
    l.fillPolygon(outlineAt(1, 0, 0), p["stone_dark"]);
    // The lit face is shifted up and to the right by an amount that ignores the turn. The corners
    // rotate but the light keeps coming from the same side, as it does on the shaded balls.
    l.fillPolygon(outlineAt(0.84, r * 0.08, -r * 0.1), p["stone"]);
    l.fillEllipse(cx + r * 0.3, cy - r * 0.4, r * 0.28, r * 0.16, p["stone_light"]);
    // Frost clings to two faces and turns with the rock.
    for (double a : {turn + 0.7, turn + 3.6}) {
        l.fillEllipse(cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.3, r * 0.22, p["ice"]);
        l.set(ipx(cx + std::cos(a) * r * 0.5), ipx(cy + std::sin(a) * r * 0.5), p["ice_light"]);
    }
    l.line(ipx(cx - r * 0.3), ipx(cy + r * 0.1), ipx(cx + r * 0.1), ipx(cy + r * 0.45), p["stone_dark"]);
    stack(out, l, p["outline"]);
}

// The frozen cave's golem: a blue-grey stone giant with snow on its shoulders, a glowing crystal in
// its chest and a gold circlet of ice crystals. Its throw reaches back, lifts a frosted boulder over
// its head and hurls it forward; the boulder leaves the hand on frame 3 of the tag, which is where
// the sheet's animation event throws the real one. Death: it cracks, sags and falls into a pile.
PixelCanvas BossPainter::golem(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool attack = tag == "attack", hit = tag == "hit", dead = tag == "death";
    const double ground = h - 1.0;  // the soles end here; their ink line is the frame's bottom row
    PixelCanvas out(w, h);

    // From frame 3 on the golem is a fixed heap, and the method returns before any of the jointed
    // body is set up. The three-entry death tables further down rely on this.
    if (dead && frame >= 3) {
        // The pile: boulders of its body, its head on top, the crown fallen beside it.
        PixelCanvas pile(w, h);
        // Each row is centre x, centre y, x radius and y radius. Later rows cover earlier ones, so
        // the wide low stones come first and the top one last.
        const double rocks[][4] = {
            {28, 104, 13, 7}, {88, 104, 13, 7}, {42, 99, 18, 12}, {74, 100, 17, 11}, {58, 89, 16, 13}};
        for (const auto& r : rocks) {
            shadedBall(pile, r[0], r[1], r[2], r[3], p["golem_dark"], p["golem"], p["golem_light"]);
        }
        pile.fillEllipse(58, 78, 13, 3, p["ice"]);
        stack(out, pile, ink);
        PixelCanvas head(w, h);
        shadedBall(head, 54, 66, 15, 13, p["golem_dark"], p["golem"], p["golem_light"]);
        head.fillRect(44, 66, 6, 2, p["golem_dark"]);
        head.fillRect(56, 66, 6, 2, p["golem_dark"]);
        stack(out, head, ink);
        PixelCanvas crown(w, h);
        crown.fillRoundRect(78, 90, 18, 4, 2, p["gold"]);
        crystal(crown, p, 85, 91, 3, 9);
        crystal(crown, p, 92, 92, 2.5, 7);
        stack(out, crown, ink);
        return out;
    }

    double bodyDx = 0, bodyDy = 0, headDy = 0;
    // Shoulder, elbow and fist of the throwing arm (the one on the right, behind the body's centre).
    PointF elbow{94, 68}, fist{92, 84}, frontElbow{22, 68}, frontFist{24, 84};
    bool holding = false, squint = false, glow = true;
    int cracks = 0;
    if (attack) {
        struct Pose {
            PointF elbow, fist;
            double bodyDx, bodyDy;
            bool holding;
        };
        const Pose poses[6] = {{{96, 66}, {97, 84}, 2, 1, true},   {{100, 50}, {98, 30}, 3, 0, true},
                               {{88, 24}, {72, 15}, 2, -1, true},  {{62, 30}, {36, 24}, -3, 0, false},
                               {{60, 52}, {34, 66}, -4, 1, false}, {{88, 64}, {89, 82}, -1, 0, false}};
        // The fist travels from (97, 84) up to (98, 30), over the head at (72, 15) and out to (36,
        // 24). The holding flag goes false at that fourth pose, so the boulder vanishes from the
        // hand there.
        const Pose& q = poses[std::clamp(frame, 0, 5)];
        elbow = q.elbow;
        fist = q.fist;
        bodyDx = q.bodyDx;
        bodyDy = q.bodyDy;
        holding = q.holding;
    } else if (hit) {
        if (frame > 0) {
            bodyDx = 3;
            squint = true;
            cracks = 1;
        }
    } else if (dead) {
        const double sink[3] = {2, 6, 12}, drop[3] = {0, 5, 12};
        // Indexing without a clamp works because frames of 3 and above have already returned with
        // the pile.
        bodyDy = sink[frame];
        headDy = drop[frame];
        cracks = 2;
        glow = false;
        elbow = {96, 74 + bodyDy};
        // The fist is a ball 9 pixels in y radius, so stopping its centre 10 above the ground lets
        // it rest there instead of sinking through as the body sags.
        fist = {98, std::min(ground - 10, 90 + bodyDy * 1.2)};
        frontElbow = {20, 74 + bodyDy};
        frontFist = {18, std::min(ground - 10, 90 + bodyDy * 1.2)};
    } else {
        const double breathe[4] = {0, 1, 1, 0};
        bodyDy = breathe[frame % 4];
        elbow.y += bodyDy;
        fist.y += bodyDy;
        frontElbow.y += bodyDy;
        frontFist.y += bodyDy;
    }
    const double tx = 58 + bodyDx, ty = 66 + bodyDy;
    // The throwing arm's points in the attack and death poses are already final, so the body shift
    // is not added again. A hit does need it: in its second frame the body moves 3 right and the
    // fist goes from 92 to 95.
    if (!attack && !dead) {
        elbow.x += bodyDx;
        fist.x += bodyDx;
    }
    frontElbow.x += bodyDx;
    frontFist.x += bodyDx;

    for (double lx : {44.0, 72.0}) {
        PixelCanvas l(w, h);
        const double top = 84 + bodyDy;
        // The top of the leg follows only 30 percent of the body's sideways shift and the foot
        // none of it, so the golem leans over planted feet instead of sliding.
        l.fillRoundRect(lx - 9 + bodyDx * 0.3, top, 18, ground - top, 5, p["golem"]);
        l.fillRect(ipx(lx + 3 + bodyDx * 0.3), ipx(top + 3), 2, ipx(ground - top - 10), p["golem_light"]);
        l.fillRoundRect(lx - 11, ground - 7, 22, 7, 3, p["golem_dark"]);
        stack(out, l, ink);
    }
    {
        PixelCanvas torso(w, h);
        shadedBall(torso, tx, ty, 30, 26, p["golem_dark"], p["golem"], p["golem_light"]);
        // Snow along the shoulders and a glowing crystal heart.
        torso.fillEllipse(tx, ty - 22, 20, 5, p["ice"]);
        torso.fillEllipse(tx + 4, ty - 23, 10, 2, p["ice_light"]);
        torso.fillPolygon({{tx, ty - 8}, {tx + 6, ty}, {tx, ty + 9}, {tx - 6, ty}},
                          glow ? p["golem_eye"] : p["golem_dark"]);
        torso.fillPolygon({{tx, ty - 5}, {tx + 3, ty}, {tx, ty + 5}, {tx - 3, ty}}, glow ? p["ice_light"] : p["golem"]);
        // Seams between the stones it is built of.
        torso.line(ipx(tx - 26), ipx(ty + 2), ipx(tx - 12), ipx(ty + 6), p["golem_dark"]);
        torso.line(ipx(tx + 12), ipx(ty + 8), ipx(tx + 27), ipx(ty + 3), p["golem_dark"]);
        torso.line(ipx(tx - 6), ipx(ty + 14), ipx(tx + 8), ipx(ty + 18), p["golem_dark"]);
        // Cracks add up: a hit shows the first one, death shows both.
        if (cracks > 0) {
            torso.line(ipx(tx - 8), ipx(ty - 14), ipx(tx - 2), ipx(ty - 4), p["golem_dark"]);
            torso.line(ipx(tx - 2), ipx(ty - 4), ipx(tx - 9), ipx(ty + 6), p["golem_dark"]);
        }
        if (cracks > 1) {
            torso.line(ipx(tx + 10), ipx(ty - 16), ipx(tx + 4), ipx(ty + 2), p["golem_dark"]);
            torso.line(ipx(tx + 4), ipx(ty + 2), ipx(tx + 14), ipx(ty + 14), p["golem_dark"]);
        }
        // Icicles under its belly.
        for (double ix : {tx - 10, tx - 3, tx + 5}) {
            // The icicle to the right of the centre is 3 pixels shorter, which breaks the even
            // row. They are drawn before the torso is stacked and so share its ink line.
            torso.fillPolygon({{ix - 2, ty + 22}, {ix, ty + 30 - (ix > tx ? 3 : 0)}, {ix + 2, ty + 22}}, p["ice"]);
        }
        stack(out, torso, ink);
    }
    for (double side : {-1.0, 1.0}) {
        PixelCanvas s(w, h);
        const double sx = tx + side * 28, sy = ty - 20;
        shadedBall(s, sx, sy, 12, 10, p["golem_dark"], p["golem"], p["golem_light"]);
        s.fillEllipse(sx, sy - 6, 8, 3, p["ice"]);
        stack(out, s, ink);
        PixelCanvas c(w, h);
        crystal(c, p, sx + side * 3, sy - 6, 3, 10);
        crystal(c, p, sx + side * 9, sy - 3, 2.5, 7);
        stack(out, c, ink);
    }
    auto arm = [&](PointF shoulder, PointF el, PointF fi) {
        PixelCanvas a(w, h);
        // Upper arm and forearm share a canvas and thus one outline, with the forearm on top at
        // the elbow. The fist is stacked separately so that an ink line sets it off from the
        // wrist.
        capsule(a, shoulder.x, shoulder.y, el.x, el.y, 7, p["golem_dark"]);
        capsule(a, el.x, el.y, fi.x, fi.y, 6.5, p["golem"]);
        stack(out, a, ink);
        PixelCanvas f(w, h);
        shadedBall(f, fi.x, fi.y, 10, 9, p["golem_dark"], p["golem"], p["golem_light"]);
        f.line(ipx(fi.x - 6), ipx(fi.y + 1), ipx(fi.x + 2), ipx(fi.y + 1), p["golem_dark"]);
        stack(out, f, ink);
    };
    // This arm goes under the head and the throwing arm over it, so the raised fist can swing
    // across the face and crown without being hidden.
    arm({tx - 28, ty - 16}, frontElbow, frontFist);

    const double hx = 54 + bodyDx, hy = 34 + bodyDy + headDy;
    {
        PixelCanvas head(w, h);
        shadedBall(head, hx, hy, 15, 13, p["golem_dark"], p["golem"], p["golem_light"]);
        stack(out, head, ink);
    }
    {
        PixelCanvas crown(w, h);
        crown.fillRoundRect(hx - 12, hy - 11, 24, 4, 2, p["gold"]);
        crown.set(ipx(hx), ipx(hy - 10), p["heart"]);
        crystal(crown, p, hx, hy - 10, 4, 17);
        crystal(crown, p, hx - 9, hy - 9, 3, 10);
        crystal(crown, p, hx + 9, hy - 9, 3, 10);
        stack(out, crown, ink);
    }
    {
        PixelCanvas face(w, h);
        for (double ex : {hx - 8, hx + 2}) {
            // A wince and a dead golem both get slits, but the wince keeps the glowing colour
            // while death uses dark stone.
            if (squint || !glow) {
                face.fillRect(ipx(ex - 3), ipx(hy + 1), 6, 1, glow ? p["golem_eye"] : p["golem_dark"]);
            } else {
                face.fillEllipse(ex, hy + 1, 3, 2.2, p["golem_eye"]);
                face.set(ipx(ex - 1), ipx(hy + 1), p["ice_light"]);
            }
        }
        // A heavy brow of stone over the eyes, frowning toward the middle.
        face.line(ipx(hx - 12), ipx(hy - 4), ipx(hx - 4), ipx(hy - 1), p["golem_dark"]);
        face.line(ipx(hx - 1), ipx(hy - 1), ipx(hx + 6), ipx(hy - 4), p["golem_dark"]);
        face.line(ipx(hx - 9), ipx(hy + 7), ipx(hx - 5), ipx(hy + 8), ink);
        face.line(ipx(hx - 5), ipx(hy + 8), ipx(hx - 1), ipx(hy + 7), ink);
        face.line(ipx(hx - 1), ipx(hy + 7), ipx(hx + 3), ipx(hy + 8), ink);
        out.draw(face, 0, 0);
    }
    arm({tx + 28, ty - 16}, elbow, fist);
    // Drawn after the fist so that it sits on top of the hand. The turn grows by 0.4 radians a
    // frame, so the rock rolls a little as the arm lifts it.
    if (holding) { drawBoulder(out, fist.x - 2, fist.y - 12, 10, frame * 0.4); }
    if (attack && frame == 3) {
        // The swing's trail, from over its head down to the release.
        for (int k = 0; k < 3; ++k) {
            out.line(ipx(fist.x + 12 + k * 6), ipx(fist.y - 10 + k), ipx(fist.x + 22 + k * 8), ipx(fist.y - 8 + k * 3),
                     p["cloud"]);
        }
    }
    if (hit && frame == 0) { out.tint(p["flash"]); }
    return out;
}

// The ember fortress's flier: a round fire-bat with great crimson wings, dark horns, a crest of
// flame in a gold band and a fanged grin. Idle it glides with slow beats; flying it beats hard;
// diving it sweeps its wings back and shows its claws. Death: the flame goes out, it chars grey and
// its wings droop as smoke rises.
PixelCanvas BossPainter::flier(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool fly = tag == "fly", attack = tag == "attack", hit = tag == "hit", dead = tag == "death";
    // The gliding, flying and death tables have four entries and are indexed with this wrapped
    // frame. The dive clamps instead, so it holds its last swept-back pose.
    const int f = frame % 4;
    double lift = 0, spread = 1, dy = 0, cool = 0;
    bool squint = false, mouthOpen = false, clawsOut = false, streaks = false;
    if (fly) {
        // Body and wings move against each other: with the wings 22 up the body hangs 2 low, and
        // with them 14 down it is pushed 3 up.
        const double lifts[4] = {-22, -6, 14, -2}, bobs[4] = {2, 0, -3, -1};
        lift = lifts[f];
        dy = bobs[f];
    } else if (attack) {
        const double lifts[3] = {-16, -18, -18}, spreads[3] = {0.75, 0.62, 0.6};
        lift = lifts[std::clamp(frame, 0, 2)];
        spread = spreads[std::clamp(frame, 0, 2)];
        mouthOpen = clawsOut = true;
        squint = true;
        streaks = frame > 0;
    } else if (hit) {
        lift = frame == 0 ? -4 : 6;
        squint = frame > 0;
        dy = frame > 0 ? 2 : 0;
    } else if (dead) {
        const double lifts[4] = {4, 10, 14, 16}, cools[4] = {0.3, 0.6, 0.85, 1};
        lift = lifts[f];
        cool = cools[f];
        dy = f * 2.0;
    } else {
        const double lifts[4] = {0, -3, -6, -3}, bobs[4] = {0, -1, -2, -1};
        lift = lifts[f];
        dy = bobs[f];
    }
    // Death cools the fire to charcoal.
    auto col = [&](const char* name, const char* charred) { return Rgba::mix(p[name], p[charred], cool); };
    const double cx = 64, cy = 48 + dy;
    PixelCanvas out(w, h);

    auto wing = [&](double side, double span, bool far) {
        // Maps wing coordinates, with x pointing away from the body, onto the picture. The side
        // mirrors the wing and the span narrows it, so one set of points serves both wings.
        auto at = [&](double x, double y) { return PointF{cx + side * x * span, cy + y}; };
        const double s = spread;
        // The tip takes the full lift, the wrist 60 percent and the innermost finger 30, so the
        // wing bends instead of swinging like a board. At a lift of -22 the tip rises 22 pixels
        // and that finger 6.6.
        const PointF wrist = at(34 * s, -22 + lift * 0.6), tip = at(58 * s, -8 + lift);
        const PointF fingers[3] = {at(50 * s, 8 + lift * 0.8), at(34 * s, 14 + lift * 0.5),
                                   at(18 * s, 14 + lift * 0.3)};
        PixelCanvas l(w, h);
        // The points run around the edge in order; the ones between the fingers are pulled inward
        // to scallop the membrane. The first and last ignore lift and spread, which keeps the wing
        // attached to the body in every pose.
        l.fillPolygon({at(8, -10), wrist, tip, fingers[0], at(42 * s, 2 + lift * 0.6), fingers[1],
                       at(26 * s, 6 + lift * 0.4), fingers[2], at(6, 6)},
                      far ? col("wing_dark", "iron_dark") : col("wing", "iron"));
        l.fillPolygon({wrist, tip, fingers[0], at(42 * s, 2 + lift * 0.6)},
                      far ? col("wing", "iron") : col("wing_light", "iron_light"));
        const PointF root = at(7, -8);
        const Rgba bone = col("wing_dark", "iron_dark");
        l.line(ipx(root.x), ipx(root.y), ipx(wrist.x), ipx(wrist.y), bone);
        l.line(ipx(wrist.x), ipx(wrist.y), ipx(tip.x), ipx(tip.y), bone);
        for (const PointF& fg : fingers) { l.line(ipx(wrist.x), ipx(wrist.y), ipx(fg.x), ipx(fg.y), bone); }
        l.fillEllipse(wrist.x, wrist.y - 1, 1.5, 1.5, p["horn"]);
        stack(out, l, ink);
    };
    // The far wing is painted first and slightly narrower, behind everything. The near wing comes
    // after body and horns, but before the face, which must stay visible.
    wing(1, 0.9, true);
    {
        // A tail curling back behind, tipped with flame while it burns.
        PixelCanvas tail(w, h);
        capsule(tail, cx + 16, cy + 8, cx + 28, cy + 16, 3, col("ember_dark", "stone_dark"));
        capsule(tail, cx + 28, cy + 16, cx + 40, cy + 12, 2.2, col("ember_dark", "stone_dark"));
        stack(out, tail, ink);
        if (!dead) { flameTongue(out, p, cx + 43, cy + 13, 3.5, 9, frame); }
    }
    {
        PixelCanvas legs(w, h);
        const double reach = clawsOut ? -8 : 0;
        for (double lx : {cx - 6, cx + 5}) {
            // In a dive the legs swing 8 pixels forward and 2 up. The claws below repeat the same
            // offsets and start one pixel under the leg's end, so both places have to change
            // together.
            capsule(legs, lx, cy + 14, lx + reach - 1, cy + 24 - (clawsOut ? 2 : 0), 2.8,
                    col("ember_dark", "stone_dark"));
        }
        stack(out, legs, ink);
        PixelCanvas claws(w, h);
        for (double lx : {cx - 6, cx + 5}) {
            const double fx = lx + reach - 1, fy = cy + 25 - (clawsOut ? 2 : 0);
            for (int k = -1; k <= 1; ++k) {
                claws.line(ipx(fx + k * 2), ipx(fy), ipx(fx + k * 2 - 1), ipx(fy + 3), p["horn"]);
            }
        }
        stack(out, claws, ink);
    }
    {
        PixelCanvas body(w, h);
        shadedBall(body, cx, cy, 23, 21, col("ember_dark", "stone_dark"), col("ember", "stone"),
                   col("ember_light", "stone_light"));
        body.fillEllipse(cx - 3, cy + 9, 13, 9, col("ember_belly", "stone_light"));
        stack(out, body, ink);
    }
    auto hornAt = [&](double bx, double by, double lean) {
        PixelCanvas l(w, h);
        l.fillPolygon({{bx - 4, by + 2},
                       {bx + lean * 0.5 - 2, by - 8},
                       {bx + lean, by - 17},
                       {bx + lean * 0.4 + 2, by - 8},
                       {bx + 4, by + 1}},
                      p["ember_shoe"]);
        l.line(ipx(bx + lean * 0.3), ipx(by - 4), ipx(bx + lean * 0.7), ipx(by - 12), p["ember_shoe_light"]);
        stack(out, l, ink);
    };
    hornAt(cx + 8, cy - 15, 8);
    // The crest burns at full size in life, at half size in the first death frame, and is gone
    // after that. It is painted before the gold band, which hides the base of the flames.
    if (!dead || f == 0) {
        const double crest = dead ? 0.5 : 1;
        flameTongue(out, p, cx + 1, cy - 14, 5 * crest, 18 * crest, frame);
        flameTongue(out, p, cx - 4, cy - 14, 3.5 * crest, 12 * crest, frame + 1);
        flameTongue(out, p, cx + 6, cy - 14, 3.5 * crest, 11 * crest, frame + 1);
    }
    {
        PixelCanvas band(w, h);
        band.fillRoundRect(cx - 9, cy - 17, 19, 5, 2, col("gold", "brass_dark"));
        band.set(ipx(cx), ipx(cy - 15), p["gem"]);
        band.set(ipx(cx - 6), ipx(cy - 15), p["coin_light"]);
        band.set(ipx(cx + 6), ipx(cy - 15), p["coin_light"]);
        stack(out, band, ink);
    }
    hornAt(cx - 10, cy - 14, -10);
    wing(-1, 1, false);
    {
        PixelCanvas face(w, h);
        for (double ex : {cx - 10.0, cx}) {
            const double ey = cy - 3;
            if (dead) {
                face.line(ipx(ex - 2), ipx(ey - 2), ipx(ex + 2), ipx(ey + 2), ink);
                face.line(ipx(ex - 2), ipx(ey + 2), ipx(ex + 2), ipx(ey - 2), ink);
            } else if (squint) {
                face.fillRect(ipx(ex - 3), ipx(ey), 6, 2, p["flame_light"]);
                face.set(ipx(ex - 1), ipx(ey), ink);
            } else {
                face.fillEllipse(ex, ey, 3.2, 3.8, p["flame_light"]);
                face.fillRect(ipx(ex - 1), ipx(ey - 2), 1, 5, ink);
            }
        }
        // Brows slanting down to the middle: it is always cross.
        face.line(ipx(cx - 15), ipx(cy - 9), ipx(cx - 7), ipx(cy - 6), ink);
        face.line(ipx(cx - 3), ipx(cy - 6), ipx(cx + 4), ipx(cy - 9), ink);
        const double my = cy + 6;
        if (mouthOpen) {
            face.fillEllipse(cx - 6, my + 2, 6, 3.5, p["ember_dark"]);
            face.fillEllipse(cx - 6, my + 3, 3, 1.5, p["heart"]);
        } else {
            face.line(ipx(cx - 12), ipx(my), ipx(cx), ipx(my + 1), ink);
        }
        for (double fx : {cx - 10.0, cx - 2.0}) {
            // The fangs are drawn for the closed mouth as well, so they hang over the mouth line
            // in every pose.
            face.fillPolygon({{fx - 1.5, my + 0.5}, {fx, my + 4}, {fx + 1.5, my + 0.5}}, p["flash"]);
        }
        out.draw(face, 0, 0);
    }
    if (streaks) {
        for (int k = 0; k < 4; ++k) {
            const double y = cy - 12 + k * 8;
            out.line(ipx(cx + 30 + k * 3), ipx(y), ipx(cx + 46 + k * 4), ipx(y - 6),
                     k % 2 ? p["flame_light"] : p["spark"]);
        }
    }
    if (dead && f > 0) {
        PixelCanvas smoke(w, h);
        for (int k = 0; k < f + 1; ++k) {
            // The rise of 2 pixels a frame cancels the body's own sinking: cy is 48 + 2f, so sy
            // comes to 28 - 4k. The puffs hang at fixed heights while the body drops away below,
            // and the column gains one puff per frame.
            const double sx = cx - 6 + k * 7, sy = cy - 20 - k * 4 - f * 2;
            smoke.fillEllipse(sx, sy, 3.5 + k * 0.5, 3 + k * 0.5, p["cloud_shade"].withAlpha(200));
        }
        // The smoke is edged in dark stone instead of ink, for a softer outline than the solid
        // parts have.
        stack(out, smoke, p["stone_dark"]);
    }
    if (hit && frame == 0) { out.tint(p["flash"]); }
    return out;
}

// The golem's boulder in flight, a quarter turn a frame, so the spin loops.
PixelCanvas BossPainter::boulder(int frame, int w, int h) const {
    PixelCanvas out(w, h);
    // The 3 pixels taken off the radius leave room for the ink line around the rock: a 32 by 32
    // frame gives a centre of 16 and a radius of 13.
    drawBoulder(out, w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 3, frame * kPi / 2);
    return out;
}

// The arena's portcullis: riveted iron bars and cross-beams ending in spear points, with the gold
// seal of the boss in the middle.
PixelCanvas BossPainter::gate(int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    PixelCanvas l(w, h);
    // Left edges of three bars, each 5 pixels wide. The outer two leave two free columns on either
    // side: the right bar ends at column w - 3.
    const int bars[3] = {2, w / 2 - 3, w - 7};
    for (int x : bars) {
        l.fillRect(x, 1, 5, h - 11, p["iron"]);
        l.fillRect(x, 1, 1, h - 11, p["iron_light"]);
        l.fillRect(x + 4, 1, 1, h - 11, p["iron_dark"]);
        l.fillPolygon({{x - 0.5, h - 10.0}, {x + 2.5, h - 2.0}, {x + 5.5, h - 10.0}}, p["iron_light"]);
    }
    // Beams repeat every 38 pixels as long as all 5 rows end above the spear points. With h = 96
    // they sit at 4 and 42; the next, at 80, would reach 85 and fails the limit of 84.
    for (int y = 4; y + 5 < h - 12; y += 38) {
        l.fillRect(1, y, w - 2, 5, p["iron"]);
        l.fillRect(1, y, w - 2, 1, p["iron_light"]);
        l.fillRect(1, y + 4, w - 2, 1, p["iron_dark"]);
        // The rivet lands in the middle of the 5 by 5 square where bar and beam cross.
        for (int x : bars) { l.set(x + 2, y + 2, p["metal_light"]); }
    }
    const double sy = h / 2.0;
    l.fillPolygon({{w / 2.0, sy - 7}, {w / 2.0 + 6, sy}, {w / 2.0, sy + 7}, {w / 2.0 - 6, sy}}, p["gold"]);
    l.fillPolygon({{w / 2.0, sy - 3}, {w / 2.0 + 3, sy}, {w / 2.0, sy + 3}, {w / 2.0 - 3, sy}}, p["heart"]);
    // Bars, beams and seal share one canvas and are outlined once, so no ink line cuts through the
    // crossings and the gate reads as a single piece.
    stack(out, l, p["outline"]);
    return out;
}

}  // namespace cloudhop
