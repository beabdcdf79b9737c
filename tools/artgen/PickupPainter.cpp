#include "artgen/PickupPainter.h"

#include <algorithm>
#include <cmath>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A four-pointed twinkle: a plus whose arms thin out, with a bright centre.
void twinkle(PixelCanvas& c, int x, int y, int arm, Rgba edge, Rgba core) {
    for (int i = -arm; i <= arm; ++i) {
        Rgba col = std::abs(i) <= arm / 2 ? core : edge;
        c.set(x + i, y, col);
        c.set(x, y + i, col);
    }
    if (arm >= 3) {
        c.set(x - 1, y - 1, edge);
        c.set(x + 1, y - 1, edge);
        c.set(x - 1, y + 1, edge);
        c.set(x + 1, y + 1, edge);
    }
}

}  // namespace

PickupPainter::PickupPainter(const ArtContext& ctx) : ctx_(ctx) {}

PixelCanvas PickupPainter::paint(const std::string& sheet, const std::string& /*tag*/, int frame, int frames, int w,
                                 int h) const {
    if (sheet == "gem") { return gem(frame, frames, w, h); }
    if (sheet == "ammo") { return ammo(frame, frames, w, h); }
    if (sheet == "sparkle") { return sparkle(frame, frames, w, h); }
    if (sheet == "hit") { return hit(frame, frames, w, h); }
    throw ContentError("assets-src/art/sprites.json", "pickups." + sheet, "", "no painter for this sheet");
}

void PickupPainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("pickups"),
        [this](const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) {
            return paint(sheet, tag, frame, frames, w, h);
        },
        out);
}

PixelCanvas PickupPainter::gem(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A cut gem floating up and down by a pixel: flat table on top, crown facets, a pointed pavilion.
    const double bob = std::lround(std::sin(2 * kPi * frame / std::max(1, frames)) * 1.0);
    const double cx = w / 2.0, top = 8 + bob, girdle = 13 + bob, tip = h - 6 + bob;
    const double half = 10, table = 5;
    PixelCanvas body(w, h);
    body.fillPolygon({{cx - table, top}, {cx + table, top}, {cx + half, girdle}, {cx, tip}, {cx - half, girdle}},
                     p["gem"]);
    // Facets: the crown's left side lit, the pavilion's right side in shade, a light table.
    body.fillPolygon({{cx - table, top}, {cx - 1, top}, {cx - 3, girdle}, {cx - half, girdle}}, p["gem_light"]);
    body.fillPolygon({{cx + 2, girdle}, {cx + half, girdle}, {cx, tip}}, p["gem_dark"]);
    body.fillPolygon({{cx - 3, girdle}, {cx + 2, girdle}, {cx, tip}}, p["gem"]);
    const int gy = static_cast<int>(girdle);
    for (int x = static_cast<int>(cx - half) + 1; x < static_cast<int>(cx + half); ++x) {
        if (!body.at(x, gy).clear()) { body.set(x, gy, p["gem_dark"]); }
    }
    body.outline(p["outline"]);
    out.draw(body, 0, 0);
    // A glint that travels across the table and flares on the last frame.
    const int gx = static_cast<int>(cx - table) + 1 + frame * 2;
    out.set(gx, static_cast<int>(top) + 1, p["gem_glint"]);
    out.set(gx + 1, static_cast<int>(top) + 2, p["gem_glint"]);
    if (frame == frames - 1) {
        twinkle(out, static_cast<int>(cx + table), static_cast<int>(top), 3, p["spark"], p["flash"]);
    }
    return out;
}

