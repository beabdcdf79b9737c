/*
 * Draws each creature frame in code, one method per kind, with the sheet name choosing the method.
 * emit hands paint to emitSheetList as a callback, and paint passes the tag and frame on, where
 * the method picks a pose from them. Parts are painted on blank canvases of the frame's size and
 * laid over the result from back to front, so the order of the blocks decides what hides what. The
 * three fire creatures share tongue for their flames. Nothing is kept between frames: the same
 * arguments give the same picture.
 */
#include "artgen/CreaturePainter.h"

#include <cmath>
#include <vector>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

// Rounds down rather than towards zero, so -0.5 lands on -1 and not on 0, and shapes keep their
// spacing across the canvas edge.
int ipx(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

// Only a reference is kept, so the context must outlive the painter.
CreaturePainter::CreaturePainter(const ArtContext& ctx) : ctx_(ctx) {}

PixelCanvas CreaturePainter::paint(const std::string& sheet, const std::string& tag, int frame, int w, int h) const {
    if (sheet == "bird") { return bird(tag, frame, w, h); }
    if (sheet == "fish") { return fish(tag, frame, w, h, false); }
    if (sheet == "ambushfish") { return fish(tag, frame, w, h, true); }
    if (sheet == "fireball") { return fireball(frame, w, h); }
    if (sheet == "fireevil") { return fireEvil(frame, w, h); }
    if (sheet == "flame") { return flame(tag, frame, w, h); }
    if (sheet == "stone") { return stone(frame, w, h); }
    if (sheet == "hanger") { return hanger(tag, frame, w, h); }
    // A sheet listed in the JSON without a branch above stops the run here instead of giving an
    // empty picture.
    throw ContentError("assets-src/art/sprites.json", "creatures." + sheet, "", "no painter for this sheet");
}

void CreaturePainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("creatures"),
        [this](const std::string& sheet, const std::string& tag, int frame, int, int w, int h) {
            // The unnamed argument is the frame count, which no creature needs: the cycles wrap by
            // remainder.
            return paint(sheet, tag, frame, w, h);
        },
        out);
}

// A round plum bird with a big beak pointing left and wings that beat up and down. Hit: squashed
// white flash; die: upside down with crossed eyes.
PixelCanvas CreaturePainter::bird(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool hit = tag == "hit", dead = tag == "die";
    // The wrap keeps the index inside wingLift however many frames the tag has.
    const int f = frame % 4;
    // Added to y, which grows downwards: -7 is the wing at its highest, 4 at its lowest.
    const double wingLift[4] = {-7, -2, 4, -2};
    PixelCanvas out(w, h);
    // Outlines the layer by itself before laying it on, so the line also shows where two parts
    // overlap.
    auto stack = [&](PixelCanvas& l) {
        l.outline(ink);
        out.draw(l, 0, 0);
    };
    // The body sinks a pixel on frame 2, when the wings are lowest. Every other part is placed
    // from cx and cy and moves along.
    const double cx = 17, cy = 17 + (tag == "flap" ? (f == 2 ? 1 : 0) : 0);
    {
        PixelCanvas wing(w, h);
        const double lift = tag == "flap" ? wingLift[f] : -3;
        // Only the two outer corners take the lift, so the wing swings from a fixed root. The
        // upper tip is at y 8 on frame 0 (17 - 7 - 2) and at y 20 on frame 2 (18 + 4 - 2).
        wing.fillPolygon({{cx + 1, cy - 1}, {cx + 12, cy + lift - 2}, {cx + 9, cy + lift + 3}, {cx + 2, cy + 3}},
                         p["monster_dark"]);
        stack(wing);
    }
    {
        PixelCanvas body(w, h);
        body.fillEllipse(cx, cy, hit ? 9 : 8, hit ? 6.5 : 7.5, hit ? p["flash"] : p["monster"]);
        body.fillEllipse(cx + 1, cy + 3, 5, 3, p["monster_light"]);
        // Tail feathers behind (right).
        body.fillPolygon({{cx + 7, cy - 2}, {cx + 13, cy - 5}, {cx + 12, cy + 1}}, p["monster_dark"]);
        stack(body);
    }
    {
        PixelCanvas beak(w, h);
        beak.fillPolygon({{cx - 7, cy - 2}, {cx - 14, cy + 1}, {cx - 7, cy + 3}}, p["coin"]);
        stack(beak);
    }
    PixelCanvas eye(w, h);
    // The cross is already in the outline colour, so this branch returns before the eye gets an
    // outline.
    if (dead) {
        eye.line(ipx(cx - 5), ipx(cy - 5), ipx(cx - 2), ipx(cy - 2), ink);
        eye.line(ipx(cx - 5), ipx(cy - 2), ipx(cx - 2), ipx(cy - 5), ink);
        out.draw(eye, 0, 0);
        return out;
    }
    eye.fillEllipse(cx - 3.5, cy - 3.5, 2.2, 2.2, p["eye"]);
    eye.set(ipx(cx - 4.5), ipx(cy - 3.5), p["pupil"]);
    eye.outline(ink);
    out.draw(eye, 0, 0);
    return out;
}

