// What a drawing refused for a point past the coordinate limit says: the
// kind of drawing, the point it would reach (past the limit), and the range;
// not the typed-number message, since nothing was typed.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

inline ::testing::AssertionResult NamesAPointOutOfRange(const std::string& text, const std::string& noun)
{
    const std::string head = "The " + noun + " would reach x = ";
    if (text.rfind(head, 0) != 0)
        return ::testing::AssertionFailure() << "does not begin \"" << head << "\": " << text;
    double x = 0, y = 0;
    if (std::sscanf(text.c_str() + head.size() - 4, "x = %lf, y = %lf:", &x, &y) != 2)
        return ::testing::AssertionFailure() << "no point: " << text;
    if (!(std::fabs(x) > 1e9 || std::fabs(y) > 1e9))
        return ::testing::AssertionFailure() << "the point it names is in range: " << text;
    if (text.find("from -1000000000 to 1000000000 in x and y") == std::string::npos)
        return ::testing::AssertionFailure() << "no range: " << text;
    if (text.find("Please enter") != std::string::npos)
        return ::testing::AssertionFailure() << "asks for a number: " << text;
    return ::testing::AssertionSuccess();
}
