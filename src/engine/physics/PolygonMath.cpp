#include "engine/physics/PolygonMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <unordered_map>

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
    if (outline.size() > kMaxOutlinePoints) {
        problem = "has " + std::to_string(outline.size()) + " points, more than the " +
                  std::to_string(kMaxOutlinePoints) + " an outline may have";
        return false;
    }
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

namespace {

// The join of P and Q across the first edge of P that Q shares (reversed), P from that edge's end
// round to its start and then Q's points between them; false when no such join stays convex.
bool tryJoin(const std::vector<Vec2>& P, const std::vector<Vec2>& Q, std::vector<Vec2>& joined) {
    if (P.size() + Q.size() - 2 > static_cast<size_t>(PolygonMath::kMaxPoints)) { return false; }
    for (size_t i = 0; i < P.size(); ++i) {
        const Vec2 a = P[i], b = P[(i + 1) % P.size()];
        for (size_t j = 0; j < Q.size(); ++j) {
            if (!(Q[j] == b && Q[(j + 1) % Q.size()] == a)) { continue; }
            joined.clear();
            for (size_t k = 0; k < P.size(); ++k) { joined.push_back(P[(i + 1 + k) % P.size()]); }
            for (size_t k = 2; k < Q.size(); ++k) { joined.push_back(Q[(j + k) % Q.size()]); }
            if (PolygonMath::isConvex(joined)) { return true; }
            break;
        }
    }
    return false;
}

// A directed edge by its end points' bits (-0 taken as 0, as == does), for finding the pieces on
// the other side of an edge without comparing every pair.
struct EdgeKey {
    std::array<uint32_t, 4> bits;
    bool operator==(const EdgeKey&) const = default;
};

uint32_t bitsOf(float f) {
    f += 0.0f;
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

EdgeKey edgeKey(Vec2 a, Vec2 b) { return {{bitsOf(a.x), bitsOf(a.y), bitsOf(b.x), bitsOf(b.y)}}; }

struct EdgeKeyHash {
    size_t operator()(const EdgeKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t w : k.bits) { h = (h ^ w) * 1099511628211ull; }
        return static_cast<size_t>(h);
    }
};

}  // namespace

