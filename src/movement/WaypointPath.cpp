/*
 * Advances a progress value along the current segment and returns the step to the eased point on
 * it.
 */
#include "movement/WaypointPath.h"

#include <algorithm>
#include <cmath>

namespace cloudhop {

float WaypointPath::EaseProgress(float x, float easeAmount) {
    const float a = easeAmount + 1;
    // With easeAmount 1 and x = 0.25 this gives 0.0625 / (0.0625 + 0.5625) = 0.1, a slow start.
    const float xa = std::pow(x, a);
    return xa / (xa + std::pow(1 - x, a));
}

bool WaypointPath::BuildWorldWaypoints(Vec3 origin) {
    worldWaypoints.resize(localWaypoints.size());
    for (size_t i = 0; i < localWaypoints.size(); ++i) { worldWaypoints[i] = localWaypoints[i] + origin; }
    return worldWaypoints.size() >= 2;
}

Vec3 WaypointPath::ComputeStep(double now, float dt, Vec3 position) {
    const int n = static_cast<int>(worldWaypoints.size());
    if (n < 2 || now < resumeTime) { return {0, 0, 0}; }

    // On a cyclic path the index runs up to n and wraps here.
    currentWaypoint %= n;
    const int toIndex = (currentWaypoint + 1) % n;
    const Vec3 from = worldWaypoints[static_cast<size_t>(currentWaypoint)];
    const Vec3 to = worldWaypoints[static_cast<size_t>(toIndex)];
    const float distance = Vec3::distance(from, to);
    // Two waypoints at the same place make an empty segment: it is arrived at at once.
    segmentProgress = distance > 0 ? segmentProgress + dt * speed / distance : 1.f;
    // Overshoot is cut off, and EaseProgress needs x within 0 to 1.
    segmentProgress = std::clamp(segmentProgress, 0.f, 1.f);
    const float eased = EaseProgress(segmentProgress, easeAmount);
    const Vec3 target = from + (to - from) * eased;

    if (segmentProgress >= 1) {
        segmentProgress = 0;
        ++currentWaypoint;
        // With three waypoints, reaching index 2 reverses the list, so index 0 is the point just
        // reached. target was computed earlier and is not affected.
        if (!cyclic && currentWaypoint >= n - 1) {
            // Back and forth: run the same list backwards from the end just reached.
            currentWaypoint = 0;
            std::reverse(worldWaypoints.begin(), worldWaypoints.end());
        }
        resumeTime = now + waitTime;
    }
    return target - position;
}

}  // namespace cloudhop
