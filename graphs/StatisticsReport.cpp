/*
 * Builds the plain-text statistics report of a set of values: a summary of the raw data, the
 * best-fitting distribution with values derived from its parameters, and, for two or more values,
 * a table of every value with its rank and percentile. BuildStatisticsReport writes each section
 * in turn into one std::string, through AppendF for printf-style lines and AppendRow for the
 * table, then converts the whole text to a CString once at the end. Every line ends in "\r\n", and
 * each section heading is followed by the kRule line of asterisks.
 */
#include "graphs/StatisticsReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

void AppendF(std::string& out, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
// Formats into a 256-byte buffer. vsnprintf returns the length the whole text would have had, so a
// longer line is cut to 255 characters, the buffer less its terminator. A negative result (an
// encoding error) or an empty text appends nothing.
void AppendF(std::string& out, const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0)
        out.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

// One row of the table, "%d\t%.2f%%\t\t%g\r\n" of the rank, the percentile
// and the value, with the digits that format gives (the C++ library's
// conversions are defined to give printf's) at a third of its cost: a table of
// a million rows is made while the user waits for the window.
void AppendRow(std::string& out, int rank, double percentile, double value)
{
    if (std::isfinite(percentile) && std::isfinite(value)) {
        char line[96];
        char* const end = line + 80;    // the tabs, '%' and the line end go past it
        // Each to_chars call fails with a non-zero errc when its number does not fit before `end`;
        // every later step is then skipped and the row falls through to AppendF below.
        auto r = std::to_chars(line, end, rank);
        if (r.ec == std::errc()) {
            *r.ptr++ = '\t';
            // Fixed with two decimals gives the same digits as %.2f: 33.3333 becomes "33.33".
            r = std::to_chars(r.ptr, end, percentile, std::chars_format::fixed, 2);
        }
        if (r.ec == std::errc()) {
            *r.ptr++ = '%';
            *r.ptr++ = '\t';
            *r.ptr++ = '\t';
            // General with six significant digits gives the same digits as %g: 1234567 becomes
            // "1.23457e+06".
            r = std::to_chars(r.ptr, end, value, std::chars_format::general, 6);
        }
        if (r.ec == std::errc()) {
            *r.ptr++ = '\r';
            *r.ptr++ = '\n';
            out.append(line, static_cast<size_t>(r.ptr - line));
            return;
        }
    }
    // Not a number or an infinity: the C library's own spelling.
    AppendF(out, "%d\t%.2f%%\t\t%g\r\n", rank, percentile, value);
}

const char kRule[] = "***********************************************\r\n";    // 47 asterisks

const char* FitName(int type)
{
    switch (type) {
    case DistributionFit::None: return "Unable to determine a fitted Distribution!!!\r\n";
    case DistributionFit::Normal: return "Normal Distribution\r\n";
    case DistributionFit::Uniform: return "Uniform Distribution\r\n";
    case DistributionFit::Triangular: return "Triangular Distribution\r\n";
    case DistributionFit::Beta: return "Beta Distribution\r\n";
    case DistributionFit::Exponential: return "Exponential Distribution\r\n";
    // The fit may choose the lognormal too; its parameters are not to be
    // left without a name.
    case DistributionFit::Lognormal: return "Lognormal Distribution\r\n";
    default: return "";
    }
}

void AppendFit(std::string& out, const DistributionFit& fit)
{
    // A type outside the switch gets the empty name, yet still gets the minimum, maximum and mean
    // lines below.
    out += FitName(fit.m_nType);
    if (fit.m_nType == DistributionFit::None)
        return;
    const double a = fit.m_dMin, b = fit.m_dMax, m = fit.m_dMean;
    AppendF(out, "Minimum value:\t\t%g\r\n", a);
    AppendF(out, "Maximum value:\t\t%g\r\n", b);
    AppendF(out, "Mean value:\t\t%g\r\n", m);
    switch (fit.m_nType) {
    case DistributionFit::Normal:
    case DistributionFit::Lognormal:
        AppendF(out, "Standard Deviation:\t\t%g\r\n", fit.m_dStdDev);
        break;
    case DistributionFit::Triangular: {
        // The mean of a triangular distribution is (a + b + c) / 3, so the mode is 3m - a - b. For
        // a = 0, b = 10, m = 4 the mode is 2, and the variance is (0 + 100 + 4 - 0 - 0 - 20) / 18,
        // about 4.667.
        const double c = 3 * m - a - b;
        const double variance = (a * a + b * b + c * c - a * b - a * c - b * c) / 18;
        AppendF(out, "Mode value:\t\t%g\r\n", c);
        AppendF(out, "Variance value:\t\t%g\r\n", variance);
        AppendF(out, "Standard deviation:\t\t%g\r\n", std::sqrt(variance));
        break;
    }
    case DistributionFit::Uniform: {
        // The variance of a uniform distribution on [a, b]; for 0..12 it is 144 / 12 = 12.
        const double variance = (b - a) * (b - a) / 12;
        AppendF(out, "Variance value:\t\t%g\r\n", variance);
        AppendF(out, "Standard deviation:\t\t%g\r\n", std::sqrt(variance));
        break;
    }
    case DistributionFit::Beta: {
        double pa = 0.0, pb = 0.0;
        // The two shape parameters are taken from the fitted mean, standard deviation and bounds.
        CSampleStatistics::BetaParametersFromMoments(m, fit.m_dStdDev, a, b, pa, pb);
        AppendF(out, "Standard Deviation:\t\t%g\r\n", fit.m_dStdDev);
        AppendF(out, "Beta Parameter a:\t\t%g\r\n", pa);
        AppendF(out, "Beta Parameter b:\t\t%g\r\n", pb);
        break;
    }
    default: break;
    }
}

} // namespace

