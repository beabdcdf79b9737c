#include "artgen/EnemyPainter.h"

#include <cmath>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// Walk cycles: body bob and the two feet's forward offsets, per frame.
constexpr int kBob[4] = {0, -1, 0, -1};
constexpr double kStride[4][2] = {{-2, 2}, {0, 0}, {2, -2}, {0, 0}};

int ipx(double v) { return static_cast<int>(std::floor(v)); }

// The last touch shared by the walking kinds: a hit flashes on its first frame; a dead one lies
// belly up, sinking a pixel further each frame.
PixelCanvas hitOrDead(PixelCanvas& out, const Palette& p, bool hit, bool dead, int frame) {
    if (hit && frame == 0) { out.tint(p["flash"]); }
    if (!dead) { return out; }
    const int w = out.width(), h = out.height();
    PixelCanvas flipped(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) { flipped.set(x, y, out.at(x, h - 1 - y - frame)); }
    }
    return flipped;
}

}  // namespace

EnemyPainter::EnemyPainter(const ArtContext& ctx) : ctx_(ctx) {}

PixelCanvas EnemyPainter::paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w,
                                int h) const {
    (void)frames;
    if (sheet == "walker") { return walker(tag, frame, w, h); }
    if (sheet == "shooter") { return shooter(tag, frame, w, h); }
    if (sheet == "snail") { return snail(tag, frame, w, h); }
    if (sheet == "enemyshot") { return shot(frame, w, h); }
    if (sheet == "hatch") { return hatch(tag, frame, w, h); }
    throw ContentError("assets-src/art/sprites.json", "enemies." + sheet, "", "no painter for this sheet");
}

void EnemyPainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("enemies"),
        [this](const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) {
            return paint(sheet, tag, frame, frames, w, h);
        },
        out);
}

// A plum ball on two stubby feet with one big angry eye and a fang; it leans into its walk. Hit:
// squashed and flashing. Die: flipped over with crossed-out eye.
PixelCanvas EnemyPainter::walker(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool hit = tag == "hit", dead = tag == "die";
    const int f = frame % 4;
    const double sx = hit ? 1.15 : 1.0, sy = hit ? 0.82 : 1.0;
    const double rx = 10 * sx, ry = 9 * sy;
    const double cx = 16, cy = 27 - ry + (tag == "walk" ? kBob[f] : 0);
    PixelCanvas out(w, h);
    auto stack = [&](PixelCanvas& l) {
        l.outline(ink);
        out.draw(l, 0, 0);
    };
    // Feet first, behind the body.
    for (int k = 0; k < 2; ++k) {
        PixelCanvas l(w, h);
        const double stride = tag == "walk" ? kStride[f][k] : 0;
        const double fx = (k == 0 ? cx - 5 : cx + 4) + stride;
        l.fillEllipse(fx, 27.5, 3.4, 2.2, p["monster_dark"]);
        stack(l);
    }
    {
        PixelCanvas l(w, h);
        l.fillEllipse(cx, cy, rx, ry, p["monster_dark"]);
        l.fillEllipse(cx + 0.8, cy - 1.2, rx - 1.3, ry - 1.5, p["monster"]);
        l.fillEllipse(cx + rx * 0.4, cy - ry * 0.5, 2.4, 1.6, p["monster_light"]);
        // Spikes along the back (the right side: it faces left).
        for (int s = 0; s < 3; ++s) {
            const double a = -kPi / 2 + 0.45 + s * 0.5;
            const double bx = cx + std::cos(a) * rx, by = cy + std::sin(a) * ry;
            l.fillPolygon({{bx - 1.5, by + 1}, {bx + std::cos(a) * 4, by + std::sin(a) * 4}, {bx + 1.5, by + 1}},
                          p["monster_dark"]);
        }
        stack(l);
    }
    // The eye looks left; an angry brow over it, a fang below.
    PixelCanvas face(w, h);
    const double ex = cx - 3.5, ey = cy - 1.5;
    if (dead) {
        face.line(ipx(ex - 2), ipx(ey - 2), ipx(ex + 2), ipx(ey + 2), ink);
        face.line(ipx(ex - 2), ipx(ey + 2), ipx(ex + 2), ipx(ey - 2), ink);
    } else {
        face.fillEllipse(ex, ey, 3.2, hit ? 1.6 : 3.2, p["eye"]);
        face.fillEllipse(ex - 1.2, ey + 0.3, 1.4, hit ? 0.8 : 1.6, p["pupil"]);
        face.line(ipx(ex - 4), ipx(ey - 4), ipx(ex + 2), ipx(ey - 3), ink);
    }
    face.fillRect(ipx(cx - 6), ipx(cy + 4), 4, 1, ink);
    face.set(ipx(cx - 5), ipx(cy + 5), p["eye"]);
    out.draw(face, 0, 0);
    return hitOrDead(out, p, hit, dead, frame);
}

