/*
 * Stores pixels row by row and draws on them with clipping, so shapes may overhang the edges.
 * Fills, lines and draw() go through blend() and composite, while outline() and the copying
 * methods use set(), which replaces the pixel with its alpha.
 */
#include "artgen/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cloudhop {

// Neither size may be negative. The cast widens the product before it is multiplied, so it does
// not overflow int.
PixelCanvas::PixelCanvas(int width, int height, Rgba fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill) {}

void PixelCanvas::set(int x, int y, Rgba c) {
    if (inside(x, y)) { px_[static_cast<size_t>(y) * w_ + x] = c; }
}

void PixelCanvas::blend(int x, int y, Rgba c) {
    if (inside(x, y)) {
        Rgba& p = px_[static_cast<size_t>(y) * w_ + x];
        p = Rgba::over(p, c);
    }
}

void PixelCanvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) { blend(i, j, c); }
    }
}

void PixelCanvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
    if (rx <= 0 || ry <= 0) { return; }
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Tests the pixel's centre. With cx = 16 and rx = 3, column 13 (centre 13.5) can be
            // inside and column 12 cannot, so a whole-number centre gives an even width.
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) { blend(x, y, c); }
        }
    }
}

void PixelCanvas::fillPolygon(const std::vector<PointF>& pts, Rgba c) {
    if (pts.size() < 3) { return; }
    double minY = pts[0].y, maxY = pts[0].y;
    for (const PointF& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<double> xs;
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const PointF& a = pts[i];
            const PointF& b = pts[(i + 1) % pts.size()];
            // The half-open test counts a corner lying exactly on the scan line once where the
            // outline passes through it, which keeps crossings paired. It also skips horizontal
            // edges, whose b.y - a.y would be a zero divisor.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixels whose centre lies between the two crossings.
            int from = static_cast<int>(std::ceil(xs[i] - 0.5));
            int to = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            for (int x = from; x <= to; ++x) { blend(x, y, c); }
        }
    }
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, Rgba c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // dy is negative, so err balances the two axes. From (0,0) to (3,1) it starts at 2 and the
    // line visits (0,0), (1,0), (2,1), (3,1). Both ends are drawn, and equal ends give one pixel.
    int err = dx + dy;
    while (true) {
        blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) { break; }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PixelCanvas::fillRoundRect(double x, double y, double w, double h, double r, Rgba c) {
    // Capping the radius at half the shorter side keeps the bounds of std::clamp below in order.
    r = std::min({r, w / 2, h / 2});
    for (int py = static_cast<int>(std::floor(y)); py < static_cast<int>(std::ceil(y + h)); ++py) {
        for (int px = static_cast<int>(std::floor(x)); px < static_cast<int>(std::ceil(x + w)); ++px) {
            double sx = px + 0.5, sy = py + 0.5;
            if (sx < x || sy < y || sx > x + w || sy > y + h) { continue; }
            // The nearest point of the rectangle shrunk by r. Only in the corners do both offsets
            // differ from zero, which rounds them.
            double qx = std::clamp(sx, x + r, x + w - r), qy = std::clamp(sy, y + r, y + h - r);
            double ddx = sx - qx, ddy = sy - qy;
            if (ddx * ddx + ddy * ddy <= r * r) { blend(px, py, c); }
        }
    }
}

void PixelCanvas::draw(const PixelCanvas& src, int dx, int dy) {
    for (int y = 0; y < src.h_; ++y) {
        for (int x = 0; x < src.w_; ++x) {
            Rgba c = src.at(x, y);
            if (!c.clear()) { blend(dx + x, dy + y, c); }
        }
    }
}

void PixelCanvas::outline(Rgba c) {
    // Neighbours are read from a copy; otherwise each painted pixel would count as part of the
    // shape and the outline would spread right and down. A shape touching the canvas edge gets no
    // outline beyond it, so leave a pixel of margin.
    PixelCanvas before = *this;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (!before.at(x, y).clear()) { continue; }
            if (!before.at(x - 1, y).clear() || !before.at(x + 1, y).clear() || !before.at(x, y - 1).clear() ||
                !before.at(x, y + 1).clear()) {
                set(x, y, c);
            }
        }
    }
}

void PixelCanvas::tint(Rgba c) {
    for (Rgba& p : px_) {
        // Alphas multiply as fractions of 255: 128 with 128 gives 64, and a colour alpha of 255
        // changes nothing.
        if (!p.clear()) { p = Rgba{c.r, c.g, c.b, static_cast<uint8_t>(p.a * c.a / 255)}; }
    }
}

PixelCanvas PixelCanvas::flippedX() const {
    PixelCanvas out(w_, h_);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) { out.set(w_ - 1 - x, y, at(x, y)); }
    }
    return out;
}

PixelCanvas PixelCanvas::scaled(int factor) const {
    PixelCanvas out(w_ * factor, h_ * factor);
    for (int y = 0; y < out.h_; ++y) {
        // Integer division repeats each source pixel in a factor-by-factor block: at factor 2,
        // columns 0 and 1 both read column 0. The factor must be positive.
        for (int x = 0; x < out.w_; ++x) { out.set(x, y, at(x / factor, y / factor)); }
    }
    return out;
}

PixelCanvas PixelCanvas::crop(int x, int y, int w, int h) const {
    PixelCanvas out(w, h);
    for (int j = 0; j < h; ++j) {
        // The window may overhang the canvas; at() fills those pixels with Rgba{}.
        for (int i = 0; i < w; ++i) { out.set(i, j, at(x + i, y + j)); }
    }
    return out;
}

std::vector<uint8_t> PixelCanvas::bytes() const {
    std::vector<uint8_t> out;
    out.reserve(px_.size() * 4);
    // Channels are pushed one by one, so the byte order does not depend on how Rgba is laid out.
    for (const Rgba& p : px_) {
        out.push_back(p.r);
        out.push_back(p.g);
        out.push_back(p.b);
        out.push_back(p.a);
    }
    return out;
}

}  // namespace cloudhop
