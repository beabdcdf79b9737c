/*
 * Paints the pickups, flags, platforms and liquid textures of the level in code, one frame at a
 * time. emit hands the sheet list a callback, and paint picks the method by sheet name. Animated
 * props derive their shapes from frame and frames, while platform, crate and the two liquids
 * depend on size and palette alone. Pieces that need their own ink line are outlined on separate
 * canvases and then drawn from back to front.
 */
#include "artgen/PropPainter.h"

#include <cmath>
#include <stdexcept>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

PropPainter::PropPainter(const ArtContext& ctx) : ctx_(ctx) {}

// The tag matters to two sheets only: active raises the checkpoint's flag, and projectile picks
// the flying round over the pickup; another tag gives the other look. A sheet listed in the data
// without a branch here ends in a ContentError instead of an empty picture.
PixelCanvas PropPainter::paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w,
                               int h) const {
    if (sheet == "checkpoint") { return checkpoint(tag == "active", frame, frames, w, h); }
    if (sheet == "finish") { return finish(frame, frames, w, h); }
    if (sheet == "platform") { return platform(w, h); }
    if (sheet == "crate") { return crate(w, h); }
    if (sheet == "coin") { return coin(frame, frames, w, h); }
    if (sheet == "heart") { return heart(frame, frames, w, h); }
    if (sheet == "bullet") { return bullet(tag == "projectile", frame, frames, w, h); }
    if (sheet == "water") { return water(w, h); }
    if (sheet == "lava") { return lava(w, h); }
    throw ContentError("assets-src/art/sprites.json", "props." + sheet, "", "no painter for this sheet");
}

void PropPainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("props"),
        [this](const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) {
            return paint(sheet, tag, frame, frames, w, h);
        },
        out);
}

PixelCanvas PropPainter::checkpoint(bool active, int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    const int poleX = 7, top = 6;
    // Base stone, pole and golden knob, each outlined on its own.
    PixelCanvas pole(w, h);
    pole.fillRect(poleX, top, 3, h - top - 5, p["pole"]);
    pole.fillRect(poleX + 2, top, 1, h - top - 5, p["pole_dark"]);
    pole.outline(p["outline"]);
    PixelCanvas base(w, h);
    base.fillRoundRect(2, h - 7, 14, 6, 2, p["stone"]);
    base.fillRect(3, h - 3, 12, 1, p["stone_dark"]);
    base.fillRect(4, h - 6, 10, 1, p["stone_light"]);
    base.outline(p["outline"]);
    PixelCanvas knob(w, h);
    knob.fillEllipse(poleX + 1.5, top - 1.5, 3, 3, p["gold"]);
    knob.set(poleX, top - 3, p["coin_light"]);
    knob.outline(p["outline"]);
    // The flag: hanging limp and grey low on the pole until reached, then up top in green, waving.
    PixelCanvas flag(w, h);
    // One full turn is split over the frames, so the last leads back into the first: with four
    // frames the steps are 0, a quarter, a half and three quarters. The check avoids dividing by
    // zero.
    const double phase = frames > 0 ? 2 * kPi * frame / frames : 0;
    const int fx0 = poleX + 3, fx1 = w - 3;
    const int fy0 = active ? top + 2 : h - 30, fh = active ? 14 : 12;
    for (int x = fx0; x < fx1; ++x) {
        double u = (x - fx0) / double(fx1 - fx0);
        // u runs from 0 at the pole towards 1 at the free edge, and multiplying by it keeps the
        // cloth fixed to the pole.
        double wave = active ? 1.8 * std::sin(phase - u * 2 * kPi) * u : u * 4;  // limp flags droop
        double shrink = active ? 0 : u * 3;
        int y0 = static_cast<int>(std::lround(fy0 + wave + shrink));
        // Both flags taper. Near the free edge the limp one has its top about 7 px lower and its
        // bottom 4, so 12 rows become 9; the waving one loses 4 px from below, 14 down to 10.
        int y1 = static_cast<int>(std::lround(fy0 + fh + wave - (active ? u * 4 : 0)));
        for (int y = y0; y < y1; ++y) {
            Rgba c = active ? p["flag_on"] : p["flag_off"];
            if (active && y < y0 + 2) { c = p["flag_on_light"]; }
            if (y >= y1 - 2) { c = active ? p["flag_on_dark"] : p["flag_off_dark"]; }
            // The creases skip the two light rows on top and the two dark ones below, so the
            // flag's edges stay even.
            if (active && std::sin(phase - u * 2 * kPi) < -0.6 && y >= y0 + 2 && y < y1 - 2) { c = p["flag_on_dark"]; }
            flag.set(x, y, c);
        }
    }
    flag.outline(p["outline"]);
    out.draw(base, 0, 0);
    out.draw(pole, 0, 0);
    out.draw(flag, 0, 0);
    out.draw(knob, 0, 0);
    return out;
}

