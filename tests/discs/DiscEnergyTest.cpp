// No disc gains energy, whatever it meets: a light disc pressed between a
// wall and a much heavier disc (a drop onto it, on the ground, in the corner
// of a fence, on a level barrier) must not be shot out. Every state of every
// step is watched: the discs' total energy (kinetic, rotational and
// potential) never rises above its start by more than a small tolerance, and
// no disc's centre ever goes under the slope or across a barrier.
#include "tests/discs/ThrowDiscsFixture.h"

#include <map>
#include "dem/DiscRunContext.h"

namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kPoundsPerKilogram = 1.0 / 0.45359237;

// Whether the segments ab and cd cross.
bool Crosses(CVector2D a, CVector2D b, CVector2D c, CVector2D d)
{
    auto side = [](CVector2D p, CVector2D q, CVector2D s) { return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x); };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    return ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0));
}

// Watches every state a Throw Discs run hands out: the total energy at each
// step against the start of its throw (a dependent throw starts its time
// again with its new discs), each disc's way against the slope and the
// barriers, and the discs' start: clear of each other.
struct EnergyWatch {
    double gravity = 9.81, datum = 0;
    const CTalusimSlope* slope = nullptr;
    std::vector<std::pair<CVector2D, CVector2D>> barriers;

    // Of the throw that came nearest to gaining energy.
    double start = -1, highest = -HUGE_VAL, highestAt = 0;
    double throwStart = -1, throwHighest = -HUGE_VAL, throwHighestAt = 0;
    double stepTime = -1, stepEnergy = 0;
    int states = 0, throws = 0;
    std::map<int, CVector2D> last;
    std::vector<DiscFrame> starting;   // the discs of a throw's first step
    std::string fault;

    void Watch(int track, const DiscFrame& f)
    {
        ++states;
        if (f.time != stepTime)
            EndStep(f.time);
        // The case writer's discs: inertia 0.15 m r^2.
        const double inertia = 0.15 * f.mass * f.radius * f.radius;
        stepEnergy += 0.5 * f.mass * (f.vx * f.vx + f.vy * f.vy) + 0.5 * inertia * f.vtheta * f.vtheta
                      + f.mass * gravity * (f.y - datum);
        if (throwStart < 0)
            starting.push_back(f);
        const CVector2D p(f.x, f.y);
        if (fault.empty() && slope && Below(p))
            fault = "disc " + std::to_string(track) + " under the slope at t = " + std::to_string(f.time);
        const auto was = last.find(track);
        if (was != last.end())
            for (const auto& b : barriers)
                if (fault.empty() && Crosses(was->second, p, b.first, b.second))
                    fault = "disc " + std::to_string(track) + " across a barrier at t = " + std::to_string(f.time);
        last[track] = p;
    }
    void EndStep(double nextTime)
    {
        if (stepTime >= 0) {
            if (throwStart < 0) {
                ++throws;
                throwStart = stepEnergy;
                throwHighest = -HUGE_VAL;
                CheckClear();
            }
            if (stepEnergy > throwHighest) {
                throwHighest = stepEnergy;
                throwHighestAt = stepTime;
            }
            if (start < 0 || throwHighest - 1.01 * throwStart > highest - 1.01 * start) {
                start = throwStart;
                highest = throwHighest;
                highestAt = throwHighestAt;
            }
        }
        if (nextTime < stepTime) {
            throwStart = -1;
            starting.clear();
        }
        stepTime = nextTime;
        stepEnergy = 0;
    }
    void CheckClear()
    {
        for (size_t i = 0; i < starting.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const DiscFrame &a = starting[i], &b = starting[j];
                const double reach = a.radius + b.radius;
                if (fault.empty() && std::hypot(a.x - b.x, a.y - b.y) < reach * (1 - 1e-6))
                    fault = "two discs start overlapping in throw " + std::to_string(throws);
            }
    }
    bool Below(CVector2D p) const
    {
        for (int i = 1; i < slope->GetVertexCount(); ++i) {
            const CPolyVertex a = slope->GetVertex(i - 1), b = slope->GetVertex(i);
            if (p.x >= a.x && p.x <= b.x && a.x != b.x)
                return p.y < a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
        }
        return false;
    }
};

}  // namespace

