#include "engine/physics/internal/QueryIndex.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/internal/BodyRecord.h"
#include "engine/physics/internal/ColliderRecord.h"
#include "engine/physics/internal/PendingPoses.h"

namespace cloudhop {

namespace {
// Outline bounds are grown by this, so that a point an exact test finds on a fixture's outline (or
// within the overlap tests' touching distance of it) lies in its cells whatever the rounding.
constexpr float kGridMargin = 1e-3f;
// A fixture over more cells than this is checked by every query instead of filling the cells.
constexpr long kMaxCellsPerProxy = 4096;
// The grid never holds more cells than this: a level spread wider gets bigger cells.
constexpr double kMaxCells = 1 << 21;
// Fixtures farther out than this stay out of the grid (with the big ones).
constexpr float kFarAway = 1e6f;
// A box query over more cells than this asks the grid's tree instead of walking the cells.
constexpr long kWideQuery = 48;
// Room left around what the cells hold when a grid grown piece by piece is fitted to it.
constexpr float kFitMargin = 4;

b2AABB boundsOf(const b2Fixture* f) {
    b2AABB a;
    f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), 0);
    return a;
}

/// The bounds of the outline itself: Box2D's own bounds of a polygon include its collision skin,
/// which no exact query sees, and would make every ray along a floor a candidate for it.
b2AABB outlineOf(const b2Fixture* f) {
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (shape->GetType() != b2Shape::e_polygon) { return boundsOf(f); }
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    b2AABB a;
    a.lowerBound = a.upperBound = b2Mul(xf, poly->m_vertices[0]);
    for (int32 i = 1; i < poly->m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
        a.lowerBound = b2Min(a.lowerBound, v);
        a.upperBound = b2Max(a.upperBound, v);
    }
    return a;
}

bool finiteBox(const b2AABB& a) {
    return std::isfinite(a.lowerBound.x) && std::isfinite(a.lowerBound.y) && std::isfinite(a.upperBound.x) &&
           std::isfinite(a.upperBound.y);
}

bool contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

void* idData(int32_t id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
int32_t dataId(void* p) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(p)); }
/// Row-major cell of the grid, in size_t before the multiply: a big level's cell count passes int.
size_t cellIndex(int x, int y, int nx) {
    return static_cast<size_t>(y) * static_cast<size_t>(nx) + static_cast<size_t>(x);
}

}  // namespace

// ---- proxies ----------------------------------------------------------------------------------

int32_t QueryIndex::newProxy() {
    if (!free_.empty()) {
        const int32_t id = free_.back();
        free_.pop_back();
        proxies_[static_cast<size_t>(id)] = Proxy{};
        return id;
    }
    proxies_.emplace_back();
    return static_cast<int32_t>(proxies_.size() - 1);
}

b2DynamicTree& QueryIndex::tree(int layer) {
    auto& t = trees_[static_cast<size_t>(layer)];
    if (!t) { t = std::make_unique<b2DynamicTree>(); }
    return *t;
}

void QueryIndex::counted(int layer, int change) {
    int& size = treeSizes_[static_cast<size_t>(layer)];
    size += change;
    treeCount_ = static_cast<size_t>(static_cast<long>(treeCount_) + change);
    if (layer == kNoLayer) { return; }  // no mask visits it
    if (size > 0) {
        treeLayers_ |= 1u << layer;
    } else {
        treeLayers_ &= ~(1u << layer);
    }
}

void QueryIndex::add(ColliderRecord& r) {
    BodyRecord& br = *r.body;
    br.indexWaiting = -1;  // the new fixtures wait for nothing yet
    const int layer = layerSlot(br.object->layer());
    for (b2Fixture* f : r.fixtures) {
        const int32_t id = newProxy();
        Proxy& p = proxies_[static_cast<size_t>(id)];
        p.fixture = f;
        p.record = &r;
        p.sensor = f->IsSensor();
        p.layer = layer;
        r.proxies.push_back(id);
        // Still bodies start in the grid whatever their type: a kinematic body that never moves
        // costs a trigger nothing to look up.
        if (br.indexMoving || layer == kNoLayer) {
            p.tree = tree(layer).CreateProxy(boundsOf(f), idData(id));
            counted(layer, +1);
        } else {
            insertGrid(id);
        }
    }
}

