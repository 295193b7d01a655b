// A line whose foot stands on the slope meets every rock that slides past
// that foot, wherever the rounding puts the sliding path (a hair under the
// slope's line after an impact, or over it); a line standing clear of the
// slope changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "FenceSides.h"
#include "RecordingEngine.h"

namespace
{
constexpr double SLOPE_TAN = 0.19438030913771848;   // tan 11 degrees
constexpr double BEND_TAN = 0.15838444032453627;    // tan 9 degrees
constexpr double RIGHT_END = 125.0;

// A cliff over a straight 11-degree slope, with one vertex inside the
// straight run (x = 45) and a bend to 9 degrees (x = 85); the friction angle
// stays below both, so every rock reaches the slope's far end sliding. Left
// to right, or mirrored so that it falls to the left.
struct Profile
{
    bool mirrored;
    double X(double x) const { return mirrored ? RIGHT_END - x : x; }
};

double SlopeY(double x)   // in the unmirrored frame
{
    if (x <= 85.0)
        return 20.0 - (x - 5.0) * SLOPE_TAN;
    return 20.0 - 80.0 * SLOPE_TAN - (x - 85.0) * BEND_TAN;
}

void SetProfile(RecordingEngine& engine, const Profile& p)
{
    const double xs[] = {0.0, 4.0, 5.0, 45.0, 85.0, RIGHT_END};
    std::vector<std::pair<double, double>> v;
    for (double x : xs)
        v.push_back({p.X(x), x < 5.0 ? 40.0 : SlopeY(x)});
    if (p.mirrored)
        std::reverse(v.begin(), v.end());
    engine.ClearSlope();
    for (const auto& [x, y] : v)
        engine.AddSlopeSegment(x, y, 0.15, 0.05, 0.8, 0.05, 6.0, 1.0, 0.0);
}

enum class Kind { Collector, Barrier, InfiniteBarrier, BreakableBarrier };

const char* Name(Kind k)
{
    switch (k)
    {
    case Kind::Collector: return "collector";
    case Kind::Barrier: return "barrier";
    case Kind::InfiniteBarrier: return "infinite-capacity barrier";
    default: return "breakable barrier";
    }
}

// The foot at x (unmirrored), `above` over the slope's line; the line rises
// 15 m, leaning `lean` metres downhill at its top.
struct Place
{
    const char* what;
    double x, above, lean;
};

void AddLine(RecordingEngine& engine, const Profile& p, const Place& place, Kind kind)
{
    const double fx = p.X(place.x), fy = SlopeY(place.x) + place.above;
    const double tx = p.X(place.x + place.lean), ty = fy + 15.0;
    const double capacity = kind == Kind::BreakableBarrier ? 0.0 : 1e12;
    engine.ClearBarriers();
    engine.AddBarrier(fx, fy, tx, ty, capacity, FakeEntity(1), kind == Kind::Collector, 0.3, 0.0, 0.5, 0.0,
                      kind == Kind::InfiniteBarrier);
}

constexpr int ROCKS = 60;

// A line far above the slope, never met: the same random draws as a line.
const Place NOWHERE = {"nowhere", 100.0, 150.0, 0.0};

// The rocks of one set, dropped beside the cliff's face with the same seed
// (the model's random variables draw from the sequence as they are made).
template <class PerRock>
void ThrowRocks(RecordingEngine& engine, const Profile& p, const Place& place, Kind kind, PerRock&& perRock)
{
    SeedRandom(46);
    SetProfile(engine, p);
    AddLine(engine, p, place, kind);
    for (int r = 0; r < ROCKS; ++r)
    {
        const double x = 4.2 + 0.6 * r / ROCKS;
        const double vx = 0.5 + 2.5 * ((r * 7) % ROCKS) / ROCKS;
        ASSERT_EQ(engine.Throw(p.X(x), 41.0, p.mirrored ? -vx : vx, 0.0, 50.0 + 20.0 * (r % 9)), ENGINE_OK);
        perRock(r);
    }
}

// Downhill distance of a point past the foot: > 0 beyond it.
double Beyond(const Profile& p, const Place& place, double x)
{
    return p.mirrored ? p.X(place.x) - x : x - p.X(place.x);
}

const Place STANDING[] = {
    {"between vertices", 25.0, 0.0, 0.0},
    {"a hair above, between vertices", 25.0, 5e-5, 0.0},
    {"a hair below, between vertices", 25.0, -5e-5, 0.0},
    {"on a vertex inside a straight run", 45.0, 0.0, 0.0},
    {"a hair above a vertex inside a straight run", 45.0, 6e-5, 0.0},
    {"leaning downhill, on a vertex inside a straight run", 45.0, 0.0, 8.0},
    {"leaning uphill, between vertices", 65.0, 0.0, -6.0},
    {"on a vertex at a bend", 85.0, 0.0, 0.0},
    {"a hair below a vertex at a bend", 85.0, -5e-5, 0.0},
    // Off the line by what an edit or a file's rounding leaves, or sunk into
    // the ground: the line stands where it meets the ground.
    {"2/10 mm above, between vertices", 25.0, 2e-4, 0.0},
    {"1 mm above, leaning uphill, between vertices", 65.0, 1e-3, -6.0},
    {"1 cm below, between vertices", 25.0, -0.01, 0.0},
    {"1 mm below a vertex at a bend", 85.0, -1e-3, 0.0},
    {"30 cm below a vertex inside a straight run", 45.0, -0.3, 0.0},
};

// Clear of the slope: 5 cm above it, well beyond what rounding leaves on
// coordinates of this size.
const Place CLEAR[] = {
    {"5 cm above the slope", 25.0, 0.05, 0.0},
    {"5 cm above a vertex inside a straight run", 45.0, 0.05, 0.0},
};
} // namespace

