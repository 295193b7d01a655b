// A point of the model as a message names it: to the thousandth, as the
// slope view's tips and status bar show points, so that the user finds it
// there.
#pragma once

#include <string>

// (0.0008910030783813175, 102.07674500044848) as "(0.001, 102.077)"; the
// zeros a rounded value ends in are left out, (5, 0.4) rather than
// (5.000, 0.400).
std::string PointText(double x, double y);

// A length as a message names it, to the thousandth as a point is named
// ("0.531", "1000"); a length too small to show there keeps three figures.
std::string LengthText(double v);
