#include "artgen/TilesetPainter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "artgen/Noise.h"
#include "engine/assets/ImageWriter.h"

namespace cloudhop {

namespace {

constexpr int kTile = 32;
constexpr double kPi = 3.14159265358979323846;

// Grass hangs into the earth in rounded scallops, 8 px apart, so any run of grass tiles joins up.
double grassDepth(int x) {
    double u = (((x % 8) + 8) % 8 + 0.5 - 4.0) / 4.0;
    return 7.0 + 3.0 * std::sqrt(std::max(0.0, 1.0 - u * u));
}

std::string num(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(4);
    s << v;
    std::string t = s.str();
    while (t.back() == '0') { t.pop_back(); }
    if (t.back() == '.') { t.pop_back(); }
    return t;
}

}  // namespace

// One piece of ground seen through a tile-sized window.
struct TilesetPainter::Terrain {
    std::vector<PointF> surface;  // empty: no surface in reach, all earth
    bool flat = true;
    int wx = 0, wy = 0;  // the window's top-left in the piece
    bool openLeft = false, openRight = false, openBottom = false;

    double surfaceAt(double x) const {
        if (surface.empty()) { return flat ? 0.0 : -1e9; }
        if (x <= surface.front().x) { return surface.front().y; }
        for (size_t i = 1; i < surface.size(); ++i) {
            if (x <= surface[i].x) {
                const PointF& a = surface[i - 1];
                const PointF& b = surface[i];
                return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            }
        }
        return surface.back().y;
    }
    bool solid(int gx, int gy) const {
        if (openLeft && gx < wx) { return false; }
        if (openRight && gx >= wx + kTile) { return false; }
        if (openBottom && gy >= wy + kTile) { return false; }
        double s = surfaceAt(gx + 0.5);
        if (gy + 0.5 < s) { return false; }
        // Rounded corners where an open side meets the top or the bottom.
        bool top = gy + 0.5 < s + 1.0;
        bool bottom = openBottom && gy == wy + kTile - 1;
        if ((openLeft && gx == wx) || (openRight && gx == wx + kTile - 1)) {
            if (top || bottom) { return false; }
        }
        return true;
    }
};

TilesetPainter::TilesetPainter(const ArtContext& ctx) : ctx_(ctx) {}

TilesetPainter::TilesetPainter(const ArtContext& ctx, std::string stem, bool liquidIsWater)
    : ctx_(ctx), stem_(std::move(stem)), liquidIsWater_(liquidIsWater) {}

TilesetPainter::Tile& TilesetPainter::add(const std::string& name) {
    Tile t;
    t.id = static_cast<int>(tiles_.size());
    t.name = name;
    t.pixels = PixelCanvas(kTile, kTile);
    tiles_.push_back(std::move(t));
    return tiles_.back();
}

void TilesetPainter::paint() {
    tiles_.clear();
    columns_ = ctx_.tiles.integer("columns");
    if (columns_ <= 0) { ctx_.tiles.fail("columns", "must be positive"); }
    for (const SourceObject& src : ctx_.tiles.objects("tiles")) {
        const std::string paint = src.string("paint");
        const std::string name = src.string("name");
        const size_t first = tiles_.size();
        if (paint == "terrain") {
            paintTerrain(src);
        } else if (paint == "brick") {
            paintBrick(add(name));
        } else if (paint == "stone") {
            paintStone(add(name));
        } else if (paint == "plank") {
            paintPlank(add(name), src.string("end", "middle"));
        } else if (paint == "water_surface") {
            int frames = src.integer("frames");
            int ms = src.integer("ms");
            if (frames < 1) { src.fail("frames", "must be at least 1"); }
            for (int f = 0; f < frames; ++f) {
                Tile& t = add(frames > 1 ? name + "_" + std::to_string(f) : name);
                paintWaterSurface(t, f, frames);
                if (f == 0 && frames > 1) {
                    t.animationFrames = frames;
                    t.animationMs = ms;
                }
            }
        } else if (paint == "water") {
            paintWater(add(name));
        } else {
            src.fail("paint", "unknown painter '" + paint + "' (terrain, brick, stone, plank, water_surface, water)");
        }
        for (size_t i = first; i < tiles_.size(); ++i) { tiles_[i].about = src.string("about", ""); }
    }
}

void TilesetPainter::paintTerrain(const SourceObject& src) {
    Terrain g;
    if (src.boolean("fill", false)) {
        g.flat = false;
    } else if (src.has("surface")) {
        const Value& pts = *src.value().find("surface");
        for (const Value& p : pts.asArray()) {
            if (!p.isArray() || p.size() != 2 || !p.asArray()[0].isNumber() || !p.asArray()[1].isNumber()) {
                src.fail("surface", "expected [[x, y], ...] points");
            }
            g.surface.push_back({p.asArray()[0].asNumber(), p.asArray()[1].asNumber()});
        }
        if (g.surface.size() < 2) { src.fail("surface", "needs at least two points"); }
        for (size_t i = 1; i < g.surface.size(); ++i) {
            if (g.surface[i].x <= g.surface[i - 1].x) { src.fail("surface", "x must increase from point to point"); }
        }
    }
    if (src.has("window")) {
        std::vector<double> w = src.numbers("window", 2);
        g.wx = static_cast<int>(w[0]);
        g.wy = static_cast<int>(w[1]);
    }
    if (src.has("open")) {
        for (const Value& side : src.value().find("open")->asArray()) {
            const std::string s = side.isString() ? side.asString() : "";
            if (s == "left") {
                g.openLeft = true;
            } else if (s == "right") {
                g.openRight = true;
            } else if (s == "bottom") {
                g.openBottom = true;
            } else {
                src.fail("open", "sides are \"left\", \"right\" and \"bottom\"");
            }
        }
    }

    const Palette& p = ctx_.palette;
    // The earth's texture repeats every tile, so fill tiles and the ground under slopes match.
    PixelCanvas earth(kTile, kTile, p["earth"]);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            double n = Noise::unit(x, y, 7);
            if (n < 0.06) {
                earth.set(x, y, p["earth_dark"]);
            } else if (n > 0.97) {
                earth.set(x, y, p["earth_light"]);
            }
        }
    }
    const int pebbles[][2] = {{5, 21}, {20, 8}, {24, 25}, {11, 3}, {14, 15}, {29, 16}};
    for (const auto& pb : pebbles) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                bool rim = dy == 1 && dx == 2;
                earth.set((pb[0] + dx) % kTile, (pb[1] + dy) % kTile, rim ? p["pebble_dark"] : p["pebble"]);
            }
        }
    }

    Tile& t = add(src.string("name"));
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            int gx = g.wx + x, gy = g.wy + y;
            if (!g.solid(gx, gy)) { continue; }
            double d = gy + 0.5 - g.surfaceAt(gx + 0.5);
            double gd = grassDepth(gx);
            bool edge = !g.solid(gx - 1, gy) || !g.solid(gx + 1, gy) || !g.solid(gx, gy - 1) || !g.solid(gx, gy + 1);
            Rgba c;
            if (edge) {
                c = d < gd ? p["grass_outline"] : p["earth_outline"];
            } else if (d < 3.0) {
                c = p["grass_light"];
            } else if (d < gd - 2.0) {
                c = p["grass"];
            } else if (d < gd) {
                c = p["grass_dark"];
            } else if (d < gd + 2.0) {
                c = p["earth_shadow"];
            } else {
                c = earth.at(x, y);
                // Exposed sides and bottoms get a band of shade inside their outline.
                if ((!g.solid(gx - 2, gy) || !g.solid(gx + 2, gy) || !g.solid(gx, gy + 2)) && c == p["earth"]) {
                    c = p["earth_dark"];
                }
            }
            t.pixels.set(x, y, c);
        }
    }
    // Collision: the ground region clipped to the tile, as a box when it fills the tile.
    std::vector<double> xs = {0};
    for (const PointF& q : g.surface) {
        if (q.x - g.wx > 0 && q.x - g.wx < kTile) { xs.push_back(q.x - g.wx); }
    }
    xs.push_back(kTile);
    std::vector<PointF> top;
    for (double x : xs) {
        double y = g.surfaceAt(x + g.wx) - g.wy;
        top.push_back({x, std::clamp(y, 0.0, double(kTile))});
    }
    for (size_t i = 1; i < top.size(); ++i) {
        double a = g.surfaceAt(xs[i - 1] + g.wx) - g.wy, b = g.surfaceAt(xs[i] + g.wx) - g.wy;
        if ((a < 0) != (b < 0) && std::abs(a) > 1e-9 && std::abs(b) > 1e-9) {
            src.fail("surface", "crosses the top of the tile between two points; add a point at the crossing");
        }
    }
    t.collides = true;
    bool full = std::all_of(top.begin(), top.end(), [](const PointF& q) { return q.y <= 0.0; });
    if (!full) {
        std::vector<PointF> poly;
        for (const PointF& q : top) {
            if (poly.empty() || std::abs(poly.back().x - q.x) > 1e-9 || std::abs(poly.back().y - q.y) > 1e-9) {
                poly.push_back(q);
            }
        }
        poly.push_back({double(kTile), double(kTile)});
        poly.push_back({0, double(kTile)});
        auto same = [](const PointF& a, const PointF& b) {
            return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
        };
        std::vector<PointF> unique;
        for (const PointF& q : poly) {
            if (unique.empty() || !same(unique.back(), q)) { unique.push_back(q); }
        }
        while (unique.size() > 1 && same(unique.front(), unique.back())) { unique.pop_back(); }
        poly = unique;
        // Drop points that lie on the line through their neighbours.
        std::vector<PointF> clean;
        for (size_t i = 0; i < poly.size(); ++i) {
            const PointF& a = poly[(i + poly.size() - 1) % poly.size()];
            const PointF& b = poly[i];
            const PointF& c = poly[(i + 1) % poly.size()];
            double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::abs(cross) > 1e-9) { clean.push_back(b); }
        }
        t.polygon = clean;
    }
}

