/*
 * Paints the interface art with PixelCanvas in palette colours and packs it into four sprite
 * sheets, each a PNG with a JSON beside it. emit drives the work: for each sheet it reads the cell
 * sizes from the "ui" object of the sprite source, gets one canvas per look from the painting
 * methods or the icon set, adds it as a named frame and puts both files into the OutputSet. The
 * painting methods return a fresh canvas and keep nothing between calls; all they share is the art
 * context.
 */
#include "artgen/UiPainter.h"

#include <cmath>

#include "artgen/SpriteSheet.h"
#include "engine/core/ContentError.h"

namespace cloudhop {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Tied to hudIconSize in the source: emit refuses a hud icon whose scaled size differs from it, so
// a 16 px icon needs a hudIconSize of 48, and a change here needs one there.
constexpr int kIconScale = 3;
}  // namespace

// Only a reference is kept, so the context must outlive the painter.
UiPainter::UiPainter(const ArtContext& ctx) : ctx_(ctx) {}

PixelCanvas UiPainter::hudIcon(const std::string& name) const {
    if (name != "portrait") { return ctx_.icons[name].scaled(kIconScale); }
    // The portrait is the lives head in a small picture frame whose corners show round it.
    const PixelCanvas& head = ctx_.icons["lives"];
    const Palette& p = ctx_.palette;
    PixelCanvas badge(head.width(), head.height());
    badge.fillRoundRect(0, 0, head.width(), head.height(), 3, p["outline"]);
    badge.fillRoundRect(1, 1, head.width() - 2, head.height() - 2, 2, p["panel_border"]);
    badge.fillRect(2, 2, head.width() - 4, head.height() - 4, p["sky_low"]);
    // The head loses its 1-px rim and is drawn at (1, 2), one pixel lower than it was, so its last
    // row lands on the badge's bottom row.
    PixelCanvas inner = head.crop(1, 1, head.width() - 2, head.height() - 2);
    badge.draw(inner, 1, 2);
    // The head has just covered the bottom edge, so the outline goes over it again. The first and
    // last columns are left out to keep the corners round.
    for (int x = 1; x < head.width() - 1; ++x) { badge.set(x, head.height() - 1, p["outline"]); }
    return badge.scaled(kIconScale);
}

// Each layer is painted over the one before and leaves a thin band of it showing; the radius
// shrinks with the inset so that the bands stay even round the corners.
PixelCanvas UiPainter::panel(int size, bool dark) const {
    const Palette& p = ctx_.palette;
    const std::string look = dark ? "panel_dark" : "panel";
    PixelCanvas c(size, size);
    c.fillRoundRect(0, 2, size, size - 2, 14, p["shadow"]);
    // The outline ends 3 px above the shadow, which therefore shows as a strip along the bottom.
    c.fillRoundRect(0, 0, size, size - 3, 14, p["outline"]);
    c.fillRoundRect(1, 1, size - 2, size - 5, 13, p[look + "_border"]);
    // This starts at 4 and the shade at 5, so a dark panel gets a 1-px ink line inside its border.
    if (dark) { c.fillRoundRect(4, 4, size - 8, size - 11, 10, p["outline"]); }
    c.fillRoundRect(5, 5, size - 10, size - 13, 9, p[look + "_shade"]);
    // The shade ends at size - 8 and the face at size - 10, so the shade shows 2 px below the face
    // but 1 px on the other sides.
    c.fillRoundRect(6, 6, size - 12, size - 16, 8, p[look]);
    return c;
}

// A look other than "pressed" or "disabled" is painted as the normal button.
PixelCanvas UiPainter::button(const std::string& look, int w, int h) const {
    const Palette& p = ctx_.palette;
    const bool pressed = look == "pressed", off = look == "disabled";
    const Rgba body = off ? p["button_off"] : p["button"];
    const Rgba light = off ? p["button_off_light"] : p["button_light"];
    const Rgba dark = off ? p["button_off_dark"] : p["button_dark"];
    const int lip = pressed ? 2 : 6;  // the 3D edge; pressing sinks the face into it
    // Lip and sink add up to 6, so the face keeps its height and only moves: with h = 60 it is 52
    // px tall in both states, starting at y = 1 at rest and y = 5 when pressed.
    const int sink = 6 - lip;
    PixelCanvas c(w, h);
    c.fillRoundRect(0, sink, w, h - sink, 12, p["outline"]);
    c.fillRoundRect(1, sink + 1, w - 2, h - sink - 2, 11, dark);
    c.fillRoundRect(1, sink + 1, w - 2, h - sink - 2 - lip, 11, pressed ? Rgba::mix(body, dark, 0.35) : body);
    if (!pressed) { c.fillRoundRect(6, sink + 4, w - 12, 5, 2.5, light); }
    return c;
}