// A teal, steel-helmeted walker carrying a short cannon out front; its shots are glowing orbs.
PixelCanvas EnemyPainter::shooter(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool hit = tag == "hit", dead = tag == "die";
    const int f = frame % 4;
    const double cx = 17, cy = 19 + (tag == "walk" ? kBob[f] : 0) + (hit ? 1 : 0);
    PixelCanvas out(w, h);
    auto stack = [&](PixelCanvas& l) {
        l.outline(ink);
        out.draw(l, 0, 0);
    };
    for (int k = 0; k < 2; ++k) {
        PixelCanvas l(w, h);
        const double stride = tag == "walk" ? kStride[f][k] : 0;
        l.fillRoundRect((k == 0 ? cx - 7 : cx + 1) + stride, 25, 6, 3.5, 1.5, p["shoe"]);
        stack(l);
    }
    {
        PixelCanvas l(w, h);
        l.fillEllipse(cx, cy, 8.5, 7.5, p["grunt_dark"]);
        l.fillEllipse(cx + 0.6, cy - 0.8, 7.4, 6.2, p["grunt"]);
        l.fillEllipse(cx + 3, cy + 1, 2.4, 1.6, p["grunt_light"]);
        stack(l);
    }
    {
        // The helmet: a dome with a brim that shades the eyes, and a stripe.
        PixelCanvas l(w, h);
        l.fillEllipse(cx + 0.5, cy - 4, 8.5, 5.5, p["metal"]);
        for (int y = ipx(cy - 3); y < h; ++y) {
            for (int x = 0; x < w; ++x) { l.set(x, y, Rgba{}); }
        }
        l.fillRect(ipx(cx - 10), ipx(cy - 4), 19, 2, p["metal_dark"]);
        l.fillRect(ipx(cx - 1), ipx(cy - 9), 3, 5, p["stripe"]);
        l.set(ipx(cx + 4), ipx(cy - 7), p["metal_light"]);
        stack(l);
    }
    {
        // The cannon points left, under the helmet's brim.
        PixelCanvas l(w, h);
        const double recoil = tag == "walk" ? 0 : 1;
        l.fillRect(ipx(cx - 14 + recoil), ipx(cy + 1), 9, 4, p["launcher"]);
        l.fillRect(ipx(cx - 14 + recoil), ipx(cy + 1), 9, 1, p["launcher_light"]);
        l.fillRect(ipx(cx - 15 + recoil), ipx(cy), 2, 6, p["launcher_dark"]);
        stack(l);
    }
    PixelCanvas face(w, h);
    if (dead) {
        face.line(ipx(cx - 6), ipx(cy - 2), ipx(cx - 3), ipx(cy + 1), ink);
        face.line(ipx(cx - 6), ipx(cy + 1), ipx(cx - 3), ipx(cy - 2), ink);
    } else {
        // Two narrow eyes glaring out under the brim.
        face.fillRect(ipx(cx - 7), ipx(cy - 2), 3, hit ? 1 : 2, p["eye"]);
        face.fillRect(ipx(cx - 2), ipx(cy - 2), 3, hit ? 1 : 2, p["eye"]);
        face.set(ipx(cx - 7), ipx(cy - 1), p["pupil"]);
        face.set(ipx(cx - 2), ipx(cy - 1), p["pupil"]);
    }
    out.draw(face, 0, 0);
    return hitOrDead(out, p, hit, dead, frame);
}

