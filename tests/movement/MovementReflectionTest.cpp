/*
 * Looks up component types by name in the registry and checks that fields, defaults and operations
 * exist under the exact strings listed. The two parameterised suites need no world, as they read
 * only registered type information. The last test moves a real body against a floor and compares
 * the component's dump with known numbers and with the live object, which covers nested value
 * types too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "movement/MovementWorld.h"

using namespace cloudhop;

namespace {

// One field expected in the registry. A dotted name such as collisions.below addresses a member
// inside a value-type field. For a readOnly row defaultValue is not looked at, so those rows pass
// an empty Value().
struct FieldCase {
    const char* type;
    const char* field;
    Value defaultValue;
    bool readOnly;
};

class MovementFieldsTest : public ::testing::TestWithParam<FieldCase> {};

// Level data and the Tiled export read these defaults and names; content sets only the tuning ones.
TEST_P(MovementFieldsTest, FieldsAreRegisteredWithTheirDefaults) {
    const FieldCase& k = GetParam();
    const TypeInfo* t = ComponentRegistry::instance().find(k.type);
    // Asserted rather than expected, because the next lookup dereferences the pointer: a wrong
    // type name must fail this one case, not crash the whole run.
    ASSERT_NE(t, nullptr) << k.type;
    const FieldInfo* f = t->field(k.field);
    ASSERT_NE(f, nullptr) << k.type << "." << k.field;
    EXPECT_EQ(f->readOnly, k.readOnly);
    if (k.readOnly) { return; }  // state is dumped, never set: it has no default to export
    // Fractional defaults get a tolerance because a default held as a float is not equal to the
    // double literal: 0.35f widens to about 0.349999994, some 6e-9 away. Whole numbers and
    // booleans, such as 4 or true, must match exactly in the other branch.
    if (k.defaultValue.isNumber() && !k.defaultValue.isInt()) {
        EXPECT_NEAR(f->defaultValue.asNumber(), k.defaultValue.asNumber(), 1e-6) << k.type << "." << k.field;
    } else {
        EXPECT_EQ(f->defaultValue, k.defaultValue) << k.type << "." << k.field << " = " << json::write(f->defaultValue);
    }
}

// Renaming a field or changing its default in a component means changing its row here. The strings
// are matched as they stand, including the capital letters in HandlePhysic and GodMode.
INSTANTIATE_TEST_SUITE_P(Movement, MovementFieldsTest,
                         ::testing::Values(FieldCase{"Controller2D", "skinWidth", Value(), true},
                                           FieldCase{"Controller2D", "horizontalRayCount", Value(4), false},
                                           FieldCase{"Controller2D", "verticalRayCount", Value(4), false},
                                           FieldCase{"Controller2D", "maxClimbAngle", Value(80.0), false},
                                           FieldCase{"Controller2D", "maxDescendAngle", Value(80.0), false},
                                           FieldCase{"Controller2D", "groundAheadDistance", Value(0.35), false},
                                           FieldCase{"Controller2D", "HandlePhysic", Value(true), false},
                                           FieldCase{"Controller2D", "collisions.below", Value(), true},
                                           FieldCase{"Controller2D", "collisions.faceDir", Value(), true},
                                           FieldCase{"Controller2D", "raycastOrigins.bottomLeft", Value(), true},
                                           FieldCase{"PlatformController", "verticalRayCount", Value(4), false},
                                           FieldCase{"PlatformController", "speed", Value(0.0), false},
                                           FieldCase{"PlatformController", "cyclic", Value(false), false},
                                           FieldCase{"PlatformController", "currentWaypoint", Value(), true},
                                           FieldCase{"SimplePathedMoving", "easeAmount", Value(0.0), false},
                                           FieldCase{"FollowObject", "followX", Value(true), false},
                                           FieldCase{"Player", "moveSpeed", Value(3.0), false},
                                           FieldCase{"Player", "accelerationTimeAirborne", Value(0.2), false},
                                           FieldCase{"Player", "accelerationTimeGrounded", Value(0.1), false},
                                           FieldCase{"Player", "maxJumpHeight", Value(3.0), false},
                                           FieldCase{"Player", "minJumpHeight", Value(1.0), false},
                                           FieldCase{"Player", "timeToJumpApex", Value(0.4), false},
                                           FieldCase{"Player", "numberOfJumpMax", Value(1), false},
                                           FieldCase{"Player", "wallSlideSpeedMax", Value(3.0), false},
                                           FieldCase{"Player", "wallStickTime", Value(0.25), false},
                                           FieldCase{"Player", "hurtSoundVolume", Value(0.5), false},
                                           FieldCase{"Player", "GodMode", Value(false), false},
                                           FieldCase{"Player", "isPlaying", Value(), true},
                                           FieldCase{"Player", "velocity", Value(), true},
                                           FieldCase{"CameraFollow", "lookAheadDstX", Value(0.0), false},
                                           FieldCase{"CameraFollow", "isFollowing", Value(), true},
                                           FieldCase{"CameraFollow", "focusArea.centre", Value(), true}),
                         [](const auto& info) {
                             // GoogleTest rejects a dot in a test name, so collisions.below of
                             // Controller2D becomes Controller2D_collisions_below. Type and field
                             // together keep the names unique, which it also demands.
                             std::string n = std::string(info.param.type) + "_" + info.param.field;
                             for (char& c : n) {
                                 if (c == '.') { c = '_'; }
                             }
                             return n;
                         });

struct OpCase {
    const char* type;
    const char* op;
};

class MovementOpsTest : public ::testing::TestWithParam<OpCase> {};

// Buttons, animation events and named messages reach these by name.
TEST_P(MovementOpsTest, ButtonOperationsAreCallableByName) {
    const TypeInfo* t = ComponentRegistry::instance().find(GetParam().type);
    ASSERT_NE(t, nullptr);
    // Only the lookup is checked; the operation is not called, so what it does is covered
    // elsewhere or by the component's own tests.
    EXPECT_NE(t->op(GetParam().op), nullptr) << GetParam().type << "." << GetParam().op;
}

INSTANTIATE_TEST_SUITE_P(Movement, MovementOpsTest,
                         ::testing::Values(OpCase{"ControllerInput", "MoveLeft"},
                                           OpCase{"ControllerInput", "MoveRight"},
                                           OpCase{"ControllerInput", "StopMove"}, OpCase{"ControllerInput", "Jump"},
                                           OpCase{"ControllerInput", "JumpOff"}, OpCase{"ControllerInput", "FallDown"},
                                           OpCase{"ControllerInput", "MeleeAttack"},
                                           OpCase{"ControllerInput", "RangeAttack"}, OpCase{"Player", "Kill"},
                                           OpCase{"Player", "GameFinish"}, OpCase{"Player", "JumpOff"}),
                         [](const auto& info) { return std::string(info.param.type) + "_" + info.param.op; });

TEST(MovementStateDump, ValueTypesAreDumpedMemberByMember) {
    test::MovementWorld w;
    // The floor's top is at -0.5 + 0.5 = 0 and the 1 x 1 body centred at 0.6 has its bottom at
    // 0.1, so the downward move of 1 below must hit the floor and set collisions.below.
    w.solid({0, -0.5f}, {10, 1});
    Controller2D& c = w.body({0, 0.6f});
    w.loop.step();
    // The second argument is the player's input and shows up as playerInput in the dump. The move
    // also goes right, which agrees with a faceDir of 1.
    c.Move({0.2f, -1, 0}, {1, 0});
    const Value dump = dumpComponent(c);
    const Value* fields = dump.find("fields");
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(*fields->find("collisions.below"), Value(true));
    EXPECT_EQ(*fields->find("collisions.faceDir"), Value(1));
    // Vectors are dumped as arrays in x, y, z order. The expected numbers are written as floats so
    // that exact equality compares like with like.
    EXPECT_EQ(*fields->find("playerInput"), Value(Value::Array{Value(1.0f), Value(0.0f)}));
    const Value& moveOld = *fields->find("collisions.moveAmountOld");
    // This is the amount that was asked for: y is still the full -1, although the floor stopped
    // the body after about 0.1.
    EXPECT_EQ(moveOld, Value(Value::Array{Value(0.2f), Value(-1.0f), Value(0.0f)}));
    const Value& bottomLeft = *fields->find("raycastOrigins.bottomLeft");
    // Compared with the live component instead of fixed numbers, so the check does not depend on
    // how far the ray origins sit inside the box.
    EXPECT_NEAR(bottomLeft.asArray()[0].asNumber(), c.raycastOrigins.bottomLeft.x, 1e-6);
    EXPECT_NEAR(bottomLeft.asArray()[1].asNumber(), c.raycastOrigins.bottomLeft.y, 1e-6);
}

}  // namespace