// Throws the document's discs with every state watched, and expects the
// energy never to rise by more than 1 % of the start's (plus a hair for
// rounding) and no disc's centre under the slope or across a barrier.
struct DiscEnergyTest : ThrowDiscsTest {
    void ExpectNoGain(double g, double metre, double mass, const std::vector<CTalusimBarrier*>& walls)
    {
        EnergyWatch watch;
        watch.gravity = g;
        watch.slope = doc->GetSlope();
        for (CTalusimBarrier* b : walls)
            watch.barriers.emplace_back(b->GetStartPoint(), b->GetEndPoint());
        SetThrowDiscsFrameWatchForTest([&](int track, const DiscFrame& f) { watch.Watch(track, f); });
        MessageBoxRecorder boxes;
        std::string error;
        const bool thrown = ThrowDiscs(doc.get(), &error);
        SetThrowDiscsFrameWatchForTest(nullptr);
        ASSERT_TRUE(thrown) << error;
        watch.EndStep(HUGE_VAL);
        ASSERT_GT(watch.states, 100);
        // Energy may go through damping and friction; it never comes from nowhere.
        EXPECT_LE(watch.highest, 1.01 * watch.start + 1e-9 * mass * g * metre)
            << "start " << watch.start << ", highest " << watch.highest << " at t = " << watch.highestAt;
        EXPECT_TRUE(watch.fault.empty()) << watch.fault;
    }
};

// The table: light discs of 20 kg under discs 1 to 1,000 times heavier,
// dropped from 0 to 100 m onto them where they rest on the ground at the foot
// of a 30 degree face, in the corner of a 3 m fence, or on a level barrier,
// in metres and kilograms or in feet and pounds. A drop's height is given as
// the speed it gives (the heavy disc starts just above the light one with
// it), so that each case takes little simulated time.
TEST_F(DiscEnergyTest, NoDiscGainsEnergyPressedBetweenAWallAndAHeavierDisc)
{
    enum Place { kGround, kFence, kRoof };
    struct Case {
        Place place;
        double ratio, drop;
        bool metric;
    };
    const Case cases[] = {
        {kGround, 1, 0, true},      {kGround, 10, 100, false},  {kGround, 100, 60, true},
        {kGround, 1000, 100, true}, {kGround, 1000, 0, false},  {kFence, 1, 100, true},
        {kFence, 10, 0, true},      {kFence, 100, 60, true},    {kFence, 100, 100, false},
        {kFence, 1000, 60, true},   {kRoof, 1, 60, false},      {kRoof, 10, 100, true},
        {kRoof, 100, 0, true},      {kRoof, 1000, 100, true},   {kRoof, 1000, 10, false},
    };
    const char* places[] = {"on the ground", "in a fence's corner", "on a level barrier"};
    for (const Case& c : cases) {
        const std::string what = std::string(places[c.place]) + ", 1 to " + std::to_string(int(c.ratio)) + ", "
                                 + std::to_string(int(c.drop)) + " m, " + (c.metric ? "metric" : "feet and pounds");
        SCOPED_TRACE(what);
        Fresh();
        doc->SetMetric(c.metric);
        const double L = c.metric ? 1.0 : kFeetPerMetre, kg = c.metric ? 1.0 : kPoundsPerKilogram;
        const double g = c.metric ? 9.81 : 32.0;
        const double light = 20, heavy = 20 * c.ratio;
        const double rl = RadiusOf(light), rh = RadiusOf(heavy);
        // A 30 degree face running into flat ground.
        const double foot = 20 / std::tan(30 * kPi / 180);
        for (const auto& p : {std::pair{0.0, 20.0}, {foot, 0.0}, {foot + 30, 0.0}})
            doc->GetSlope()->AddVertexWithMaterial(p.first * L, p.second * L, dull);
        CVector2D rest;   // where the light disc rests, in metres
        std::vector<CTalusimBarrier*> walls;
        if (c.place == kGround) {
            rest = CVector2D(foot + 5, rl);
        } else if (c.place == kFence) {
            walls.push_back(Barrier((foot + 8) * L, 0, (foot + 8) * L, 3 * L));
            rest = CVector2D(foot + 8 - rl, rl);
        } else {
            walls.push_back(Barrier((foot + 2) * L, 3 * L, (foot + 12) * L, 3 * L));
            rest = CVector2D(foot + 7, 3 + rl);
        }
        Seeder(rest.x * L, rest.y * L, 0.0, light * kg);
        // The heavy disc comes down a little off the light one's top, towards
        // the fence where there is one (and clear of it), at the speed of its
        // drop.
        const double fence = c.place == kFence ? foot + 8 : HUGE_VAL;
        const double off = std::max(0.3 * rl, rest.x + rh - fence), gap = 0.05;
        const double cx = rest.x - off;
        const double cy = rest.y + std::sqrt((rl + rh) * (rl + rh) - off * off) + gap;
        CTalusimRaker* falling = Seeder(cx * L, cy * L, 0.0, heavy * kg);
        falling->SetVelocity(0.0, 0.0, -std::sqrt(2 * 9.81 * c.drop) * L, 0.0);
        doc->GetDiscParameters().SetEndTime(0.5);

        ExpectNoGain(g, L, (light + heavy) * kg, walls);
    }
}

