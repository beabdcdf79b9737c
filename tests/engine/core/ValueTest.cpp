#include <gtest/gtest.h>

#include "engine/core/Value.h"

using namespace cloudhop;

TEST(Value, JsonRoundTripKeepsKindsAndOrder) {
    Value v;
    std::string err;
    ASSERT_TRUE(json::parse(R"({"b":1,"a":[true,2.5,"x",null]})", v, err)) << err;
    EXPECT_EQ(v.asObject()[0].first, "b");
    EXPECT_TRUE(v.find("b")->isInt());
    EXPECT_EQ(v.find("a")->asArray()[1].asNumber(), 2.5);
    EXPECT_EQ(json::write(v), R"({"b":1,"a":[true,2.5,"x",null]})");
}

TEST(Value, RefusesDeepNestingAndBadText) {
    Value v;
    std::string err;
    EXPECT_FALSE(json::parse(std::string(100, '[') + std::string(100, ']'), v, err));
    EXPECT_NE(err.find("64"), std::string::npos);
    EXPECT_FALSE(json::parse("{\"a\":", v, err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(json::parse("[1e999]", v, err)) << "a number too large for a double is refused, not thrown";
    EXPECT_FALSE(err.empty());
}

TEST(Value, CopiesAreIndependent) {
    Value a = Value::object();
    a["x"] = 1;
    Value b = a;
    b["x"] = 2;
    EXPECT_EQ(a.find("x")->asInt(), 1);
    EXPECT_EQ(b.find("x")->asInt(), 2);
}
