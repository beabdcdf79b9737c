#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Mathf.h"

using namespace cloudhop;

// Movement faces right and casts its rays to the right for a zero step; a sign of 0 (or a negative
// zero read as left) would stall the rays and flip the player on landing.
TEST(Mathf, SignTakesEitherZeroAsPositiveInBothForms) {
    struct Case {
        float v;
        int sign;
    };
    const Case cases[] = {{0.f, 1},
                          {-0.f, 1},
                          {1e-30f, 1},
                          {-1e-30f, -1},
                          {3.5f, 1},
                          {-3.5f, -1},
                          {std::numeric_limits<float>::infinity(), 1},
                          {std::numeric_limits<float>::quiet_NaN(), -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Sign(c.v), static_cast<float>(c.sign)) << c.v;
        EXPECT_EQ(Mathf::Sign<int>(c.v), c.sign) << c.v;
    }
}