PixelCanvas PropPainter::finish(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    const int poleX = 6, top = 7;
    PixelCanvas pole(w, h);
    pole.fillRect(poleX, top, 4, h - top - 6, p["pole"]);
    pole.fillRect(poleX + 3, top, 1, h - top - 6, p["pole_dark"]);
    pole.outline(p["outline"]);
    PixelCanvas base(w, h);
    base.fillRoundRect(1, h - 8, 18, 7, 2, p["stone"]);
    base.fillRect(2, h - 3, 16, 1, p["stone_dark"]);
    base.fillRect(3, h - 7, 14, 1, p["stone_light"]);
    base.outline(p["outline"]);
    PixelCanvas knob(w, h);
    knob.fillEllipse(poleX + 2, top - 2, 4, 4, p["gold"]);
    knob.set(poleX + 1, top - 4, p["coin_light"]);
    knob.set(poleX, top - 3, p["coin_light"]);
    knob.outline(p["outline"]);
    // A chequered flag: each pixel looks up its square in flag space, so the squares ripple with it.
    PixelCanvas flag(w, h);
    const double phase = 2 * kPi * frame / std::max(1, frames);
    const int fx0 = poleX + 4, fx1 = w - 3, fh = 28, fy0 = top + 2;
    const int cell = 7;
    for (int x = fx0; x < fx1; ++x) {
        double u = (x - fx0) / double(fx1 - fx0);
        // Unlike the checkpoint's flag, this one moves at the pole too: the swing grows from 0.75
        // px there to 3 px at the free edge.
        double wave = 3.0 * std::sin(phase - u * 2.5 * kPi) * (0.25 + 0.75 * u);
        double y0 = fy0 + wave, y1 = fy0 + fh + wave;
        double light = std::cos(phase - u * 2.5 * kPi);  // slopes of the ripple catch the light
        for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
            // The loop covers partly touched rows, and this keeps those whose centre lies in the
            // cloth. With y0 at 9.6, row 9 has its centre at 9.5 and is left out; at 9.4 it would
            // stay.
            if (y + 0.5 < y0 || y + 0.5 > y1) { continue; }
            int cu = (x - fx0) / cell;
            // Measured from the column's own y0, so the squares ride the wave; 28 px of cloth give
            // four squares of 7. The row test above keeps the value from going negative, which the
            // remainder below relies on.
            int cv = static_cast<int>(std::floor((y + 0.5 - y0) / cell));
            Rgba c = (cu + cv) % 2 == 0 ? p["checker_a"] : p["checker_b"];
            if (light < -0.5) { c = Rgba::mix(c, p["checker_b"], 0.25); }
            flag.set(x, y, c);
        }
    }
    flag.outline(p["outline"]);
    out.draw(base, 0, 0);
    out.draw(pole, 0, 0);
    out.draw(flag, 0, 0);
    out.draw(knob, 0, 0);
    return out;
}

PixelCanvas PropPainter::platform(int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A riveted steel girder with a yellow edge: clearly solid, clearly not terrain.
    out.fillRoundRect(0, 0, w, h, 3, p["outline"]);
    out.fillRoundRect(1, 1, w - 2, h - 2, 2, p["metal"]);
    out.fillRect(2, 1, w - 4, 2, p["metal_light"]);
    out.fillRect(2, h - 4, w - 4, 2, p["metal_dark"]);
    for (int x = 3; x < w - 3; ++x) {
        // Blocks of 6 px are counted from the canvas edge, not from x 3: the first stripe covers
        // columns 3 to 5, ink follows from 6 to 11, and the next stripe starts at 12.
        if (((x / 6) % 2) == 0) {
            out.set(x, h - 5, p["stripe"]);
            out.set(x, h - 6, p["stripe"]);
        } else {
            out.set(x, h - 5, p["outline"]);
            out.set(x, h - 6, p["outline"]);
        }
    }
    for (int rx = 6; rx < w; rx += 14) {
        out.set(rx, 5, p["metal_dark"]);
        out.set(rx + 1, 5, p["metal_dark"]);
        out.set(rx, 4, p["metal_light"]);
    }
    return out;
}