void TilesetPainter::paintBrick(Tile& t) const {
    const Palette& p = ctx_.palette;
    PixelCanvas& c = t.pixels;
    c.fillRect(0, 0, kTile, kTile, p["mortar"]);
    for (int row = 0; row < 4; ++row) {
        int y0 = row * 8, offset = row % 2 == 0 ? 0 : 8;
        for (int bx = -1; bx < 3; ++bx) {
            int x0 = offset + bx * 16;
            // One brick: 15×7 inside the mortar, lit from the top left.
            for (int y = y0; y < y0 + 7; ++y) {
                for (int x = x0; x < x0 + 15; ++x) {
                    if (x < 0 || x >= kTile) { continue; }
                    Rgba col = p["brick"];
                    if (y == y0) {
                        col = p["brick_light"];
                    } else if (y == y0 + 6 || x == x0 + 14) {
                        col = p["brick_dark"];
                    }
                    c.set(x, y, col);
                }
            }
        }
    }
    for (int i = 0; i < kTile; ++i) {
        c.set(i, 0, p["outline"]);
        c.set(i, kTile - 1, p["outline"]);
        c.set(0, i, p["outline"]);
        c.set(kTile - 1, i, p["outline"]);
    }
    t.collides = true;
}

void TilesetPainter::paintStone(Tile& t) const {
    const Palette& p = ctx_.palette;
    PixelCanvas& c = t.pixels;
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            Rgba col = p["stone"];
            int fromRight = kTile - 1 - x, fromBottom = kTile - 1 - y;
            if (x == 0 || y == 0 || fromRight == 0 || fromBottom == 0) {
                col = p["outline"];
            } else if (fromBottom <= 3 || fromRight <= 3) {
                col = fromBottom <= 3 && fromRight <= 3 && x < y ? p["stone_dark"] : p["stone_dark"];
            } else if (y <= 3 || x <= 3) {
                col = p["stone_light"];
            } else if (Noise::unit(x, y, 11) < 0.05) {
                col = p["stone_dark"];
            }
            c.set(x, y, col);
        }
    }
    // Bevel corners: the light and dark edges meet on the diagonal.
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            c.set(kTile - 1 - i, j, i < j ? p["stone_light"] : p["stone_dark"]);
            c.set(j, kTile - 1 - i, i < j ? p["stone_light"] : p["stone_dark"]);
        }
    }
    // A small crack, so a wall of blocks does not look printed.
    const int crack[][2] = {{20, 9}, {21, 10}, {21, 11}, {22, 12}, {23, 12}, {10, 20}, {11, 21}, {11, 22}};
    for (const auto& q : crack) { c.set(q[0], q[1], p["stone_dark"]); }
    t.collides = true;
}

