/*
 * Tries the check macro in its two modes: strict, where a failed check throws, and log-once, where
 * it yields false and logs a single line per call site. The mode, the log and the once-flags
 * outlive a test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

using namespace cloudhop;

namespace {

class CheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::instance().clear();
        Check::forgetReports();
    }
    void TearDown() override { Check::setMode(Check::Mode::Throw); }
};

/// One call site, so its log-once flag is shared by every call.
bool checkedSite(int v, int& messagesBuilt) {
    // The comma expression counts how often the message is built, which must happen only when the
    // check fails.
    return CLOUDHOP_CHECK(v > 0, (++messagesBuilt, "v is " + std::to_string(v)));
}

bool otherSite(int v) { return CLOUDHOP_CHECK(v > 0); }

}  // namespace

TEST_F(CheckTest, AHoldingConditionIsTrueEvaluatedOnceAndBuildsNoMessage) {
    int evaluated = 0, built = 0;
    EXPECT_TRUE(CLOUDHOP_CHECK((++evaluated, true), (++built, std::string("unused"))));
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(checkedSite(3, built));
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(Log::instance().tail().empty());
}

TEST_F(CheckTest, StrictModeThrowsNamingTheSourceLineConditionAndMessage) {
    int built = 0;
    try {
        checkedSite(-2, built);
        FAIL() << "a failed check must throw in strict mode";
    } catch (const CheckFailure& e) {
        const std::string what = e.what();
        // rfind with position 0 can match only at the very start, so the text has to begin with
        // the path.
        EXPECT_EQ(what.rfind("tests/engine/core/CheckTest.cpp:", 0), 0u) << what;
        EXPECT_NE(what.find("check failed: v > 0: v is -2"), std::string::npos) << what;
    }
    EXPECT_THROW(otherSite(0), CheckFailure);
    EXPECT_TRUE(Log::instance().tail().empty());
}

TEST_F(CheckTest, ReleaseModeIsFalseAndLogsOncePerCallSite) {
    Check::setMode(Check::Mode::LogOnce);
    int built = 0;
    EXPECT_FALSE(checkedSite(-1, built));
    EXPECT_FALSE(checkedSite(-5, built));
    EXPECT_TRUE(checkedSite(4, built));
    EXPECT_FALSE(otherSite(-1));
    EXPECT_FALSE(otherSite(-1));
    const auto& tail = Log::instance().tail();
    // Four checks failed at two call sites, which leaves two lines; the second failure at a site,
    // such as v is -5, is not logged.
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_NE(tail[0].find("check failed: v > 0: v is -1"), std::string::npos) << tail[0];
    EXPECT_NE(tail[1].find("check failed: v > 0"), std::string::npos) << tail[1];
    EXPECT_EQ(tail[1].find("v is"), std::string::npos) << tail[1];
}
