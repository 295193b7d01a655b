/*
 * Formats coordinates to the thousandth with trailing zeros and a bare point dropped, and lengths
 * the same way unless they are too small to show there.
 */
#include "discs/PointText.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Coordinate(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string s = text;
    const size_t point = s.find('.');
    if (point != std::string::npos) {
        // "5.000" becomes "5." and then "5"; "0.400" becomes "0.4".
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    // A small negative value rounds to nothing, which has no sign.
    return s == "-0" ? "0" : s;
}

}  // namespace

std::string PointText(double x, double y)
{
    return "(" + Coordinate(x) + ", " + Coordinate(y) + ")";
}

std::string LengthText(double v)
{
    // A nonzero length such as 0.0002 would print as "0" under %.3f, so it keeps three significant
    // figures instead ("0.0002").
    if (v != 0 && std::abs(v) < 0.0005) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3g", v);
        return text;
    }
    return Coordinate(v);
}
