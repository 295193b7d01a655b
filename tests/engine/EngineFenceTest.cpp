// A fence of enough capacity stops every rock that meets it between its foot
// and its top: at every lean from one side of the slope's normal to the other,
// standing on a segment or on a vertex, on gentle and on steep slopes, for
// rocks sliding, rolling and flying into it, down to the lowest minimum
// velocity the settings take. And no rock hops for ever at a fence's foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "FenceSides.h"
#include "RecordingEngine.h"

namespace
{
constexpr double DEG = 3.14159265358979323846 / 180.0;

enum class Move { Sliding, SlidingNearFriction, Rolling, Flying, Spinning };

const char* Name(Move m)
{
    switch (m)
    {
    case Move::Sliding: return "sliding";
    case Move::SlidingNearFriction: return "sliding, friction angle near the slope's";
    case Move::Rolling: return "rolling";
    case Move::Flying: return "flying";
    default: return "flying and spinning";
    }
}

enum class Foot { Segment, StraightRunVertex, Bend };

const char* Name(Foot f)
{
    switch (f)
    {
    case Foot::Segment: return "on a segment";
    case Foot::StraightRunVertex: return "on a vertex of a straight run";
    default: return "on a vertex where the slope flattens";
    }
}

constexpr double FOOT_X = 40.0;

// A slope of `theta` degrees from x = 0 to 60 and a level run-out to 100,
// the fence's foot at x = 40; mirrored, the same falling to the left.
struct Layout
{
    double theta;
    Foot foot;
    bool mirrored;

    double X(double x) const { return mirrored ? 200.0 - x : x; }
    double Height() const { return 60.0 * std::tan(theta * DEG); }
    double FootY() const { return Height() - FOOT_X * std::tan(theta * DEG); }
};

void SetModel(RecordingEngine& engine, const Layout& layout, Move move, double minimumVelocity,
              const Fence& fence, double Rn, double Rt)
{
    engine.SetMetricUnits();
    engine.SetSlidingVariant();
    if (move == Move::Rolling)
        engine.SetSlidingVariant21();
    engine.SetFrictionFromRt(false);
    engine.SetMinimumVelocity(minimumVelocity);
    engine.SetOptions(move == Move::Spinning, false, false, false, 9.144, 1000.0);
    std::vector<std::pair<double, double>> v = {{0.0, layout.Height()}};
    if (layout.foot == Foot::StraightRunVertex)
        v.push_back({FOOT_X, layout.FootY()});
    if (layout.foot == Foot::Bend)
        v.push_back({FOOT_X, layout.FootY()});
    // Past a bend the slope is 5 degrees flatter, down to the run-out.
    const double lowerTan = std::tan((layout.foot == Foot::Bend ? layout.theta - 5.0 : layout.theta) * DEG);
    const double runOutX = layout.foot == Foot::Bend ? FOOT_X + layout.FootY() / lowerTan : 60.0;
    v.push_back({runOutX, 0.0});
    v.push_back({runOutX + 40.0, 0.0});
    for (auto& p : v)
        p.first = layout.X(p.first);
    if (layout.mirrored)
        std::reverse(v.begin(), v.end());
    const double phi = move == Move::SlidingNearFriction || move == Move::Spinning
                           ? layout.theta
                           : std::max(0.0, layout.theta - 8.0);
    engine.ClearSlope();
    for (size_t i = 0; i < v.size(); ++i)
        engine.AddSlopeSegment(v[i].first, v[i].second, i == 0 ? 0.0 : 0.35, i == 0 ? 0.0 : 0.04,
                               i == 0 ? 0.0 : 0.85, i == 0 ? 0.0 : 0.04, i == 0 ? 0.0 : phi, i == 0 ? 0.0 : 2.0,
                               0.0);
    engine.ClearBarriers();
    engine.AddBarrier(fence.fx, fence.fy, fence.tx, fence.ty, 0.0, FakeEntity(1), false, Rn, 0.02, Rt, 0.02, true);
}

double Uniform()
{
    return NextRandom() / static_cast<double>(RANDOM_MAX);
}

struct Tally
{
    int rocks = 0, through = 0, capped = 0;
};

// Rocks let go on the slope above the fence (sliding and rolling ones from
// rest, a few a hair above it) or thrown at it from above (flying ones).
void ThrowAt(RecordingEngine& engine, const Layout& layout, Move move, const Fence& fence, Tally& tally)
{
    const double tanTheta = std::tan(layout.theta * DEG), cosTheta = std::cos(layout.theta * DEG);
    const double sinTheta = std::sin(layout.theta * DEG);
    SideWatch watch(fence, 3e-3);
    for (int r = 0; r < 4; ++r)
    {
        double x, y, vx = 0.0, vy = 0.0;
        if (move == Move::Flying || move == Move::Spinning)
        {
            const double back = 2.0 + 10.0 * Uniform();
            x = FOOT_X - back;
            y = layout.FootY() + back * tanTheta + 0.3 + 2.5 * Uniform();
            vx = 0.5 + 6.0 * Uniform();
            vy = 2.0 * (Uniform() - 0.5);
        }
        else
        {
            const double back = 0.05 + 6.0 * Uniform() * Uniform();
            x = FOOT_X - back * cosTheta;
            y = layout.FootY() + back * sinTheta + (r == 3 ? 0.01 * Uniform() : 0.0);
        }
        const int result = engine.Throw(layout.X(x), y, layout.mirrored ? -vx : vx, vy, 10.0 + 900.0 * Uniform());
        ASSERT_TRUE(result == ENGINE_OK || result == ENGINE_TIME_LIMIT) << result;
        ++tally.rocks;
        tally.capped += result == ENGINE_TIME_LIMIT;
        tally.through += watch.Through(engine.events);
    }
}
} // namespace

