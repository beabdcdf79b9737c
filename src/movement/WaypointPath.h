#pragma once
// The path logic shared by moving platforms and plain path movers: waypoints relative to the start
// position, a speed, an easing curve, a pause at every waypoint, looped or back and forth. The
// components derive from it so that its fields are theirs by name.
#include <vector>

#include "engine/core/Math.h"

namespace cloudhop {

class WaypointPath {
public:
    std::vector<Vec3> localWaypoints;
    float speed = 0;
    bool cyclic = false;
    float waitTime = 0;
    float easeAmount = 0;

    /// x^a / (x^a + (1 - x)^a) with a = easeAmount + 1: linear at 0, smooth start and stop above.
    static float EaseProgress(float x, float easeAmount);

protected:
    WaypointPath() = default;
    ~WaypointPath() = default;

    /// Anchors the waypoints at the object's position when it starts; false when the path cannot
    /// move (fewer than two waypoints).
    bool BuildWorldWaypoints(Vec3 origin);
    /// How far the object must move this frame to stand on its path point; zero while waiting.
    Vec3 ComputeStep(double now, float dt, Vec3 position);
    float ResumeTime() const { return static_cast<float>(resumeTime); }

    std::vector<Vec3> worldWaypoints;
    int currentWaypoint = 0;
    float segmentProgress = 0;
    double resumeTime = 0;
};

}  // namespace cloudhop
