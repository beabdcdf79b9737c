/*
 * Checks zero padding with a table of values, digit counts and expected texts; the count is a
 * minimum and does not shorten a longer number.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ui/NumberFormat.h"

using cloudhop::NumberFormat;

TEST(NumberFormat, PadsToTheDigitsAndWritesWiderValuesInFull) {
    struct Case {
        int value, digits;
        const char* expected;
    };
    // The minus sign is not counted as a digit: -5 with 3 digits gives -005. INT_MIN is included
    // because its negation does not fit an int.
    const Case cases[] = {
        {42, 7, "0000042"}, {0, 7, "0000000"}, {5, 2, "05"},    {1234, 2, "1234"},           {7, 3, "007"},
        {120, 3, "120"},    {0, 0, "0"},       {-5, 3, "-005"}, {INT_MIN, 2, "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::zeroPadded(c.value, c.digits), c.expected) << c.value << " with " << c.digits;
    }
}