// A teal fish arching out of the water, mouth open to the left. The ambush fish is darker with a
// spiny fin and teeth; its leap stretches it long, and dead it shows its pale belly.
PixelCanvas CreaturePainter::fish(const std::string& tag, int frame, int w, int h, bool spiny) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool dead = tag == "die";
    // Lengthens the body at both ends. The tail and mouth below add the same amount to stay
    // attached, while the eye keeps its place.
    const double stretch = tag == "leap" ? 2 : 0;
    const double swish = frame % 2 == 0 ? -2 : 2;
    PixelCanvas out(w, h);
    auto stack = [&](PixelCanvas& l) {
        l.outline(ink);
        out.draw(l, 0, 0);
    };
    // Left of centre, so the tail stays inside the frame even stretched in the leap.
    const double cx = 13, cy = 16;
    const Rgba body = spiny ? p["grunt_dark"] : p["grunt"];
    if (spiny) {
        PixelCanvas fin(w, h);
        for (int k = 0; k < 4; ++k) {
            const double x = cx - 5 + k * 3.5;
            fin.fillPolygon({{x, cy - 5}, {x + 1.5, cy - 11}, {x + 3, cy - 5}}, p["spike"]);
        }
        stack(fin);
    }
    {
        PixelCanvas tail(w, h);
        // The root sits one pixel inside the body's end, stretched or not, so no gap opens. Only
        // the two tips swish. In the leap they reach x 30 (13 + 15 + 2).
        tail.fillPolygon(
            {{cx + 9 + stretch, cy}, {cx + 15 + stretch, cy - 6 + swish}, {cx + 15 + stretch, cy + 6 + swish}}, body);
        stack(tail);
    }
    {
        PixelCanvas b(w, h);
        b.fillEllipse(cx, cy, 10 + stretch, 6.5, dead ? p["grunt_light"] : body);
        b.fillEllipse(cx, cy + 3, 7 + stretch, 2.5, p["grunt_light"]);
        stack(b);
    }
    // Laid on without an outline, which would swamp the one-pixel mouth and teeth.
    PixelCanvas face(w, h);
    face.fillEllipse(cx - 6, cy - 2, 2, 2, p["eye"]);
    face.set(ipx(cx - 7), ipx(cy - 2), dead ? ink : p["pupil"]);
    face.fillRect(ipx(cx - 10 - stretch), ipx(cy + 1), 4, 1, ink);
    if (spiny) {
        // The teeth hang one row under the mouth, below its second and fourth pixels.
        face.set(ipx(cx - 9 - stretch), ipx(cy + 2), p["flash"]);
        face.set(ipx(cx - 7 - stretch), ipx(cy + 2), p["flash"]);
    }
    out.draw(face, 0, 0);
    return out;
}

