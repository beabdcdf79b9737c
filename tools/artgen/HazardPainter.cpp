/*
 * Draws each hazard frame from named palette colours. emit() hands the "hazards" list to
 * emitSheetList with a callback into paint(), which picks a shape by sheet name. The shapes build
 * their parts on scratch canvases of the full frame size and composite them onto the result, so
 * draw order decides what covers what. The painter keeps only a reference to the ArtContext, which
 * must outlive it.
 */
#include "artgen/HazardPainter.h"

#include <algorithm>
#include <cmath>

#include "artgen/SheetList.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

HazardPainter::HazardPainter(const ArtContext& ctx) : ctx_(ctx) {}

// Only the launcher looks at the tag, and any tag but "fire" gives its idle look. Spikes ignore
// the frame number. A sheet listed in the JSON needs a branch here, or paint() throws.
PixelCanvas HazardPainter::paint(const std::string& sheet, const std::string& tag, int frame, int frames, int w,
                                 int h) const {
    if (sheet == "spikes") { return spikes(w, h); }
    if (sheet == "saw") { return saw(frame, frames, w, h); }
    if (sheet == "launcher") { return launcher(tag == "fire", frame, w, h); }
    throw ContentError("assets-src/art/sprites.json", "hazards." + sheet, "", "no painter for this sheet");
}

void HazardPainter::emit(OutputSet& out) const {
    emitSheetList(
        ctx_.sprites.object("hazards"),
        [this](const std::string& sheet, const std::string& tag, int frame, int frames, int w, int h) {
            return paint(sheet, tag, frame, frames, w, h);
        },
        out);
}

PixelCanvas HazardPainter::spikes(int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // Four steel cones on a dark strip; each cone lit on its left flank, every cone outlined on its own
    // so the row reads as separate points.
    const int baseY = h - 4, count = 4;
    const double pitch = static_cast<double>(w) / count;
    PixelCanvas strip(w, h);
    strip.fillRect(0, baseY, w, 4, p["metal_dark"]);
    strip.fillRect(0, baseY, w, 1, p["metal"]);
    out.draw(strip, 0, 0);
    for (int i = 0; i < count; ++i) {
        // The half-pixel inset keeps neighbours apart: with w = 32 the pitch is 8 and the first
        // cone runs from 0.5 to 7.5 with its tip at 4.
        const double x0 = i * pitch + 0.5, x1 = (i + 1) * pitch - 0.5, mid = (x0 + x1) / 2;
        // One canvas per cone, because outline() paints clear pixels only: on a shared canvas,
        // touching cones would get one common contour.
        PixelCanvas cone(w, h);
        cone.fillPolygon({{x0, static_cast<double>(baseY)}, {mid, 2.0}, {x1, static_cast<double>(baseY)}},
                         p["spike_dark"]);
        cone.fillPolygon({{x0 + 1, static_cast<double>(baseY)}, {mid, 3.0}, {mid, static_cast<double>(baseY)}},
                         p["spike"]);
        cone.set(static_cast<int>(mid) - 1, 5, p["flash"]);
        cone.outline(p["outline"]);
        out.draw(cone, 0, 0);
    }
    PixelCanvas rim(w, h);
    rim.fillRect(0, h - 1, w, 1, p["outline"]);
    out.draw(rim, 0, 0);
    return out;
}

PixelCanvas HazardPainter::saw(int frame, int frames, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A toothed disc turning by a quarter of a tooth per frame, so the spin loops without a jump.
    const int teeth = 10;
    const double cx = w / 2.0, cy = h / 2.0, outer = std::min(w, h) / 2.0 - 2, inner = outer - 3.5;
    // A full loop turns the blade by one tooth pitch, 36 degrees. With 4 frames, frame 3 stands at
    // 27 degrees and the next step brings the teeth back to the shape of frame 0.
    const double turn = 2 * kPi / teeth * frame / std::max(1, frames);
    std::vector<PointF> blade;
    for (int i = 0; i < teeth; ++i) {
        // Root, tip, root: the tip at 0.22 rad sits midway between roots 0.44 rad apart, and the
        // last 30% of the pitch is the gap before the next tooth.
        const double a = 2 * kPi * i / teeth + turn;
        blade.push_back({cx + inner * std::cos(a), cy + inner * std::sin(a)});
        blade.push_back({cx + outer * std::cos(a + 0.22), cy + outer * std::sin(a + 0.22)});
        blade.push_back(
            {cx + inner * std::cos(a + 2 * kPi / teeth * 0.7), cy + inner * std::sin(a + 2 * kPi / teeth * 0.7)});
    }
    PixelCanvas disc(w, h);
    disc.fillPolygon(blade, p["saw_dark"]);
    disc.fillEllipse(cx - 0.5, cy - 0.5, inner - 1, inner - 1, p["saw"]);
    // Motion streaks across the face, turning with the blade.
    for (int k = 0; k < 2; ++k) {
        const double a = turn + kPi * k;
        // Half-pixel steps leave no holes after rounding. The hub, drawn later, covers the inner
        // end.
        for (double r = 3; r < inner - 2; r += 0.5) {
            disc.set(static_cast<int>(std::lround(cx + r * std::cos(a))),
                     static_cast<int>(std::lround(cy + r * std::sin(a))), p["metal_light"]);
        }
    }
    disc.fillEllipse(cx, cy, 3, 3, p["saw_hub"]);
    disc.set(static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, p["spring_light"]);
    disc.outline(p["outline"]);
    out.draw(disc, 0, 0);
    return out;
}

PixelCanvas HazardPainter::launcher(bool firing, int frame, int w, int h) const {
    const Palette& p = ctx_.palette;
    PixelCanvas out(w, h);
    // A riveted steel housing with a round port that glows while it fires.
    PixelCanvas box(w, h);
    box.fillRoundRect(2, 3, w - 4, h - 6, 3, p["launcher"]);
    box.fillRect(4, 4, w - 8, 2, p["launcher_light"]);
    box.fillRect(4, h - 6, w - 8, 2, p["launcher_dark"]);
    // Bands three pixels wide: x = 6 to 8 gives x / 3 = 2, even, so stripe; 9 to 11 gives 3, so
    // outline colour.
    for (int x = 5; x < w - 5; ++x) { box.set(x, h - 8, ((x / 3) % 2) == 0 ? p["stripe"] : p["outline"]); }
    const int rivets[][2] = {{5, 8}, {w - 6, 8}};
    for (const auto& r : rivets) { box.set(r[0], r[1], p["launcher_light"]); }
    box.outline(p["outline"]);
    out.draw(box, 0, 0);
    const double cx = w / 2.0, cy = h / 2.0 - 1;
    PixelCanvas port(w, h);
    port.fillEllipse(cx, cy, 6, 6, p["outline"]);
    // The glow is widest on the first firing frame, then shrinks. It stays under the dark disc's
    // radius of 6, which therefore remains visible as a ring.
    const double glow = firing ? (frame == 0 ? 5 : 3.5) : 2;
    port.fillEllipse(cx, cy, glow, glow, firing ? p["glow"] : p["launcher_dark"]);
    if (firing && frame == 0) { port.fillEllipse(cx, cy, 2, 2, p["flash"]); }
    out.draw(port, 0, 0);
    return out;
}

}  // namespace cloudhop
