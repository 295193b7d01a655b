/*
 * Formats a coordinate with at most three decimals, dropping trailing zeros and a negative zero,
 * and falls back to the shortest round-trip text when the value is huge, not finite, or rounded
 * across the limit.
 */
#include "geometry/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "geometry/Constants.h"

namespace {

// Written as a negated <= so that NaN counts as past the limit.
bool PastLimit(double v) { return !(std::fabs(v) <= COORDINATE_LIMIT); }

std::string Shortest(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

std::string CoordinateText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return Shortest(value);
    char text[32];
    std::string s(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (s == "-0")
        s = "0";
    if (PastLimit(std::strtod(s.c_str(), nullptr)) != PastLimit(value))
        return Shortest(value);
    return s;
}