TEST(EngineStandingLine, EveryRockSlidingPastTheFootMeetsTheLine)
{
    RecordingEngine engine;
    for (const bool mirrored : {false, true})
    {
        const Profile p{mirrored};
        for (const Place& place : STANDING)
            for (const Kind kind : {Kind::Collector, Kind::Barrier, Kind::InfiniteBarrier, Kind::BreakableBarrier})
            {
                SCOPED_TRACE(std::string(Name(kind)) + " " + place.what + (mirrored ? ", falling left" : ""));
                int met = 0, passed = 0, stopped = 0;
                ThrowRocks(engine, p, place, kind, [&](int) {
                    const int hits = engine.Count(EngineEvent::Barrier);
                    const double end = engine.Of(EngineEvent::End).back().x0;
                    met += hits >= 1;
                    if (kind == Kind::Collector)
                        EXPECT_EQ(hits, 1);   // crossed once, never twice
                    // A rock stopped by a barrier ends at its foot, a hair either side.
                    passed += Beyond(p, place, end) > 1e-3;
                    stopped += Beyond(p, place, end) < 1e-3;
                });
                EXPECT_EQ(met, ROCKS);
                if (kind == Kind::Barrier || kind == Kind::InfiniteBarrier)
                    EXPECT_EQ(stopped, ROCKS) << "passed " << passed;
                else
                    EXPECT_EQ(passed, ROCKS);
            }
    }
}

TEST(EngineStandingLine, ALineClearOfTheSlopeChangesNothing)
{
    RecordingEngine engine;
    for (const bool mirrored : {false, true})
    {
        const Profile p{mirrored};
        std::vector<std::vector<EngineEvent>> plain;
        ThrowRocks(engine, p, NOWHERE, Kind::Collector, [&](int) { plain.push_back(engine.events); });
        for (const Place& place : CLEAR)
        {
            // The rocks do slide under it: the piece that takes each past its x is a slide.
            int sliding = 0;
            for (const auto& events : plain)
                for (const EngineEvent& e : events)
                    if (e.kind != EngineEvent::End && Beyond(p, place, e.x0) <= 0.0 && Beyond(p, place, e.x1) > 0.0)
                    {
                        sliding += e.kind == EngineEvent::Sliding;
                        break;
                    }
            ASSERT_EQ(sliding, ROCKS) << place.what;
            for (const Kind kind : {Kind::Collector, Kind::Barrier, Kind::InfiniteBarrier})
            {
                SCOPED_TRACE(std::string(Name(kind)) + " " + place.what + (mirrored ? ", falling left" : ""));
                ThrowRocks(engine, p, place, kind, [&](int r) {
                    const auto& before = plain[r];
                    ASSERT_EQ(engine.events.size(), before.size());
                    for (size_t i = 0; i < before.size(); ++i)
                    {
                        const EngineEvent& a = engine.events[i];
                        const EngineEvent& b = before[i];
                        ASSERT_TRUE(a.kind == b.kind && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
                                    a.vx0 == b.vx0 && a.vy0 == b.vy0)
                            << "rock " << r << ", event " << i;
                    }
                });
            }
        }
    }
}