// The table: slopes of 10 to 65 degrees; the fence's foot on a segment, on a
// vertex inside a straight run and on a vertex where the slope flattens;
// leans every 10 degrees from near the slope uphill, past the vertical and
// the slope's normal, to near the slope downhill; rocks sliding (with a
// friction angle below the slope's and about it), rolling, flying, flying
// with the rotational impact model; minimum velocities 0.1, 0.01 and 0.001;
// an inelastic fence and a bouncing one; falling right and left. Before, a
// rock too slow to pay for the hair above the foot was left there with no
// speed and bounced off the wrong side of the fence: thousands went
// through, and thousands hopped at the foot until the move cap.
TEST(EngineFence, AFenceStopsEveryRockAtEveryLean)
{
    RecordingEngine engine;
    SeedRandom(7);
    for (const double theta : {10.0, 30.0, 45.0, 65.0})
        for (const Foot foot : {Foot::Segment, Foot::StraightRunVertex, Foot::Bend})
            for (const Move move :
                 {Move::Sliding, Move::SlidingNearFriction, Move::Rolling, Move::Flying, Move::Spinning})
            {
                Tally tally;
                std::string worst;
                for (double lean = -(90.0 - theta) + 5.0; lean < 90.0 + theta - 4.0; lean += 10.0)
                    for (const double minimumVelocity : {0.1, 0.01, 0.001})
                        for (const auto& [Rn, Rt] : {std::pair{0.0, 0.0}, {0.3, 0.5}})
                            for (const bool mirrored : {false, true})
                            {
                                const Layout layout{theta, foot, mirrored};
                                const Fence fence{layout.X(FOOT_X), layout.FootY(),
                                                  layout.X(FOOT_X + 3.0 * std::sin(lean * DEG)),
                                                  layout.FootY() + 3.0 * std::cos(lean * DEG)};
                                SetModel(engine, layout, move, minimumVelocity, fence, Rn, Rt);
                                const Tally before = tally;
                                ThrowAt(engine, layout, move, fence, tally);
                                if (worst.empty() && (tally.through > before.through || tally.capped > before.capped))
                                    worst = "lean " + std::to_string(lean) + ", minimum velocity " +
                                            std::to_string(minimumVelocity) + ", Rn " + std::to_string(Rn) +
                                            (mirrored ? ", falling left" : "");
                            }
                SCOPED_TRACE(std::to_string(theta) + " degrees, " + Name(foot) + ", " + Name(move));
                EXPECT_EQ(tally.through, 0) << "of " << tally.rocks << "; first at " << worst;
                EXPECT_EQ(tally.capped, 0) << "of " << tally.rocks << "; first at " << worst;
            }
}