void QueryIndex::remove(ColliderRecord& r) {
    r.body->indexWaiting = -1;
    for (int32_t id : r.proxies) {
        Proxy& p = proxies_[static_cast<size_t>(id)];
        if (p.inGrid) {
            eraseGrid(id);
        } else {
            tree(p.layer).DestroyProxy(p.tree);
            counted(p.layer, -1);
        }
        p = Proxy{};
        free_.push_back(id);
    }
    r.proxies.clear();
}

void QueryIndex::bodyMoved(BodyRecord& br) {
    br.indexMoving = true;
    const int layer = layerSlot(br.object->layer());
    // Moved again before its layer was next visited: everything already waits, once.
    if (br.indexWaiting == layer) { return; }
    bool waiting = true;
    for (auto& rec : br.colliders) {
        for (int32_t id : rec->proxies) {
            Proxy& p = proxies_[static_cast<size_t>(id)];
            if (!p.inGrid && p.layer == layer) {
                // The tree catches up when a query next visits this layer.
                if (!p.pending) {
                    p.pending = true;
                    pending_[static_cast<size_t>(layer)].push_back(id);
                }
                continue;
            }
            waiting = false;
            p.pending = false;
            const b2AABB box = boundsNow(p);
            if (p.inGrid) {
                eraseGrid(id);
            } else {
                tree(p.layer).DestroyProxy(p.tree);
                counted(p.layer, -1);
            }
            p.layer = layer;
            p.tree = tree(layer).CreateProxy(box, idData(id));
            counted(layer, +1);
        }
    }
    br.indexWaiting = waiting ? layer : -1;
}

void QueryIndex::catchUp(int layer) {
    auto& list = pending_[static_cast<size_t>(layer)];
    if (list.empty()) { return; }
    b2DynamicTree& t = tree(layer);
    for (int32_t id : list) {
        Proxy& p = proxies_[static_cast<size_t>(id)];
        // Gone, moved to another layer or reused since: the other list or nobody has it now.
        if (!p.pending || p.inGrid || p.layer != layer) { continue; }
        p.pending = false;
        p.record->body->indexWaiting = -1;
        t.MoveProxy(p.tree, boundsNow(p), b2Vec2_zero);
    }
    list.clear();
}

b2AABB QueryIndex::boundsNow(const Proxy& p) {
    const BodyRecord& br = *p.record->body;
    if (!br.posePending) { return boundsOf(p.fixture); }
    // What b2Body::SetTransform will make of the pose, bit for bit.
    const b2Transform xf(br.lastPosition, b2Rot(br.lastAngle));
    b2AABB a;
    p.fixture->GetShape()->ComputeAABB(&a, xf, 0);
    return a;
}

void QueryIndex::ready(const Proxy& p) {
    if (p.record->body->posePending) { poses_.flush(); }
}

bool QueryIndex::visible(const Proxy& p, LayerMask mask, bool sensors) const {
    return (sensors || !p.sensor) && mask.contains(p.layer);
}

// ---- the grid ---------------------------------------------------------------------------------

QueryIndex::Entry QueryIndex::entryOf(int32_t id) const {
    const Proxy& p = proxies_[static_cast<size_t>(id)];
    return {p.aabb, id, p.layer < 32 ? 1u << p.layer : 0u, p.sensor};
}

inline void QueryIndex::cellRange(const b2AABB& box, int& x0, int& y0, int& x1, int& y1) const {
    const Grid& g = grid_;
    auto cell = [&](float v, float o, int n) {
        const float c = (v - o) * g.inv;
        if (!(c >= 0)) { return 0; }  // also NaN
        // Truncation is the floor here: the value is not negative.
        return c >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(c);
    };
    x0 = cell(box.lowerBound.x, g.origin.x, g.nx);
    y0 = cell(box.lowerBound.y, g.origin.y, g.ny);
    x1 = cell(box.upperBound.x, g.origin.x, g.nx);
    y1 = cell(box.upperBound.y, g.origin.y, g.ny);
}