namespace
{
// A fence from (100, 14) to (100, 18), standing on the segment from (80, 28)
// to (120, 0) between its vertices.
void SetFenceSlope(RecordingEngine& engine, double Rn)
{
    engine.SetMetricUnits();
    engine.SetSlidingVariant();
    engine.SetMinimumVelocity(0.1);
    engine.SetOptions(true, false, false, false, 9.144, 1000.0);
    engine.ClearSlope();
    for (const auto& [x, y] : {std::pair{0.0, 60.0}, {40.0, 46.0}, {80.0, 28.0}, {120.0, 0.0}, {160.0, -4.0}})
        engine.AddSlopeSegment(x, y, Rn, 0.05, 0.8, 0.05, 30.0, 3.0, 2.0);
    engine.ClearBarriers();
    engine.AddBarrier(100, 14, 100, 18, 0.0, FakeEntity(1), false, 0.3, 0.0, 0.5, 0.0, true);
}

// A rock that hits a barrier is put 2^-23 m beyond it (its next flight
// crosses back first): a piece of path is on the fence's far side when it
// ends beyond that.
constexpr double BARRIER_HAIR = 1e-6;

// Whether a piece of path ends on the far side of the fence at x = 100 (from
// a rock coming from the side `side` of it), below its top.
bool EndsBeyondFence(const EngineEvent& e, double side)
{
    if (e.kind != EngineEvent::Flight && e.kind != EngineEvent::Sliding)
        return false;
    return side * (e.x1 - 100.0) < -BARRIER_HAIR && e.y1 < 18.0;
}
} // namespace

// Rocks coming down at a fence standing on a segment, flying, bouncing and
// sliding into its foot: none passes its line below its top, at any Rn of the
// slope. A rock that landed beside the foot was put a hair under the slope's
// line and its next flight passed under the foot.
TEST(EngineStandingLine, AFenceStandingOnASegmentStopsEveryRockAtEveryRn)
{
    RecordingEngine engine;
    for (double Rn : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6})
    {
        SCOPED_TRACE(Rn);
        SeedRandom(90210);
        SetFenceSlope(engine, Rn);
        int through = 0;
        for (int r = 0; r < 2000; ++r)
        {
            const double vx = 1.0 + 3.0 * NextRandom() / RANDOM_MAX;
            ASSERT_EQ(engine.Throw(2.0, 61.0, vx, 0.0, 100.0 + 900.0 * NextRandom() / RANDOM_MAX), ENGINE_OK);
            for (const EngineEvent& e : engine.events)
                if (EndsBeyondFence(e, -1.0))
                {
                    ++through;
                    break;
                }
        }
        EXPECT_EQ(through, 0);
    }
}