// `base` is the y of the foot and `half` is half the width there. The ellipse rounds off the foot,
// reaching only a tenth of `half` below `base`.
void CreaturePainter::tongue(PixelCanvas& out, double cx, double base, double half, double tall, int frame) const {
    const Palette& p = ctx_.palette;
    // The tip changes sides every frame. A caller that passes frame + 1 gets a tongue leaning the
    // opposite way.
    const double lean = frame % 2 == 0 ? -1.5 : 1.5;
    PixelCanvas l(out.width(), out.height());
    l.fillPolygon({{cx - half, base}, {cx + lean, base - tall}, {cx + half, base}}, p["ember"]);
    l.fillEllipse(cx, base - half * 0.8, half, half * 0.9, p["ember"]);
    // The bright heart has half the width, about 60% of the height and half the lean, so it stays
    // within the outer flame as it sways.
    l.fillPolygon({{cx - half * 0.5, base - 1}, {cx + lean * 0.5, base - tall * 0.6}, {cx + half * 0.5, base - 1}},
                  p["flame_light"]);
    l.outline(p["ember_dark"]);
    out.draw(l, 0, 0);
}

// A ball of fire with a flickering crown, drawn rising (the game turns it upside down as it falls).
PixelCanvas CreaturePainter::fireball(int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // The tip is at y 1 for any frame height, (h - 3) - (h - 4), which leaves a row for the
    // outline.
    tongue(out, w / 2.0, h - 3.0, 5.5, h - 4.0, frame);
    PixelCanvas core(w, h);
    core.fillEllipse(w / 2.0, h - 7.0, 4, 4, p["flame"]);
    core.fillEllipse(w / 2.0 - 1, h - 8.0, 1.5, 1.5, p["spark"]);
    out.draw(core, 0, 0);
    return out;
}

// A little flame creature running left: two flickering tongues for a head, angry eyes and
// scurrying ember feet.
PixelCanvas CreaturePainter::fireEvil(int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    PixelCanvas out(w, h);
    const int f = frame % 4;
    {
        PixelCanvas feet(w, h);
        // The feet move in opposition: centred on x 10 and 22 in frame 0, on 14 and 18 in frame 2,
        // and on 12 and 20 between.
        const double step = f == 0 ? -2 : (f == 2 ? 2 : 0);
        feet.fillEllipse(12 + step, 28, 3, 2, p["ember_dark"]);
        feet.fillEllipse(20 - step, 28, 3, 2, p["ember_dark"]);
        feet.outline(ink);
        out.draw(feet, 0, 0);
    }
    tongue(out, 19, 27, 8, 22, frame);
    // The front tongue leans against the back one and switches between 18 and 20 high, so the two
    // never flicker in step.
    tongue(out, 12, 27, 7, 18 + (f % 2) * 2, frame + 1);
    PixelCanvas eyes(w, h);
    for (double x : {11.0, 16.0}) {
        eyes.fillEllipse(x, 19, 1.8, 2.2, p["flash"]);
        eyes.set(ipx(x - 1), 19, p["pupil"]);
    }
    // The inner ends of the brows are a pixel lower than the outer ones, which makes the frown.
    eyes.line(9, 16, 13, 17, ink);
    eyes.line(14, 17, 18, 16, ink);
    out.draw(eyes, 0, 0);
    return out;
}

// A metal nozzle in the floor; burning, a tall jet of fire roars out of it.
PixelCanvas CreaturePainter::flame(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    if (tag == "burn") {
        // Shares of the height above the nozzle. With h = 64, frame 1 gives 56 * 0.9 = 50.4
        // pixels.
        const double heights[4] = {0.55, 0.9, 0.8, 0.95};
        tongue(out, w / 2.0, h - 8.0, 7, (h - 8) * heights[frame % 4], frame);
        // The side tongue takes the next frame's height, cut to 60%, so it peaks at a different
        // moment from the main jet.
        tongue(out, w / 2.0 - 3, h - 8.0, 4, (h - 8) * heights[(frame + 1) % 4] * 0.6, frame + 1);
    }
    // Painted last to cover the foot of the flames.
    PixelCanvas nozzle(w, h);
    nozzle.fillRoundRect(w / 2.0 - 8, h - 8.0, 16, 8, 2, p["metal"]);
    nozzle.fillRect(w / 2 - 6, h - 7, 12, 2, p["metal_light"]);
    nozzle.fillRect(w / 2 - 4, h - 9, 8, 2, p["metal_dark"]);
    nozzle.outline(p["outline"]);
    out.draw(nozzle, 0, 0);
    return out;
}

