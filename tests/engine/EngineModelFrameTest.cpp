// The engine decides in the model's own frame: the same model given at map
// coordinates, with its first vertex as the frame, is thrown as at the origin
// and reported back where it lies.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "RecordingEngine.h"

namespace
{
// On a grid of 2^-10 m, so that the model moved by whole metres is the same
// model to the last bit, relative to its first vertex.
double OnGrid(double v)
{
    return std::round(v * 1024.0) / 1024.0;
}

struct Shift
{
    double dx, dy;
};

// What one rock did: its reports in order, taken back by the shift.
struct Rock
{
    int result = 0;
    std::vector<EngineEvent> events;
};

// The line-seeder example's slope with a lean-to (a post at x = 40 leaning
// leanDeg toward the roof, a roof from the ground at x = 30 resting on it
// 2 m up) and a fence below; rocks dropped 3 m over the V between the roof
// and the post and thrown down the slope, down to 1 mm/s.
std::vector<Rock> ThrowAt(const Shift& s, double leanDeg)
{
    RecordingEngine engine;
    SeedRandom(76);
    engine.SetMetricUnits();
    engine.SetMinimumVelocity(0.001);
    engine.SetModelFrame(s.dx, 40.0 + s.dy);
    engine.ClearSlope();
    for (const auto& v : std::vector<std::pair<double, double>>{{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}})
        engine.AddSlopeSegment(v.first + s.dx, v.second + s.dy, 0.3, 0.04, 0.8, 0.04, 30.0, 2.0, 0.0);
    const double lean = leanDeg * 3.14159265358979323846 / 180.0;
    const double jx = OnGrid(40.0 - 2.0 * std::sin(lean)), jy = OnGrid(19.0 + 2.0 * std::cos(lean));
    const double lines[3][4] = {{40.0, 19.0, OnGrid(40.0 - 3.0 * std::sin(lean)), OnGrid(19.0 + 3.0 * std::cos(lean))},
                                {30.0, 25.0, jx, jy},
                                {65.0, OnGrid(13.0 - 8.0 * 15.0 / 30.0), 65.0, 13.0}};
    engine.ClearBarriers();
    for (const auto& l : lines)
        engine.AddBarrier(l[0] + s.dx, l[1] + s.dy, l[2] + s.dx, l[3] + s.dy, 0.0, nullptr, false, 0.3, 0.0, 0.8,
                          0.0, true);
    std::vector<Rock> rocks;
    for (int r = 0; r < 200; ++r)
    {
        Rock rock;
        const double u = NextRandom() / static_cast<double>(RANDOM_MAX);
        if (r % 2 == 0)
            rock.result = engine.Throw(OnGrid(jx - 0.5 * u) + s.dx, jy + 3.0 + s.dy, 0.0, 0.0, 200.0);
        else
            rock.result = engine.Throw(OnGrid(2.0 + 14.0 * u) + s.dx, 41.0 + s.dy, 1.0, 0.0, 200.0);
        for (EngineEvent e : engine.events)
        {
            e.x0 -= s.dx, e.y0 -= s.dy;
            if (e.kind == EngineEvent::Flight || e.kind == EngineEvent::Sliding)
                e.x1 -= s.dx, e.y1 -= s.dy;
            rock.events.push_back(e);
        }
        rocks.push_back(rock);
    }
    return rocks;
}
} // namespace

