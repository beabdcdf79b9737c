#pragma once
// Where queries and trigger checks look for fixtures. Box2D keeps every fixture in one tree, so a
// query there walks past every moving body and every layer it cannot see. Here fixtures that have
// never moved sit in a grid of unit cells (a box visits the cells it covers, a ray the cells along
// it, and nothing beyond the level's extent is visited), and fixtures of bodies that move sit in one
// tree per layer, so a query visits only the layers its mask holds. The candidates then go through
// the same exact shape tests as Box2D's own queries, so the answers are the same.
#include "engine/core/internal/EngineOnly.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.h"

class b2Fixture;

namespace cloudhop {

struct BodyRecord;
struct ColliderRecord;
class PendingPoses;

class QueryIndex {
public:
    /// Bodies whose moves have not reached Box2D yet: a query gives them their poses before it tests
    /// one of their fixtures exactly.
    explicit QueryIndex(PendingPoses& poses) : poses_(poses) {}

    /// Indexes the fixtures a collider has just been given, on its object's layer.
    void add(ColliderRecord& r);
    /// Takes them out again (before the fixtures go).
    void remove(ColliderRecord& r);
    /// The body's pose or its object's layer changed: its fixtures follow. The first move takes them
    /// out of the grid for good.
    void bodyMoved(BodyRecord& br);

    /// Calls `cb` for each fixture whose bounds may overlap `box`, on a layer in `mask` (sensors only
    /// when `sensors`); each at most once.
    void query(const b2AABB& box, LayerMask mask, bool sensors, b2QueryCallback& cb);
    /// Every fixture whose bounds may overlap `box`, on any layer, sensors too.
    void queryEverything(const b2AABB& box, b2QueryCallback& cb);
    /// What b2World::RayCast does, over the fixtures on layers in `mask`: each fixture the segment
    /// may cross is cast against and its hits reported, the callback's answer clipping the rest.
    void rayCast(b2Vec2 p1, b2Vec2 p2, LayerMask mask, bool sensors, b2RayCastCallback& cb);

    /// Fits the grid to what its cells hold when most of it is room left to grow (after a level is
    /// built: the first step).
    void fit();
    /// What the grid's cells and the proxies take, in bytes.
    size_t bytes() const;

    size_t gridProxies() const { return gridCount_; }
    size_t treeProxies() const { return treeCount_; }

private:
    static constexpr int kNoLayer = 32;  ///< objects on a layer no mask can name
    struct Proxy {
        b2Fixture* fixture = nullptr;
        ColliderRecord* record = nullptr;
        b2AABB aabb;    ///< outline bounds, slightly grown, while in the grid
        int layer = 0;  ///< the tree it is in, or its layer in the grid
        int tree = -1;  ///< id in its layer's tree; -1 while in the grid
        bool sensor = false;
        bool inGrid = false;
        bool large = false;    ///< in the grid's list of big or far fixtures rather than its cells
        int largeSlot = -1;    ///< its place in that list
        bool pending = false;  ///< moved since its tree last heard
        int wideId = -1;       ///< id in the grid's own tree while in the cells
        uint32_t stamp = 0;    ///< last query that visited it
    };
    /// What a cell keeps of a fixture: enough to pass over the ones a query cannot see or reach
    /// without touching the proxy itself.
    struct Entry {
        b2AABB box;
        int32_t id;
        uint32_t layerBit;  ///< 0 for a layer no mask can name
        bool sensor;
        bool visible(LayerMask mask, bool sensors) const { return (layerBit & mask.bits) && (sensors || !sensor); }
    };
    struct Grid {
        b2Vec2 origin{0, 0};
        float cell = 1;
        float inv = 1;
        int nx = 0, ny = 0;
        /// Per cell, 0 while it has never held anything, else 1 + its list's place in `lists`: a
        /// long level's many empty cells cost four bytes each.
        std::vector<uint32_t> slots;
        std::vector<std::vector<Entry>> lists;
        std::vector<Entry> none;  ///< what an empty cell holds
        b2AABB bounds;            ///< what the cells cover
        const std::vector<Entry>& at(size_t cell) const {
            const uint32_t s = slots[cell];
            return s ? lists[s - 1] : none;
        }
        std::vector<Entry>& take(size_t cell) {
            uint32_t& s = slots[cell];
            if (s == 0) {
                lists.emplace_back();
                s = static_cast<uint32_t>(lists.size());
            }
            return lists[s - 1];
        }
    };

    int32_t newProxy();
    void insertGrid(int32_t id);
    void eraseGrid(int32_t id);
    void addLarge(int32_t id);
    /// Makes the grid cover `box`, with room to grow on the sides it reaches past.
    void grow(const b2AABB& box);
    void rebuildGrid(b2Vec2 lo, b2Vec2 hi);
    void cellRange(const b2AABB& box, int& x0, int& y0, int& x1, int& y1) const;
    bool visible(const Proxy& p, LayerMask mask, bool sensors) const;
    /// The fixture's bounds where its body stands now, moves waiting for Box2D included.
    static b2AABB boundsNow(const Proxy& p);
    /// Before a tree proxy goes to an exact test: its body must stand where the index has it.
    void ready(const Proxy& p);
    /// Brings a layer's tree up to date with the moves since it was last visited.
    void catchUp(int layer);
    /// A ray along an axis walks the cells of its row or column, nearest first, and stops at the
    /// first cell beyond the nearest hit.
    template <class Cast, class Take>
    void axisRay(b2Vec2 p1, b2Vec2 p2, LayerMask mask, bool sensors, const float& maxFraction, const bool& stopped,
                 Cast& cast, Take& take);
    b2DynamicTree& tree(int layer);
    static int layerSlot(int layer) { return layer >= 0 && layer < 32 ? layer : kNoLayer; }
    Entry entryOf(int32_t id) const;
    /// Keeps the per-layer counts and the set of layers with a tree in use.
    void counted(int layer, int change);

    PendingPoses& poses_;
    std::vector<Proxy> proxies_;
    std::vector<int32_t> free_;
    std::array<std::unique_ptr<b2DynamicTree>, kNoLayer + 1> trees_;
    uint32_t treeLayers_ = 0;  ///< layers whose tree holds anything
    std::array<int, kNoLayer + 1> treeSizes_{};
    std::array<std::vector<int32_t>, kNoLayer + 1> pending_;  ///< tree proxies moved, by layer
    Grid grid_;
    b2AABB cellsUsed_{{1, 1}, {0, 0}};  ///< what the cells hold has been within this (empty: lower > upper)
    std::vector<int32_t> large_;        ///< grid proxies too big for cells: checked by every query
    b2DynamicTree wide_;                ///< every proxy in the cells again, for queries over many cells
    uint32_t stamp_ = 0;
    size_t gridCount_ = 0, treeCount_ = 0;
};

}  // namespace cloudhop
