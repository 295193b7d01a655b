// Barriers that touch: a roof resting on a post (a lean-to), a shelf on a
// post, a T. Which end rests on which barrier is decided once for the model,
// so the same model gives the same rocks wherever it lies, drawn or with its
// slope sampled for every rock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "FenceSides.h"
#include "RecordingEngine.h"

namespace
{
constexpr double PI = 3.14159265358979323846;

// The line-seeder example's slope and materials (Rn, Rt, friction angle).
struct SlopeVertex
{
    double x, y, rn, rt, phi;
};
const SlopeVertex SLOPE[] = {{0, 40, 0.53, 0.99, 30}, {20, 31, 0.53, 0.99, 30}, {50, 13, 0.35, 0.85, 30},
                             {80, 5, 0.32, 0.82, 30}, {110, 0, 0.3, 0.8, 30}};

double Ground(double x)
{
    for (int i = 1; i < 5; ++i)
        if (x <= SLOPE[i].x)
            return SLOPE[i - 1].y + (SLOPE[i].y - SLOPE[i - 1].y) * (x - SLOPE[i - 1].x) / (SLOPE[i].x - SLOPE[i - 1].x);
    return SLOPE[4].y;
}

struct Junction
{
    std::string what;
    std::vector<Fence> lines;   // barriers, inelastic as a new document's
    bool drop;                  // rocks dropped 3 m over the V at dropX, else thrown from the seeder's line
    double dropX, dropY, minimumVelocity;
};

std::vector<Junction> Junctions()
{
    std::vector<Junction> out;
    const double px = 40.0, py = Ground(40.0);
    // A post at x = 40, its top leaning downhill (positive) or uphill, and a
    // roof from the ground at x = 30 resting on it.
    auto post = [&](double leanDeg, double along) {
        const double lean = leanDeg * PI / 180.0;
        return CVector2D(px + along * std::sin(lean), py + along * std::cos(lean));
    };
    for (const double lean : {-8.0, 0.0, 11.0})
        for (const double up : {1.0, 2.0, 3.0})
        {
            const CVector2D top = post(lean, 3.5), rest = post(lean, up);
            out.push_back({"lean-to, post leaning " + std::to_string(lean) + ", roof resting " + std::to_string(up) +
                               " m up",
                           {{px, py, top.x, top.y}, {30.0, Ground(30.0), rest.x, rest.y}}, false, 0, 0, 0.1});
        }
    out.push_back({"shelf on a post", {{px, py, px, py + 4.0}, {px, py + 2.5, 36.0, py + 2.7}}, false, 0, 0, 0.1});
    const CVector2D top = post(11.0, 3.5), rest = post(11.0, 2.0);
    out.push_back({"T", {{px, py, top.x, top.y}, {36.0, Ground(36.0), rest.x, rest.y}}, false, 0, 0, 0.1});
    out.push_back({"V between roof and post, a fence below",
                   {{px, py, top.x, top.y}, {30.0, Ground(30.0), rest.x, rest.y}, {60.0, Ground(60.0), 60.0, Ground(60.0) + 3.0}},
                   true, rest.x - 0.05, rest.y + 3.0, 0.001});
    return out;
}

struct Outcome
{
    std::vector<int> hits;
    std::vector<CVector2D> ends;
    int capped = 0;
};

// 150 rocks of one case with the whole model moved by (dx, dy), given as
// the compute gives it: in the frame of the slope's first vertex. With a
// scatter, every slope vertex moved at random for every rock, the move given
// in that frame, the barriers carried with the ground.
Outcome Throw(const Junction& c, double dx, double dy, double scatter)
{
    RecordingEngine engine;
    engine.SetMetricUnits();
    engine.SetMinimumVelocity(c.minimumVelocity);
    engine.SetModelFrame(SLOPE[0].x + dx, SLOPE[0].y + dy);
    SeedRandom(190274);
    auto setSlope = [&](const double* moved) {
        engine.ClearSlope();
        for (int i = 0; i < 5; ++i)
            engine.AddSlopeSegment(SLOPE[i].x + dx, SLOPE[i].y + dy, SLOPE[i].rn, 0.04, SLOPE[i].rt, 0.04,
                                   SLOPE[i].phi, 2.0, 0.0, moved[2 * i], moved[2 * i + 1]);
    };
    const double none[10] = {};
    setSlope(none);
    for (const Fence& f : c.lines)
        engine.AddBarrier(f.fx + dx, f.fy + dy, f.tx + dx, f.ty + dy, 0.0, nullptr, false, 0.0, 0.0, 0.0, 0.0, true);
    if (scatter > 0.0)
        engine.AnchorBarriersToSlope();
    CNormalVariable where(0.5, 0.3, 0.0, 1.0), speed(0.5, 0.25, -DBL_MAX, DBL_MAX),
        shift(0.0, scatter, -DBL_MAX, DBL_MAX), mass(200.0, 40.0, 1.0, 1e9);
    Outcome out;
    out.hits.assign(c.lines.size(), 0);
    for (int r = 0; r < 150; ++r)
    {
        if (scatter > 0.0)
        {
            double moved[10];
            for (double& m : moved)
                m = shift.Sample();
            setSlope(moved);
        }
        const double a = where.Sample(), v = speed.Sample();
        const double x = c.drop ? c.dropX + (a - 0.5) * 0.1 : 2.0 + 14.0 * a;
        const double y = c.drop ? c.dropY : 40.5 - 6.5 * a;
        const int result = engine.Throw(x + dx, y + dy, c.drop ? 0.0 : v, 0.0, mass.Sample());
        out.capped += result == ENGINE_TIME_LIMIT;
        for (const EngineEvent& e : engine.Of(EngineEvent::Barrier))
            ++out.hits[e.index];
        const std::vector<EngineEvent> ends = engine.Of(EngineEvent::End);
        out.ends.emplace_back(ends.empty() ? 0.0 : ends[0].x0 - dx, ends.empty() ? 0.0 : ends[0].y0 - dy);
    }
    return out;
}

// A slope falling from a level top at x = 0 to a level foot at x = 20 at the
// given grade, for the buried posts and roofs below.
struct SteepSlope
{
    double tanA;
    explicit SteepSlope(double slopeDeg) : tanA(std::tan(slopeDeg * PI / 180.0)) {}
    double Ground(double x) const { return x <= 0.0 ? 100.0 : 100.0 - std::min(x, 20.0) * tanA; }
    void SetUp(RecordingEngine& engine) const
    {
        engine.SetMetricUnits();
        engine.SetMinimumVelocity(0.01);
        engine.SetSlope({{-20, 100}, {0, 100}, {20, Ground(20.0)}, {80, Ground(20.0)}}, 0.35, 0.85, 30.0);
    }
};
} // namespace

