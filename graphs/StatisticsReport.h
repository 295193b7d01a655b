// The statistics report of a graph's raw values: the summary, the
// distribution that fits them best and the values ranked with their
// percentiles, as the Distribution Statistics window shows it.
#pragma once

#include <cfloat>

#include "engine/SampleStatistics.h"
#include "framework/String.h"

// `header` heads the report. `capacity` is the capacity of the barrier whose
// translational-energy hits the values are; DBL_MAX for none, when no
// capacity line is written. `largest` is the largest value the values were
// kept from, where a bounded run kept only a sample (a barrier's hits): the
// maximum and the range say it. Empty for no values.
CString BuildStatisticsReport(const CString& header, const CSampleStatistics& values, double capacity = DBL_MAX,
                              double largest = -DBL_MAX);