void PolygonMath::mergeConvex(std::vector<std::vector<Vec2>>& pieces) {
    // Always joins the earliest piece that can be joined with a later one, with the earliest such
    // later piece, as a scan of every pair restarted after each join would; the edge index and the
    // remembered partners make each join cost only the pieces around it.
    const size_t count = pieces.size();
    std::unordered_map<EdgeKey, std::vector<uint32_t>, EdgeKeyHash> byEdge;
    byEdge.reserve(count * 3);
    auto forEdges = [&](uint32_t id, auto&& fn) {
        const std::vector<Vec2>& P = pieces[id];
        for (size_t i = 0; i < P.size(); ++i) { fn(P[i], P[(i + 1) % P.size()]); }
    };
    auto index = [&](uint32_t id) { forEdges(id, [&](Vec2 a, Vec2 b) { byEdge[edgeKey(a, b)].push_back(id); }); };
    auto unindex = [&](uint32_t id) {
        forEdges(id, [&](Vec2 a, Vec2 b) {
            auto it = byEdge.find(edgeKey(a, b));
            if (it == byEdge.end()) { return; }
            std::erase(it->second, id);
            if (it->second.empty()) { byEdge.erase(it); }
        });
    };
    std::vector<uint32_t> around;
    auto neighbours = [&](uint32_t id, std::vector<uint32_t>& out) {
        forEdges(id, [&](Vec2 a, Vec2 b) {
            if (auto it = byEdge.find(edgeKey(b, a)); it != byEdge.end()) {
                out.insert(out.end(), it->second.begin(), it->second.end());
            }
        });
    };
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<char> alive(count, 1);
    std::vector<uint32_t> partner(count, kNone);
    std::set<uint32_t> joinable;  // pieces with a partner, earliest first
    std::vector<Vec2> joined;
    auto findPartner = [&](uint32_t id) {
        joinable.erase(id);
        partner[id] = kNone;
        if (!alive[id]) { return; }
        around.clear();
        neighbours(id, around);
        std::sort(around.begin(), around.end());
        for (uint32_t q : around) {
            if (q > id && alive[q] && tryJoin(pieces[id], pieces[q], joined)) {
                partner[id] = q;
                joinable.insert(id);
                return;
            }
        }
    };
    for (uint32_t id = 0; id < count; ++id) { index(id); }
    for (uint32_t id = 0; id < count; ++id) { findPartner(id); }
    std::vector<uint32_t> touched;
    while (!joinable.empty()) {
        const uint32_t p = *joinable.begin();
        const uint32_t q = partner[p];
        tryJoin(pieces[p], pieces[q], joined);
        touched.clear();
        neighbours(p, touched);
        neighbours(q, touched);
        unindex(p);
        unindex(q);
        pieces[p] = joined;
        pieces[q].clear();
        alive[q] = 0;
        index(p);
        neighbours(p, touched);
        touched.push_back(p);
        touched.push_back(q);
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (uint32_t id : touched) { findPartner(id); }
    }
    size_t kept = 0;
    for (size_t id = 0; id < count; ++id) {
        if (!alive[id]) { continue; }
        if (kept != id) { pieces[kept] = std::move(pieces[id]); }
        ++kept;
    }
    pieces.resize(kept);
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
    auto meet = [&](size_t i, size_t j) {
        // Neighbouring edges share a point by design.
        if (j == i + 1 || (i == 0 && j == n - 1)) { return false; }
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        const Vec2 c = pts[j], d = pts[(j + 1) % n];
        const int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
        if (d1 * d2 < 0 && d3 * d4 < 0) { return true; }
        return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
               (d4 == 0 && onSegment(c, d, b));
    };
    // Only edges whose extents overlap can meet: a sweep along x looks at those pairs alone. The
    // extents are widened far beyond rounding, so no pair the exact test would catch is passed over.
    struct Span {
        float x0, x1, y0, y1;
        size_t edge;
    };
    std::vector<Span> spans(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        Span s{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), i};
        const float margin = 1e-3f * std::max({std::fabs(s.x0), std::fabs(s.x1), std::fabs(s.y0), std::fabs(s.y1),
                                               s.x1 - s.x0, s.y1 - s.y0}) +
                             1e-30f;
        spans[i] = {s.x0 - margin, s.x1 + margin, s.y0 - margin, s.y1 + margin, i};
    }
    std::sort(spans.begin(), spans.end(), [](const Span& l, const Span& r) { return l.x0 < r.x0; });
    for (size_t k = 0; k < n; ++k) {
        const Span& s = spans[k];
        for (size_t m = k + 1; m < n && spans[m].x0 <= s.x1; ++m) {
            const Span& t = spans[m];
            if (t.y0 > s.y1 || t.y1 < s.y0) { continue; }
            if (meet(std::min(s.edge, t.edge), std::max(s.edge, t.edge))) { return true; }
        }
    }
    return false;
}

