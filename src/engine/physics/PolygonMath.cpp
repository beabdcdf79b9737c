#include "engine/physics/PolygonMath.h"

#include <algorithm>
#include <cmath>

namespace cloudhop {

namespace {
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float cross(Vec2 o, Vec2 a, Vec2 b) { return cross(a - o, b - o); }

// Relative tolerance for "on the line": scale-free, so tiny and huge outlines clean alike.
bool collinear(Vec2 a, Vec2 b, Vec2 c) {
    const float area = std::fabs(cross(a, b, c));
    const float len = (c - a).length();
    return area <= 1e-4f * len * len || area <= 1e-9f;
}

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Area below which a piece is dropped: Box2D refuses shapes without a measurable area.
constexpr float kMinDoubleArea = 2e-6f;
}  // namespace

float PolygonMath::doubleArea(std::span<const Vec2> pts) {
    float a = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) { a += cross(pts[i], pts[(i + 1) % n]); }
    return a;
}

void PolygonMath::clean(std::vector<Vec2>& pts, float weld) {
    std::vector<Vec2> kept;
    kept.reserve(pts.size());
    const float weld2 = weld * weld;
    for (Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) { continue; }
        if (!kept.empty() && (p - kept.back()).sqrLength() < weld2) { continue; }
        kept.push_back(p);
    }
    while (kept.size() > 1 && (kept.front() - kept.back()).sqrLength() < weld2) { kept.pop_back(); }
    // Removing one collinear point can make its neighbour collinear: repeat until stable.
    bool changed = true;
    while (changed && kept.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < kept.size() && kept.size() >= 3; ++i) {
            const size_t n = kept.size();
            if (collinear(kept[(i + n - 1) % n], kept[i], kept[(i + 1) % n])) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
    pts = std::move(kept);
}

bool PolygonMath::isConvex(std::span<const Vec2> ccw) {
    const size_t n = ccw.size();
    if (n < 3) { return false; }
    for (size_t i = 0; i < n; ++i) {
        if (cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) <= 0) { return false; }
    }
    return true;
}

bool PolygonMath::split(std::vector<Vec2> outline, float weld, std::vector<std::vector<Vec2>>& pieces,
                        std::string& problem) {
    pieces.clear();
    clean(outline, weld);
    if (outline.size() < 3) {
        problem = "needs at least 3 distinct points not on one line";
        return false;
    }
    const float area = doubleArea(outline);
    if (std::fabs(area) < kMinDoubleArea) {
        problem = "encloses no area";
        return false;
    }
    if (area < 0) { std::reverse(outline.begin(), outline.end()); }
    if (isConvex(outline)) {
        if (outline.size() <= static_cast<size_t>(kMaxPoints)) {
            pieces.push_back(std::move(outline));
            return true;
        }
        // A fan of convex pieces sharing the first point; each takes up to 8 points.
        for (size_t start = 1; start + 1 < outline.size(); start += kMaxPoints - 2) {
            std::vector<Vec2> piece{outline[0]};
            for (size_t i = start; i < outline.size() && piece.size() < static_cast<size_t>(kMaxPoints); ++i) {
                piece.push_back(outline[i]);
            }
            pieces.push_back(std::move(piece));
        }
        return true;
    }
    if (!earClip(std::move(outline), pieces)) {
        problem = "crosses itself";
        return !pieces.empty();
    }
    mergeConvex(pieces);
    return true;
}

