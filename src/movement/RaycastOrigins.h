#pragma once
#include "engine/core/Math.h"

namespace cloudhop {

/// The four corners of a body's box, pulled in by the skin width, that its rays start from.
struct RaycastOrigins {
    Vec2 topLeft, topRight;
    Vec2 bottomLeft, bottomRight;
};

}  // namespace cloudhop