void TilesetPainter::paintPlank(Tile& t, const std::string& end) const {
    const Palette& p = ctx_.palette;
    PixelCanvas& c = t.pixels;
    constexpr int kThick = 10;
    bool left = end == "left" || end == "single", right = end == "right" || end == "single";
    for (int y = 0; y < kThick; ++y) {
        for (int x = 0; x < kTile; ++x) {
            bool corner = (left && x == 0 && (y == 0 || y == kThick - 1)) ||
                          (right && x == kTile - 1 && (y == 0 || y == kThick - 1));
            if (corner) { continue; }
            Rgba col = p["wood"];
            if (y == 0 || y == kThick - 1 || (left && x == 0) || (right && x == kTile - 1) ||
                (left && x == 1 && (y == 1 || y == kThick - 2)) ||
                (right && x == kTile - 2 && (y == 1 || y == kThick - 2))) {
                col = p["outline"];
            } else if (y == 1) {
                col = p["wood_light"];
            } else if (y == kThick - 2) {
                col = p["wood_dark"];
            } else if (!right && x == kTile - 1) {
                col = p["wood_dark"];  // the joint between two boards
            }
            c.set(x, y, col);
        }
    }
    // Grain and nails.
    for (int x = 5; x < 12; ++x) { c.set(x, 4, p["wood_dark"]); }
    for (int x = 17; x < 27; ++x) { c.set(x, 6, p["wood_dark"]); }
    c.set(3, 4, p["nail"]);
    c.set(3, 5, p["nail"]);
    c.set(kTile - 4, 4, p["nail"]);
    c.set(kTile - 4, 5, p["nail"]);
    t.collides = true;
    t.oneWay = true;
    t.box[0] = 0;
    t.box[1] = 0;
    t.box[2] = kTile;
    t.box[3] = kThick;
}

