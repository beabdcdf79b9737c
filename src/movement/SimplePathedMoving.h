#pragma once
// Moves any scene object along waypoints with the moving platforms' path logic; carries nobody.
#include "engine/core/Component.h"
#include "movement/WaypointPath.h"

namespace cloudhop {

class SimplePathedMoving : public Component, public WaypointPath {
public:
    void start() override;
    void update() override;

    static void describe(Describe<SimplePathedMoving>& d);
};

}  // namespace cloudhop
