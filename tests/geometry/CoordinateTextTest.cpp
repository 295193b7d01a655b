// Coordinates in messages read as a user writes them: to the thousandth the
// view shows, without trailing zeros, and never so rounded that a value past
// the coordinate limit reads as one inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/CoordinateText.h"

TEST(CoordinateText, SaysAValueAsTheUserWouldWriteIt)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1000000000.3, "1000000000.3"},
        {2.3 + (15.926 - 2.3), "15.926"},   // a squared corner, 15.926000000000002
        {-12.0, "-12"},
        {1e9, "1000000000"},
        {-1e9, "-1000000000"},
        {0.0005, "0.001"},
        {-0.0001, "0"},
        {999999999.9996, "1000000000"},        // inside, and shown at the limit
        {1000000000.0004, "1000000000.0004"},  // past: its digits say so
        {-1000000000.0002, "-1000000000.0002"},
        {2e9, "2000000000"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoordinateText(c.value), c.text) << c.text;
    EXPECT_EQ(CoordinateText(std::nan("")), "nan");
}
