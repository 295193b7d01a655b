// Every rock's run ends within its limits, whatever the slope and friction:
// rocks without friction in dips of a millimetre and less, on flats and in V
// shapes, with the minimum velocity at its limits. A rock past its move cap
// is stopped (result 7, one end point), and what it reports is bounded by the
// cap; a caller can stop a long rock from inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/TalusimEngine.h"
#include "RecordingEngine.h"

namespace
{
using Vertices = std::vector<std::pair<double, double>>;

// Counts each rock's reports instead of keeping them: a rock may make
// hundreds of thousands of moves.
class CountingEngine : public CTalusimEngine
{
public:
    long pieces = 0;
    long passages = 0;
    int ends = 0;
    double endX = 0.0, endY = 0.0;
    int looks = 0;
    int stopAtLook = -1;   // OnStillRunning answers false at this look

    int Throw(double x, double y, double vx, double vy, double mass)
    {
        pieces = passages = 0;
        ends = looks = 0;
        SetRockStart(x, y, vx, vy, mass, 0.0);
        return Run();
    }

protected:
    void OnFlightSegment(void*, double, double, double, double, double, double, double, double,
                         double) override
    {
        ++pieces;
    }
    void OnSlidingSegment(void*, double, double, double, double, double, double, double, double, double,
                          double) override
    {
        ++pieces;
    }
    void OnLocationPassage(void*, double, double, double, double, double, int, int, double) override
    {
        ++passages;
    }
    void OnBarrierImpact(void*, double, double, double, double, double, int, CTalusimBarrier*,
                         double) override
    {
        ++passages;
    }
    void OnEndPoint(void*, double x, double y) override
    {
        ++ends;
        endX = x;
        endY = y;
    }
    bool OnStillRunning(void*) override { return ++looks != stopAtLook; }
};

// The ways a rock can slide with no friction at all.
enum class Friction
{
    ProjectZero,      // the project's "friction angle zero": every angle handed over as 0
    MaterialAngle0,   // a material's friction angle 0 with a small spread (half the draws are 0)
    FromRtOne,        // the friction angle calculated from an Rt of 1
    Rolling,          // rolling: the friction angle plays no part
};

const char* Name(Friction f)
{
    switch (f)
    {
    case Friction::ProjectZero: return "project zero friction";
    case Friction::MaterialAngle0: return "friction angle 0";
    case Friction::FromRtOne: return "friction from Rt 1";
    default: return "rolling";
    }
}

void SetModel(CountingEngine& e, const Vertices& slope, Friction f, double minimumVelocity, double Rn = 0.3)
{
    e.SetMetricUnits();
    e.SetSlidingVariant();
    e.SetFrictionFromRt(f == Friction::FromRtOne);
    if (f == Friction::Rolling)
        e.SetSlidingVariant21();
    ASSERT_EQ(e.SetMinimumVelocity(minimumVelocity), ENGINE_OK);
    e.SetOptions(true, false, false, false, 9.144, 1000.0);
    e.ClearSlope();
    const double phiSd = f == Friction::MaterialAngle0 ? 0.002 : 0.0;
    const double phi = f == Friction::Rolling ? 30.0 : 0.0;
    const double RtSd = f == Friction::FromRtOne ? 0.0 : 0.1;
    const double Rt = f == Friction::FromRtOne ? 1.0 : 0.9;
    for (const auto& [x, y] : slope)
        ASSERT_EQ(e.AddSlopeSegment(x, y, Rn, Rn > 0.0 && Rn < 1.0 ? 0.1 : 0.0, Rt, RtSd, phi, phiSd, 1.0), ENGINE_OK);
    e.ClearLocations();
    const double left = slope.front().first, right = slope.back().first;
    for (int i = 0; i < 25; ++i)
    {
        const double x = left + (right - left) * i / 24.0;
        ASSERT_EQ(e.AddLocation(x, 200.0, x, -50.0, i), ENGINE_OK);
    }
}

double Uniform()
{
    return NextRandom() / static_cast<double>(RANDOM_MAX);
}

struct Case
{
    const char* name;
    Vertices slope;
};

const Case kSlopes[] = {
    // A floor surveyed to the millimetre with a dip of 3 mm under a 1 mm lip.
    {"millimetre dip", {{0, 40}, {8, 0}, {20, -0.003}, {32, 0.001}, {80, -8}}},
    {"tenth of a millimetre dip", {{0, 40}, {8, 0}, {20, -0.0001}, {32, 0.00005}, {80, -8}}},
    {"hundredth of a millimetre dip, several vertices",
     {{0, 30}, {10, 0}, {14, -0.00001}, {18, -0.00002}, {22, -0.00001}, {26, 0.0}, {40, -6}}},
    {"flat between walls", {{0, 30}, {10, 0}, {40, 0}, {50, 25}}},
    {"flat running off", {{0, 30}, {10, 0}, {40, 0}, {41, -20}, {60, -25}}},
    {"V", {{0, 20}, {20, 0}, {40, 20}}},
    {"shallow V of a centimetre", {{0, 30}, {10, 0}, {20, -0.01}, {30, 0}, {40, -10}}},
};

const Friction kFrictions[] = {Friction::ProjectZero, Friction::MaterialAngle0, Friction::FromRtOne,
                               Friction::Rolling};

// The settings allow 0.001 to 1e9; the engine takes 0 too.
const double kMinimumVelocities[] = {0.0, 0.001, 0.22, 1e9};

} // namespace

