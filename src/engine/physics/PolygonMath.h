#pragma once
// Plane geometry for collider outlines: cleaning, convexity, splitting into pieces Box2D accepts
// (convex, at most 8 points) and exact point tests.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace cloudhop {

class PolygonMath {
public:
    /// Box2D's limit on the points of one convex shape.
    static constexpr int kMaxPoints = 8;
    /// The most points an outline or a line may have: far beyond anything drawn by hand, and low
    /// enough that splitting and checking one stays within a frame's worth of time.
    static constexpr size_t kMaxOutlinePoints = 4096;

    /// Twice the signed area: positive for counter-clockwise outlines.
    static float doubleArea(std::span<const Vec2> pts);
    /// Drops points closer than `weld` to the previous kept point, and points lying on the line
    /// through their neighbours.
    static void clean(std::vector<Vec2>& pts, float weld);
    /// True for a counter-clockwise outline whose every turn goes left.
    static bool isConvex(std::span<const Vec2> ccw);
    /// Splits an outline (any winding) into convex counter-clockwise pieces of at most kMaxPoints
    /// points. Returns false, with a reason, when nothing usable remains; a self-crossing outline
    /// keeps the pieces found before the crossing stopped the split. Takes O(n²) time at worst.
    static bool split(std::vector<Vec2> outline, float weld, std::vector<std::vector<Vec2>>& pieces,
                      std::string& problem);
    /// Point inside or on the outline (any winding, convex or not).
    static bool contains(std::span<const Vec2> pts, Vec2 p);
    /// True when two edges that are not neighbours meet, or a point lies on a far edge: such an
    /// outline has no single inside. Expects a cleaned outline (no repeated points).
    static bool crossesItself(std::span<const Vec2> pts);

    /// A line of ground as convex slabs, one per segment: the segment and its copy `depth` further
    /// down (on the left of a wall drawn upwards), counter-clockwise. Points closer than `weld` to
    /// the last kept one merge; a line without length gives none.
    static void lineSlabs(std::span<const Vec2> line, float weld, float depth, std::vector<std::array<Vec2, 4>>& out);

private:
    static bool earClip(std::vector<Vec2> ccw, std::vector<std::vector<Vec2>>& pieces);
    /// Joins neighbouring pieces across their shared edge while the union stays convex and within
    /// kMaxPoints: fewer inner edges for a body sliding along the ground to catch on.
    static void mergeConvex(std::vector<std::vector<Vec2>>& pieces);
};

}  // namespace cloudhop