PixelCanvas UiPainter::touchButton(const std::string& glyph, bool pressed, int size) const {
    const Palette& p = ctx_.palette;
    // For size 128 this gives r = 61: the ink rim reaches 63, the ring 61 and the face 56, which
    // leaves a ring 5 px wide.
    const double c = size / 2.0, r = size / 2.0 - 3;
    PixelCanvas out(size, size);
    out.fillEllipse(c, c, r + 2, r + 2, p["touch_ink"]);
    out.fillEllipse(c, c, r, r, pressed ? p["touch_ring_pressed"] : p["touch_ring"]);
    PixelCanvas face(size, size);
    face.fillEllipse(c, c, r - 5, r - 5, pressed ? p["touch_fill_pressed"] : p["touch_fill"]);
    // Clear the ring's inside so the face's translucency is not stacked on the ring's.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!face.at(x, y).clear()) { out.set(x, y, face.at(x, y)); }
        }
    }
    // The glyph, white with a 2-px ink outline; scaled a touch smaller while pressed.
    const double k = (pressed ? 0.92 : 1.0) * size / 128.0;
    // Glyphs are designed on a 128-unit grid centred on (64, 64), and P maps that grid onto the
    // canvas. At size 96, k is 0.75 and x = 94 lands on 48 + 30 * 0.75 = 70.5.
    auto P = [&](double x, double y) { return PointF{c + (x - 64) * k, c + (y - 64) * k}; };
    // The glyph has a canvas of its own so that outline follows its shape and not the disc behind
    // it.
    PixelCanvas g(size, size);
    const Rgba white = p["glyph"];
    if (glyph == "left" || glyph == "right") {
        // The sign mirrors the arrow about x = 64: the tip is at 34 for left and at 94 for right.
        // The shaft starts 4 units inside the head so that no gap opens between them.
        double s = glyph == "left" ? 1 : -1;
        g.fillPolygon({P(64 - 30 * s, 64), P(64 + 14 * s, 34), P(64 + 14 * s, 94)}, white);
        g.fillPolygon({P(64 + 10 * s, 54), P(64 + 30 * s, 54), P(64 + 30 * s, 74), P(64 + 10 * s, 74)}, white);
    } else if (glyph == "jump" || glyph == "down") {
        double s = glyph == "jump" ? 1 : -1;
        g.fillPolygon({P(64, 64 - 32 * s), P(94, 64 + 2 * s), P(34, 64 + 2 * s)}, white);
        g.fillPolygon({P(54, 64 - 2 * s), P(74, 64 - 2 * s), P(74, 64 + 30 * s), P(54, 64 + 30 * s)}, white);
    } else if (glyph == "punch") {
        // An impact burst: a ten-point star.
        std::vector<PointF> star;
        // Twenty corners, 18 degrees apart, alternate between radius 36 and 19. The quarter turn
        // taken off puts the first one straight up, at (64, 28).
        for (int i = 0; i < 20; ++i) {
            double a = kPi * i / 10 - kPi / 2;
            double rr = i % 2 == 0 ? 36 : 19;
            star.push_back(P(64 + rr * std::cos(a), 64 + rr * std::sin(a)));
        }
        g.fillPolygon(star, white);
    } else if (glyph == "shoot") {
        // A round flying right, with speed lines.
        g.fillPolygon({P(46, 52), P(76, 52), P(94, 64), P(76, 76), P(46, 76)}, white);
        g.fillPolygon({P(22, 55), P(38, 55), P(38, 61), P(22, 61)}, white);
        g.fillPolygon({P(16, 67), P(38, 67), P(38, 73), P(16, 73)}, white);
    } else if (glyph == "pause") {
        g.fillPolygon({P(42, 34), P(58, 34), P(58, 94), P(42, 94)}, white);
        g.fillPolygon({P(70, 34), P(86, 34), P(86, 94), P(70, 94)}, white);
    } else {
        // A glyph name added to the lists in emit needs a branch above, or the run stops here.
        throw ContentError("assets-src/art/sprites.json", "touch", "buttons", "no glyph '" + glyph + "'");
    }
    g.outline(p["outline"]);
    g.outline(p["outline"]);
    out.draw(g, 0, 0);
    return out;
}