PixelCanvas PropPainter::crate(int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    out.fillRect(0, 0, w, h, p["outline"]);
    out.fillRect(1, 1, w - 2, h - 2, p["crate_dark"]);
    out.fillRect(4, 4, w - 8, h - 8, p["crate"]);
    // Boards inside the frame, then the diagonal brace.
    for (int y = 4; y < h - 4; ++y) {
        // A seam on every sixth row leaves boards of five: the seams fall on rows 9, 15, 21 and so
        // on.
        if ((y - 4) % 6 == 5) {
            for (int x = 4; x < w - 4; ++x) { out.set(x, y, p["crate_dark"]); }
        }
    }
    for (int i = 0; i < w - 8; ++i) {
        for (int t = -2; t <= 2; ++t) {
            // The brace climbs one row per column from the lower left, five pixels thick with dark
            // edges. On a 32 px crate it runs from 4, 27 to 27, 4.
            int x = 4 + i, y = h - 5 - i + t;
            if (y >= 4 && y < h - 4) { out.set(x, y, std::abs(t) == 2 ? p["crate_dark"] : p["crate_light"]); }
        }
    }
    // Frame highlights and corner nails.
    for (int i = 1; i < w - 1; ++i) {
        out.set(i, 1, p["crate_light"]);
        out.set(1, i, p["crate_light"]);
    }
    const int nails[][2] = {{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}};
    for (const auto& n : nails) { out.set(n[0], n[1], p["nail"]); }
    return out;
}

PixelCanvas PropPainter::coin(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 5;
    // Half a turn is enough, since both faces look alike. With eight frames the coin is widest at
    // frame 0, edge-on at frame 4, and opens again after it.
    const double turn = std::abs(std::cos(kPi * frame / frames));  // a full turn looks the same both sides
    const double rx = std::max(1.5, r * turn);
    if (turn < 0.2) {
        out.fillRect(static_cast<int>(cx) - 2, static_cast<int>(cy - r), 4, static_cast<int>(2 * r), p["coin_dark"]);
        out.fillRect(static_cast<int>(cx) - 1, static_cast<int>(cy - r) + 1, 1, static_cast<int>(2 * r) - 2,
                     p["coin_light"]);
    } else {
        out.fillEllipse(cx, cy, rx, r, p["coin_dark"]);
        out.fillEllipse(cx - 0.6, cy - 0.6, std::max(1.0, rx - 1.6), r - 1.6, p["coin"]);
        if (rx > 4) {
            out.fillEllipse(cx - rx * 0.35, cy - r * 0.4, std::max(1.0, rx * 0.25), r * 0.22, p["coin_light"]);
            // The embossed slot in the middle.
            int slotW = rx > 7 ? 2 : 1;
            out.fillRect(static_cast<int>(std::lround(cx)) - slotW / 2, static_cast<int>(cy - r * 0.45), slotW,
                         static_cast<int>(r * 0.9), p["coin_dark"]);
        }
    }
    out.outline(p["outline"]);
    return out;
}

PixelCanvas PropPainter::heart(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A gentle beat: a quick swell on the second frame, a small dip after it.
    const double beats[] = {1.0, 1.12, 0.97, 1.0};
    // The remainder keeps the index within the four factors, so longer sheets repeat the beat.
    const double s = beats[frame % 4] * (frames > 0 ? 1.0 : 1.0);
    const double cx = w / 2.0, cy = h / 2.0 + 1;
    // Two ellipses make the lobes and a triangle the point. k scales about the centre while ox and
    // oy shift by fixed pixels; at k 1.12 the point reaches 9.5 px below the centre instead of
    // 8.5.
    auto heartShape = [&](PixelCanvas& c, double k, Rgba col, double ox, double oy) {
        c.fillEllipse(cx - 4.5 * k + ox, cy - 3.5 * k + oy, 5.2 * k, 5.0 * k, col);
        c.fillEllipse(cx + 4.5 * k + ox, cy - 3.5 * k + oy, 5.2 * k, 5.0 * k, col);
        c.fillPolygon({{cx - 9.6 * k + ox, cy - 2.2 * k + oy},
                       {cx + 9.6 * k + ox, cy - 2.2 * k + oy},
                       {cx + ox, cy + 8.5 * k + oy}},
                      col);
    };
    heartShape(out, s, p["heart_dark"], 0, 0);
    // Smaller and moved up and to the left, which leaves a wider dark rim at the lower right.
    heartShape(out, s * 0.86, p["heart"], -0.6, -1.0);
    out.fillEllipse(cx - 5 * s, cy - 5 * s, 2.2 * s, 1.6 * s, p["heart_light"]);
    out.set(static_cast<int>(cx - 2 * s), static_cast<int>(cy - 6 * s), p["heart_light"]);
    out.outline(p["outline"]);
    return out;
}