// A rock sliding down a roof to the end that rests on its post meets the post
// there because it rests on it, not by the sign of a distance of the last
// digits, which changes when the model is moved: the post was hit by hundreds
// of rocks at one shift and by none at another. Nor does the junction's
// rounding grow into a loop at map coordinates.
TEST(EngineJunction, TouchingBarriersGiveTheSameRocksWhereverTheModelLies)
{
    struct Shift
    {
        double dx, dy;
    };
    const Shift SHIFTS[] = {{0.0, 0.1}, {0.0, 1500.0}, {0.0, 10000.0}, {600000.0, 5000000.0}};
    for (const Junction& c : Junctions())
        for (const double scatter : {0.0, 0.05})
        {
            const Outcome origin = Throw(c, 0.0, 0.0, scatter);
            for (const Shift& s : SHIFTS)
            {
                SCOPED_TRACE(c.what + ", vertices moved by " + std::to_string(scatter) + " m, model moved by (" +
                             std::to_string(s.dx) + ", " + std::to_string(s.dy) + ")");
                const Outcome moved = Throw(c, s.dx, s.dy, scatter);
                EXPECT_EQ(moved.hits, origin.hits);
                EXPECT_EQ(moved.capped, 0);
                double farthest = 0.0;
                for (size_t i = 0; i < origin.ends.size(); ++i)
                    farthest = std::max(farthest, moved.ends[i].DistanceTo(origin.ends[i].x, origin.ends[i].y));
                EXPECT_LT(farthest, 1e-3);
            }
        }
}


