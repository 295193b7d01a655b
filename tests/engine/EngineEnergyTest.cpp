// The engine puts a rock a hair off a surface wherever the next flight needs
// it on one side (at a vertex, after an impact, at the start, beside a
// barrier's foot). None of these placements gives the rock energy: a rock
// that loses energy at its impacts comes to rest in any V or ditch, at any
// minimum velocity the settings accept, in every friction mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// Follows each rock's energy per unit mass, v^2 / 2 + g y, from piece to
// piece instead of keeping the pieces.
class EnergyEngine : public CTalusimEngine
{
public:
    long pieces = 0;
    int ends = 0;
    double endX = 0.0, endY = 0.0;
    // The largest rise of energy inside a piece or from the end of one piece
    // to the start of the next, beyond rounding. Inside the last piece it is
    // left out: the path ends there (the rock rests, or slid to the slope's
    // end), its end point keeps the hair it has always had, and nothing
    // follows it.
    double worstRise = 0.0;
    long worstPiece = -1;

    int Throw(double x, double y, double vx, double vy, double mass)
    {
        pieces = 0;
        ends = 0;
        worstRise = 0.0;
        worstPiece = -1;
        m_havePrevious = false;
        SetRockStart(x, y, vx, vy, mass, 0.0);
        const int result = Run();
        return result;
    }

protected:
    void OnFlightSegment(void*, double x0, double y0, double x1, double y1, double vx0, double vy0, double g,
                         double, double t) override
    {
        Piece(x0, y0, vx0, vy0, x1, y1, vx0, vy0 - g * t, g);
    }
    void OnSlidingSegment(void*, double x0, double y0, double x1, double y1, double vx0, double vy0, double vx1,
                          double vy1, double g, double) override
    {
        Piece(x0, y0, vx0, vy0, x1, y1, vx1, vy1, g);
    }
    void OnEndPoint(void*, double x, double y) override
    {
        ++ends;
        endX = x;
        endY = y;
    }

private:
    static double Energy(double y, double vx, double vy, double g) { return 0.5 * (vx * vx + vy * vy) + g * y; }
    static double Rounding(double e) { return 1e-9 * (1.0 + std::fabs(e)); }
    void Note(double rise)
    {
        if (rise > worstRise)
        {
            worstRise = rise;
            worstPiece = pieces;
        }
    }
    void Piece(double x0, double y0, double vx0, double vy0, double x1, double y1, double vx1, double vy1, double g)
    {
        (void)x0;
        (void)x1;
        const double e0 = Energy(y0, vx0, vy0, g), e1 = Energy(y1, vx1, vy1, g);
        if (m_havePrevious)
        {
            Note(m_pendingRise);
            Note(e0 - m_previousEnd - Rounding(e0));
        }
        m_pendingRise = e1 - e0 - Rounding(e0);
        m_previousEnd = e1;
        m_havePrevious = true;
        ++pieces;
    }

    bool m_havePrevious = false;
    double m_previousEnd = 0.0;
    double m_pendingRise = 0.0;
};

// The ways a rock moves along the slope: sliding with the material's
// friction angle, with the project's friction angle zero, with the angle
// taken from Rt, and the three rolling variants (which take no friction).
enum class Mode
{
    MaterialAngle,
    ProjectZero,
    FromRt,
    Rolling21,
    Rolling22,
    Rolling23
};

const char* Name(Mode m)
{
    switch (m)
    {
    case Mode::MaterialAngle: return "material friction angle";
    case Mode::ProjectZero: return "friction angle zero";
    case Mode::FromRt: return "friction angle from Rt";
    case Mode::Rolling21: return "rolling 21";
    case Mode::Rolling22: return "rolling 22";
    default: return "rolling 23";
    }
}