// A green slug under a spiral brass shell; eye stalks lead the way. In its shell only the shell
// shows; shaking, the shell rocks and the eyes peek out.
PixelCanvas EnemyPainter::snail(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    const Rgba ink = p["outline"];
    const bool inShell = tag == "shell" || tag == "shake";
    const int f = frame % 4;
    const double rock = tag == "shake" ? (frame % 2 == 0 ? -1 : 1) : 0;
    PixelCanvas out(w, h);
    auto stack = [&](PixelCanvas& l) {
        l.outline(ink);
        out.draw(l, 0, 0);
    };
    if (!inShell || tag == "shake") {
        // The foot: a long low body that stretches and gathers as it crawls.
        PixelCanvas l(w, h);
        const double stretch = tag == "walk" ? (f == 1 || f == 3 ? 1.5 : (f == 2 ? 3 : 0)) : -6;
        l.fillRoundRect(4 - stretch, 22, 24 + stretch, 6, 3, p["leaf"]);
        l.fillRect(ipx(6 - stretch), 22, ipx(20 + stretch), 1, p["leaf_light"]);
        if (tag == "walk") {
            // Head and stalks up front (left).
            l.fillEllipse(6 - stretch, 21, 3.5, 3.5, p["leaf"]);
            l.fillRect(ipx(4 - stretch), 12, 1, 8, p["leaf"]);
            l.fillRect(ipx(8 - stretch), 13, 1, 7, p["leaf"]);
        }
        stack(l);
        if (tag == "walk") {
            PixelCanvas eyes(w, h);
            eyes.fillEllipse(4.5 - stretch, 11.5, 1.8, 1.8, p["eye"]);
            eyes.fillEllipse(8.5 - stretch, 12.5, 1.8, 1.8, p["eye"]);
            eyes.set(ipx(4 - stretch), 11, p["pupil"]);
            eyes.set(ipx(8 - stretch), 12, p["pupil"]);
            eyes.outline(ink);
            out.draw(eyes, 0, 0);
        }
    }
    {
        PixelCanvas l(w, h);
        const double cx = 18 + rock + (inShell ? -2 : 0), cy = 16 + (inShell ? 4 : 0);
        l.fillEllipse(cx, cy, 9, 8.5, p["brass_dark"]);
        l.fillEllipse(cx - 0.6, cy - 0.8, 8, 7.4, p["brass"]);
        // The spiral, wound from the rim into the centre.
        for (double t = 0; t < 4 * kPi; t += 0.08) {
            const double r = 7 - t * 0.5;
            if (r < 0.8) { break; }
            l.set(ipx(cx + std::cos(t) * r), ipx(cy + std::sin(t) * r * 0.95), p["brass_dark"]);
        }
        l.fillEllipse(cx - 3, cy - 4, 1.8, 1.2, p["brass_light"]);
        stack(l);
    }
    if (tag == "shake") {
        PixelCanvas eyes(w, h);
        eyes.fillEllipse(9 + rock, 21, 1.5, 1.5, p["eye"]);
        eyes.set(ipx(8 + rock), 21, p["pupil"]);
        eyes.outline(ink);
        out.draw(eyes, 0, 0);
    }
    return out;
}

PixelCanvas EnemyPainter::shot(int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    const double cx = w / 2.0, cy = h / 2.0;
    PixelCanvas l(w, h);
    l.fillEllipse(cx, cy, 5, 5, p["monster_dark"]);
    l.fillEllipse(cx - 0.5, cy - 0.5, 3.8, 3.8, p["monster"]);
    l.fillEllipse(cx - 1.5 + frame, cy - 1.5, 1.5, 1.5, p["monster_light"]);
    l.outline(p["outline"]);
    out.draw(l, 0, 0);
    return out;
}

// A riveted hatch in the sky that things drop out of; open, it shows the dark inside.
PixelCanvas EnemyPainter::hatch(const std::string& tag, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    PixelCanvas box(w, h);
    box.fillRoundRect(1, 2, w - 2, h - 8, 3, p["launcher"]);
    box.fillRect(3, 3, w - 6, 2, p["launcher_light"]);
    for (int x = 3; x < w - 3; ++x) { box.set(x, h - 9, ((x / 3) % 2) == 0 ? p["stripe"] : p["outline"]); }
    box.set(4, 8, p["launcher_light"]);
    box.set(w - 5, 8, p["launcher_light"]);
    box.outline(p["outline"]);
    out.draw(box, 0, 0);
    PixelCanvas mouth(w, h);
    const double open = tag == "open" ? 2 + frame * 1.5 : 0.5;
    mouth.fillRect(6, h - 8, w - 12, static_cast<int>(2 + open), p["launcher_dark"]);
    mouth.fillRect(8, h - 8, w - 16, 1, tag == "open" ? p["glow"] : p["launcher_dark"]);
    mouth.outline(p["outline"]);
    out.draw(mouth, 0, 0);
    return out;
}

}  // namespace cloudhop