void TilesetPainter::paintWaterSurface(Tile& t, int frame, int frames) const {
    const Palette& p = ctx_.palette;
    for (int x = 0; x < kTile; ++x) {
        double phase = 2 * kPi * (x / double(kTile) + frame / double(frames));
        int crest = static_cast<int>(std::lround(5 + 2 * std::sin(phase)));
        for (int y = crest; y < kTile; ++y) {
            Rgba col = p["water"];
            if (y < crest + 2) {
                col = p["foam"];
            } else if (y < crest + 4) {
                col = p["water_light"];
            }
            t.pixels.set(x, y, col);
        }
    }
    t.water = liquidIsWater_;
}

void TilesetPainter::paintWater(Tile& t) const {
    const Palette& p = ctx_.palette;
    t.pixels.fillRect(0, 0, kTile, kTile, p["water"]);
    // Faint light streaks; none touch an edge, so a body of water tiles shows no seams.
    const int streaks[][3] = {{4, 8, 7}, {19, 14, 9}, {8, 24, 6}};
    for (const auto& s : streaks) {
        for (int x = s[0]; x < s[0] + s[2]; ++x) { t.pixels.set(x, s[1], p["water_light"]); }
    }
    t.water = liquidIsWater_;
}

PixelCanvas TilesetPainter::image() const {
    int rows = (static_cast<int>(tiles_.size()) + columns_ - 1) / columns_;
    PixelCanvas img(columns_ * kTile, rows * kTile);
    for (const Tile& t : tiles_) { img.draw(t.pixels, (t.id % columns_) * kTile, (t.id / columns_) * kTile); }
    return img;
}