// A post leaning to within 7.5 mm of a fence's line, 0.2 degrees off parallel,
// lies along the fence rather than resting on it: nothing is carried on from
// its top through empty air, and no rock bouncing off the fence meets the post
// above its top (174 did, up to 1.75 m above it).
TEST(EngineJunction, APostNearlyAlongAFenceReachesNoHigherThanItsTop)
{
    RecordingEngine engine;
    engine.SetMetricUnits();
    engine.SetMinimumVelocity(0.1);
    engine.SetSlope({{0.0, 30.0}, {80.0, 0.0}}, 0.3, 0.8, 30.0);
    const double groundAt60 = 30.0 - 60.0 * 30.0 / 80.0;
    const double lean = 0.2 * PI / 180.0;
    const double topX = 60.0 - 0.0075, footX = topX - 2.0 * std::sin(lean);
    const double footY = 30.0 - footX * 30.0 / 80.0, topY = footY + 2.0 * std::cos(lean);
    engine.ClearBarriers();
    engine.AddBarrier(60.0, groundAt60, 60.0, groundAt60 + 4.0, 0.0, nullptr, false, 0.3, 0.0, 0.8, 0.0, true);
    engine.AddBarrier(footX, footY, topX, topY, 0.0, nullptr, false, 0.3, 0.0, 0.8, 0.0, true);
    int onPost = 0, abovePost = 0;
    for (int r = 0; r < 200; ++r)
    {
        // Thrown at the fence from up the slope, over the post's top and under it.
        ASSERT_EQ(engine.Throw(58.0, 10.5 + 0.01 * r, 4.0, 0.0, 100.0), ENGINE_OK);
        for (const EngineEvent& e : engine.Of(EngineEvent::Barrier))
            if (e.index == 1)
            {
                ++onPost;
                abovePost += e.y0 > topY + 1e-6;
            }
    }
    EXPECT_GT(onPost, 0);
    EXPECT_EQ(abovePost, 0);
}

// A roof whose end a file left a twentieth or a tenth of a millimetre off its
// post's line (six significant digits round by up to 0.05 mm), short of it or
// through it, still rests on it: rocks dropped into the V between the two do
// not slip through the gap into the space under the roof.
TEST(EngineJunction, ARoofRoundedOffItsPostStillRestsOnIt)
{
    RecordingEngine engine;
    engine.SetMetricUnits();
    engine.SetMinimumVelocity(0.01);
    engine.SetSlope({{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}}, 0.3, 0.8, 30.0);
    for (const double off : {-1e-4, -5e-5, 5e-5, 1e-4})   // positive: a gap on the roof's side
        for (const double rn : {0.0, 0.3})
        {
            SCOPED_TRACE("roof end " + std::to_string(off) + " m off the post's line, Rn " + std::to_string(rn));
            const double jx = 40.0 - off, jy = 21.0;
            engine.ClearBarriers();
            engine.AddBarrier(40.0, 19.0, 40.0, 22.5, 0.0, nullptr, false, rn, 0.0, rn > 0.0 ? 0.8 : 0.0, 0.0, true);
            engine.AddBarrier(30.0, 25.0, jx, jy, 0.0, nullptr, false, rn, 0.0, rn > 0.0 ? 0.8 : 0.0, 0.0, true);
            int under = 0;
            for (int r = 0; r < 200; ++r)
            {
                ASSERT_EQ(engine.Throw(jx - 0.002 - 0.0005 * r, jy + 2.5, 0.0, 0.0, 100.0), ENGINE_OK);
                const EngineEvent end = engine.Of(EngineEvent::End).at(0);
                const double roofY = 25.0 + (jy - 25.0) * (end.x0 - 30.0) / (jx - 30.0);
                under += end.x0 > 30.01 && end.x0 < 40.0 && end.y0 < roofY - 0.01;
            }
            EXPECT_EQ(under, 0);
        }
}