void QueryIndex::insertGrid(int32_t id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.tree = -1;
    ++gridCount_;
    b2AABB box = outlineOf(p.fixture);
    box.lowerBound -= b2Vec2(kGridMargin, kGridMargin);
    box.upperBound += b2Vec2(kGridMargin, kGridMargin);
    p.aabb = box;
    const bool far = !finiteBox(box) || box.lowerBound.x < -kFarAway || box.lowerBound.y < -kFarAway ||
                     box.upperBound.x > kFarAway || box.upperBound.y > kFarAway;
    if (far) {
        p.inGrid = true;
        addLarge(id);
        return;
    }
    // Too big for cells at any size the grid would take: it need not make the grid cover it.
    const float cell = grid_.nx > 0 ? grid_.cell : 1.0f;
    const double spanX = std::floor((box.upperBound.x - box.lowerBound.x) / cell) + 1;
    const double spanY = std::floor((box.upperBound.y - box.lowerBound.y) / cell) + 1;
    if (spanX * spanY > static_cast<double>(kMaxCellsPerProxy)) {
        p.inGrid = true;
        addLarge(id);
        return;
    }
    if (grid_.nx == 0 || !contains(grid_.bounds, box)) { grow(box); }
    if (cellsUsed_.IsValid()) {
        cellsUsed_.Combine(box);
    } else {
        cellsUsed_ = box;
    }
    p.inGrid = true;
    int x0, y0, x1, y1;
    cellRange(box, x0, y0, x1, y1);
    if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerProxy) {
        addLarge(id);
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) { grid_.take(cellIndex(x, y, grid_.nx)).push_back(entryOf(id)); }
    }
    p.wideId = wide_.CreateProxy(box, idData(id));
}

void QueryIndex::addLarge(int32_t id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.large = true;
    p.largeSlot = static_cast<int>(large_.size());
    large_.push_back(id);
}

void QueryIndex::eraseGrid(int32_t id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.inGrid = false;
    --gridCount_;
    if (p.large) {
        // The list's order means nothing (every answer is sorted or tie-broken by key): the last
        // one takes the place, so a level of many big fixtures comes apart in linear time.
        const int32_t last = large_.back();
        large_[static_cast<size_t>(p.largeSlot)] = last;
        proxies_[static_cast<size_t>(last)].largeSlot = p.largeSlot;
        large_.pop_back();
        p.large = false;
        p.largeSlot = -1;
        return;
    }
    wide_.DestroyProxy(p.wideId);
    p.wideId = -1;
    int x0, y0, x1, y1;
    cellRange(p.aabb, x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t cell = cellIndex(x, y, grid_.nx);
            if (grid_.slots[cell] == 0) { continue; }
            auto& c = grid_.take(cell);
            auto it = std::find_if(c.begin(), c.end(), [id](const Entry& e) { return e.id == id; });
            if (it != c.end()) {
                *it = c.back();
                c.pop_back();
            }
        }
    }
}

void QueryIndex::grow(const b2AABB& box) {
    // Room to grow, so that a level built piece by piece rebuilds only a few times: on the sides the
    // box reaches past, by half the span on that axis. A side it does not reach stays where it is
    // (padding every side at every rebuild made a long level's grid as tall as it was long).
    if (grid_.nx == 0) {
        rebuildGrid(box.lowerBound - b2Vec2(16, 16), box.upperBound + b2Vec2(16, 16));
        return;
    }
    b2AABB want = grid_.bounds;
    want.Combine(box);
    const b2Vec2 size = want.upperBound - want.lowerBound;
    const b2Vec2 pad(std::max(16.0f, size.x * 0.5f), std::max(16.0f, size.y * 0.5f));
    b2Vec2 lo = want.lowerBound, hi = want.upperBound;
    if (box.lowerBound.x < grid_.bounds.lowerBound.x) { lo.x -= pad.x; }
    if (box.lowerBound.y < grid_.bounds.lowerBound.y) { lo.y -= pad.y; }
    if (box.upperBound.x > grid_.bounds.upperBound.x) { hi.x += pad.x; }
    if (box.upperBound.y > grid_.bounds.upperBound.y) { hi.y += pad.y; }
    rebuildGrid(lo, hi);
}

void QueryIndex::fit() {
    // Once a level is built, the room left to grow is mostly empty cells: fitted to what they hold.
    if (grid_.nx == 0 || !cellsUsed_.IsValid()) { return; }
    const b2Vec2 lo = cellsUsed_.lowerBound - b2Vec2(kFitMargin, kFitMargin);
    const b2Vec2 hi = cellsUsed_.upperBound + b2Vec2(kFitMargin, kFitMargin);
    const double fitted = static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y);
    const double now = static_cast<double>(grid_.bounds.upperBound.x - grid_.bounds.lowerBound.x) *
                       static_cast<double>(grid_.bounds.upperBound.y - grid_.bounds.lowerBound.y);
    if (now > 2 * fitted + 4096) { rebuildGrid(lo, hi); }
}