// A dissipating material like the program's bedrock outcrops (Rn 0.35, Rt
// 0.85) with a little spread; Rn scaled by velocity as the program does by
// default when asked.
void SetModel(EnergyEngine& e, const Vertices& slope, Mode mode, double minimumVelocity, bool angular)
{
    e.SetMetricUnits();
    e.SetSlidingVariant();
    if (mode == Mode::Rolling21)
        e.SetSlidingVariant21();
    if (mode == Mode::Rolling22)
        e.SetSlidingVariant22();
    if (mode == Mode::Rolling23)
        e.SetSlidingVariant23();
    e.SetFrictionFromRt(mode == Mode::FromRt);
    ASSERT_EQ(e.SetMinimumVelocity(minimumVelocity), ENGINE_OK);
    e.SetOptions(angular, false, false, false, 9.144, 1000.0);
    e.ClearSlope();
    const double phi = mode == Mode::ProjectZero ? 0.0 : 32.0;
    const double phiSd = mode == Mode::ProjectZero ? 0.0 : 3.0;
    for (const auto& [x, y] : slope)
        ASSERT_EQ(e.AddSlopeSegment(x, y, 0.35, 0.04, 0.85, 0.04, phi, phiSd, 0.0), ENGINE_OK);
    e.ClearLocations();
}

double Uniform()
{
    return NextRandom() / static_cast<double>(RANDOM_MAX);
}

struct Hollow
{
    std::string name;
    Vertices slope;
    double left, right;   // where rocks are let go
};

// A V of sides at the given angle and depth, with level land on both sides.
Hollow V(double degrees, double depth)
{
    const double half = depth / std::tan(degrees * 3.14159265358979323846 / 180.0);
    return {"V of " + std::to_string(degrees) + " degrees, " + std::to_string(depth) + " m deep",
            {{0, depth}, {10, depth}, {10 + half, 0}, {10 + 2 * half, depth}, {20 + 2 * half, depth}},
            10.0,
            10 + 2 * half};
}

// A ditch: sides at the given angle, a level floor of the given width.
Hollow Ditch(double degrees, double depth, double floor)
{
    const double side = depth / std::tan(degrees * 3.14159265358979323846 / 180.0);
    return {"ditch of " + std::to_string(degrees) + " degrees, " + std::to_string(depth) + " m deep",
            {{0, depth}, {10, depth}, {10 + side, 0}, {10 + side + floor, 0}, {10 + 2 * side + floor, depth},
             {20 + 2 * side + floor, depth}},
            10.0,
            10 + 2 * side + floor};
}

// A floor surveyed to the centimetre between two walls: a vertex every
// half metre, heights within a centimetre.
Hollow SurveyedFloor()
{
    Vertices v = {{0, 5}, {5, 0}};
    SeedRandom(31337);
    for (int i = 1; i < 40; ++i)
        v.push_back({5 + 0.5 * i, std::round(Uniform() * 2.0) / 100.0 - 0.01});
    v.push_back({25, 0});
    v.push_back({30, 5});
    return {"floor surveyed to the centimetre", v, 5.0, 25.0};
}

std::vector<Hollow> Hollows()
{
    std::vector<Hollow> h;
    for (double degrees : {10.0, 35.0, 60.0})
        for (double depth : {0.05, 3.0})
            h.push_back(V(degrees, depth));
    h.push_back(V(89.0, 1.0));
    for (double degrees : {20.0, 35.0})
        for (double depth : {0.3, 3.0})
            h.push_back(Ditch(degrees, depth, 2.0));
    h.push_back(Ditch(35.0, 3.0, 0.001));
    h.push_back(SurveyedFloor());
    return h;
}

const Mode kModes[] = {Mode::MaterialAngle, Mode::ProjectZero, Mode::FromRt,
                       Mode::Rolling21,     Mode::Rolling22,   Mode::Rolling23};

} // namespace