bool PolygonMath::earClip(std::vector<Vec2> ccw, std::vector<std::vector<Vec2>>& pieces) {
    // Always cuts the earliest corner that can go (a flat one, or a convex one with no other point
    // in its triangle), as a scan restarted after every cut would. Each corner keeps the count of
    // points inside its triangle, so a cut only looks again at its two neighbours and lowers the
    // counts the cut point was in: O(n²) in all, where the restarted scan was O(n³).
    const auto n = static_cast<uint32_t>(ccw.size());
    if (n <= 3) {
        if (std::fabs(doubleArea(ccw)) >= kMinDoubleArea) {
            if (doubleArea(ccw) < 0) { std::reverse(ccw.begin(), ccw.end()); }
            pieces.push_back(std::move(ccw));
        }
        return true;
    }
    std::vector<uint32_t> prev(n), next(n);
    for (uint32_t i = 0; i < n; ++i) {
        prev[i] = i == 0 ? n - 1 : i - 1;
        next[i] = i + 1 == n ? 0 : i + 1;
    }
    std::vector<char> alive(n, 1);
    constexpr int kReflex = -1;
    std::vector<int> inside(n, kReflex);  // points in the corner's triangle; kReflex when it turns right
    std::set<uint32_t> ready;             // corners that can be cut now, earliest first
    // Points by x, so that a triangle looks only at the points under its extent (widened well
    // beyond rounding, so that no point the exact test would take is passed over).
    std::vector<uint32_t> byX(n);
    for (uint32_t i = 0; i < n; ++i) { byX[i] = i; }
    std::sort(byX.begin(), byX.end(), [&](uint32_t l, uint32_t r) { return ccw[l].x < ccw[r].x; });
    std::vector<float> sortedX(n);
    for (uint32_t i = 0; i < n; ++i) { sortedX[i] = ccw[byX[i]].x; }
    struct Extent {
        float x0, x1, y0, y1;
    };
    auto extentOf = [&](uint32_t v) {
        const Vec2 a = ccw[prev[v]], b = ccw[v], c = ccw[next[v]];
        Extent e{std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                 std::max({a.y, b.y, c.y})};
        const float scale =
            std::max({std::fabs(e.x0), std::fabs(e.x1), std::fabs(e.y0), std::fabs(e.y1), e.x1 - e.x0, e.y1 - e.y0});
        const float margin = 1e-3f * scale + 1e-30f;
        return Extent{e.x0 - margin, e.x1 + margin, e.y0 - margin, e.y1 + margin};
    };
    // A point counts against corner v's triangle as the scan counted it: not equal to any of the
    // corner's three points (which leaves out the corner's own), inside or on the triangle.
    auto blocks = [&](Vec2 p, uint32_t v) {
        const Vec2 a = ccw[prev[v]], b = ccw[v], c = ccw[next[v]];
        return !(p == a || p == b || p == c) && inTriangle(p, a, b, c);
    };
    auto within = [](Vec2 p, const Extent& e) { return p.x >= e.x0 && p.x <= e.x1 && p.y >= e.y0 && p.y <= e.y1; };
    std::vector<Extent> extents(n);
    // The corners with points in their triangle, for a cut to look through.
    std::vector<uint32_t> blocked;
    std::vector<uint32_t> blockedAt(n, UINT32_MAX);
    auto setInside = [&](uint32_t v, int count) {
        inside[v] = count;
        if ((count > 0) == (blockedAt[v] != UINT32_MAX)) { return; }
        if (count > 0) {
            blockedAt[v] = static_cast<uint32_t>(blocked.size());
            blocked.push_back(v);
        } else {
            const uint32_t at = blockedAt[v];
            blocked[at] = blocked.back();
            blockedAt[blocked[at]] = at;
            blocked.pop_back();
            blockedAt[v] = UINT32_MAX;
        }
    };
    auto classify = [&](uint32_t v) {
        ready.erase(v);
        const float turn = cross(ccw[prev[v]], ccw[v], ccw[next[v]]);
        if (std::fabs(turn) < kMinDoubleArea) {  // a flat corner adds nothing: its point is dropped
            setInside(v, 0);
            ready.insert(v);
            return;
        }
        if (turn < 0) {
            setInside(v, kReflex);
            return;
        }
        const Extent e = extents[v] = extentOf(v);
        const auto from = std::lower_bound(sortedX.begin(), sortedX.end(), e.x0) - sortedX.begin();
        const auto to = std::upper_bound(sortedX.begin(), sortedX.end(), e.x1) - sortedX.begin();
        int count = 0;
        for (auto k = from; k < to; ++k) {
            const uint32_t j = byX[static_cast<size_t>(k)];
            const Vec2 p = ccw[j];
            count += alive[j] && within(p, e) && blocks(p, v) ? 1 : 0;
        }
        setInside(v, count);
        if (count == 0) { ready.insert(v); }
    };
    for (uint32_t v = 0; v < n; ++v) { classify(v); }
    uint32_t left = n;
    while (left > 3) {
        if (ready.empty()) { return false; }
        const uint32_t v = *ready.begin();
        ready.erase(ready.begin());
        const uint32_t a = prev[v], c = next[v];
        const float turn = cross(ccw[a], ccw[v], ccw[c]);
        if (std::fabs(turn) >= kMinDoubleArea) { pieces.push_back({ccw[a], ccw[v], ccw[c]}); }
        // Triangles that held the cut point hold one point fewer (their corners are unchanged).
        for (size_t k = 0; k < blocked.size();) {
            const uint32_t u = blocked[k];
            const bool held = u != a && u != c && within(ccw[v], extents[u]) && blocks(ccw[v], u);
            if (held && inside[u] == 1) {
                setInside(u, 0);  // moves another corner into slot k
                ready.insert(u);
                continue;
            }
            if (held) { --inside[u]; }
            ++k;
        }
        alive[v] = 0;
        next[a] = c;
        prev[c] = a;
        --left;
        classify(a);
        classify(c);
    }
    std::vector<Vec2> last;
    for (uint32_t i = 0; i < n; ++i) {
        if (alive[i]) { last.push_back(ccw[i]); }
    }
    if (std::fabs(doubleArea(last)) >= kMinDoubleArea) {
        if (doubleArea(last) < 0) { std::reverse(last.begin(), last.end()); }
        pieces.push_back(std::move(last));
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
