// A light element of the DEM model pinched between a wall and a much heavier
// element dropped onto it: on a level wall, on a sloping one, on a short
// collector standing in the air, and in the corner of a fence on the ground.
// Every sub-step of the run is watched: the elements' total energy (motion,
// spin and height) never rises above its start by more than a small
// tolerance, no element's centre ever passes through a wall, and no element
// is pressed into a wall by more than a tenth of its radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "discs/DemModel.h"
#include "tests/discs/DemSubstepWatch.h"

namespace {

using namespace dem_test;

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kPoundsPerKilogram = 1.0 / 0.45359237;

enum Place { kLevel, kSloping, kCollector, kFence };

struct Pinch {
    Place place;
    double ratio, drop;
    bool rockSized, metric;
};

// Runs one pinch through the DEM model with every sub-step watched.
void ExpectHeld(const Pinch& c)
{
    const double light = 10, gap = 0.01;
    const double L = c.metric ? 1.0 : kFeetPerMetre, kg = c.metric ? 1.0 : kPoundsPerKilogram;
    const double heavy = light * c.ratio, rl = RadiusOf(light);
    // A rock larger than five times the light one would not reach it in the
    // fence's corner.
    const double rh = !c.rockSized ? rl : c.place == kFence ? std::min(RadiusOf(heavy), 5 * rl) : RadiusOf(heavy);
    // Every light rock touches its wall at the origin, so heights are
    // measured from there; n is the wall's normal.
    std::vector<std::pair<Point, Point>> walls;
    Point n{0, 1};
    const double s30 = std::sin(kPi / 6), c30 = std::cos(kPi / 6);
    const double s15 = std::sin(kPi / 12), c15 = std::cos(kPi / 12);
    switch (c.place) {
    case kLevel: walls = {{{-20, 0}, {20, 0}}}; break;
    case kSloping:
        walls = {{{-20 * c30, 20 * s30}, {20 * c30, -20 * s30}}};
        n = {s30, c30};
        break;
    case kCollector:
        walls = {{{-c15, s15}, {c15, -s15}}};
        n = {s15, c15};
        break;
    case kFence: walls = {{{-20, 0}, {20, 0}}, {{0, 0}, {0, 3}}}; break;
    }
    Point l{n.x * rl, n.y * rl}, h{};
    if (c.place == kFence) {
        // The light rock in the corner; the heavy one above it, off the
        // fence's side by 45 degrees, clear of the fence and the ground.
        l = {-rl, rl};
        const double reach = (rl + rh + gap) / std::sqrt(2.0);
        h = {l.x - reach, l.y + reach};
    } else {
        // A hair off the line of the normal, so that the heavy rock does not
        // balance on the light one.
        const double dx = n.x - 0.02, len = std::hypot(dx, n.y);
        h = {l.x + (rl + rh + gap) * dx / len, l.y + (rl + rh + gap) * n.y / len};
    }
    CDemModel model;
    model.SetUnits(c.metric);
    model.AddDisk(l.x * L, l.y * L, rl * L, light * kg, 0, 0, 0);
    model.AddDisk(h.x * L, h.y * L, rh * L, heavy * kg, 0, -std::sqrt(2 * 9.81 * c.drop) * L, 0);
    for (const auto& w : walls)
        model.AddWall(w.first.x * L, w.first.y * L, w.second.x * L, w.second.y * L);
    model.SetTiming(0.01, 0.5);
    SubstepWatch watch(model);
    model.SetSubstepWatchForTest([&watch] { watch(); });
    ASSERT_TRUE(model.Run());
    ASSERT_GT(watch.substeps, 0);
    const double g = -model.GetGravity();
    // Energy may go through the slip's damping; it never comes from nowhere.
    EXPECT_LE(watch.highest, 1.01 * watch.start + 1e-9 * (light + heavy) * kg * g * L)
        << "start " << watch.start << ", highest " << watch.highest << " at sub-step " << watch.highestAt << " of "
        << watch.substeps;
    EXPECT_TRUE(watch.fault.empty()) << watch.fault;
    EXPECT_LE(watch.deepest, 0.1) << "pressed into a wall by this part of a radius";
}

}  // namespace

// The table: a 10 kg rock under rocks 1 to 10,000 times heavier, of its own
// size (New DEM Simulation takes each element's radius from its seeder,
// whatever its mass) or of the size of their own mass, dropped 0 to 10 m
// onto it (given as the speed of the drop, the heavy rock starting just above
// the light one), in metres and kilograms or in feet and pounds. The light
// rock rests on a level wall, on a 30 degree wall, on a collector 2 m long at
// 15 degrees in the air, or on level ground in the corner of a 3 m fence,
// which the heavy rock, coming down beside the fence, presses it into. Once
// a rock a thousand times lighter was pressed in by more than half its
// radius, and one ten thousand times lighter through the wall.
TEST(DemPinchTest, NoElementPassesAWallOrGainsEnergyPinchedUnderAHeavierOne)
{
    const char* places[] = {"on a level wall", "on a 30 degree wall", "on a collector", "in a fence's corner"};
    for (Place place : {kLevel, kSloping, kCollector, kFence})
        for (double ratio : {1.0, 10.0, 100.0, 1000.0, 10000.0})
            for (double drop : {0.0, 1.0, 3.0, 10.0})
                for (bool rockSized : {false, true})
                    for (bool metric : {true, false}) {
                        SCOPED_TRACE(std::string(places[place]) + ", 1 to " + std::to_string(int(ratio))
                                     + (rockSized ? " rock-sized" : " of one size") + ", "
                                     + std::to_string(int(drop)) + " m, " + (metric ? "metric" : "feet and pounds"));
                        ExpectHeld(Pinch{place, ratio, drop, rockSized, metric});
                    }
}