void PolygonMath::mergeConvex(std::vector<std::vector<Vec2>>& pieces) {
    bool merged = true;
    std::vector<Vec2> joined;
    while (merged) {
        merged = false;
        for (size_t p = 0; p < pieces.size() && !merged; ++p) {
            for (size_t q = p + 1; q < pieces.size() && !merged; ++q) {
                const std::vector<Vec2>& P = pieces[p];
                const std::vector<Vec2>& Q = pieces[q];
                if (P.size() + Q.size() - 2 > static_cast<size_t>(kMaxPoints)) { continue; }
                for (size_t i = 0; i < P.size() && !merged; ++i) {
                    const Vec2 a = P[i], b = P[(i + 1) % P.size()];
                    for (size_t j = 0; j < Q.size(); ++j) {
                        if (!(Q[j] == b && Q[(j + 1) % Q.size()] == a)) { continue; }
                        // P from b round to a, then Q's points strictly between a and b.
                        joined.clear();
                        for (size_t k = 0; k < P.size(); ++k) { joined.push_back(P[(i + 1 + k) % P.size()]); }
                        for (size_t k = 2; k < Q.size(); ++k) { joined.push_back(Q[(j + k) % Q.size()]); }
                        if (isConvex(joined)) {
                            pieces[p] = joined;
                            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(q));
                            merged = true;
                        }
                        break;
                    }
                }
            }
        }
    }
}

void PolygonMath::lineSlabs(std::span<const Vec2> line, float weld, float depth,
                            std::vector<std::array<Vec2, 4>>& out) {
    Vec2 last{};
    bool started = false;
    for (Vec2 p : line) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) { continue; }
        if (!started) {
            last = p;
            started = true;
            continue;
        }
        const Vec2 along = p - last;
        const float length = along.length();
        if (!(length >= weld)) { continue; }
        Vec2 down{along.y / length, -along.x / length};
        if (down.y > 0 || (down.y == 0 && down.x > 0)) { down = down * -1.0f; }
        std::array<Vec2, 4> slab{last, p, p + down * depth, last + down * depth};
        if (doubleArea(slab) < 0) { std::reverse(slab.begin(), slab.end()); }
        out.push_back(slab);
        last = p;
    }
}

bool PolygonMath::crossesItself(std::span<const Vec2> pts) {
    const size_t n = pts.size();
    auto side = [](Vec2 o, Vec2 a, Vec2 b) {
        const float c = cross(o, a, b);
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    };
    auto onSegment = [](Vec2 a, Vec2 b, Vec2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point by design.
            if (j == i + 1 || (i == 0 && j == n - 1)) { continue; }
            const Vec2 c = pts[j], d = pts[(j + 1) % n];
            const int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
            if (d1 * d2 < 0 && d3 * d4 < 0) { return true; }
            if ((d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
                (d4 == 0 && onSegment(c, d, b))) {
                return true;
            }
        }
    }
    return false;
}

bool PolygonMath::earClip(std::vector<Vec2> ccw, std::vector<std::vector<Vec2>>& pieces) {
    while (ccw.size() > 3) {
        const size_t n = ccw.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = ccw[(i + n - 1) % n], b = ccw[i], c = ccw[(i + 1) % n];
            const float turn = cross(a, b, c);
            if (std::fabs(turn) < kMinDoubleArea) {  // a flat corner adds nothing: drop the point
                ccw.erase(ccw.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0) { continue; }  // reflex corner: not an ear
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) { continue; }
                const Vec2 p = ccw[j];
                if (p == a || p == b || p == c) { continue; }
                empty = !inTriangle(p, a, b, c);
            }
            if (!empty) { continue; }
            pieces.push_back({a, b, c});
            ccw.erase(ccw.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) { return false; }
    }
    if (std::fabs(doubleArea(ccw)) >= kMinDoubleArea) {
        if (doubleArea(ccw) < 0) { std::reverse(ccw.begin(), ccw.end()); }
        pieces.push_back(std::move(ccw));
    }
    return true;
}

bool PolygonMath::contains(std::span<const Vec2> pts, Vec2 p) {
    const size_t n = pts.size();
    if (n < 3) { return false; }
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = pts[i], b = pts[j];
        // On an edge counts as inside, as Box2D's point test does.
        const Vec2 e = b - a;
        const float len2 = e.sqrLength();
        if (len2 > 0) {
            const float t = Vec2::dot(p - a, e) / len2;
            if (t >= 0 && t <= 1 && std::fabs(cross(e, p - a)) <= 1e-6f * std::sqrt(len2)) { return true; }
        }
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) { inside = !inside; }
    }
    return inside;
}

}  // namespace cloudhop