// Rocks let go above Vs and ditches of many angles and depths and on a floor
// surveyed to the centimetre, in a dissipating material, in every way of
// moving along the slope and down to the lowest minimum velocity the
// settings take: every one comes to rest well short of the move cap. With a
// hair of height given at every vertex they hopped in the hollow until the
// cap.
TEST(EngineEnergy, RocksComeToRestInEveryVAndDitch)
{
    SeedRandom(2024);
    const std::vector<Hollow> hollows = Hollows();
    for (const Hollow& h : hollows)
        for (Mode mode : kModes)
            for (double minimumVelocity : {0.04, 0.01, 0.001})
            {
                SCOPED_TRACE(h.name + ", " + Name(mode) + ", minimum velocity " + std::to_string(minimumVelocity));
                for (int k = 0; k < 4; ++k)
                {
                    EnergyEngine e;
                    SetModel(e, h.slope, mode, minimumVelocity, k % 2 == 1);
                    const double x = h.left + (h.right - h.left) * (0.05 + 0.9 * Uniform());
                    const double y = SlopeHeightAt(h.slope, x) + (k == 0 ? 0.0 : 0.2 + 3.0 * Uniform());
                    const double vx = k < 2 ? 0.0 : 4.0 * (Uniform() - 0.5);
                    ASSERT_EQ(e.Throw(x, y, vx, 0.0, 50.0 + 950.0 * Uniform()), ENGINE_OK)
                        << "rock " << k << " from " << x << ", " << y << ": " << e.GetMoveCount() << " moves";
                    EXPECT_LT(e.GetMoveCount(), 20000) << "rock " << k;
                    ASSERT_EQ(e.ends, 1);
                    EXPECT_GT(e.pieces, 0);
                    EXPECT_GE(e.endX, h.slope.front().first);
                    EXPECT_LE(e.endX, h.slope.back().first);
                }
            }
}

// Sliding with friction or without, flights and impacts: the energy a rock
// carries never rises from one piece of its path to the next, nor inside
// one, beyond rounding (rolling and the rotational model trade speed with a
// spin the path does not report, so they are left to the test above).
TEST(EngineEnergy, EnergyNeverRisesFromOnePieceToTheNext)
{
    SeedRandom(77);
    std::vector<Hollow> hollows = Hollows();
    // And a slope to run down: crests, a cliff, a straight run cut into pieces.
    hollows.push_back({"talus slope",
                       {{0, 40}, {8, 38}, {12, 15}, {20, 11}, {24, 9}, {30, 8}, {36, 9}, {60, 0}, {64, 0.5}},
                       1.0,
                       63.0});
    for (const Hollow& h : hollows)
        for (Mode mode : {Mode::MaterialAngle, Mode::ProjectZero, Mode::FromRt})
            for (double minimumVelocity : {0.1, 0.001})
            {
                SCOPED_TRACE(h.name + ", " + Name(mode) + ", minimum velocity " + std::to_string(minimumVelocity));
                for (int k = 0; k < 6; ++k)
                {
                    EnergyEngine e;
                    SetModel(e, h.slope, mode, minimumVelocity, false);
                    const double x = h.left + (h.right - h.left) * (0.05 + 0.9 * Uniform());
                    const double y = SlopeHeightAt(h.slope, x) + (k == 0 ? 0.0 : 0.2 + 5.0 * Uniform());
                    const double vx = k < 2 ? 0.0 : 6.0 * (Uniform() - 0.5);
                    const int result = e.Throw(x, y, vx, 0.0, 50.0 + 950.0 * Uniform());
                    ASSERT_TRUE(result == ENGINE_OK || result == ENGINE_TIME_LIMIT) << result;
                    EXPECT_EQ(e.worstRise, 0.0) << "rock " << k << ", piece " << e.worstPiece << " of " << e.pieces;
                }
            }
}