void UiPainter::emit(OutputSet& out) const {
    const SourceObject ui = ctx_.sprites.object("ui");
    {
        const int s = ui.integer("hudIconSize");
        SpriteSheet hud("hud", s, s, 8);
        for (const char* name : {"coin", "heart", "bullet", "clock", "lives", "portrait", "pause"}) {
            PixelCanvas icon = hudIcon(name);
            // fail throws, so an icon of the wrong size ends the run before any sheet is added to
            // the output.
            if (icon.width() != s || icon.height() != s) {
                ui.fail("hudIconSize", "icon '" + std::string(name) + "' is " + std::to_string(icon.width()) + " px");
            }
            hud.addFrame(icon, 1000, name);
        }
        out.add("assets/sprites/hud.png", hud.png());
        out.addText("assets/sprites/hud.json", hud.json());
    }
    {
        const int ps = ui.integer("panelSize");
        const int bw = ui.integer("buttonWidth"), bh = ui.integer("buttonHeight");
        const int corner = ui.integer("panelCorner");
        // Panels and buttons share one cell size, so it takes the larger width and the larger
        // height: a 96 px panel and a 160 by 60 button give cells of 160 by 96.
        SpriteSheet sheet("ui", std::max(ps, bw), std::max(ps, bh), 2);
        for (bool dark : {false, true}) {
            const std::string name = dark ? "panel_dark" : "panel";
            const int f = sheet.addFrame(panel(ps, dark), 1000, name);
            // The centre is what remains inside a margin of panelCorner. The outline's lower curve
            // begins 3 + 14 = 17 px above the panel's bottom, so a smaller margin would put part
            // of the curve into the stretched centre.
            sheet.addSlice(name, f, {corner, corner, ps - 2 * corner, ps - 2 * corner});
        }
        for (std::string look : {"normal", "pressed", "disabled"}) {
            const int f = sheet.addFrame(button(look, bw, bh), 1000, "button_" + look);
            // The margins are fixed at 16 px left and right and 14 px above and below, so a button
            // must be wider than 32 and taller than 28 to have a centre.
            sheet.addSlice("button_" + look, f, {16, 14, bw - 32, bh - 28});
        }
        out.add("assets/sprites/ui.png", sheet.png());
        out.addText("assets/sprites/ui.json", sheet.json());
    }
    {
        const int s = ui.integer("touchSize");
        SpriteSheet touch("touch", s, s, 6);
        const char* glyphs[] = {"left", "right", "jump", "down", "punch", "shoot"};
        // The six resting looks come first, then the same six held, so each held frame follows its
        // resting one six frames later.
        for (bool pressed : {false, true}) {
            for (const char* g : glyphs) {
                touch.addFrame(touchButton(g, pressed, s), 1000, std::string(g) + (pressed ? "_pressed" : ""));
            }
        }
        // The pause button sits in a corner over the HUD: a smaller disc in a full-size cell, so
        // its touch area (the cell) is as large as the others' while it hides less of the game.
        const int disc = s * 3 / 4;
        for (bool pressed : {false, true}) {
            PixelCanvas cell(s, s);
            cell.draw(touchButton("pause", pressed, disc), (s - disc) / 2, (s - disc) / 2);
            touch.addFrame(cell, 1000, pressed ? "pause_pressed" : "pause");
        }
        out.add("assets/sprites/touch.png", touch.png());
        out.addText("assets/sprites/touch.json", touch.json());
    }
    {
        // The main menu's own icons: the sound switch, locks and the rewarded-video offer.
        const int s = ui.integer("hudIconSize");
        SpriteSheet menu("menu", s, s, 5);
        for (const char* name : {"sound_on", "sound_off", "lock", "video", "novideo"}) {
            menu.addFrame(ctx_.icons[name].scaled(kIconScale), 1000, name);
        }
        out.add("assets/sprites/menu.png", menu.png());
        out.addText("assets/sprites/menu.json", menu.json());
    }
}

}  // namespace cloudhop
