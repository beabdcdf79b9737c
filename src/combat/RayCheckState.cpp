/*
 * Converts the four flags to and from an object value. Both directions walk one table of names and
 * member pointers, so writing and reading agree on the keys.
 */
#include "combat/RayCheckState.h"

namespace cloudhop {

namespace {
struct Flag {
    const char* name;
    bool RayCheckState::*member;
};
// A flag added to the struct must be listed here too, or it is neither written nor read.
constexpr Flag kFlags[] = {{"hitLeft", &RayCheckState::hitLeft},
                           {"hitRight", &RayCheckState::hitRight},
                           {"hitBottomLeft", &RayCheckState::hitBottomLeft},
                           {"hitBottomRight", &RayCheckState::hitBottomRight}};
}  // namespace

Value FieldTraits<RayCheckState>::toValue(const RayCheckState& s) {
    Value v = Value::object();
    for (const Flag& f : kFlags) { v[f.name] = Value(s.*f.member); }
    return v;
}

void FieldTraits<RayCheckState>::fromValue(const Value& v, FieldContext& ctx, RayCheckState& out) {
    if (!v.isObject()) { throw FieldError("expected an object of four flags, got " + describeValue(v)); }
    // Reading fills a fresh record: a missing key gives false, and out stays untouched if a flag's
    // conversion throws.
    RayCheckState s;
    for (const Flag& f : kFlags) {
        if (const Value* flag = v.find(f.name)) { FieldTraits<bool>::fromValue(*flag, ctx, s.*f.member); }
    }
    out = s;
}

}  // namespace cloudhop
