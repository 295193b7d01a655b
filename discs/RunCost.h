// What a long disc run will cost, said before it starts: counts written with
// their thousands apart, a duration in the unit a person reads it in, and
// the question that lets the user go back.
#pragma once

#include <string>

// 1234567 as "1,234,567".
std::string GroupedCount(long long n);
// A count of steps as a reader takes it in: "1,234,567" (whole), "about 4 x
// 10^21" past the trillions, where the last digits tell nothing.
std::string AboutCount(double n);
// A duration in seconds as "about 40 seconds", "about 25 minutes", "about 3
// hours" or "about 12 days".
std::string AboutDuration(double seconds);
// A run estimated to take longer than this (seconds) asks before it starts.
constexpr double kAskAboveSeconds = 20.0;
// Asks whether to start a run that `cost` describes; true for Yes. No is
// the default button, so an Enter pressed by habit goes back.
bool AskToStartLongRun(const std::string& cost);