// Rocks on a counter-slope of bedrock with a fence standing on it, leaning a
// little uphill or downhill: thrown up the slope at the fence from below it,
// let go or dropped above it. One that reaches the fence's foot too slowly
// to rise turns back down the slope, or rests in the corner above the fence.
// It used to be lifted a hair there at no cost and fall back a fraction of a
// millimetre, over and over until the move cap (92 of 200 rocks at 0.01 and
// at 0.001 with the fence leaning 4.2 degrees uphill on a 35-degree slope).
TEST(EngineFence, NoRockHopsForEverAtTheFootOfAFenceOnACounterSlope)
{
    RecordingEngine engine;
    SeedRandom(42);
    for (const double counter : {20.0, 35.0, 50.0})
        for (const double lean : {-12.0, -4.2, 0.0, 4.2, 12.0})
            for (const double minimumVelocity : {0.1, 0.01, 0.001})
                for (const bool mirrored : {false, true})
                {
                    SCOPED_TRACE(std::to_string(counter) + " degrees, lean " + std::to_string(lean) +
                                 " uphill, minimum velocity " + std::to_string(minimumVelocity) +
                                 (mirrored ? ", mirrored" : ""));
                    const double c = std::cos(counter * DEG), s = std::sin(counter * DEG), rise = s / c;
                    auto X = [&](double x) { return mirrored ? 200.0 - x : x; };
                    // A level valley floor to x = 30, the counter-slope up to x = 70, the fence at x = 50.
                    std::vector<std::pair<double, double>> v = {{0.0, 0.0}, {30.0, 0.0}, {70.0, 40.0 * rise},
                                                                {90.0, 40.0 * rise}};
                    const double footX = 50.0, footY = 20.0 * rise;
                    for (auto& p : v)
                        p.first = X(p.first);
                    if (mirrored)
                        std::reverse(v.begin(), v.end());
                    engine.SetMetricUnits();
                    engine.SetSlidingVariant();
                    engine.SetMinimumVelocity(minimumVelocity);
                    engine.SetOptions(true, false, false, false, 9.144, 1000.0);
                    engine.ClearSlope();
                    for (size_t i = 0; i < v.size(); ++i)
                        engine.AddSlopeSegment(v[i].first, v[i].second, i ? 0.35 : 0.0, i ? 0.04 : 0.0,
                                               i ? 0.85 : 0.0, i ? 0.04 : 0.0, i ? 30.0 : 0.0, i ? 2.0 : 0.0, 0.0);
                    engine.ClearBarriers();
                    engine.AddBarrier(X(footX), footY, X(footX + 3.0 * std::sin(lean * DEG)),
                                      footY + 3.0 * std::cos(lean * DEG), 0.0, FakeEntity(1), false, 0.0, 0.0, 0.0,
                                      0.0, true);
                    int capped = 0;
                    for (int r = 0; r < 12; ++r)
                    {
                        // Below the fence (back > 0) or above it.
                        const double back = (r % 2 ? -1.0 : 1.0) * (0.02 + 3.0 * Uniform() * Uniform());
                        const double up = r % 3 == 0 ? 0.5 * Uniform() : 0.0;
                        const double speed = r % 3 == 0 ? 0.0 : 4.0 * Uniform();
                        const double vx = speed * c, vy = speed * s;
                        const int result = engine.Throw(X(footX - back * c), footY - back * s + up,
                                                        mirrored ? -vx : vx, vy, 10.0 + 900.0 * Uniform());
                        ASSERT_TRUE(result == ENGINE_OK || result == ENGINE_TIME_LIMIT) << result;
                        capped += result == ENGINE_TIME_LIMIT || engine.GetMoveCount() > 20000;
                    }
                    EXPECT_EQ(capped, 0) << "of 12";
                }
}

