// Ordinary elastic DEM runs, a minute long: a disc dropped on a level
// collector, stacks of two and three discs, discs dropped on inclined
// collectors, over masses from 10 g to 100 t and drops from 5 cm to 20 m, in
// metres and kilograms or feet and pounds. Each runs to its end with every
// result, its total energy (motion, spin and height) stays within a percent
// of its start at every sub-step, and a disc dropped on a level collector
// bounces back to the height it was dropped from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "discs/DemModel.h"
#include "discs/DiscEnt.h"
#include "tests/discs/DemSubstepWatch.h"

namespace {

using namespace dem_test;

constexpr double kFoot = 0.3048, kPound = 0.45359237;

struct Disc {
    double x, y, mass;   // metres and kilograms
};

struct Outcome {
    bool finished = false;
    // Motion, spin and height: what the run holds itself to.
    double start = 0, highest = 0;
    // With what the contact springs hold: what an elastic run keeps.
    double wholeLowest = HUGE_VAL, wholeHighest = -HUGE_VAL;
    std::string fault;
    std::vector<double> apexes;   // heights of the first disc's bottom where it turned down, metres
};

// Runs the discs (each of a rock's radius for its mass) above the walls for
// `seconds`, in the given units, watching every sub-step.
Outcome RunDiscs(const std::vector<Disc>& discs, const std::vector<std::pair<Point, Point>>& walls, bool metric,
                 double seconds)
{
    const double L = metric ? 1.0 : 1.0 / kFoot, kg = metric ? 1.0 : 1.0 / kPound;
    CDemModel model;
    model.SetUnits(metric);
    for (const Disc& d : discs)
        model.AddDisk(d.x * L, d.y * L, RadiusOf(d.mass) * L, d.mass * kg, 0, 0, 0);
    for (const auto& w : walls)
        model.AddWall(w.first.x * L, w.first.y * L, w.second.x * L, w.second.y * L);
    model.SetTiming(0.01, seconds);
    SubstepWatch watch(model);
    Outcome out;
    auto& first = static_cast<CDemDisk&>(model.GetElement(0));
    double lastVy = 0;
    model.SetSubstepWatchForTest([&] {
        watch();
        const double whole = watch.Energy() + watch.Springs();
        out.wholeLowest = std::min(out.wholeLowest, whole);
        out.wholeHighest = std::max(out.wholeHighest, whole);
        if (lastVy > 0 && first.y.velocity <= 0)
            out.apexes.push_back(first.GetY() / L - RadiusOf(discs[0].mass));
        lastVy = first.y.velocity;
    });
    out.finished = model.Run();
    if (!out.finished) {
        char text[80];
        std::snprintf(text, sizeof text, "stopped by fault %d at %g s", static_cast<int>(model.GetFault()),
                      model.GetFaultTime());
        out.fault = text;
    } else if (!watch.fault.empty()) {
        out.fault = watch.fault;
    }
    out.start = watch.start;
    out.highest = watch.highest;
    return out;
}

std::string Units(bool metric)
{
    return metric ? "metric" : "ft/lb";
}

}  // namespace

// One disc dropped on a level 20 m collector: the run keeps every result,
// its energy stays within a percent of its start, and after a minute of
// bouncing it still comes back up to its drop height within a percent. Once
// the energy crept up by a fraction of a percent at each bounce (the contact
// began and ended between sub-steps), and a run of a 100 kg disc dropped 1 m
// was stopped at 7.81 s with nothing kept.
TEST(DemElasticRunsTest, ADiscDroppedOnALevelCollectorBouncesToItsDropHeightForAMinute)
{
    bool metric = true;
    for (double mass : {0.01, 1.0, 100.0, 1e4, 1e5})
        for (double drop : {0.05, 0.3, 1.0, 5.0, 20.0}) {
            metric = !metric;
            char what[96];
            std::snprintf(what, sizeof what, "%g kg dropped %g m, %s", mass, drop, Units(metric).c_str());
            SCOPED_TRACE(what);
            const double r = RadiusOf(mass);
            const Outcome out = RunDiscs({{0, r + drop, mass}}, {{{-10, 0}, {10, 0}}}, metric, 60.0);
            EXPECT_TRUE(out.finished) << out.fault;
            EXPECT_TRUE(out.fault.empty()) << out.fault;
            EXPECT_LE(out.highest, out.start * 1.01) << "start " << out.start;
            EXPECT_GE(out.wholeLowest, out.start * 0.99) << "start " << out.start;
            EXPECT_LE(out.wholeHighest, out.start * 1.01) << "start " << out.start;
            // Nothing takes energy on a level collector but the spring while
            // it is pressed: past the contact it is all given back.
            ASSERT_GE(out.apexes.size(), 2u);
            EXPECT_NEAR(out.apexes.back(), drop, 0.01 * drop) << out.apexes.size() << " bounces";
            EXPECT_GE(*std::min_element(out.apexes.begin(), out.apexes.end()), 0.99 * drop);
        }
}

