/*
 * Turns a run's estimated cost into words for a Yes/No box: counts are grouped by thousands or,
 * past 1e15, given as a rounded power of ten, and a duration takes the first unit whose limit it
 * stays below.
 */
#include "discs/RunCost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "framework/MessageBox.h"

std::string GroupedCount(long long n)
{
    const std::string digits = std::to_string(n < 0 ? 0 : n);
    // Seven digits "1234567" give a leading group of 1, then "234" and "567".
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    std::string out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += 3)
        out += "," + digits.substr(i, 3);
    return out;
}

std::string AboutCount(double n)
{
    if (!std::isfinite(n))
        return "more than anyone can count";
    if (n < 1e15)
        return GroupedCount(std::llround(n));
    int exponent = static_cast<int>(std::floor(std::log10(n)));
    double mantissa = std::round(n / std::pow(10.0, exponent));
    // 9.6e15 gives exponent 15 and mantissa round(9.6)=10, carried into "about 1 x 10^16".
    if (mantissa >= 10.0) {
        mantissa = 1.0;
        ++exponent;
    }
    return "about " + std::to_string(static_cast<int>(mantissa)) + " x 10^" + std::to_string(exponent);
}

std::string AboutDuration(double seconds)
{
    struct Unit {
        const char* name;
        double seconds, upTo;
    };
    static const Unit units[] = {
        {"second", 1.0, 90.0}, {"minute", 60.0, 90.0 * 60.0}, {"hour", 3600.0, 48.0 * 3600.0}, {"day", 86400.0, 0.0}};
    if (!std::isfinite(seconds))
        return "longer than anyone can wait";
    for (const Unit& u : units) {
        // Units are tried in order; 5400 s reaches its minute limit exactly and is skipped, giving
        // round(1.5)=2 hours. Day has no limit and takes the rest.
        if (u.upTo > 0.0 && seconds >= u.upTo)
            continue;
        // At least 1, so 0.2 s reads "about 1 second".
        const double count = std::max(1.0, std::round(seconds / u.seconds));
        if (count > 1e6)
            return "longer than anyone can wait";
        char text[64];
        std::snprintf(text, sizeof text, "about %.0f %s%s", count, u.name, count == 1.0 ? "" : "s");
        return text;
    }
    return {};
}

bool AskToStartLongRun(const std::string& cost)
{
    const std::string text = cost + "\n\nStart it anyway?";
    return AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