void QueryIndex::rebuildGrid(b2Vec2 lo, b2Vec2 hi) {
    float cell = 1;
    const double area = static_cast<double>(hi.x - lo.x) * static_cast<double>(hi.y - lo.y);
    while (area / (static_cast<double>(cell) * cell) > kMaxCells) { cell *= 2; }
    Grid g;
    g.origin = lo;
    g.cell = cell;
    g.inv = 1.0f / cell;
    g.nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
    g.ny = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell)));
    g.bounds.lowerBound = lo;
    g.bounds.upperBound = b2Vec2(lo.x + static_cast<float>(g.nx) * cell, lo.y + static_cast<float>(g.ny) * cell);
    g.bounds.upperBound = b2Max(g.bounds.upperBound, hi);
    g.slots.assign(static_cast<size_t>(g.nx) * static_cast<size_t>(g.ny), 0);
    grid_ = std::move(g);
    // Everything in cells goes in again at the new scale, the cells' lists laid out in the order
    // rays walk them: first which cells hold anything, then their entries.
    auto eachCell = [this](auto&& visit) {
        for (size_t i = 0; i < proxies_.size(); ++i) {
            const Proxy& p = proxies_[i];
            if (!p.inGrid || p.large) { continue; }
            int x0, y0, x1, y1;
            cellRange(p.aabb, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) { visit(cellIndex(x, y, grid_.nx), static_cast<int32_t>(i)); }
            }
        }
    };
    eachCell([this](size_t cell, int32_t) { grid_.slots[cell] = 1; });
    uint32_t used = 0;
    for (uint32_t& slot : grid_.slots) {
        if (slot) { slot = ++used; }
    }
    grid_.lists.resize(used);
    eachCell([this](size_t cell, int32_t id) { grid_.lists[grid_.slots[cell] - 1].push_back(entryOf(id)); });
}

size_t QueryIndex::bytes() const {
    size_t n = proxies_.capacity() * sizeof(Proxy) + grid_.slots.capacity() * sizeof(uint32_t) +
               grid_.lists.capacity() * sizeof(std::vector<Entry>);
    for (const auto& c : grid_.lists) { n += c.capacity() * sizeof(Entry); }
    return n + large_.capacity() * sizeof(int32_t);
}

// ---- queries ----------------------------------------------------------------------------------

void QueryIndex::queryEverything(const b2AABB& box, b2QueryCallback& cb) {
    query(box, LayerMask::everything(), true, cb);
    // Objects on a layer no mask names are still there for triggers.
    if (treeSizes_[kNoLayer] == 0) { return; }
    catchUp(kNoLayer);
    struct Visit {
        QueryIndex* index;
        b2QueryCallback* cb;
        bool QueryCallback(int32 treeId) {
            const b2DynamicTree& t = *index->trees_[kNoLayer];
            const Proxy& p = index->proxies_[static_cast<size_t>(dataId(t.GetUserData(treeId)))];
            index->ready(p);
            return cb->ReportFixture(p.fixture);
        }
    };
    Visit v{this, &cb};
    trees_[kNoLayer]->Query(&v, box);
}