namespace
{
// A random slope of a few segments, falling on the whole from left to right
// with counter-slopes, steps and ditches on the way, one material per segment.
void RandomSlope(EnergyEngine& e, Vertices& slope)
{
    slope.clear();
    double x = 0.0, y = 30.0 + 30.0 * Uniform();
    const int n = 3 + NextRandom() % 9;
    for (int i = 0; i <= n; ++i)
    {
        slope.push_back({x, y});
        x += 1.0 + 15.0 * Uniform();
        const double angle = (-70.0 + 95.0 * Uniform()) * 3.14159265358979323846 / 180.0;
        y = std::max(0.0, y + (x - slope.back().first) * std::tan(angle));
    }
    e.ClearSlope();
    for (size_t i = 0; i < slope.size(); ++i)
    {
        const double Rn = 0.1 + 0.8 * Uniform(), Rt = 0.5 + 0.49 * Uniform(), phi = 45.0 * Uniform();
        ASSERT_EQ(e.AddSlopeSegment(slope[i].first, slope[i].second, i ? Rn : 0.0, i ? 0.05 : 0.0, i ? Rt : 0.0,
                                    i ? 0.05 : 0.0, i ? phi : 0.0, i ? 3.0 : 0.0, 0.0),
                  ENGINE_OK);
    }
}

// Barriers and collectors standing on the slope (between vertices or on one),
// a little clear of it, leaning any way that keeps them in the air; some
// breakable, some bouncing, some inelastic.
void RandomLines(EnergyEngine& e, const Vertices& slope)
{
    e.ClearBarriers();
    const int count = 1 + NextRandom() % 4;
    for (int k = 0; k < count; ++k)
    {
        const size_t s = NextRandom() % (slope.size() - 1);
        const auto [x0, y0] = slope[s];
        const auto [x1, y1] = slope[s + 1];
        const int where = NextRandom() % 3;   // between vertices, on a vertex, clear of the slope
        const double f = where == 1 ? 0.0 : 0.1 + 0.8 * Uniform();
        const double fx = x0 + f * (x1 - x0), fy = y0 + f * (y1 - y0) + (where == 2 ? 0.05 * Uniform() : 0.0);
        const double segment = std::atan2(y1 - y0, x1 - x0);
        const double up = segment + (10.0 + 160.0 * Uniform()) * 3.14159265358979323846 / 180.0;
        const double height = 0.5 + 5.0 * Uniform();
        const bool collector = NextRandom() % 4 == 0;
        const bool infinite = NextRandom() % 2 == 0;
        ASSERT_EQ(e.AddBarrier(fx, fy, fx + height * std::cos(up), fy + height * std::sin(up), 20000.0 * Uniform(),
                               FakeEntity(k), collector, Uniform(), 0.05, Uniform(), 0.05, infinite),
                  ENGINE_OK);
    }
}
} // namespace

// Random slopes with barriers, collectors and analysis locations, rocks let
// go, dropped and thrown on them at minimum velocities from 0.001 to 1, in
// the three friction modes: no rock's energy rises from one piece of its
// path to the next, nor inside one, and none runs to the move cap. Before,
// rocks too slow to pay for a hair at a barrier's foot were lifted anyway
// (a stop or a rest at the foot, a slide from rest, an impact at speed 0),
// and some of them hopped there until the cap.
TEST(EngineEnergy, NoPlacementGivesEnergyOnRandomSlopesWithBarriers)
{
    SeedRandom(2718);
    const double minimumVelocities[] = {0.001, 0.01, 0.1, 1.0};
    int rises = 0, capped = 0, rocks = 0;
    std::string first;
    for (int model = 0; model < 400; ++model)
    {
        EnergyEngine e;
        const Mode mode = std::array{Mode::MaterialAngle, Mode::ProjectZero, Mode::FromRt}[model % 3];
        SetModel(e, {{0, 1}, {1, 0}}, mode, minimumVelocities[model % 4], false);
        Vertices slope;
        RandomSlope(e, slope);
        RandomLines(e, slope);
        for (int i = 0; i < 3; ++i)
        {
            const double x = slope.front().first + (slope.back().first - slope.front().first) * Uniform();
            ASSERT_EQ(e.AddLocation(x, -1000.0, x, 1000.0, i), ENGINE_OK);
        }
        for (int r = 0; r < 15; ++r)
        {
            const double width = slope.back().first - slope.front().first;
            const double x = slope.front().first + width * (0.02 + 0.9 * Uniform());
            const double y = SlopeHeightAt(slope, x) + (r % 3 == 0 ? 0.0 : 4.0 * Uniform());
            const double vx = r % 3 == 2 ? 8.0 * (Uniform() - 0.3) : 0.0;
            const int result = e.Throw(x, y, vx, 0.0, 10.0 + 990.0 * Uniform());
            ASSERT_TRUE(result == ENGINE_OK || result == ENGINE_TIME_LIMIT) << result;
            ++rocks;
            capped += result == ENGINE_TIME_LIMIT;
            if (e.worstRise > 0.0 || result == ENGINE_TIME_LIMIT)
            {
                rises += e.worstRise > 0.0;
                if (first.empty())
                    first = "model " + std::to_string(model) + ", rock " + std::to_string(r) + ", piece " +
                            std::to_string(e.worstPiece) + " of " + std::to_string(e.pieces) + ": rise " +
                            std::to_string(e.worstRise) + ", result " + std::to_string(result);
            }
        }
    }
    EXPECT_EQ(rises, 0) << "of " << rocks << "; first " << first;
    EXPECT_EQ(capped, 0) << "of " << rocks << "; first " << first;
}