// A fence leaning uphill nearly with the grade, its foot below a bend where
// the slope steepens: from its foot its line runs under the ground and comes
// out above the bend, a lean-to roof over the slope. Rocks running down the
// ground under the roof meet it where it comes out of the ground; they used
// to go on over its buried stretch and out through it, its foot on the
// slope's line or a millimetre above it (a millimetre below, the line was
// already met where it first meets the ground).
TEST(EngineFence, AFenceRunningUnderTheGroundFromItsFootStandsWhereItComesOut)
{
    RecordingEngine engine;
    SeedRandom(11);
    const double upper = 20.0, lower = 35.0;
    const double bendY = 50.0 * std::tan(lower * DEG);
    auto ground = [&](double x) {
        return x < 50.0 ? bendY + (50.0 - x) * std::tan(upper * DEG) : bendY - (x - 50.0) * std::tan(lower * DEG);
    };
    for (const double grade : {30.0, 34.5})
        for (const double footDy : {0.0, 0.001, -0.001})
            for (const Move move : {Move::Sliding, Move::Rolling, Move::Flying})
                for (const double minimumVelocity : {0.1, 0.01})
                {
                    const double footX = 50.8;
                    const Fence fence{footX, ground(footX) + footDy, footX - 4.0 * std::cos(grade * DEG),
                                      ground(footX) + footDy + 4.0 * std::sin(grade * DEG)};
                    // Where the line comes out of the ground, above the bend.
                    const double t = std::tan(grade * DEG), tu = std::tan(upper * DEG);
                    const double outX = 50.0 - (fence.fy + (footX - 50.0) * t - bendY) / (tu - t);
                    ASSERT_LT(outX, 50.0);
                    SCOPED_TRACE(std::to_string(grade) + " degrees, foot " + std::to_string(footDy) + ", " +
                                 Name(move) + ", minimum velocity " + std::to_string(minimumVelocity));
                    engine.SetMetricUnits();
                    engine.SetSlidingVariant();
                    if (move == Move::Rolling)
                        engine.SetSlidingVariant21();
                    engine.SetFrictionFromRt(false);
                    engine.SetMinimumVelocity(minimumVelocity);
                    engine.SetOptions(false, false, false, false, 9.144, 1000.0);
                    engine.ClearSlope();
                    const double vx[] = {0.0, 50.0, 100.0, 140.0};
                    for (int i = 0; i < 4; ++i)
                    {
                        const double x = vx[i], y = x < 100.0 ? ground(x) : ground(100.0);
                        engine.AddSlopeSegment(x, y, i ? 0.3 : 0.0, 0.0, i ? 0.85 : 0.0, 0.0, i ? 12.0 : 0.0, 0.0,
                                               0.0);
                    }
                    engine.ClearBarriers();
                    engine.AddBarrier(fence.fx, fence.fy, fence.tx, fence.ty, 0.0, FakeEntity(1), false, 0.2, 0.0,
                                      0.8, 0.0, true);
                    const Fence out{outX, ground(outX), fence.tx, fence.ty};
                    SideWatch watch(out, 1e-6);
                    int through = 0;
                    for (int r = 0; r < 20; ++r)
                    {
                        // Let go on the ground above the roof's top, or thrown low under it.
                        const double x = fence.tx - 0.5 - 4.0 * Uniform();
                        const bool thrown = move == Move::Flying;
                        const double y = ground(x) + (thrown ? 0.05 + 0.2 * Uniform() : 0.0);
                        const int result = engine.Throw(x, y, thrown ? 1.0 + 3.0 * Uniform() : 0.5 * Uniform(),
                                                        thrown ? -0.5 * Uniform() : 0.0, 10.0 + 900.0 * Uniform());
                        ASSERT_TRUE(result == ENGINE_OK || result == ENGINE_TIME_LIMIT) << result;
                        through += watch.Through(engine.events);
                    }
                    EXPECT_EQ(through, 0) << "of 20";
                }
}