// Moved up 1,500 m, 10 km and to an easting of 600,000 and a northing of
// 5,000,000, every rock makes the same moves, meets the same barriers and ends
// where it ends at the origin, none at the move cap: the allowances for the
// rounding of a coordinate are those of the model, not of where it lies.
TEST(EngineModelFrame, TheSameModelAnywhereIsThrownAlike)
{
    for (const double leanDeg : {11.0, 0.0, -11.0})
    {
    const std::vector<Rock> origin = ThrowAt({0.0, 0.0}, leanDeg);
    for (const Shift s : {Shift{0.0, 1500.0}, Shift{0.0, 10000.0}, Shift{600000.0, 5000000.0}})
    {
        SCOPED_TRACE(testing::Message() << "post leaning " << leanDeg << " degrees, moved by (" << s.dx << ", "
                                        << s.dy << ")");
        const std::vector<Rock> moved = ThrowAt(s, leanDeg);
        int differ = 0, capped = 0;
        for (size_t r = 0; r < origin.size(); ++r)
        {
            const Rock &a = origin[r], &b = moved[r];
            capped += b.result == ENGINE_TIME_LIMIT;
            bool same = a.result == b.result && a.events.size() == b.events.size();
            for (size_t i = 0; same && i < a.events.size(); ++i)
            {
                const EngineEvent &p = a.events[i], &q = b.events[i];
                // Reported back in the document's frame: to its rounding there.
                const double within = 2.0 * DBL_EPSILON * (1.0 + std::fabs(s.dx) + std::fabs(s.dy));
                same = p.kind == q.kind && p.index == q.index && std::fabs(p.x0 - q.x0) <= within &&
                       std::fabs(p.y0 - q.y0) <= within && std::fabs(p.x1 - q.x1) <= within &&
                       std::fabs(p.y1 - q.y1) <= within;
            }
            differ += !same;
        }
        EXPECT_EQ(differ, 0) << "of " << origin.size() << " rocks";
        EXPECT_EQ(capped, 0);
    }
    }
}

namespace
{
// The line-seeder example's slope ending in a level stretch to x = 120 and
// then `runOut` metres on; rocks set down 2 micrometres under the first
// segment (a start read from a file, its last digit rounded down) and
// thrown down the slope at 1 m/s. None comes near the level stretch.
std::vector<Rock> ThrowOnProfile(double runOut)
{
    RecordingEngine engine;
    SeedRandom(76);
    engine.SetMetricUnits();
    engine.SetMinimumVelocity(0.01);
    engine.SetModelFrame(0.0, 40.0);
    engine.ClearSlope();
    for (const auto& v :
         std::vector<std::pair<double, double>>{{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}, {120 + runOut, 0}})
        engine.AddSlopeSegment(v.first, v.second, 0.3, 0.04, 0.8, 0.04, 30.0, 2.0, 0.0);
    engine.ClearBarriers();
    std::vector<Rock> rocks;
    for (int r = 0; r < 100; ++r)
    {
        Rock rock;
        const double x = 2.0 + 0.14 * r;
        rock.result = engine.Throw(x, 40.0 - 0.45 * x - 2e-6, 1.0, 0.0, 200.0);
        rock.events = engine.events;
        rocks.push_back(rock);
    }
    return rocks;
}
} // namespace

// How far the slope runs past where the rocks stop decides nothing: which
// points count as on the ground's outline is sized by what that absorbs, not
// by the model's length, and a level run-out of 10 km throws every rock as the
// short profile does.
TEST(EngineModelFrame, ALongRunOutThrowsAlike)
{
    const std::vector<Rock> shortProfile = ThrowOnProfile(0.0);
    for (const double runOut : {2000.0, 10000.0})
    {
        SCOPED_TRACE(testing::Message() << "a run-out of " << runOut << " m");
        const std::vector<Rock> longProfile = ThrowOnProfile(runOut);
        int differ = 0;
        for (size_t r = 0; r < shortProfile.size(); ++r)
        {
            const Rock &a = shortProfile[r], &b = longProfile[r];
            bool same = a.result == b.result && a.events.size() == b.events.size();
            for (size_t i = 0; same && i < a.events.size(); ++i)
            {
                const EngineEvent &p = a.events[i], &q = b.events[i];
                same = p.kind == q.kind && p.index == q.index && p.x0 == q.x0 && p.y0 == q.y0 && p.x1 == q.x1 &&
                       p.y1 == q.y1;
            }
            differ += !same;
        }
        EXPECT_EQ(differ, 0) << "of " << shortProfile.size() << " rocks";
    }
}
