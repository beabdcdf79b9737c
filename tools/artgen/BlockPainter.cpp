/*
 * Paints the frames of the block, debris and spring sheets. emit() hands the sheet list a callback
 * to paint(), which turns a tag and frame number into simple drawing parameters: a lift in pixels,
 * a crack or a stretch. The drawing methods build parts on separate canvases, outline them there
 * and then layer them, because an outline follows everything its canvas already holds. Canvas
 * sizes come from the list, but many offsets are fixed pixel counts, so a new size needs a look at
 * each shape.
 */
#include "artgen/BlockPainter.h"

#include <algorithm>
#include <cmath>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

BlockPainter::BlockPainter(const ArtContext& ctx) : ctx_(ctx) {}

PixelCanvas BlockPainter::paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w,
                                int h) const {
    // With four frames a bumped brick is lifted by 4, 3, 2 and 1 px, and only frame 0 shows the
    // crack.
    if (sheet == "block") {
        // The bump lifts the block and settles it back over its frames.
        if (tag == "bump") { return brick(frames - frame, frame == 0, w, h); }
        // The rock moves only on frame 0, by 1 px; the lift also switches its star to the brighter
        // colour.
        if (tag == "rock_bump") { return rock(false, frame == 0 ? 1 : 0, w, h); }
        if (tag == "rock" || tag == "used") { return rock(tag == "used", 0, w, h); }
        // Any other tag of this sheet gets the brick at rest without an error, whereas an unknown
        // sheet throws.
        return brick(0, false, w, h);
    }
    if (sheet == "debris") { return debris(frame, w, h); }
    if (sheet == "spring") {
        // Pushing: squashed, thrown out past its rest length, then settling.
        static const double kPush[] = {0.55, 1.35, 1.15, 0.95, 1.0};
        // Frames past the fifth hold the last entry, 1.0, so a longer push ends at rest instead of
        // reading beyond the table.
        return spring(tag == "push" ? kPush[std::min(frame, 4)] : 1.0, w, h);
    }
    throw ContentError("assets-src/art/sprites.json", "blocks." + sheet, "", "no painter for this sheet");
}

void BlockPainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("blocks"),
        [this](const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) {
            return paint(sheet, tag, frame, frames, w, h);
        },
        out);
}

PixelCanvas BlockPainter::brick(int lift, bool cracked, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // Brick courses in mortar inside a dark rim; a bumped block rises by `lift` px and shows a crack.
    const int top = 2 - lift, bottom = h - 2 - lift;
    PixelCanvas b(w, h);
    // Leaves one column free on each side for the outline.
    b.fillRect(1, top, w - 2, bottom - top, p["mortar"]);
    const int course = 7;
    for (int row = 0; top + 1 + row * course < bottom - 1; ++row) {
        // A course is 6 px of brick and 1 px of mortar; the last one is cut short at the rim.
        const int y0 = top + 1 + row * course, y1 = std::min(bottom - 1, y0 + course - 1);
        const int shift = row % 2 == 0 ? 0 : 7;
        // Odd rows start 7 px to the left, half the 14 px brick spacing, so their first brick is
        // cut to a stub covering columns 2 to 5.
        for (int bx = -shift; bx < w; bx += 14) {
            const int x0 = std::max(2, bx + 1), x1 = std::min(w - 2, bx + 13);
            // Skips a brick that lies wholly in the rim. At w = 16 the one at bx = 14 would run
            // from 15 to 14.
            if (x1 <= x0) { continue; }
            b.fillRect(x0, y0, x1 - x0, y1 - y0, p["brick"]);
            b.fillRect(x0, y0, x1 - x0, 1, p["brick_light"]);
            b.fillRect(x0, y1 - 1, x1 - x0, 1, p["brick_dark"]);
        }
    }
    if (cracked) {
        const int cx = w / 2;
        const int pts[][2] = {
            {cx, top + 1}, {cx - 1, top + 4}, {cx + 1, top + 7}, {cx - 1, top + 10}, {cx + 2, top + 13}};
        for (size_t i = 0; i + 1 < std::size(pts); ++i) {
            b.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], p["outline"]);
        }
    }
    b.outline(p["outline"]);
    out.draw(b, 0, 0);
    return out;
}