PixelCanvas PropPainter::bullet(bool projectile, int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // x and y mean different things for the two layouts: lying, x is the rear end and y the middle
    // line; upright, x is the middle line and y the foot.
    auto shell = [&](PixelCanvas& c, double x, double y, double len, double r, bool across) {
        // A brass case with a copper tip; `across` lays it pointing right.
        if (across) {
            c.fillRect(static_cast<int>(x), static_cast<int>(y - r), static_cast<int>(len * 0.6),
                       static_cast<int>(2 * r), p["brass"]);
            c.fillEllipse(x + len * 0.6, y, len * 0.4, r, p["copper"]);
            c.fillRect(static_cast<int>(x), static_cast<int>(y - r), static_cast<int>(len * 0.6), 1, p["brass_light"]);
            c.fillRect(static_cast<int>(x), static_cast<int>(y - r), 1, static_cast<int>(2 * r), p["brass_dark"]);
        } else {
            const double body = len * 0.68;
            // The tip is drawn before the case, which covers its lower half and leaves a dome.
            c.fillEllipse(x, y - body, r, len * 0.3, p["copper"]);
            c.fillRect(static_cast<int>(x - r), static_cast<int>(y - body), static_cast<int>(2 * r),
                       static_cast<int>(body), p["brass"]);
            c.fillRect(static_cast<int>(x - r), static_cast<int>(y - body), 1, static_cast<int>(body),
                       p["brass_light"]);
            c.fillRect(static_cast<int>(x - r), static_cast<int>(y) - 2, static_cast<int>(2 * r), 2, p["brass_dark"]);
            c.set(static_cast<int>(x - r) + 1, static_cast<int>(y - body - len * 0.15), p["copper_light"]);
        }
    };
    if (projectile) {
        // A small speeding round with a short trail that flickers between frames.
        PixelCanvas trail(w, h);
        int len = frame % 2 == 0 ? 5 : 3;
        // The trail always ends at column 5, right behind the round that starts at column 6:
        // length 5 starts at 1, length 3 at 3.
        trail.fillRect(1 + (5 - len), h / 2 - 1, len, 2, p["cloud_shade"]);
        PixelCanvas round(w, h);
        shell(round, 6, h / 2.0, 9, 2.5, true);
        round.outline(p["outline"]);
        out.draw(trail, 0, 0);
        out.draw(round, 0, 0);
        return out;
    }
    // Pickup: three rounds standing together, with a glint that sweeps across them.
    const double base = h - 6;
    PixelCanvas a(w, h), b(w, h), c(w, h);
    shell(a, w / 2.0 - 7, base, 18, 3, false);
    shell(c, w / 2.0 + 7, base, 18, 3, false);
    shell(b, w / 2.0, base + 1, 21, 3.2, false);
    a.outline(p["outline"]);
    c.outline(p["outline"]);
    b.outline(p["outline"]);
    out.draw(a, 0, 0);
    out.draw(c, 0, 0);
    out.draw(b, 0, 0);
    // The start column moves by an equal share each frame: 32 px and four frames give 6, 11, 16
    // and 21.
    int gx = 6 + frame * (w - 12) / std::max(1, frames);
    for (int y = 0; y < h; ++y) {
        int x = gx + (h - y) / 4;
        for (int dx = 0; dx < 2; ++dx) {
            Rgba col = out.at(x + dx, y);
            if (!col.clear() && !(col == p["outline"])) {
                out.set(x + dx, y, Rgba::mix(col, {255, 255, 255, 255}, 0.55));
            }
        }
    }
    return out;
}

PixelCanvas PropPainter::water(int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h, p["water"]);
    // Ripple lines from sines with whole periods across the texture, so it repeats both ways.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double u = 2 * kPi * x / w, v = 2 * kPi * y / h;
            // The multipliers of u and v have to stay whole numbers, or a seam would show where
            // copies meet; the added 1.3 only shifts a wave. The sum stays within 2 either way, so
            // the limits below catch just the crests and troughs.
            double r = std::sin(3 * u + 2 * v) + 0.6 * std::sin(5 * u - 3 * v + 1.3) + 0.4 * std::sin(2 * v + 7 * u);
            if (r > 1.45) {
                out.set(x, y, p["water_light"]);
            } else if (r < -1.5) {
                out.set(x, y, p["water_deep"]);
            }
        }
    }
    return out;
}

// Molten rock: dark crust plates drifting on a bright flow, with hot veins between them. Opaque, so
// nothing behind shows through; every wave has whole periods both ways, so it tiles like the water.
PixelCanvas PropPainter::lava(int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h, p["lava"]);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double u = 2 * kPi * x / w, v = 2 * kPi * y / h;
            double r = std::sin(2 * u + v) + 0.7 * std::sin(3 * u - 2 * v + 0.7) + 0.5 * std::sin(5 * u + 3 * v + 2.1);
            if (r > 1.2) {
                // Nested limits give the crust plates a rim of lava_deep where r lies between 1.2
                // and 1.55; values near zero form the thin veins.
                out.set(x, y, r > 1.55 ? p["lava_crust"] : p["lava_deep"]);
            } else if (std::abs(r) < 0.08) {
                out.set(x, y, p["lava_light"]);
            }
        }
    }
    return out;
}

}  // namespace cloudhop