TEST(EngineRunLimits, EveryRunEndsWithinTheRocksLimitsAndItsReportsAreBoundedByTheCap)
{
    constexpr long cap = CTalusimEngine::MAX_STEPS_PER_ROCK;
    constexpr int rocksPerCase = 20;
    SeedRandom(4711);
    int rocks = 0, capped = 0;
    for (const Case& c : kSlopes)
        for (Friction f : kFrictions)
            for (double minimumVelocity : kMinimumVelocities)
            {
                SCOPED_TRACE(std::string(c.name) + ", " + Name(f) + ", minimum velocity " +
                             std::to_string(minimumVelocity));
                CountingEngine e;
                SetModel(e, c.slope, f, minimumVelocity);
                const double left = c.slope.front().first, right = c.slope.back().first;
                for (int k = 0; k < rocksPerCase; ++k)
                {
                    // Dropped or thrown from anywhere above the slope, or set down on it at rest.
                    const double x = left + 0.02 * (right - left) + 0.96 * (right - left) * Uniform();
                    const bool atRest = k % 4 == 0;
                    const double y = SlopeHeightAt(c.slope, x) + (atRest ? 0.05 : 0.5 + 20.0 * Uniform());
                    const double vx = atRest ? 0.0 : 6.0 * (Uniform() - 0.5);
                    const int result = e.Throw(x, y, vx, 0.0, 10.0 + 990.0 * Uniform());
                    ++rocks;
                    ASSERT_TRUE(result == ENGINE_OK || result == ENGINE_TIME_LIMIT) << "result " << result;
                    const long moves = e.GetMoveCount();
                    EXPECT_LE(moves, cap + 1);
                    EXPECT_EQ(result == ENGINE_TIME_LIMIT, moves >= cap) << moves << " moves";
                    EXPECT_FALSE(e.WasInterrupted());
                    capped += result == ENGINE_TIME_LIMIT;
                    // One end point, inside the model.
                    ASSERT_EQ(e.ends, 1);
                    EXPECT_TRUE(std::isfinite(e.endY));
                    EXPECT_GE(e.endX, left);
                    EXPECT_LE(e.endX, right);
                    // At most one piece a move, and each piece crosses a location at most twice.
                    EXPECT_LE(e.pieces, moves + 1);
                    EXPECT_LE(e.passages, 2 * 25 * (e.pieces + 1));
                }
            }
    EXPECT_EQ(rocks, 7 * 4 * 4 * rocksPerCase);
    // The cap is for rocks that really go on: bouncing for ever in a V with
    // no minimum speed to stop them. A rock in a dip comes to rest.
    EXPECT_LT(capped, rocks / 10);
}

// The rock of the report: let go at rest over a floor with a 3 mm dip, no
// friction. It swings across the dip, back, and across again, and rests at
// the far turning point, within a few moves.
TEST(EngineRunLimits, ARockWithoutFrictionInADipRestsAfterOneSwingAcrossIt)
{
    for (Friction f : {Friction::ProjectZero, Friction::FromRtOne, Friction::Rolling})
    {
        SCOPED_TRACE(Name(f));
        SeedRandom(190274);
        CountingEngine e;
        SetModel(e, kSlopes[0].slope, f, 0.22);
        ASSERT_EQ(e.Throw(15.0, 42.0, 0.0, 0.0, 100.0), ENGINE_OK);
        EXPECT_LT(e.GetMoveCount(), 1000);
        ASSERT_EQ(e.ends, 1);
        EXPECT_GT(e.endX, 8.0);
        EXPECT_LT(e.endX, 32.0);
        EXPECT_NEAR(e.endY, SlopeHeightAt(kSlopes[0].slope, e.endX), 1e-3);
    }
}

// A caller stops a long rock from inside it: at its look, the rock ends where
// it is, with its end point, and Run says it was stopped.
TEST(EngineRunLimits, TheCallerStopsALongRockAtItsNextLook)
{
    struct Long
    {
        const char* name;
        Vertices slope;
        Friction friction;
        double Rn;
        double x;
    };
    Vertices run = {{0.0, 1000.0}};
    for (int i = 0; i <= 20000; ++i)
        run.push_back({1.0 + i * 0.5, 999.0 - i * 0.05});
    const Long cases[] = {
        // Bouncing to and fro in an open valley, elastic and without friction:
        // many short steps.
        {"valley", {{0, 5}, {10, 0}, {20, 5}}, Friction::FromRtOne, 1.0, 2.0},
        // One step of many sliding moves: down a straight run of many pieces.
        {"straight run", run, Friction::MaterialAngle0, 0.3, 1.25},
    };
    for (const Long& c : cases)
    {
        SCOPED_TRACE(c.name);
        SeedRandom(1);
        CountingEngine e;
        SetModel(e, c.slope, c.friction, 0.0, c.Rn);
        e.stopAtLook = 2;
        const double y = SlopeHeightAt(c.slope, c.x) + 0.01;
        ASSERT_EQ(e.Throw(c.x, y, 0.0, 0.0, 100.0), ENGINE_TIME_LIMIT);
        EXPECT_TRUE(e.WasInterrupted());
        EXPECT_EQ(e.looks, 2);
        EXPECT_GE(e.GetMoveCount(), 2 * CTalusimEngine::MOVES_PER_LOOK);
        EXPECT_LE(e.GetMoveCount(), 2 * CTalusimEngine::MOVES_PER_LOOK + 1);
        EXPECT_EQ(e.ends, 1);

        // The next rock is not stopped.
        e.stopAtLook = -1;
        EXPECT_NE(e.Throw(c.x, y, 0.0, 0.0, 100.0), ENGINE_INVALID_PARAMETER);
        EXPECT_FALSE(e.WasInterrupted());
    }
}
