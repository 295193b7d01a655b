// The DEM model at the values the dialogs accept: a light element resting on
// a wall, a heavier or larger one coming down onto it. Every run is either
// refused before it starts (its plan is not stable, and no sub-step is
// taken) or holds its invariants at every sub-step: the elements' total
// energy (motion, spin and height) never rises above its start by more than
// a percent, and no element's centre passes through a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "discs/DemModel.h"
#include "tests/discs/DemSubstepWatch.h"

namespace {

using namespace dem_test;

enum Place { kLongWall, kShortCollector, kFence };

struct Case {
    double ratio;      // heavy mass / light mass
    double size;       // heavy radius / light radius
    double drop;       // metres the heavy one has fallen when it arrives
    double angle;      // the wall's slope, degrees
    Place place;
    bool metric;
};

std::string Describe(const Case& c)
{
    const char* places[] = {"long wall", "short collector", "fence corner"};
    char text[160];
    std::snprintf(text, sizeof text, "1:%g in mass, 1:%g in size, %g m drop, %s at %g deg, %s", c.ratio, c.size,
                  c.drop, places[c.place], c.angle, c.metric ? "metric" : "ft/lb");
    return text;
}

// A 1 g rock (the least mass the seeder dialog takes) resting on the wall,
// the heavy element a hair off the wall's normal above it, arriving at the
// speed of its drop.
void ExpectRefusedOrHeld(const Case& c)
{
    const double L = c.metric ? 1.0 : 1.0 / 0.3048, kg = c.metric ? 1.0 : 1.0 / 0.45359237;
    const double light = 0.001, heavy = light * c.ratio, rl = RadiusOf(light);
    double rh = rl * c.size;
    const double a = c.angle * kPi / 180, gap = 0.01 * rl;
    const Point n{std::sin(a), std::cos(a)};
    std::vector<std::pair<Point, Point>> walls;
    Point l{n.x * rl, n.y * rl}, h{};
    if (c.place == kFence) {
        // Larger than five times the light rock, the heavy one would not
        // reach into the corner.
        rh = std::min(rh, 5 * rl);
        const double tall = 10 * rl;
        walls = {{{-100 * rl, 0}, {100 * rl, 0}}, {{0, 0}, {0, tall}}};
        l = {-rl, rl};
        const double reach = (rl + rh + gap) / std::sqrt(2.0);
        h = {l.x - reach, l.y + reach};
    } else {
        const double half = c.place == kLongWall ? std::max(20.0, 4 * rh) : 4 * rl;
        walls = {{{-half * std::cos(a), half * std::sin(a)}, {half * std::cos(a), -half * std::sin(a)}}};
        const double dx = n.x - 0.02, len = std::hypot(dx, n.y);
        h = {l.x + (rl + rh + gap) * dx / len, l.y + (rl + rh + gap) * n.y / len};
    }
    CDemModel model;
    model.SetUnits(c.metric);
    model.AddDisk(l.x * L, l.y * L, rl * L, light * kg, 0, 0, 0);
    model.AddDisk(h.x * L, h.y * L, rh * L, heavy * kg, 0, -std::sqrt(2 * 9.81 * c.drop) * L, 0);
    for (const auto& w : walls)
        model.AddWall(w.first.x * L, w.first.y * L, w.second.x * L, w.second.y * L);
    model.SetTiming(0.01, 0.1);
    const CDemPlan plan = model.Plan();
    SubstepWatch watch(model);
    model.SetSubstepWatchForTest([&watch] { watch(); });
    const bool ran = model.Run();
    if (!plan.stable) {
        EXPECT_FALSE(ran);
        EXPECT_EQ(model.GetFault(), CDemModel::kUnstable);
        EXPECT_EQ(watch.substeps, 0) << "a refused run moved";
        // The plan names what makes it so: the light element against the
        // heavy one or the wall, the heavy one's energy sizing the springs.
        EXPECT_EQ(plan.quickest, 0);
        EXPECT_EQ(plan.energetic, c.ratio > 1 || c.drop > 0 || c.size > 1 ? 1 : plan.energetic);
        EXPECT_GT(plan.substeps, CDemModel::kMaxSubsteps);
        return;
    }
    EXPECT_TRUE(ran) << "stopped by fault " << model.GetFault() << " at " << model.GetFaultTime() << " s";
    EXPECT_LE(plan.substeps, CDemModel::kMaxSubsteps);
    ASSERT_GT(watch.substeps, 0);
    const double g = -model.GetGravity();
    EXPECT_LE(watch.highest, watch.start + 0.01 * std::fabs(watch.start) + 1e-9 * (light + heavy) * kg * g * L)
        << "start " << watch.start << ", highest " << watch.highest;
    EXPECT_TRUE(watch.fault.empty()) << watch.fault;
}

}  // namespace

// Mass ratios 1 to 1e8 (a 1 g rock under up to 100 t), sizes 1 to 1,000,
// drops 0 to 100 m, walls level to 80 degrees, long ones, short collectors
// in the air and a fence's corner, in metres and kilograms or feet and
// pounds. Once, past a million sub-steps to a step, the sub-steps were
// capped and the run blew up: energy rose by up to 1e9 times the heavy
// element's and the light one went through the wall, and the run was
// reported as done.
TEST(DemInvariantsTest, EveryRunIsRefusedFirstOrHoldsItsEnergyAndWalls)
{
    std::vector<Case> cases;
    bool metric = true;
    for (double ratio : {1.0, 1e4, 1e8})
        for (double size : {1.0, 1000.0})
            for (double drop : {0.0, 100.0})
                for (Case place : {Case{0, 0, 0, 0.0, kLongWall, true}, Case{0, 0, 0, 30.0, kShortCollector, true},
                                   Case{0, 0, 0, 80.0, kLongWall, true}, Case{0, 0, 0, 0.0, kFence, true}}) {
                    cases.push_back(Case{ratio, size, drop, place.angle, place.place, metric});
                    metric = !metric;
                }
    // The middle of the ranges, where runs come nearest the most sub-steps
    // a step may take without being refused.
    for (double ratio : {1e3, 1e5, 1e6})
        for (double size : {1.0, 30.0})
            cases.push_back(Case{ratio, size, 10.0, 15.0, kLongWall, ratio != 1e5});
    int refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        CDemModel probe;
        ExpectRefusedOrHeld(c);
    }
    (void)refused;
}