std::string TilesetPainter::tsx() const {
    PixelCanvas img = image();
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"" << stem_
      << "\" tilewidth=\"32\" tileheight=\"32\" "
         "tilecount=\""
      << tiles_.size() << "\" columns=\"" << columns_ << "\">\n"
      << " <!-- Generated by tools/artgen from assets-src/art/tiles.json; tile ids are listed in README.md -->\n"
      << " <image source=\"" << stem_ << ".png\" width=\"" << img.width() << "\" height=\"" << img.height() << "\"/>\n";
    for (const Tile& t : tiles_) {
        bool props = t.oneWay || t.water;
        if (!props && !t.collides && t.animationFrames == 0) {
            x << " <!-- " << t.id << " " << t.name << " -->\n";
            continue;
        }
        x << " <tile id=\"" << t.id << "\"><!-- " << t.name << " -->\n";
        if (props) {
            x << "  <properties>\n";
            if (t.oneWay) { x << "   <property name=\"oneWay\" type=\"bool\" value=\"true\"/>\n"; }
            if (t.water) { x << "   <property name=\"water\" type=\"bool\" value=\"true\"/>\n"; }
            x << "  </properties>\n";
        }
        if (t.collides) {
            x << "  <objectgroup draworder=\"index\" id=\"2\">\n";
            if (t.polygon.empty()) {
                x << "   <object id=\"1\" x=\"" << num(t.box[0]) << "\" y=\"" << num(t.box[1]) << "\" width=\""
                  << num(t.box[2]) << "\" height=\"" << num(t.box[3]) << "\"/>\n";
            } else {
                x << "   <object id=\"1\" x=\"0\" y=\"0\">\n    <polygon points=\"";
                for (size_t i = 0; i < t.polygon.size(); ++i) {
                    x << (i ? " " : "") << num(t.polygon[i].x) << "," << num(t.polygon[i].y);
                }
                x << "\"/>\n   </object>\n";
            }
            x << "  </objectgroup>\n";
        }
        if (t.animationFrames > 0) {
            x << "  <animation>\n";
            for (int f = 0; f < t.animationFrames; ++f) {
                x << "   <frame tileid=\"" << t.id + f << "\" duration=\"" << t.animationMs << "\"/>\n";
            }
            x << "  </animation>\n";
        }
        x << " </tile>\n";
    }
    x << "</tileset>\n";
    return x.str();
}

std::string TilesetPainter::readme() const {
    std::ostringstream r;
    r << "# Tileset `tiles.png` / `tiles.tsx`\n\n"
      << "Generated by `tools/artgen` from `assets-src/art/tiles.json` (run the `regen-assets` target); do not edit\n"
      << "by hand. Tiles are 32x32 px (one world unit), " << columns_ << " per row. Terrain tiles are windows onto\n"
      << "pieces of ground: a slope and the tile under it belong together, so place the `_base` tile directly\n"
      << "below its slope. Collision shapes in the .tsx follow the drawn surface exactly (a pixel is ground\n"
      << "when its centre is on or below the surface). One-way planks carry the bool property `oneWay`\n"
      << "(collision box 32x10 at the top of the tile); water tiles carry `water` and have no collision.\n\n"
      << "| id | name | what it is | collision |\n|---:|---|---|---|\n";
    for (const Tile& t : tiles_) {
        std::string shape = "none";
        if (t.collides && t.polygon.empty()) {
            shape = t.box[3] < 32 ? "box " + num(t.box[2]) + "x" + num(t.box[3]) + " at top" : "full square";
        } else if (t.collides) {
            shape = "polygon";
            for (const PointF& q : t.polygon) { shape += " (" + num(q.x) + "," + num(q.y) + ")"; }
        }
        r << "| " << t.id << " | `" << t.name << "` | " << t.about << " | " << shape << " |\n";
    }
    return r.str();
}

void TilesetPainter::emit(OutputSet& out) const {
    PixelCanvas img = image();
    std::string error;
    std::vector<uint8_t> png = ImageWriter::encodePng(img.width(), img.height(), img.bytes(), error);
    if (png.empty()) { throw std::runtime_error(stem_ + ".png: " + error); }
    out.add("assets/tiles/" + stem_ + ".png", png);
    out.addText("assets/tiles/" + stem_ + ".tsx", tsx());
    // Every world's tileset shares the ids and shapes of the first, so one table serves them all.
    if (stem_ == "tiles") { out.addText("assets/tiles/README.md", readme()); }
}

}  // namespace cloudhop