PixelCanvas BlockPainter::rock(bool used, int lift, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A bevelled stone block: lit top-left, shaded bottom-right. Intact it carries a golden star (there
    // is something inside); used up it is plain, darker and riveted.
    PixelCanvas b(w, h);
    b.fillRoundRect(1, 1, w - 2, h - 2, 3, used ? p["stone_dark"] : p["stone"]);
    b.fillRect(3, 2, w - 6, 2, used ? p["stone"] : p["stone_light"]);
    b.fillRect(2, 3, 2, h - 6, used ? p["stone"] : p["stone_light"]);
    b.fillRect(3, h - 4, w - 6, 2, used ? p["metal_dark"] : p["stone_dark"]);
    b.fillRect(w - 4, 3, 2, h - 6, used ? p["metal_dark"] : p["stone_dark"]);
    const double cx = w / 2.0, cy = h / 2.0;
    if (used) {
        // Mirrored positions: at w = 32 the columns are 6 and 25, each 6 px in from its edge.
        const int rivets[][2] = {{6, 6}, {w - 7, 6}, {6, h - 7}, {w - 7, h - 7}};
        for (const auto& r : rivets) {
            b.set(r[0], r[1], p["stone"]);
            b.set(r[0] + 1, r[1] + 1, p["outline"]);
        }
    } else {
        std::vector<PointF> star;
        for (int i = 0; i < 10; ++i) {
            // Starts at -90 degrees, which points up because y grows downwards, and turns 36
            // degrees per step. Even steps are tips at radius 8.5 and odd ones notches at 3.8.
            const double a = -3.14159265358979323846 / 2 + 3.14159265358979323846 * i / 5, rr = i % 2 == 0 ? 8.5 : 3.8;
            star.push_back({cx + rr * std::cos(a), cy + 0.5 + rr * std::sin(a)});
        }
        PixelCanvas s(w, h);
        s.fillPolygon(star, lift > 0 ? p["spark_hot"] : p["gold"]);
        s.fillEllipse(cx - 1.5, cy - 1.5, 1.6, 1.6, p["coin_light"]);
        s.outline(p["outline"]);
        b.draw(s, 0, 0);
    }
    b.outline(p["outline"]);
    out.draw(b, 0, -lift);  // a bumped block jumps up and settles back
    return out;
}

PixelCanvas BlockPainter::debris(int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // Broken pieces of brick, each frame a different chunk so a shower of them looks varied.
    static const std::vector<std::vector<PointF>> kShapes = {
        {{2, 4}, {11, 2}, {13, 9}, {5, 12}},
        {{3, 3}, {12, 5}, {10, 12}, {2, 10}},
        {{4, 2}, {13, 4}, {12, 11}, {6, 13}, {2, 8}},
        {{3, 5}, {9, 2}, {13, 7}, {8, 12}},
    };
    // The shapes repeat after four frames, so frame 5 uses the second one again.
    const auto& shape = kShapes[static_cast<size_t>(frame) % kShapes.size()];
    std::vector<PointF> pts;
    // The corners are given on a 16 by 16 grid and scaled to the frame: at 32 px, {11, 2} becomes
    // {22, 4}.
    const double kx = w / 16.0, ky = h / 16.0;
    for (const PointF& q : shape) { pts.push_back({q.x * kx, q.y * ky}); }
    PixelCanvas b(w, h);
    b.fillPolygon(pts, p["brick"]);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (b.at(x, y).clear()) { continue; }
            // The lit test comes first, so a pixel exposed on both sides turns light. Recolouring
            // in place is fine here because the tests ask only whether a neighbour is clear, and
            // no pixel is cleared.
            if (b.at(x, y - 1).clear() || b.at(x - 1, y).clear()) {
                b.set(x, y, p["brick_light"]);
            } else if (b.at(x, y + 1).clear() || b.at(x + 1, y).clear()) {
                b.set(x, y, p["brick_dark"]);
            }
        }
    }
    if (frame % 2 == 1) { b.fillRect(static_cast<int>(5 * kx), static_cast<int>(7 * ky), 4, 1, p["mortar"]); }
    b.outline(p["outline"]);
    out.draw(b, 0, 0);
    return out;
}

PixelCanvas BlockPainter::spring(double stretch, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A base plate, a zig-zag coil and a red pad on top; `stretch` scales the coil's height.
    const int baseTop = h - 6, restCoil = 12;
    // The pad rides on this height. A stretch of 0.55 gives 7 px and 1.35 gives 16 px, which puts
    // the top of the pad at h - 28, so the frame must be taller than that to leave room for its
    // outline.
    const int coil = std::max(3, static_cast<int>(std::lround(restCoil * stretch)));
    const int padBottom = baseTop - coil;
    PixelCanvas base(w, h);
    base.fillRoundRect(4, baseTop, w - 8, 5, 1.5, p["metal"]);
    base.fillRect(5, baseTop, w - 10, 1, p["metal_light"]);
    base.fillRect(5, baseTop + 3, w - 10, 1, p["metal_dark"]);
    base.outline(p["outline"]);
    PixelCanvas coilLayer(w, h);
    const int turns = 4, cx = w / 2, half = 7;
    for (int i = 0; i < turns * 2; ++i) {
        // Multiplying before dividing spreads the rounding over the strokes: a 12 px coil has
        // joints at 0, 1, 3, 4, 6, 7, 9, 10 and 12, so the last stroke ends exactly at the pad.
        const int ya = baseTop - i * coil / (turns * 2), yb = baseTop - (i + 1) * coil / (turns * 2);
        const int xa = i % 2 == 0 ? cx - half : cx + half, xb = i % 2 == 0 ? cx + half : cx - half;
        coilLayer.line(xa, ya, xb, yb, p["coil"]);
        // A second line one pixel higher thickens the stroke, and its darker colour on every other
        // stroke sets the turns apart.
        coilLayer.line(xa, ya - 1, xb, yb - 1, i % 2 == 0 ? p["coil"] : p["coil_dark"]);
    }
    coilLayer.outline(p["outline"]);
    PixelCanvas pad(w, h);
    pad.fillRoundRect(3, padBottom - 6, w - 6, 6, 2, p["spring"]);
    pad.fillRect(5, padBottom - 5, w - 10, 1, p["spring_light"]);
    pad.fillRect(5, padBottom - 2, w - 10, 1, p["spring_dark"]);
    pad.outline(p["outline"]);
    // The order matters: the coil's foot covers the plate, and the pad covers the coil's upper
    // end.
    out.draw(base, 0, 0);
    out.draw(coilLayer, 0, 0);
    out.draw(pad, 0, 0);
    return out;
}

}  // namespace cloudhop
