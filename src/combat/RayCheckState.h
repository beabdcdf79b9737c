#pragma once
// The four hit flags of a RayCastCheckCollision sensor, dumped as one record.
#include "engine/core/Reflection.h"

namespace cloudhop {

struct RayCheckState {
    bool hitLeft = false;
    bool hitRight = false;
    bool hitBottomLeft = false;
    bool hitBottomRight = false;
    bool operator==(const RayCheckState&) const = default;
};

/// A record of flags: reads and writes as {"hitLeft": b, ...}; the kind only labels it.
template <>
struct FieldTraits<RayCheckState> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Value toValue(const RayCheckState& s);
    static void fromValue(const Value& v, FieldContext& ctx, RayCheckState& out);
};

}  // namespace cloudhop
