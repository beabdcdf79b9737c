/*
 * Parses, changes and writes JSON values, checking member order, size limits, independent copies
 * and lookup by key. Objects are tried both small and large because large ones are searched
 * through a key index, which must give the same answers after any change made here.
 */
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
    // 100 nested arrays go past the depth limit of 64 that the error names.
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

namespace {

// Builds an object such as {"k0":0,"k1":1} for two members. The extra text goes in as it is before
// the closing brace, so it must bring its own leading comma.
std::string objectText(size_t members, const std::string& extra = "") {
    std::string text = "{";
    for (size_t i = 0; i < members; ++i) {
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + extra + "}";
}

}  // namespace

TEST(Value, LargeObjectsAreLookedUpByKeyAndHeldToTheirBudget) {
    Value v;
    std::string err;
    // A repeated key keeps its first place and takes its last value, in a large object as in a small one.
    ASSERT_TRUE(json::parse(objectText(json::kMaxMembers, ",\"k7\":\"late\""), v, err)) << err;
    // The text holds one pair more than the limit, but the repeated k7 adds no member, so it is
    // accepted.
    EXPECT_EQ(v.size(), json::kMaxMembers);
    EXPECT_EQ(v.find("k0")->asInt(), 0);
    EXPECT_EQ(v.find("k65535")->asInt(), 65535);
    EXPECT_EQ(v.find("k7")->asString(), "late");
    EXPECT_EQ(v.asObject()[7].first, "k7");
    EXPECT_EQ(v.find("k65536"), nullptr);
    ASSERT_TRUE(json::parse(R"({"a":1,"b":2,"a":3})", v, err)) << err;
    EXPECT_EQ(json::write(v), R"({"a":3,"b":2})");

    EXPECT_FALSE(json::parse(objectText(json::kMaxMembers + 1), v, err));
    EXPECT_EQ(err, "an object with more than 65536 members");
    // The limit also holds for an object inside an array, after a smaller one that passes.
    EXPECT_FALSE(json::parse("[" + objectText(20) + "," + objectText(json::kMaxMembers + 1) + "]", v, err));

    // Written back in order.
    ASSERT_TRUE(json::parse(objectText(40), v, err)) << err;
    EXPECT_EQ(json::write(v), objectText(40));
}

TEST(Value, ALargeObjectsKeyIndexFollowsEveryChange) {
    Value a;
    std::string err;
    ASSERT_TRUE(json::parse(objectText(30), a, err)) << err;
    Value b = a;
    b["extra"] = 1;  // copy on write: the index is not shared into a
    b["k3"] = "three";
    EXPECT_EQ(a.find("extra"), nullptr);
    EXPECT_EQ(a.find("k3")->asInt(), 3);
    ASSERT_NE(b.find("extra"), nullptr);
    EXPECT_EQ(b.find("k3")->asString(), "three");
    // 30 parsed members plus extra; writing k3 replaced a value and added nothing.
    EXPECT_EQ(b.size(), 31u);

    // Keys changed in place are found under their new names.
    a.mutableObject()[5].first = "renamed";
    // The rename went through mutableObject(), not operator[], so an index built for the earlier
    // lookups no longer fits. Lookups must follow the new key and forget k5.
    ASSERT_NE(a.find("renamed"), nullptr);
    EXPECT_EQ(a.find("renamed")->asInt(), 5);
    EXPECT_EQ(a.find("k5"), nullptr);

    // An object grown member by member past the indexed size still finds every member.
    Value c = Value::object();
    for (int i = 0; i < 40; ++i) { c["m" + std::to_string(i)] = i; }
    for (int i = 0; i < 40; ++i) { EXPECT_EQ(c.find("m" + std::to_string(i))->asInt(), i); }
    c["m3"] = 99;
    EXPECT_EQ(c.size(), 40u);
    EXPECT_EQ(c.find("m3")->asInt(), 99);
}