// A rock started beside a fence standing on the slope, on the slope, just
// above it, in the air or under the ground, stays on its side: the offset
// that puts a start point into the air does not carry it through the fence,
// and a start under the ground comes up at the fence's foot rather than at
// the nearest point of the slope beyond it (1 m under the slope, 10 cm
// uphill of the fence, used to come up 47 cm past it).
TEST(EngineStandingLine, NoStartMovesARockAcrossAStandingFence)
{
    RecordingEngine engine;
    SetFenceSlope(engine, 0.3);
    for (double side : {-1.0, 1.0})
        for (double gap : {1e-9, 1e-7, 0.1})
            for (double above : {0.0, 1e-7, 2.0, -1e-3, -0.1, -1.0})
            {
                SCOPED_TRACE(testing::Message() << side * gap << " beside, " << above << " above");
                SeedRandom(5);
                const double x = 100.0 + side * gap;
                const double y = 28.0 - 28.0 * (x - 80.0) / 40.0 + above;
                ASSERT_EQ(engine.Throw(x, y, 0.0, 0.0), ENGINE_OK);
                ASSERT_FALSE(engine.events.empty());
                EXPECT_GT(side * (engine.events.front().x0 - 100.0), 0.0);
                for (const EngineEvent& e : engine.events)
                {
                    EXPECT_GT(side * (e.x0 - 100.0), -BARRIER_HAIR) << e.kind;
                    EXPECT_FALSE(EndsBeyondFence(e, side)) << e.kind;
                }
            }
}

// Two fences standing on one vertex, a V from one foot: a rock sliding down
// to that vertex meets the fence on its own side, the first it turns to
// from the ground it came along, whichever of the two was drawn first. It
// used to meet the one drawn first, and when that was the far one it went
// through the near one to reach it.
TEST(EngineStandingLine, OfTwoFencesOnOneVertexTheRockMeetsTheOneOnItsSide)
{
    RecordingEngine engine;
    constexpr double DEG = 3.14159265358979323846 / 180.0;
    // 26.6 degrees down to the vertex at (40, 20), 45 degrees beyond it.
    const double vx = 40.0, vy = 20.0;
    auto ground = [](double x) { return x < 40.0 ? 20.0 + (40.0 - x) * 0.5 : std::max(0.0, 20.0 - (x - 40.0)); };
    // Directions of the two fences from the vertex, in degrees from the x axis.
    const std::pair<double, double> vees[] = {{10.0, -15.0}, {120.0, 80.0}, {100.0, 60.0}, {40.0, 5.0}};
    for (const auto& [nearDeg, farDeg] : vees)
        for (const bool nearFirst : {true, false})
            for (const bool rolling : {false, true})
                for (const double minimumVelocity : {0.1, 0.01})
                {
                    SCOPED_TRACE(std::to_string(nearDeg) + " and " + std::to_string(farDeg) + " degrees" +
                                 (nearFirst ? ", the near one first" : ", the far one first") +
                                 (rolling ? ", rolling" : ", sliding") + ", minimum velocity " +
                                 std::to_string(minimumVelocity));
                    engine.SetMetricUnits();
                    engine.SetSlidingVariant();
                    if (rolling)
                        engine.SetSlidingVariant21();
                    engine.SetFrictionFromRt(false);
                    engine.SetMinimumVelocity(minimumVelocity);
                    engine.SetOptions(false, false, false, false, 9.144, 1000.0);
                    engine.ClearSlope();
                    const double xs[] = {0.0, 40.0, 60.0, 100.0};
                    for (int i = 0; i < 4; ++i)
                        engine.AddSlopeSegment(xs[i], ground(xs[i]), i ? 0.3 : 0.0, 0.0, i ? 0.8 : 0.0, 0.0,
                                               i ? 15.0 : 0.0, 0.0, 0.0);
                    const Fence nearOne{vx, vy, vx + 3.0 * std::cos(nearDeg * DEG), vy + 3.0 * std::sin(nearDeg * DEG)};
                    const Fence farOne{vx, vy, vx + 3.0 * std::cos(farDeg * DEG), vy + 3.0 * std::sin(farDeg * DEG)};
                    engine.ClearBarriers();
                    for (const Fence* f : nearFirst ? std::vector{&nearOne, &farOne} : std::vector{&farOne, &nearOne})
                        engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, FakeEntity(f == &nearOne ? 1 : 2), false,
                                          0.0, 0.0, 0.8, 0.0, true);
                    SideWatch nearWatch(nearOne, 1e-6), farWatch(farOne, 1e-6);
                    int through = 0;
                    for (int r = 0; r < 8; ++r)
                    {
                        const double x = 20.0 + 2.0 * r;
                        const int result = engine.Throw(x, ground(x), 0.5 * r, -0.25 * r, 100.0);
                        ASSERT_TRUE(result == ENGINE_OK) << result;
                        through += nearWatch.Through(engine.events) || farWatch.Through(engine.events);
                    }
                    EXPECT_EQ(through, 0) << "of 8";
                }
}