// A post drawn with its foot buried in a steep slope, leaning into it, and a
// roof resting on it that comes out of the ground: rocks dropped on the roof
// bounce in the tip of the wedge between the roof and the slope, where the
// roof throws them on into the ground, from a hair under it or over it (by
// less than the slope's outline can tell apart on the steepest slopes), and
// before they are back through the roof. They meet the ground there, or rest
// in the tip: none flies on under the slope onto the buried post and slides
// down it to its foot (some did, 1 to 4.5 m under the ground).
TEST(EngineJunction, NoRockGoesUnderTheSlopeFromTheTipOfARoofComingOutOfIt)
{
    constexpr int ROCKS = 400;
    const double lean = -20.0 * PI / 180.0;
    for (const double slopeDeg : {60.0, 70.0, 78.0, 84.0})
        for (const double roofDeg : {45.0, 60.0})
            for (const double buried : {1.0, 2.5})
                for (const double up : {0.5, 1.5})
                    for (const double beyond : {0.5, 2.0})
                    {
                        SCOPED_TRACE("slope " + std::to_string(slopeDeg) + ", roof at " + std::to_string(roofDeg) +
                                     ", foot " + std::to_string(buried) + " m under, roof resting " +
                                     std::to_string(up) + " m up, " + std::to_string(beyond) + " m out of the ground");
                        const SteepSlope slope(slopeDeg);
                        const auto ground = [&](double x) { return slope.Ground(x); };
                        RecordingEngine engine;
                        slope.SetUp(engine);
                        // The post from 10 m, leaning uphill; the roof from
                        // where it rests, up out of the slope.
                        const double fx = 10.0, fy = ground(10.0) - buried;
                        const double along = buried / std::cos(lean) + up;
                        const double jx = fx + along * std::sin(lean), jy = fy + along * std::cos(lean);
                        const double ca = std::cos(roofDeg * PI / 180.0), sa = std::sin(roofDeg * PI / 180.0);
                        const double out = (100.0 - jx * slope.tanA - jy) / (sa + ca * slope.tanA) + beyond;
                        const double rx = jx + out * ca, ry = jy + out * sa;
                        engine.ClearBarriers();
                        engine.AddBarrier(fx, fy, fx + (along + 2.0) * std::sin(lean),
                                          fy + (along + 2.0) * std::cos(lean), 0.0, nullptr, false, 0.4, 0.0, 0.85, 0.0,
                                          true);
                        engine.AddBarrier(rx, ry, jx, jy, 0.0, nullptr, false, 0.4, 0.0, 0.85, 0.0, true);
                        int under = 0;
                        for (int r = 0; r < ROCKS; ++r)
                        {
                            const double u = (r + 0.5) / ROCKS, x = jx - 0.3 + (rx - jx + 0.6) * u;
                            ASSERT_EQ(engine.Throw(x, std::max(ground(x), ry) + 2.0 + u, 0.0, 0.0, 200.0), ENGINE_OK);
                            for (const EngineEvent& e : engine.events)
                                under += e.kind != EngineEvent::Location && ground(e.x0) - e.y0 > 0.01;
                        }
                        EXPECT_EQ(under, 0);
                    }
}

