#pragma once
// A solid moving platform: travels its waypoints and carries its riders (bodies on its passenger
// layers that stand on it, are pushed by it or are lifted by it) through their own Controller2D, so
// they neither slip off nor get pushed into walls.
#include <unordered_map>
#include <vector>

#include "engine/core/LayerMask.h"
#include "movement/RaycastController.h"
#include "movement/RiderMove.h"
#include "movement/WaypointPath.h"

namespace cloudhop {

class Controller2D;
struct RaycastHit;

class PlatformController : public RaycastController, public WaypointPath {
public:
    LayerMask passengerMask;

    void start() override;
    void update() override;

    /// This frame's rider moves, in the order they were found.
    const std::vector<RiderMove>& riderMoves() const { return riderMoves_; }

    static void describe(Describe<PlatformController>& d);

private:
    void FindRiders(Vec3 step);
    void MoveRiders(bool beforePlatform);
    /// Takes the rider behind a hit unless it was already handled this frame.
    bool Claim(const RaycastHit& hit);
    Controller2D* ControllerOf(SceneObject& rider);

    std::vector<RiderMove> riderMoves_;
    std::vector<int> handledRiders_;  // instance ids; a platform carries few bodies at once
    /// Each rider's mover, looked up once: keyed by the rider's instance id.
    std::unordered_map<int, Ref<Controller2D>> riderControllers_;
};

}  // namespace cloudhop