// A light disc rolls down a 30 degree face and comes to rest against a 3 m
// fence on the flat below, 1 m from the foot; a disc a hundred times
// heavier, dropped 60 m onto the face near its foot, rolls into it there.
// The light disc stays where it was pressed, on its side of the fence and
// on the ground (it once crossed the fence's line and left through the
// ground at kilometres a second).
TEST_F(DiscEnergyTest, ALightDiscPressedIntoAFenceByAHeavyOneStaysThere)
{
    const double rise = std::tan(30 * kPi / 180), foot = 20 / rise;
    Slope({{0, 20}, {foot, 0}, {foot + 30, 0}});
    CTalusimBarrier* fence = Barrier(foot + 1, 0, foot + 1, 3);
    Seeder(10, 20 - 10 * rise + 1, 0.0, 20);
    Seeder(32, 20 - 32 * rise + 60, 0.0, 2000);
    doc->GetDiscParameters().SetEndTime(5);
    ExpectNoGain(9.81, 1, 2020, {fence});
    ASSERT_EQ(doc->GetEndPointCount(), 2);
    const CVector2D end = doc->GetEndPoint(0);
    EXPECT_GT(end.x, foot - 3);
    EXPECT_LT(end.x, foot + 1);
    EXPECT_GT(end.y, 0);
}

// Discs that start in each other: two seeders closer than two radii, one
// inside a heavier disc's seeder, three at one point, and a dependent throw
// whose disc carried from the throw before lies at the seeder. Each disc
// starts clear of the discs placed before it (once they pushed each other
// apart with many times the run's energy), and none gains energy after.
TEST_F(DiscEnergyTest, NoDiscGainsEnergyFromStartingInAnother)
{
    struct Case {
        const char* what;
        std::function<void()> build;
        double mass;
        bool metric = true;
    };
    const double rl = RadiusOf(20), rh = RadiusOf(2000);
    const Case cases[] = {
        {"two equal seeders a radius apart on the ground",
         [&] {
             Slope({{0, 0}, {20, 0}});
             Seeder(5, rl, 0.0, 20);
             Seeder(5 + rl, rl, 0.0, 20);
         },
         40},
        {"a light seeder a tenth of its radius from a heavy one's, in feet and pounds",
         [&] {
             const double L = kFeetPerMetre, kg = kPoundsPerKilogram;
             Slope({{0, 0}, {20 * L, 0}});
             Seeder(5 * L, (rh + 0.5) * L, 0.0, 2000 * kg);
             Seeder((5 + 0.1 * rl) * L, (rh + 0.5) * L, 0.0, 20 * kg);
         },
         2020 * kPoundsPerKilogram, false},
        {"three seeders a hair apart",
         [&] {
             Slope({{0, 0}, {20, 0}});
             for (double dx : {0.0, 0.001, 0.002})
                 Seeder(5 + dx, 1, 0.0, 20);
         },
         60},
        {"a dependent throw whose carried disc lies at the seeder",
         [&] {
             // The first disc rolls down the gentle ground into the corner
             // of a fence and rests there, where the second throw's disc
             // would start.
             Slope({{0, 1}, {10, 0}, {20, 0}});
             Barrier(10, 0, 10, 3);
             Seeder(10 - 1.3 * rl, 0.13 * rl + 1.1 * rl, 0.0, 20);
             doc->GetDiscParameters().SetIndependent(false);
             doc->m_nRocks = 2;
         },
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        doc->SetMetric(c.metric);
        const double L = c.metric ? 1.0 : kFeetPerMetre;
        c.build();
        doc->GetDiscParameters().SetEndTime(1);
        std::vector<CTalusimBarrier*> walls;
        for (CTalusimBarrier* b : CollectAs<CTalusimBarrier>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_BARRIER,
                                                             GROUP_BARRIER))
            walls.push_back(b);
        ExpectNoGain(c.metric ? 9.81 : 32.0, L, c.mass, walls);
    }
}