// A post leaning 8 degrees toward the roof that rests on it 1 m up, bouncing
// barriers, the model at a northing of 5,000,000 (given to the engine as it
// lies, with no frame of its own): 1,000 rocks dropped 3 m over the V between
// the roof and the post. Rocks in the V went between the post and the roof
// until the move cap (4 and 5 rocks, some 100,000 post hits each, none at
// the origin, on the code before the model's own frame and the junctions
// decided once).
TEST(EngineJunction, NoRockBouncesInTheVBetweenARoofAndItsPostUntilTheCap)
{
    const double lean = -8.0 * PI / 180.0, dy = 5000000.0;
    const double px = 40.0, py = 31.0 - 18.0 * 20.0 / 30.0;
    const double jx = px + std::sin(lean), jy = py + std::cos(lean);
    for (const double rn : {0.3, 0.6})
    {
        SCOPED_TRACE("Rn " + std::to_string(rn));
        RecordingEngine engine;
        SeedRandom(190274);
        engine.SetMetricUnits();
        engine.SetMinimumVelocity(0.001);
        engine.ClearSlope();
        for (const auto& v : std::vector<std::pair<double, double>>{{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}})
            engine.AddSlopeSegment(v.first, v.second + dy, 0.35, 0.04, 0.85, 0.04, 30.0, 2.0, 0.0);
        engine.ClearBarriers();
        engine.AddBarrier(px, py + dy, px + 3.5 * std::sin(lean), py + 3.5 * std::cos(lean) + dy, 0.0, nullptr, false,
                          rn, 0.0, 0.85, 0.0, true);
        engine.AddBarrier(30.0, 31.0 - 18.0 * 10.0 / 30.0 + dy, jx, jy + dy, 0.0, nullptr, false, rn, 0.0, 0.85, 0.0,
                          true);
        engine.AddBarrier(60.0, 13.0 - 10.0 * 8.0 / 30.0 + dy, 60.0, 13.0 - 10.0 * 8.0 / 30.0 + 3.0 + dy, 0.0, nullptr,
                          false, rn, 0.0, 0.85, 0.0, true);
        CNormalVariable where(0.0, 0.3, -1.0, 1.0);
        int capped = 0;
        for (int r = 0; r < 1000; ++r)
            capped += engine.Throw(jx - 0.05 + where.Sample(), jy + 3.0 + dy, 0.0, 0.0, 200.0) == ENGINE_TIME_LIMIT;
        EXPECT_EQ(capped, 0);
    }
}

// A roof resting on a post drawn buried in a steep slope, the roof lying
// under the ground but for its upper end, which touches the slope: a rock
// that meets that end slid down the buried roof to the post and ended metres
// under the ground. Only the part of a barrier over the ground can carry a
// rock; a rock on the slope goes on on the slope.
TEST(EngineJunction, NoRockSlidesDownTheBuriedPartOfARoof)
{
    for (const double roofDeg : {10.0, 45.0, 80.0})
        for (const double slopeDeg : {60.0, 70.0, 78.0, 84.0})
            for (const double buried : {0.5, 1.5, 2.5})
                for (const double leanDeg : {-20.0, 0.0, 15.0})
                    for (const double up : {0.5, 1.5, 3.0})
                        for (const double beyond : {-0.00005, 0.0, 0.00005, 0.05})
                        {
                            SCOPED_TRACE("roof at " + std::to_string(roofDeg) + ", slope " + std::to_string(slopeDeg) +
                                         ", foot " + std::to_string(buried) + " m under, lean " +
                                         std::to_string(leanDeg) + ", roof resting " + std::to_string(up) +
                                         " m up, end " + std::to_string(beyond) + " m out of the ground");
                            const double lean = leanDeg * PI / 180.0;
                            const SteepSlope slope(slopeDeg);
                            const auto ground = [&](double x) { return slope.Ground(x); };
                            RecordingEngine engine;
                            slope.SetUp(engine);
                            const double fx = 10.0, fy = ground(10.0) - buried;
                            const double jx = fx + up * std::sin(lean), jy = fy + up * std::cos(lean);
                            if (!(ground(jx) - jy > 0.05))
                                continue;   // the roof must rest on the post's buried part
                            // The roof from where it rests up to the slope (and the
                            // given distance beyond).
                            const double ca = std::cos(roofDeg * PI / 180.0), sa = std::sin(roofDeg * PI / 180.0);
                            const double out = (100.0 - jx * slope.tanA - jy) / (sa + ca * slope.tanA) + beyond;
                            const double rx = jx + out * ca, ry = jy + out * sa;
                            engine.ClearBarriers();
                            engine.AddBarrier(fx, fy, fx + (up + buried + 2.0) * std::sin(lean),
                                              fy + (up + buried + 2.0) * std::cos(lean), 0.0, nullptr, false, 0.4, 0.0,
                                              0.85, 0.0, true);
                            engine.AddBarrier(rx, ry, jx, jy, 0.0, nullptr, false, 0.4, 0.0, 0.85, 0.0, true);
                            int under = 0;
                            double deepest = 0.0;
                            for (int r = 0; r < 40; ++r)
                            {
                                const double u = (r + 0.5) / 40.0, x = rx - 4.0 + 4.3 * u;
                                ASSERT_EQ(engine.Throw(x, ground(x) + 0.5 + u, 0.0, 0.0, 200.0), ENGINE_OK);
                                for (const EngineEvent& e : engine.events)
                                    if (e.kind != EngineEvent::Location && ground(e.x0) - e.y0 > 0.01)
                                    {
                                        ++under;
                                        deepest = std::max(deepest, ground(e.x0) - e.y0);
                                    }
                            }
                            EXPECT_EQ(under, 0) << "deepest " << deepest << " m";
                        }
}