// A fence on the vertex where a gentle slope bends over into a steeper one,
// leaning out up the gentle slope, and a second one from the same vertex out
// over the steeper slope: however near the first comes to the steeper
// segment's line carried on past the vertex, it rises into the air there and
// stands. Rocks running down the gentle slope under it stop at its foot. One
// below the steeper segment's line carried on used to count as lying along
// the slope: the rocks met the second fence instead, through the first, and
// slid off its end.
TEST(EngineStandingLine, AFenceWhereTheSlopeBendsOverStandsAtEveryLean)
{
    RecordingEngine engine;
    constexpr double DEG = 3.14159265358979323846 / 180.0;
    const double steep = std::tan(35.0 * DEG), gentle = std::tan(15.0 * DEG);
    auto ground = [&](double x) { return x < 40.0 ? x * steep : 40.0 * steep + (std::min(x, 80.0) - 40.0) * gentle; };
    for (const double deg : {20.0, 30.0, 34.5, 35.5, 60.0})
        for (const bool rolling : {false, true})
        {
            SCOPED_TRACE(std::to_string(deg) + " degrees from the level" + (rolling ? ", rolling" : ", sliding"));
            engine.SetMetricUnits();
            engine.SetSlidingVariant();
            if (rolling)
                engine.SetSlidingVariant21();
            engine.SetFrictionFromRt(false);
            engine.SetMinimumVelocity(0.01);
            engine.SetOptions(false, false, false, false, 9.144, 1000.0);
            engine.ClearSlope();
            for (const double x : {-20.0, 0.0, 40.0, 80.0, 100.0})
                engine.AddSlopeSegment(x, x < 0.0 ? 0.0 : ground(x), x > -20.0 ? 0.3 : 0.0, 0.0, x > -20.0 ? 0.8 : 0.0,
                                       0.0, x > -20.0 ? 8.0 : 0.0, 0.0, 0.0);
            engine.ClearBarriers();
            engine.AddBarrier(40.0, ground(40.0), 36.0, ground(40.0) - 0.35, 0.0, FakeEntity(2), false, 0.0, 0.0, 0.8,
                              0.0, true);
            engine.AddBarrier(40.0, ground(40.0), 40.0 + 4.0 * std::cos(deg * DEG),
                              ground(40.0) + 4.0 * std::sin(deg * DEG), 0.0, FakeEntity(1), false, 0.0, 0.0, 0.8, 0.0,
                              true);
            int ranOut = 0;
            for (int r = 0; r < 6; ++r)
            {
                const double x = 42.0 + 1.5 * r;
                ASSERT_EQ(engine.Throw(x, ground(x), 0.0, 0.0, 100.0), ENGINE_OK);
                ranOut += engine.Of(EngineEvent::End).back().x0 < 40.0 - 1e-3;
            }
            EXPECT_EQ(ranOut, 0) << "of 6";
        }
}