// New DEM Simulation: elements that start in each other or in a wall. Each
// starts clear of the walls and the elements before it (once the springs of
// their overlaps threw them apart), and the elements' energy never rises
// after. Their spins start at 0 and the results keep no spin, so the energy
// watched is that of their centres: never more than the whole.
TEST_F(DiscEnergyTest, NoDemElementGainsEnergyFromStartingInAnotherOrInAWall)
{
    struct Case {
        const char* what;
        std::vector<CVector2D> seeders;
        bool flat;
    };
    const Case cases[] = {
        {"two disks a radius apart above a collector", {{5, 1}, {5.2, 1}}, true},
        {"a disk whose seeder lies on a collector", {{5, 0}}, true},
        {"three disks a hair apart", {{5, 1}, {5.001, 1}, {5.002, 1}}, true},
        {"two spheres at one point", {{5, 1}, {5, 1}}, false},
    };
    const double radius = 0.2, mass = 50, g = 9.81;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        doc->GetDiscParameters().Set2DSimulation(c.flat);
        doc->GetDiscParameters().SetEndTime(1);
        Barrier(0, 0, 10, 0)->SetGroupId(GROUP_COLLECTOR);
        for (const CVector2D& p : c.seeders)
            Seeder(p.x, p.y, 0.0, mass)->SetRadius(radius, 0.0);
        MessageBoxRecorder boxes;
        RunDemSimulation(doc.get(), "no geometry");
        EXPECT_TRUE(boxes.messages.empty());
        const auto* results = dynamic_cast<CDiscEnt*>(doc->GetDiscEntity());
        ASSERT_NE(results, nullptr);
        const size_t frames = results->GetTrack(1).size();
        ASSERT_GT(frames, 50u);
        auto energy = [&](size_t k) {
            double e = 0;
            for (size_t t = 1; t <= c.seeders.size(); ++t) {
                const CDiscStateRecord& s = results->GetTrack(static_cast<int>(t))[k];
                e += 0.5 * s.mass * (s.vx * s.vx + s.vy * s.vy) + s.mass * g * s.y;
            }
            return e;
        };
        for (size_t t = 1; t <= c.seeders.size(); ++t) {
            const CDiscStateRecord& a = results->GetTrack(static_cast<int>(t))[0];
            if (c.flat)
                EXPECT_GE(a.y, radius * (1 - 1e-6)) << "element " << t << " starts in the collector";
            for (size_t u = 1; u < t; ++u) {
                const CDiscStateRecord& b = results->GetTrack(static_cast<int>(u))[0];
                EXPECT_GE(std::hypot(a.x - b.x, a.y - b.y), 2 * radius * (1 - 1e-6)) << t << " starts in " << u;
            }
        }
        const double start = energy(0);
        double highest = start;
        size_t at = 0;
        for (size_t k = 1; k < frames; ++k)
            if (energy(k) > highest) {
                highest = energy(k);
                at = k;
            }
        EXPECT_LE(highest, 1.01 * start + 1e-9 * mass * c.seeders.size() * g)
            << "start " << start << ", highest " << highest << " at frame " << at;
    }
}
