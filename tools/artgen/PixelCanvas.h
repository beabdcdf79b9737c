#pragma once
// An RGBA pixel image with the drawing primitives of our pixel art: hard-edged shapes (a pixel is in a
// shape when its centre is), alpha compositing and the 1-px outline that gives the cartoon look.
#include <cstdint>
#include <vector>

#include "artgen/Rgba.h"

namespace cloudhop {

struct PointF {
    double x = 0, y = 0;
};

class PixelCanvas {
public:
    PixelCanvas() = default;
    PixelCanvas(int width, int height, Rgba fill = {});

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba at(int x, int y) const { return inside(x, y) ? px_[static_cast<size_t>(y) * w_ + x] : Rgba{}; }
    void set(int x, int y, Rgba c);
    /// Composites `c` over the pixel.
    void blend(int x, int y, Rgba c);

    void fillRect(int x, int y, int w, int h, Rgba c);
    void fillEllipse(double cx, double cy, double rx, double ry, Rgba c);
    /// Even-odd fill of a closed polygon.
    void fillPolygon(const std::vector<PointF>& pts, Rgba c);
    /// A one-pixel line (Bresenham) between pixel positions.
    void line(int x0, int y0, int x1, int y1, Rgba c);
    /// A rounded rectangle with corner radius r.
    void fillRoundRect(double x, double y, double w, double h, double r, Rgba c);

    /// Draws `src` with its top-left at (dx, dy), compositing.
    void draw(const PixelCanvas& src, int dx, int dy);
    /// Paints every clear pixel that touches an opaque one (4-neighbourhood) with `c`.
    void outline(Rgba c);
    /// Replaces the colour of every opaque pixel, keeping its alpha scaled by the colour's.
    void tint(Rgba c);
    PixelCanvas flippedX() const;
    PixelCanvas scaled(int factor) const;
    PixelCanvas crop(int x, int y, int w, int h) const;

    /// The pixels as RGBA bytes, rows top to bottom.
    std::vector<uint8_t> bytes() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

}  // namespace cloudhop