// Stacks of two and three discs dropped together onto a level collector,
// of one mass or of masses ten times apart either way up: the discs keep
// trading their energy among themselves for a minute, and its sum stays
// within a percent of the start.
TEST(DemElasticRunsTest, StacksOfTwoAndThreeKeepTheirEnergyForAMinute)
{
    struct Stack {
        std::vector<double> masses;   // from the bottom up
        double drop;
    };
    const Stack stacks[] = {
        {{50, 50}, 0.5},    {{50, 50}, 2.0},      {{5, 50}, 1.0},      {{50, 5}, 1.0},
        {{1, 1, 1}, 0.3},   {{100, 100, 100}, 1.0}, {{10, 1, 0.1}, 0.5}, {{0.1, 1, 10}, 0.5},
        {{1e4, 1e3, 100}, 2.0},
    };
    bool metric = false;
    for (const Stack& s : stacks) {
        metric = !metric;
        std::string what = Units(metric) + ", dropped " + std::to_string(s.drop) + " m, masses";
        for (double m : s.masses)
            what += " " + std::to_string(m);
        SCOPED_TRACE(what);
        std::vector<Disc> discs;
        double y = s.drop;
        for (double m : s.masses) {
            const double r = RadiusOf(m);
            discs.push_back(Disc{0, y + r, m});
            // A hair apart, so that none starts pressed into another.
            y += 2 * r + 1e-3;
        }
        const Outcome out = RunDiscs(discs, {{{-10, 0}, {10, 0}}}, metric, 60.0);
        EXPECT_TRUE(out.finished) << out.fault;
        EXPECT_TRUE(out.fault.empty()) << out.fault;
        EXPECT_LE(out.highest, out.start * 1.01) << "start " << out.start;
        // Straight above each other, they never slip: nothing takes energy.
        EXPECT_GE(out.wholeLowest, out.start * 0.99) << "start " << out.start;
        EXPECT_LE(out.wholeHighest, out.start * 1.01) << "start " << out.start;
    }
}

// A disc dropped on an inclined collector bounces down it, its slip taking
// energy, and leaves past the collector's end: its energy never rises above
// its start, and it never passes through the collector.
TEST(DemElasticRunsTest, DiscsDroppedOnInclinedCollectorsNeverGainEnergy)
{
    bool metric = true;
    for (double angle : {5.0, 20.0, 45.0})
        for (double mass : {0.05, 20.0, 5000.0})
            for (double drop : {0.1, 3.0}) {
                metric = !metric;
                char what[96];
                std::snprintf(what, sizeof what, "%g kg dropped %g m on %g degrees, %s", mass, drop, angle,
                              Units(metric).c_str());
                SCOPED_TRACE(what);
                const double a = angle * kPi / 180, r = RadiusOf(mass);
                const Point end{20 * std::cos(a), -20 * std::sin(a)};
                const Outcome out = RunDiscs({{0, r / std::cos(a) + drop, mass}}, {{{0, 0}, end}}, metric, 60.0);
                EXPECT_TRUE(out.finished) << out.fault;
                EXPECT_TRUE(out.fault.empty()) << out.fault;
                EXPECT_LE(out.highest, out.start * 1.01) << "start " << out.start;
            }
}