// A craggy grey rock, spinning as it flies.
PixelCanvas CreaturePainter::stone(int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    const double a0 = frame * 0.8;
    std::vector<PointF> pts;
    // Uneven corner distances make the rock craggy and its turning visible. The longest is 6.8, so
    // a frame needs about 16 pixels each way to hold it with its outline.
    const double radii[7] = {6.5, 5.2, 6.8, 5.5, 6.2, 5.0, 6.6};
    for (int k = 0; k < 7; ++k) {
        const double a = a0 + k * 2 * 3.14159265358979 / 7;
        pts.push_back({w / 2.0 + std::cos(a) * radii[k], h / 2.0 + std::sin(a) * radii[k]});
    }
    out.fillPolygon(pts, p["stone"]);
    // The light and dark spots don't turn with the corners, so the light keeps coming from the
    // upper left.
    out.fillEllipse(w / 2.0 - 2, h / 2.0 - 2, 2, 1.5, p["stone_light"]);
    out.fillEllipse(w / 2.0 + 2, h / 2.0 + 2, 1.5, 1, p["stone_dark"]);
    out.outline(p["outline"]);
    return out;
}

// A fat plum spider hanging head down: eight legs curled while it waits, splayed as it falls;
// dead, legs up and eyes crossed.
PixelCanvas CreaturePainter::hanger(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool falling = tag == "fall", dead = tag == "die";
    PixelCanvas out(w, h);
    const double cx = w / 2.0, cy = h / 2.0 + 1;
    const double wiggle = tag == "idle" ? (frame % 2 == 0 ? -1 : 1) : 0;
    PixelCanvas legs(w, h);
    for (int side : {-1, 1}) {
        for (int k = 0; k < 4; ++k) {
            const double y = cy - 4 + k * 2.8;
            const double reach = falling ? 14 : 10;
            // Sets how far the tip is from the leg's root. Idle, even and odd legs take turns: 5
            // and 3 pixels below on even frames, 3 and 5 on odd ones. Dead, the sign flips and
            // each tip is 4 above.
            const double tipY = y + (falling ? -3 + k : 4 + wiggle * (k % 2 ? 1 : -1)) * (dead ? -1 : 1);
            // Each leg is two lines meeting at a knee, 70% of the way out and 3 pixels above the
            // root.
            legs.line(ipx(cx), ipx(y), ipx(cx + side * reach * 0.7), ipx(y - 3), p["monster_dark"]);
            legs.line(ipx(cx + side * reach * 0.7), ipx(y - 3), ipx(cx + side * reach), ipx(tipY), p["monster_dark"]);
        }
    }
    // All eight legs share one canvas, so they get one common outline.
    legs.outline(ink);
    out.draw(legs, 0, 0);
    PixelCanvas body(w, h);
    body.fillEllipse(cx, cy - 2, 7, 7.5, p["monster"]);
    // The lower ellipse is the head; the eyes are placed on it.
    body.fillEllipse(cx, cy + 6, 4.5, 3.5, p["monster_dark"]);
    body.fillEllipse(cx - 2, cy - 5, 2, 1.5, p["monster_light"]);
    body.outline(ink);
    out.draw(body, 0, 0);
    PixelCanvas eyes(w, h);
    for (double x : {cx - 2.5, cx + 2.5}) {
        if (dead) {
            eyes.line(ipx(x - 1), ipx(cy + 5), ipx(x + 1), ipx(cy + 7), ink);
            eyes.line(ipx(x - 1), ipx(cy + 7), ipx(x + 1), ipx(cy + 5), ink);
        } else {
            eyes.fillEllipse(x, cy + 6, 1.6, 1.6, p["eye"]);
            eyes.set(ipx(x), ipx(cy + 7), p["pupil"]);
        }
    }
    out.draw(eyes, 0, 0);
    return out;
}

}  // namespace cloudhop