// A shelf drawn level, coming out of the slope and resting on a post: where
// it comes out of the ground and where it meets the post are worked out in
// the engine, to the last digits, and those differ wherever the model lies.
// A rock that comes to rest on the shelf rests where it is: level is decided
// by what the model can tell, not by two heights equal to the last digit.
// Rocks used to slide to one end at some positions and stay at others.
TEST(EngineJunction, ARockComesToRestOnALevelShelfWhereverTheModelLies)
{
    const double px = 40.0, py = Ground(40.0);
    const double shifts[][2] = {{0.0, 0.1}, {0.1, 0.0}, {0.0, 1500.0}, {0.0, 10000.0}, {600000.0, 5000000.0}};
    auto ends = [&](double lean, double up, double dx, double dy) {
        const double l = lean * PI / 180.0;
        const double rx = px + up * std::sin(l), ry = py + up * std::cos(l);
        RecordingEngine engine;
        engine.SetMetricUnits();
        engine.SetMinimumVelocity(0.1);
        engine.SetModelFrame(SLOPE[0].x + dx, SLOPE[0].y + dy);
        SeedRandom(190274);
        engine.ClearSlope();
        for (const SlopeVertex& v : SLOPE)
            engine.AddSlopeSegment(v.x + dx, v.y + dy, v.rn, 0.04, v.rt, 0.04, v.phi, 2.0, 0.0);
        engine.ClearBarriers();
        engine.AddBarrier(px + dx, py + dy, px + 3.5 * std::sin(l) + dx, py + 3.5 * std::cos(l) + dy, 0.0, nullptr,
                          false, 0.0, 0.0, 0.0, 0.0, true);
        // From under the slope at x = 33, level, to the post.
        engine.AddBarrier(33.0 + dx, ry + dy, rx + dx, ry + dy, 0.0, nullptr, false, 0.0, 0.0, 0.0, 0.0, true);
        std::vector<CVector2D> out;
        for (int r = 0; r < 20; ++r)
        {
            EXPECT_EQ(engine.Throw(36.0 + 0.17 * r + dx, ry + 0.3 + dy, r % 2 ? 0.5 : -0.5, 0.0, 200.0), ENGINE_OK);
            const std::vector<EngineEvent> end = engine.Of(EngineEvent::End);
            out.emplace_back(end.empty() ? 0.0 : end[0].x0 - dx, end.empty() ? 0.0 : end[0].y0 - dy);
        }
        return out;
    };
    for (const double lean : {-8.0, -3.0, 3.0, 7.0, 11.0, 17.0})
        for (const double up : {2.5, 2.7, 3.1, 3.3})
        {
            const std::vector<CVector2D> atOrigin = ends(lean, up, 0.0, 0.0);
            for (const auto& s : shifts)
            {
                SCOPED_TRACE("post leaning " + std::to_string(lean) + ", shelf " + std::to_string(up) +
                             " m up, moved by (" + std::to_string(s[0]) + ", " + std::to_string(s[1]) + ")");
                const std::vector<CVector2D> moved = ends(lean, up, s[0], s[1]);
                for (size_t r = 0; r < moved.size(); ++r)
                    EXPECT_LT(moved[r].DistanceTo(atOrigin[r].x, atOrigin[r].y), 1e-6) << "rock " << r;
            }
        }
}
