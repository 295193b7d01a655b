// A coordinate as a message shows it to the user: to the thousandth, as the
// status bar shows the cursor and as a clicked point is rounded, without the
// zeros after its last digit ("1000000000.3", "15.926", "-12"), so a corner
// the program worked out reads as the numbers the user gave, not as
// "15.926000000000002".
#pragma once

#include <string>

// A value that the thousandths would show inside COORDINATE_LIMIT though it
// lies past it (1000000000.0004), or the other way round, keeps every digit
// it needs to say so; so does a value too large for fixed digits, or no number.
std::string CoordinateText(double value);