void QueryIndex::query(const b2AABB& box, LayerMask mask, bool sensors, b2QueryCallback& cb) {
    if (++stamp_ == 0) {
        for (Proxy& p : proxies_) { p.stamp = 0; }
        stamp_ = 1;
    }
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    if (grid_.nx > 0 && b2TestOverlap(box, grid_.bounds)) { cellRange(box, x0, y0, x1, y1); }
    if (static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1) > kWideQuery) {
        // A box over many cells (a zone as big as the level): the grid's own tree is quicker.
        struct Wide {
            QueryIndex* index;
            LayerMask mask;
            bool sensors;
            const b2AABB* box;
            b2QueryCallback* cb;
            bool stopped = false;
            bool QueryCallback(int32 treeId) {
                const Proxy& p = index->proxies_[static_cast<size_t>(dataId(index->wide_.GetUserData(treeId)))];
                if (!index->visible(p, mask, sensors) || !b2TestOverlap(p.aabb, *box)) { return true; }
                stopped = !cb->ReportFixture(p.fixture);
                return !stopped;
            }
        };
        Wide w{this, mask, sensors, &box, &cb};
        wide_.Query(&w, box);
        if (w.stopped) { return; }
        x1 = x0 - 1;  // the cells are done
    }
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                for (const Entry& e : grid_.at(cellIndex(x, y, grid_.nx))) {
                    if (!e.visible(mask, sensors) || !b2TestOverlap(e.box, box)) { continue; }
                    Proxy& p = proxies_[static_cast<size_t>(e.id)];
                    if (p.stamp == stamp_) { continue; }
                    p.stamp = stamp_;
                    if (!cb.ReportFixture(p.fixture)) { return; }
                }
            }
        }
    }
    for (int32_t id : large_) {
        const Proxy& p = proxies_[static_cast<size_t>(id)];
        if (!visible(p, mask, sensors) || !b2TestOverlap(p.aabb, box)) { continue; }
        if (!cb.ReportFixture(p.fixture)) { return; }
    }
    struct Visit {
        QueryIndex* index;
        b2DynamicTree* tree;
        bool sensors;
        b2QueryCallback* cb;
        bool stopped = false;
        bool QueryCallback(int32 treeId) {
            const Proxy& p = index->proxies_[static_cast<size_t>(dataId(tree->GetUserData(treeId)))];
            if (!sensors && p.sensor) { return true; }
            index->ready(p);
            stopped = !cb->ReportFixture(p.fixture);
            return !stopped;
        }
    };
    for (uint32_t layers = treeLayers_ & mask.bits; layers; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        catchUp(layer);
        Visit v{this, trees_[static_cast<size_t>(layer)].get(), sensors, &cb};
        v.tree->Query(&v, box);
        if (v.stopped) { return; }
    }
}

template <class Cast, class Take>
void QueryIndex::axisRay(b2Vec2 p1, b2Vec2 p2, LayerMask mask, bool sensors, const float& maxFraction,
                         const bool& stopped, Cast& cast, Take& take) {
    b2AABB segment;
    segment.lowerBound = b2Min(p1, p2);
    segment.upperBound = b2Max(p1, p2);
    int x0, y0, x1, y1;
    cellRange(segment, x0, y0, x1, y1);
    const bool vertical = p1.x == p2.x;
    const float from = vertical ? p1.y : p1.x;
    const float travel = vertical ? p2.y - p1.y : p2.x - p1.x;
    const float origin = vertical ? grid_.origin.y : grid_.origin.x;
    const int lo = vertical ? y0 : x0, hi = vertical ? y1 : x1;
    const int across0 = vertical ? x0 : y0, across1 = vertical ? x1 : y1;
    const int step = travel > 0 ? 1 : -1;
    // How far a hit's coordinate can be from where its fraction puts it, rounding included.
    const float tolerance = 2 * kGridMargin + std::fabs(travel) * 1e-6f;
    for (int a = travel > 0 ? lo : hi;; a += step) {
        if (maxFraction < 1.0f) {
            // Stop at the first cell that starts beyond the nearest hit found so far.
            const float edge = origin + static_cast<float>(travel > 0 ? a : a + 1) * grid_.cell;
            const float best = from + maxFraction * travel;
            if (travel > 0 ? edge > best + tolerance : edge < best - tolerance) { return; }
        }
        for (int c = across0; c <= across1; ++c) {
            const int x = vertical ? c : a, y = vertical ? a : c;
            for (const Entry& e : grid_.at(cellIndex(x, y, grid_.nx))) {
                if (!e.visible(mask, sensors) || !b2TestOverlap(e.box, segment)) { continue; }
                Proxy& p = proxies_[static_cast<size_t>(e.id)];
                if (p.stamp == stamp_) { continue; }
                p.stamp = stamp_;
                take(cast(p, maxFraction));
                if (stopped) { return; }
            }
        }
        if (a == (travel > 0 ? hi : lo)) { return; }
    }
}