// A collector sunk a little deeper than the attach distance keeps its
// buried part, and reaches on past its end as from a foot on the slope: a
// rock sliding on its track a hair under the slope, or a rounding lower (a
// file's six digits put its start there), is counted all the same. Sunk
// 0.12 to 0.14 mm, the end lay just above such tracks and most rocks passed
// under it uncounted.
TEST(EngineStandingLine, ARockALittleUnderTheSlopeCrossesACollectorSunkALittle)
{
    RecordingEngine engine;
    const double rise = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    auto ground = [&](double x) { return (60.0 - std::min(x, 60.0)) * rise; };
    engine.SetMetricUnits();
    engine.SetSlidingVariant();
    engine.SetFrictionFromRt(false);
    engine.SetMinimumVelocity(0.01);
    engine.SetOptions(false, false, false, false, 9.144, 1000.0);
    engine.ClearSlope();
    for (const double x : {0.0, 60.0, 90.0})
        engine.AddSlopeSegment(x, ground(x), x > 0.0 ? 0.3 : 0.0, 0.0, x > 0.0 ? 0.8 : 0.0, 0.0, x > 0.0 ? 15.0 : 0.0,
                               0.0, 0.0);
    for (double sunk = 0.00012; sunk < 0.0004; sunk += 0.00002)
        for (const double under : {0.0, 0.0001})
        {
            SCOPED_TRACE("sunk " + std::to_string(sunk) + ", started " + std::to_string(under) + " under the slope");
            engine.ClearBarriers();
            engine.AddBarrier(30.0, ground(30.0) - sunk, 30.2, ground(30.0) + 2.0, 0.0, FakeEntity(1), true, 0.0, 0.0,
                              0.8, 0.0, true);
            int counted = 0;
            for (int r = 0; r < 5; ++r)
            {
                const double x = 29.98 - 0.5 * r;
                ASSERT_EQ(engine.Throw(x, ground(x) - under, 0.0, 0.0, 100.0), ENGINE_OK);
                counted += engine.Count(EngineEvent::Barrier) == 1;
            }
            EXPECT_EQ(counted, 5);
        }
}

// A foot a few millimetres up its own line from a vertex is carried down to
// that vertex wherever the model lies. At map coordinates the line is aimed
// at the vertex only to the rounding of the coordinates' last digits, so it
// may seem to pass just beside the end of either segment there; the foot
// must still come down onto the vertex, not hang where it was drawn for
// rocks to pass under it. Random surveyed slopes, the foot on one of their
// vertices, leaning either way.
TEST(EngineStandingLine, AFootOverAVertexStandsThereWhereverTheModelLies)
{
    const std::pair<double, double> shifts[] = {{0.0, 1000.0}, {100000.0, 5000000.0}, {600000.0, 5000000.0}};
    std::mt19937 random(20261213);
    auto uniform = [&](double a, double b) { return a + (b - a) * (random() / 4294967296.0); };
    int elsewhere = 0;
    std::string first;
    for (int c = 0; c < 400; ++c)
    {
        std::vector<std::pair<double, double>> v{{0.0, 0.0}};
        for (int s = 0; s < 5; ++s)
        {
            const double length = uniform(5.0, 40.0), angle = uniform(10.0, 65.0) * 3.14159265358979323846 / 180.0;
            v.push_back({v.back().first + length * std::cos(angle), v.back().second - length * std::sin(angle)});
        }
        const int vertex = 1 + c % 4;
        const double lean = uniform(-45.0, 45.0) * 3.14159265358979323846 / 180.0, off = uniform(0.001, 0.005);
        const double ux = std::sin(lean), uy = std::cos(lean);
        const double fx = v[vertex].first + off * ux, fy = v[vertex].second + off * uy;
        auto footAt = [&](double dx, double dy) {
            RecordingEngine engine;
            engine.SetMetricUnits();
            engine.ClearSlope();
            for (const auto& [x, y] : v)
                engine.AddSlopeSegment(x + dx, y + dy, 0.3, 0.0, 0.8, 0.0, 30.0, 0.0, 0.0);
            engine.ClearBarriers();
            engine.AddBarrier(fx + dx, fy + dy, fx + 3.0 * ux + dx, fy + 3.0 * uy + dy, 0.0, FakeEntity(0), false, 0.3,
                              0.0, 0.8, 0.0, true);
            engine.PrepareModel();
            const CEngineLine& b = engine.GetBarriers()[0];
            return std::make_pair(b.x1 - dx, b.y1 - dy);
        };
        const auto origin = footAt(0.0, 0.0);
        for (const auto& [dx, dy] : shifts)
        {
            const auto moved = footAt(dx, dy);
            const double apart = std::hypot(moved.first - origin.first, moved.second - origin.second);
            if (apart > 1e-6 && elsewhere++ == 0)
                first = "slope " + std::to_string(c) + ", moved by (" + std::to_string(dx) + ", " + std::to_string(dy) +
                        "): the foot " + std::to_string(apart) + " m from where it stands at the origin";
        }
    }
    EXPECT_EQ(elsewhere, 0) << first;
}