// A fence leaning downhill whose foot stands a tenth of a millimetre past a
// crest: its line runs on under the ground just below the crest vertex. A
// rock that slid up to the crest on a track a little deeper under the slope
// than that (where its last landing left it) reaches the vertex beyond the
// line, and the hair into the air there used to be kept on the track's side:
// it flew on under the foot. It slid there on the side it started from, and
// meets the fence.
TEST(EngineFence, ARockSlidingOverACrestMeetsAFenceStandingJustPastIt)
{
    constexpr double PI = 3.14159265358979323846;
    const double lx = 9.0, ly = -2.25, ll = std::hypot(lx, ly);   // down the lower segment from the crest
    RecordingEngine engine;
    for (const double past : {5e-5, 1e-4, 1.5e-4, 2e-4})
        for (const double leanDeg : {40.0, 58.0})
            for (const Move move : {Move::Sliding, Move::Rolling})
            {
                SCOPED_TRACE("foot " + std::to_string(past) + " m past the crest, leaning " + std::to_string(leanDeg) +
                             " degrees, " + Name(move));
                SeedRandom(5);
                engine.SetMetricUnits();
                engine.SetSlidingVariant();
                if (move == Move::Rolling)
                    engine.SetSlidingVariant21();
                engine.SetFrictionFromRt(false);
                engine.SetMinimumVelocity(0.1);
                engine.SetOptions(false, false, false, false, 9.144, 1000.0);
                engine.ClearSlope();
                const double V[][2] = {{48.0, 17.7}, {55.5, 11.7}, {80.0, 18.0}, {89.0, 15.75}, {101.5, 0.0}};
                for (int i = 0; i < 5; ++i)
                    engine.AddSlopeSegment(V[i][0], V[i][1], 0.0, 0.0, i ? 0.876 : 0.0, 0.0, i ? 9.925 : 0.0, 0.0, 0.0);
                const double fx = 80.0 + past * lx / ll, fy = 18.0 + past * ly / ll;
                const double lean = leanDeg * PI / 180.0;
                const Fence fence{fx, fy, fx + 3.7 * std::sin(lean), fy + 3.7 * std::cos(lean)};
                engine.ClearBarriers();
                engine.AddBarrier(fence.fx, fence.fy, fence.tx, fence.ty, 0.0, FakeEntity(1), false, 0.12, 0.0,
                                  0.8875, 0.0, true);
                SideWatch watch(fence, 1e-6);
                int through = 0;
                for (int r = 0; r < 200; ++r)
                {
                    // Thrown down into the dip at 8 to 16 m/s: up the far side to the crest.
                    const double vx = 8.0 + 8.0 * r / 199.0;
                    ASSERT_EQ(engine.Throw(48.2, 17.75, vx, -0.35 * vx, 500.0), ENGINE_OK);
                    through += watch.Through(engine.events);
                }
                EXPECT_EQ(through, 0) << "of 200";
            }
}

// A fence whose foot stands up to a tenth of a millimetre from a vertex
// counts as standing on the vertex, and a rock coming along either segment
// meets it there. Rocks dropped between the foot and the vertex land beside
// it, a hair under the slope: sliding down under the foot, or up to the
// vertex with the fence behind them, they used to pass it or meet it from
// the wrong side and bounce through.
TEST(EngineFence, ARockLandingBetweenAFootAndItsVertexStaysOnItsSide)
{
    const double V[][2] = {{0.0, 13.88}, {16.74, -0.37}, {44.355, 6.814}, {54.74, 8.695}};
    const double sx = V[2][0] - V[1][0], sy = V[2][1] - V[1][1], sl = std::hypot(sx, sy);
    RecordingEngine engine;
    for (const double off : {2.5e-5, 5e-5, 9e-5})   // the foot down the rise from the vertex
        for (const double leanX : {-1.7566, 0.0, 1.0})   // over the rise, upright, over the vertex
            for (const Move move : {Move::Sliding, Move::Rolling})
            {
                SCOPED_TRACE("foot " + std::to_string(off) + " m from the vertex, top " + std::to_string(leanX) +
                             " m across, " + Name(move));
                engine.SetMetricUnits();
                engine.SetSlidingVariant();
                if (move == Move::Rolling)
                    engine.SetSlidingVariant22();
                engine.SetFrictionFromRt(true);
                engine.SetMinimumVelocity(0.01);
                engine.SetOptions(false, false, false, false, 9.144, 1000.0);
                engine.ClearSlope();
                for (int i = 0; i < 4; ++i)
                    engine.AddSlopeSegment(V[i][0], V[i][1], i ? 0.53 : 0.0, 0.0, i ? 0.85 : 0.0, 0.0, 0.0, 0.0, 0.0);
                const double fx = V[2][0] - off * sx / sl, fy = V[2][1] - off * sy / sl;
                const Fence fence{fx, fy, fx + leanX, fy + 4.2725};
                engine.ClearBarriers();
                engine.AddBarrier(fence.fx, fence.fy, fence.tx, fence.ty, 0.0, FakeEntity(1), false, 0.36, 0.0,
                                  0.66, 0.0, true);
                SideWatch watch(fence, 1e-6);
                int through = 0;
                for (int r = 0; r < 40; ++r)
                {
                    // From 1 mm to 10 cm over a point 20 % to 90 % of the way from the foot to the vertex.
                    const double t = 0.2 + 0.7 * (r % 8) / 7.0;
                    const double h = 0.001 * std::pow(10.0, 0.5 * (r / 8));
                    ASSERT_EQ(engine.Throw(fx + t * off * sx / sl, fy + t * off * sy / sl + h, 0.0, 0.0, 600.0),
                              ENGINE_OK);
                    through += watch.Through(engine.events);
                }
                EXPECT_EQ(through, 0) << "of 40";
            }
}