void QueryIndex::rayCast(b2Vec2 p1, b2Vec2 p2, LayerMask mask, bool sensors, b2RayCastCallback& cb) {
    float maxFraction = 1.0f;
    bool stopped = false;
    // The same steps as Box2D's world ray cast: cast against the fixture, report a hit at its
    // fraction, and let the answer clip (or end) the rest.
    auto cast = [&](const Proxy& p, float within) -> float {
        b2RayCastInput in;
        in.p1 = p1;
        in.p2 = p2;
        in.maxFraction = within;
        b2RayCastOutput out;
        if (!p.fixture->RayCast(&out, in, 0)) { return within; }
        const float f = out.fraction;
        const b2Vec2 point = (1.0f - f) * p1 + f * p2;
        return cb.ReportFixture(p.fixture, point, out.normal, f);
    };
    auto take = [&](float value) {
        if (value == 0.0f) { stopped = true; }
        if (value > 0.0f) { maxFraction = value; }
    };

    if (++stamp_ == 0) {
        for (Proxy& p : proxies_) { p.stamp = 0; }
        stamp_ = 1;
    }
    // Cells: the part of the segment inside the grid, in steps of about a cell, nearest first.
    const b2Vec2 d = p2 - p1;
    float t0 = 0, t1 = 1;
    bool inside = grid_.nx > 0;
    for (int axis = 0; axis < 2 && inside; ++axis) {
        const float o = axis ? p1.y : p1.x, dd = axis ? d.y : d.x;
        const float lo = axis ? grid_.bounds.lowerBound.y : grid_.bounds.lowerBound.x;
        const float hi = axis ? grid_.bounds.upperBound.y : grid_.bounds.upperBound.x;
        if (dd == 0) {
            inside = o >= lo && o <= hi;
        } else {
            float a = (lo - o) / dd, b = (hi - o) / dd;
            if (a > b) { std::swap(a, b); }
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            inside = t0 <= t1;
        }
    }
    const bool alongAxis = (d.x == 0) != (d.y == 0);
    if (inside && alongAxis) {
        axisRay(p1, p2, mask, sensors, maxFraction, stopped, cast, take);
    } else if (inside) {
        const float length = d.Length();
        const float dt = length > 0 ? grid_.cell / length : 2.0f;
        // Rounding in the chunk ends is covered by growing each chunk's box a little.
        const float slack = grid_.cell * 1e-3f + kGridMargin;
        for (float ta = std::max(0.0f, t0 - dt * 0.01f); ta <= t1 && !stopped && ta <= maxFraction; ta += dt) {
            const float tb = std::min(ta + dt, std::min(t1 + dt * 0.01f, 1.0f));
            const b2Vec2 a = p1 + ta * d, b = p1 + tb * d;
            b2AABB box;
            box.lowerBound = b2Min(a, b) - b2Vec2(slack, slack);
            box.upperBound = b2Max(a, b) + b2Vec2(slack, slack);
            int x0, y0, x1, y1;
            cellRange(box, x0, y0, x1, y1);
            for (int y = y0; y <= y1 && !stopped; ++y) {
                for (int x = x0; x <= x1 && !stopped; ++x) {
                    for (const Entry& e : grid_.at(cellIndex(x, y, grid_.nx))) {
                        // Not stamped until its turn: it may lie in a later stretch's box.
                        if (!e.visible(mask, sensors) || !b2TestOverlap(e.box, box)) { continue; }
                        Proxy& p = proxies_[static_cast<size_t>(e.id)];
                        if (p.stamp == stamp_) { continue; }
                        p.stamp = stamp_;
                        take(cast(p, maxFraction));
                        if (stopped) { break; }
                    }
                }
            }
            if (tb >= t1) { break; }
        }
    }
    if (!stopped) {
        b2AABB segment;
        segment.lowerBound = b2Min(p1, p2);
        segment.upperBound = b2Max(p1, p2);
        for (int32_t id : large_) {
            const Proxy& p = proxies_[static_cast<size_t>(id)];
            if (!visible(p, mask, sensors) || !b2TestOverlap(p.aabb, segment)) { continue; }
            take(cast(p, maxFraction));
            if (stopped) { break; }
        }
    }
    struct Visit {
        QueryIndex* index;
        b2DynamicTree* tree;
        bool sensors;
        decltype(cast)* castOne;
        decltype(take)* takeOne;
        bool* stopped;
        float RayCastCallback(const b2RayCastInput& in, int32 treeId) {
            const Proxy& p = index->proxies_[static_cast<size_t>(dataId(tree->GetUserData(treeId)))];
            if (!sensors && p.sensor) { return in.maxFraction; }
            index->ready(p);
            const float v = (*castOne)(p, in.maxFraction);
            (*takeOne)(v);
            return v;
        }
    };
    for (uint32_t layers = treeLayers_ & mask.bits; layers && !stopped; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        catchUp(layer);
        Visit v{this, trees_[static_cast<size_t>(layer)].get(), sensors, &cast, &take, &stopped};
        b2RayCastInput in;
        in.p1 = p1;
        in.p2 = p2;
        in.maxFraction = maxFraction;
        v.tree->RayCast(&v, in);
    }
}

}  // namespace cloudhop