PixelCanvas PickupPainter::ammo(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // An army-green ammo tin with a lid, a latch and a painted round on its side.
    PixelCanvas box(w, h);
    const int x0 = 4, x1 = w - 4, lidY = 10, y1 = h - 5;
    box.fillRect(x0, lidY, x1 - x0, y1 - lidY, p["ammo"]);
    box.fillRect(x0, lidY, x1 - x0, 1, p["ammo_light"]);
    box.fillRect(x0, y1 - 2, x1 - x0, 2, p["ammo_dark"]);
    box.fillRect(x1 - 2, lidY, 2, y1 - lidY, p["ammo_dark"]);
    // Lid with its seam and the handle on top.
    box.fillRect(x0 - 1, lidY - 3, x1 - x0 + 2, 4, p["ammo_light"]);
    box.fillRect(x0 - 1, lidY, x1 - x0 + 2, 1, p["ammo_dark"]);
    box.fillRect(static_cast<int>(w / 2.0) - 4, lidY - 6, 8, 2, p["metal_dark"]);
    box.fillRect(static_cast<int>(w / 2.0) - 4, lidY - 5, 1, 2, p["metal_dark"]);
    box.fillRect(static_cast<int>(w / 2.0) + 3, lidY - 5, 1, 2, p["metal_dark"]);
    box.fillRect(x1 - 4, lidY + 1, 2, 3, p["metal_light"]);
    // The painted round: a brass case with a copper tip, pointing right.
    const int by = (lidY + y1) / 2;
    box.fillRect(x0 + 4, by - 2, 9, 4, p["brass"]);
    box.fillRect(x0 + 4, by - 2, 9, 1, p["brass_light"]);
    box.fillEllipse(x0 + 14, by, 3, 2, p["copper"]);
    box.outline(p["outline"]);
    out.draw(box, 0, 0);
    // A glint that sweeps along the lid.
    const int gx = x0 + frame * (x1 - x0) / std::max(1, frames);
    for (int i = 0; i < 2; ++i) {
        Rgba c = out.at(gx + i, lidY - 2);
        if (!c.clear() && !(c == p["outline"])) { out.set(gx + i, lidY - 2, Rgba::mix(c, p["flash"], 0.6)); }
    }
    return out;
}

PixelCanvas PickupPainter::sparkle(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // Twinkles fly out from the centre and shrink: a quick "got it" where a pickup was.
    const double t = (frame + 1.0) / frames;
    const double cx = w / 2.0, cy = h / 2.0, r = 3 + t * (w / 2.0 - 5);
    const int arm = std::max(1, static_cast<int>(std::lround(3 * (1 - t) + 1)));
    for (int i = 0; i < 6; ++i) {
        double a = 2 * kPi * i / 6 + t * 0.6;
        int x = static_cast<int>(std::lround(cx + r * std::cos(a))),
            y = static_cast<int>(std::lround(cy + r * std::sin(a)));
        twinkle(out, x, y, i % 2 == 0 ? arm : std::max(1, arm - 1), p["spark_hot"], p["flash"]);
    }
    if (frame == 0) { twinkle(out, static_cast<int>(cx), static_cast<int>(cy), 4, p["spark"], p["flash"]); }
    return out;
}

PixelCanvas PickupPainter::hit(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A jagged star that bursts open, then breaks into specks.
    const double t = (frame + 1.0) / frames, cx = w / 2.0, cy = h / 2.0;
    const int points = 8;
    if (frame < frames - 1) {
        const double outer = 5 + t * 9, inner = outer * 0.45;
        std::vector<PointF> star;
        for (int i = 0; i < points * 2; ++i) {
            double a = kPi * i / points + 0.2, rr = i % 2 == 0 ? outer : inner;
            star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        PixelCanvas burst(w, h);
        burst.fillPolygon(star, frame == 0 ? p["flash"] : p["spark_hot"]);
        burst.fillEllipse(cx, cy, inner * 0.9, inner * 0.9, p["flash"]);
        burst.outline(p["glow"]);
        out.draw(burst, 0, 0);
    } else {
        for (int i = 0; i < points; ++i) {
            double a = 2 * kPi * i / points + 0.2, rr = 12;
            out.fillRect(static_cast<int>(std::lround(cx + rr * std::cos(a))),
                         static_cast<int>(std::lround(cy + rr * std::sin(a))), 2, 2, p["spark_hot"]);
        }
    }
    return out;
}

}  // namespace cloudhop