CString BuildStatisticsReport(const CString& header, const CSampleStatistics& values, double capacity,
                              double largest)
{
    const int n = values.GetCount();
    // No values means no report at all, not even the header.
    if (n == 0)
        return CString();
    // `largest` defaults to -DBL_MAX, so the maximum is the sample's own unless the caller passes
    // a larger value.
    const double maximum = std::max(values.GetMaximum(), largest);
    std::string out = static_cast<LPCSTR>(header);
    out += "\r\n\r\nStatistics of Raw Data\r\n";
    out += kRule;
    AppendF(out, "Number of data points:\t%d\r\n", n);
    AppendF(out, "Minimum:\t\t\t%g\r\n", values.GetMinimum());
    AppendF(out, "Maximum:\t\t\t%g\r\n", maximum);
    AppendF(out, "Mean:\t\t\t%g\r\n", values.GetMean());
    AppendF(out, "Standard deviation:\t\t%g\r\n", values.GetStdDev());
    out += "\r\n";
    // With a larger maximum from outside the sample, the range runs from the sample minimum to
    // that maximum. Values 2..8 with largest = 20 give a range of 18.
    const double range = maximum > values.GetMaximum() ? maximum - values.GetMinimum() : values.GetRange();
    AppendF(out, "Range:\t\t\t%g\r\n", range);
    AppendF(out, "Median:\t\t\t%g\r\n", values.GetMedian());
    AppendF(out, "Variance:\t\t\t%g\r\n", values.GetVariance());

    DistributionFit fit;
    values.FitDistribution(fit);
    out += "\r\nBest Fitted Distribution\r\n(using Kolmogorov-Smirnov Test)\r\n";
    out += kRule;
    AppendFit(out, fit);

    // The percentile divides by n - 1, so a table needs at least two values.
    if (n >= 2) {
        out += "\r\nTable of data:\r\nRank\tPercentile\t\tData\r\n";
        out += kRule;
        // Rows run to some 30 characters: the text grows once, not by doubling.
        out.reserve(out.size() + 32 * static_cast<size_t>(n));
        // DBL_MAX stands for no capacity; no finite value can exceed it, so no line is ever
        // written.
        bool capacityShown = capacity == DBL_MAX;
        for (int i = 0; i < n; ++i) {
            const double v = values.GetSortedValue(i);
            // The capacity line goes in once, just before the first row whose value exceeds the
            // capacity.
            if (!capacityShown && v > capacity) {
                AppendF(out, "Barrier Capacity ( %g ) Exceeded\r\n", capacity);
                capacityShown = true;
            }
            // The first row is 0% and the last is 100%. For n = 5 the rows are at 0, 25, 50, 75
            // and 100%.
            AppendRow(out, i + 1, 100.0 * i / (n - 1), v);
        }
    }
    // The length is passed explicitly, so the whole text is copied without relying on a
    // terminator.
    return CString(out.data(), static_cast<int>(out.size()));
}
