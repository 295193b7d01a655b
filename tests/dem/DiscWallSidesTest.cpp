// A wall touched on one face: a contact begins at that face, so a ball that
// comes to it from behind passes through untouched and gains nothing; a ball
// that meets it from the front never passes through, however fast it comes
// or however deep it is pressed; and a run cut into many analyses begins no
// contact that one analysis would not.
#include "DiscCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Distance of a point in front of a wall's face (below 0: behind its line).
double InFront(const disc::WallLine& w, double x, double y)
{
    return -((x - w.cx) * w.P() + (y - w.cy) * w.Q());
}

// The classic C library's generator, for fixed scatters of balls.
struct Scatter {
    unsigned state = 1;
    double Next()   // 0 to 1
    {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7fff) / 32767.0;
    }
};

struct WallRun {
    explicit WallRun(const DiscCaseBuilder& c, int storeEvery = 1) : loaded(c)
    {
        loaded.disc.m_context.document = &doc;
        loaded.disc.SetStorage(1, storeEvery);
    }
    bool Go(double dt, double end) { return loaded.disc.Analyse(dt, end); }
    double Estimate() { return loaded.disc.EstimateTimeStep(false); }
    disc::Ball& Ball(int i) { return loaded.disc.Model().balls[i]; }
    LoadedDisc loaded;
    RecordingDiscDocument doc;
};

}  // namespace

// A ball behind a one-faced wall, moving towards its face's side: set down
// clear behind it, or set down already across the line (its centre behind
// it, or just on the face's side). It crosses untouched, at the speed it came
// with, at any speed and wall angle. It used to be caught a radius deep and
// thrown out at about 431 m/s whatever its speed.
TEST(DiscWallSides, ABallComingFromBehindGainsNothing)
{
    const double r = 0.05, m = 0.2, k = 1e5;
    for (double degrees : {0.0, 30.0, 90.0, 135.0})
        for (double speed : {0.01, 0.1, 1.0, 10.0})
            for (double behind : {2.2 * r, 1.5 * r, 0.99 * r}) {   // the centre's distance behind the line
                SCOPED_TRACE(testing::Message() << degrees << " degrees, " << speed << " m/s, " << behind / r
                                                << " radii behind");
                const double a = degrees * kPi / 180, cw = std::cos(a), sw = std::sin(a);
                // The face's side is the left of the wall's direction: normal (-sw, cw).
                const double nx = -sw, ny = cw;
                DiscCaseBuilder c;
                c.dntol = 0.005;
                c.wallProps = {k, 0.5 * k, 0, 0, 0, 0.5, 0};
                c.Wall(-3 * cw, -3 * sw, 3 * cw, 3 * sw);
                c.Ball(-behind * nx + 0.3 * cw, -behind * ny + 0.3 * sw, r, m, speed * nx, speed * ny);
                WallRun run(c, 1000);
                ASSERT_TRUE(run.loaded.loaded) << run.loaded.out.str();
                // Until it is clear of the face on the other side.
                ASSERT_TRUE(run.Go(5e-4, (behind + 1.1 * r) / speed)) << run.loaded.disc.m_context.error;
                const disc::Ball& b = run.Ball(1);
                EXPECT_GT(b.X() * nx + b.Y() * ny, r);
                EXPECT_NEAR(std::hypot(b.vx, b.vy), speed, 1e-9 * speed);
                EXPECT_EQ(b.vtheta, 0);
            }
}

// A ball set down pressed into a face, its centre on the face's side, is
// held by it: the start of a run is where a case's resting balls begin.
TEST(DiscWallSides, ABallSetDownPressedIntoAFaceIsHeld)
{
    const double r = 0.5, m = 2, k = 1e6, g = 9.81;
    DiscCaseBuilder c;
    c.dntol = 0.05;
    c.gravity = g;
    c.wallProps = {k, 0.5 * k, 0.05, 0.05, 0, 0.5, 0};
    c.Wall(-3, 0, 3, 0);
    c.Ball(0, r - 0.5 * m * g / k, r, m);   // in by half its resting overlap
    WallRun run(c, 1000);
    ASSERT_TRUE(run.loaded.loaded);
    ASSERT_TRUE(run.Go(1e-4, 2));
    EXPECT_NEAR(run.Ball(1).Y(), r - m * g / k, 0.01 * r);
}

// A column of 20 balls in the corner of an L-shaped wall whose upright face
// is lower than the column: the upper balls topple over its free end, land
// behind it and are pushed back through it from behind. The balls' energy
// (motion, spin and height) never rises above its start; it once went from
// 3 kJ to 257 kJ.
TEST(DiscWallSides, AColumnToppledOverTheFreeEndOfAnLShapedWallGainsNothing)
{
    const double r = 0.5, m = 100, k = 1e7, g = 9.81;
    DiscCaseBuilder c;
    c.dntol = 0.1;
    c.gravity = g;
    c.wallProps = {k, 0.5 * k, 0.02, 0.02, 0, 0.3, 0};
    c.ballBall = c.wallProps;
    c.Wall(-30, 0, 30, 0);   // the floor, under both sides of the upright face
    c.Wall(0, 3, 0, 0);      // the upright face, touched on its right (left of its downward direction)
    for (int i = 0; i < 20; ++i)
        c.Ball(r + (i % 2 == 0 ? 0.02 : 0.3), r + 2 * r * i + 0.001 * i, r, m, i >= 6 ? -0.5 : 0, 0);
    const double inertia = 0.5 * m * r * r;
    auto energy = [&](double y, double vx, double vy, double vtheta) {
        return 0.5 * m * (vx * vx + vy * vy) + 0.5 * inertia * vtheta * vtheta + m * g * y;
    };
    WallRun run(c, 200);
    ASSERT_TRUE(run.loaded.loaded) << run.loaded.out.str();
    double start = 0;
    for (int i = 1; i <= 20; ++i) {
        const disc::Ball& b = run.Ball(i);
        start += energy(b.Y(), b.vx, b.vy, b.vtheta);
    }
    ASSERT_TRUE(run.Go(2e-4, 6)) << run.loaded.disc.m_context.error;
    ASSERT_EQ(run.doc.frames.size() % 20, 0u);
    double highest = 0;
    int behind = 0;
    for (size_t f = 0; f < run.doc.frames.size(); f += 20) {
        double e = 0;
        for (size_t i = f; i < f + 20; ++i) {
            const DiscFrame& d = run.doc.frames[i];
            e += energy(d.y, d.vx, d.vy, d.vtheta);
        }
        highest = std::max(highest, e);
    }
    for (int i = 1; i <= 20; ++i)
        behind += run.Ball(i).X() < 0;
    EXPECT_GT(behind, 0) << "no ball went over the free end";
    EXPECT_LE(highest, start * 1.001) << start;
}

// A ball that meets a face from the front is pushed back by it however fast
// it comes: balls thrown at floors, slopes, upright walls and overhangs, and
// walls driven into balls at rest, at the program's own time step and at
// fixed ones, from start points a few millimetres apart so that the ball is
// first seen at every depth into the face, or wholly past it. Elastic: no ball leaves faster
// than an elastic bounce sends it. A ball that moved more than the contact
// tolerance between two listings was first seen overlapping the face and
// went through it (a 1 kg ball at 30 m/s at the estimated step ended at
// y = -0.91 m, falling on at 30.4 m/s).
TEST(DiscWallSides, ABallThatMeetsAFaceFromTheFrontNeverPassesThrough)
{
    const double r = 0.1, m = 1, k = 1e6;
    struct Case {
        double degrees, speed;
        bool wallMoves;
    };
    std::vector<Case> cases;
    // At 1,500 m/s a ball, or a wall, moves past the ball's diameter in a
    // step: the ball would be wholly behind the face before it was seen to
    // touch it.
    for (double degrees : {0.0, 30.0, 90.0, 135.0})
        for (double speed : {10.0, 30.0, 55.0, 80.0, 1500.0})
            cases.push_back({degrees, speed, false});
    for (double degrees : {0.0, 30.0})
        for (double speed : {20.0, 40.0, 60.0, 80.0, 1500.0})
            cases.push_back({degrees, speed, true});
    int through = 0, runs = 0;
    for (const Case& c : cases)
        for (double step : {0.0, 1e-4, 2e-4})   // 0: the program's own estimate
            for (double phase : {0.0, 0.0031, 0.0057, 0.0083, 0.0119}) {
                SCOPED_TRACE(testing::Message() << (c.wallMoves ? "wall driven at " : "ball thrown at ") << c.speed
                                                << " m/s, wall at " << c.degrees << " degrees, step " << step
                                                << ", start " << phase);
                const double a = c.degrees * kPi / 180, cw = std::cos(a), sw = std::sin(a);
                const double nx = -sw, ny = cw;   // out of the face
                const double gap = 0.03 + phase;  // between the ball and the face at the start
                DiscCaseBuilder cb;
                cb.dntol = 0.005;
                cb.wallProps = {k, 0.5 * k, 0, 0, 0, 0, 0};
                cb.Wall(-3 * cw, -3 * sw, 3 * cw, 3 * sw);
                double vx = 0, vy = 0;
                if (c.wallMoves) {
                    cb.walls[0].vx = c.speed * nx;
                    cb.walls[0].vy = c.speed * ny;
                } else {
                    // Towards the face, and a little along it.
                    vx = -c.speed * nx + 0.3 * c.speed * cw;
                    vy = -c.speed * ny + 0.3 * c.speed * sw;
                }
                cb.Ball((r + gap) * nx, (r + gap) * ny, r, m, vx, vy);
                WallRun run(cb, 1000000);
                ASSERT_TRUE(run.loaded.loaded);
                const double dt = step > 0 ? step : run.Estimate();
                // To the face, through the bounce (a few milliseconds) and as far away again.
                ASSERT_TRUE(run.Go(dt, 2 * gap / c.speed + 0.006)) << run.loaded.disc.m_context.error;
                const disc::Ball& b = run.Ball(1);
                const disc::WallLine wall = run.loaded.disc.Model().walls[1].Line();
                const double out = InFront(wall, b.X(), b.Y());
                const double speed = std::hypot(b.vx, b.vy);
                // The wall's own speed sends a ball at rest off at twice it.
                const double most = c.wallMoves ? 2 * c.speed : std::hypot(c.speed, 0.3 * c.speed);
                EXPECT_GT(out, r);
                EXPECT_LE(speed, most * 1.01);
                through += !(out > 0);
                ++runs;
            }
    EXPECT_EQ(through, 0) << "of " << runs;
}

// Many fast elastic balls knocking each other about in a closed box and in a
// closed 20 degree wedge under gravity (every wall faces in): no ball leaves,
// and the balls' energy never rises. Balls knocked into a wall by others come
// at it at every depth; two once left a box of sixty through its floor at
// 270 m/s, and one a wedge of forty at 308 m/s.
TEST(DiscWallSides, FastElasticBallsStayInsideTheirWalls)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> corners;   // counter-clockwise: the faces look in
        int balls;
        double gravity, speed, step;
    };
    const double t = std::tan(10 * kPi / 180);
    const std::vector<std::array<double, 2>> box = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    const std::vector<std::array<double, 2>> wedge = {{0, 0}, {10 * t, 10}, {-10 * t, 10}};
    const Case cases[] = {
        {"box of 60", box, 60, 0, 60, 0},
        {"box of 60, fixed step", box, 60, 0, 60, 2e-4},
        {"wedge of 40", wedge, 40, 9.81, 60, 0},
    };
    const double r = 0.1, m = 1, k = 1e6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiscCaseBuilder cb;
        cb.dntol = 0.005;
        cb.gravity = c.gravity;
        cb.wallProps = {k, 0.5 * k, 0, 0, 0, 0, 0};
        cb.ballBall = cb.wallProps;
        const size_t n = c.corners.size();
        for (size_t i = 0; i < n; ++i)
            cb.Wall(c.corners[i][0], c.corners[i][1], c.corners[(i + 1) % n][0], c.corners[(i + 1) % n][1]);
        // Inside a polygon whose faces look in: in front of every face.
        auto inside = [&](double x, double y, double margin) {
            for (size_t i = 0; i < n; ++i) {
                const double ax = c.corners[i][0], ay = c.corners[i][1];
                const double ex = c.corners[(i + 1) % n][0] - ax, ey = c.corners[(i + 1) % n][1] - ay;
                if ((ex * (y - ay) - ey * (x - ax)) / std::hypot(ex, ey) < margin)
                    return false;
            }
            return true;
        };
        Scatter random;
        for (double y = 0.4; y < 10 && static_cast<int>(cb.balls.size()) < c.balls; y += 0.3)
            for (double x = -3; x < 3 && static_cast<int>(cb.balls.size()) < c.balls; x += 0.3)
                if (inside(x, y, 0.15)) {
                    const double a = 2 * kPi * random.Next(), v = c.speed * (0.2 + 0.8 * random.Next());
                    cb.Ball(x, y, r, m, v * std::cos(a), v * std::sin(a));
                }
        ASSERT_EQ(static_cast<int>(cb.balls.size()), c.balls);
        auto energy = [&](double y, double vx, double vy) { return 0.5 * m * (vx * vx + vy * vy) + m * c.gravity * y; };
        double start = 0;
        for (const auto& b : cb.balls)
            start += energy(b[1], b[4], b[5]);
        WallRun run(cb, 50);
        ASSERT_TRUE(run.loaded.loaded) << run.loaded.out.str();
        ASSERT_TRUE(run.Go(c.step > 0 ? c.step : run.Estimate(), 0.5)) << run.loaded.disc.m_context.error;
        int outside = 0;
        double highest = 0;
        ASSERT_EQ(run.doc.frames.size() % c.balls, 0u);
        for (size_t f = 0; f < run.doc.frames.size(); f += c.balls) {
            double e = 0;
            for (size_t i = f; i < f + c.balls; ++i) {
                const DiscFrame& d = run.doc.frames[i];
                e += energy(d.y, d.vx, d.vy);
                outside += !inside(d.x, d.y, 0);
            }
            highest = std::max(highest, e);
        }
        EXPECT_EQ(outside, 0);
        EXPECT_LE(highest, start * 1.01) << start;
    }
}

// A ball on a floor stays on it however hard it lands: weights from 0.3 to
// 3 times 2 kn r (a diameter's spring, past which the floor used to let go),
// dropped from resting on it to two radii above it, undamped to a damping
// ratio of 0.3. It sinks no deeper than its fall's energy takes it into the
// spring and rises no higher than it fell from; a ball at 0.8 of the old
// limit released touching the floor ended 36 m under it. Then a column of 20
// balls of 49 N on a floor that holds 1,000 N under one ball: it once fell
// to 408 m under the floor.
TEST(DiscWallSides, ABallPressedDeepIntoAFaceIsHeld)
{
    const double r = 0.1, k = 1e5, g = 9.81;
    for (double share : {0.3, 0.8, 0.99, 1.5, 3.0})
        for (double ratio : {0.0, 0.1, 0.3})
            for (double drop : {0.0, r, 2 * r}) {
                SCOPED_TRACE(testing::Message() << share << " of 2 kn r, damping ratio " << ratio << ", from "
                                                << drop / r << " radii");
                const double weight = share * 2 * k * r, m = weight / g;
                DiscCaseBuilder cb;
                cb.dntol = 0.005;
                cb.gravity = g;
                cb.wallProps = {k, 0, 2 * ratio * std::sqrt(m / k), 0, 0, 0, 0};
                cb.Wall(-3, 0, 3, 0);
                cb.Ball(0, r + drop, r, m);
                WallRun run(cb, 20);
                ASSERT_TRUE(run.loaded.loaded);
                ASSERT_TRUE(run.Go(run.Estimate(), 3)) << run.loaded.disc.m_context.error;
                // Undamped, the spring takes the fall's energy: (W / k)(1 + sqrt(1 + 2 k drop / W)) deep.
                const double rest = weight / k, deepest = rest * (1 + std::sqrt(1 + 2 * k * drop / weight));
                double lowest = HUGE_VAL, highest = -HUGE_VAL;
                for (const DiscFrame& f : run.doc.frames) {
                    lowest = std::min(lowest, f.y);
                    if (f.frame > 0)
                        highest = std::max(highest, f.y);
                }
                EXPECT_GE(lowest, r - deepest * 1.02 - 1e-3);
                EXPECT_LE(highest, r + drop + 1e-3);
                EXPECT_GT(run.Ball(1).Y(), r - deepest * 1.02 - 1e-3);
            }

    SCOPED_TRACE("a column of 20 balls");
    const double m = 49 / g, wallK = 1000 / (2 * r);
    DiscCaseBuilder cb;
    cb.dntol = 0.005;
    cb.gravity = g;
    cb.wallProps = {wallK, 0, 2 * std::sqrt(m / wallK), 0, 0, 0, 0};   // critical for the lowest ball
    cb.ballBall = {1e6, 0, 2 * 0.3 * std::sqrt(m / 2 / 1e6), 0, 0, 0, 0};
    cb.Wall(-3, 0, 3, 0);
    for (int i = 0; i < 20; ++i)
        cb.Ball(0, r + 2.001 * r * i, r, m);
    WallRun run(cb, 100);
    ASSERT_TRUE(run.loaded.loaded);
    ASSERT_TRUE(run.Go(run.Estimate(), 4)) << run.loaded.disc.m_context.error;
    double lowest = HUGE_VAL;
    for (const DiscFrame& f : run.doc.frames)
        lowest = std::min(lowest, f.y);
    // At rest the floor holds the column 980 N / kn deep; landing, no more than twice that.
    EXPECT_GT(lowest, r - 2 * 20 * 49 / wallK);
    EXPECT_NEAR(run.Ball(1).Y(), r - 20 * 49 / wallK, 0.1 * r);
}

// A run cut into analyses, each read from the case the one before left, as
// dependent Throw Discs runs them (the ball carried over after a new ball,
// so its number changes), goes as one analysis does. A ball a little behind
// a face, moving out through it, crosses at its own speed: each new analysis
// used to let every listed contact begin, and the ball went from 0.40 J to
// 423 J. A ball set down on a floor that holds it three diameters deep (its
// weight six times kn r) sinks to that depth and stays there: a new analysis
// does not list a wall so far off, and would drop it.
TEST(DiscWallSides, ARunCutIntoAnalysesBeginsNoNewContact)
{
    const double r = 0.1, m = 1, k = 1e6, v = 0.9, g = 9.81;
    for (bool deep : {false, true})
        for (int analyses : {1, 50}) {
            SCOPED_TRACE(testing::Message() << (deep ? "a heavy ball, " : "a ball moving out, ") << analyses
                                            << " analyses");
            const double heavy = 6 * k * r / g, rest = r - heavy * g / k, end = deep ? 3 : 0.2;
            DiscCaseBuilder cb;
            cb.dntol = 0.005;
            cb.gravity = deep ? g : 0;
            cb.wallProps = {k, 0.5 * k, deep ? 2 * std::sqrt(heavy / k) : 0, 0, 0, 0.5, 0};
            cb.Wall(-3, 0, 3, 0);
            cb.Ball(2, 1 + r, r, m);   // a new ball in every analysis, set down on the floor
            cb.balls[0][1] = deep ? r - m * g / k : 1;
            if (deep)
                cb.Ball(0, r, r, heavy);   // damped to critical: it settles within the run
            else
                cb.Ball(0, -0.2 * r, r, m, 0, v);
            DiscFolder folder;
            CDisc disc;
            RecordingDiscDocument doc;
            std::ostringstream out;
            for (int a = 0; a < analyses; ++a) {
                cb.Write(folder.Path(), "wr");
                disc.m_context.Reset();
                disc.m_context.folder = folder.Path();
                disc.m_context.out = &out;
                disc.m_context.interactive = 0;
                disc.m_context.document = &doc;
                disc.m_context.plotInterval = 1000000;
                disc.m_context.endTime = end / analyses;
                ASSERT_TRUE(disc.Run()) << disc.m_context.error;
                ASSERT_EQ(doc.settled.size(), 2u);
                // The next case: a new ball first, then the carried one as it ended.
                cb.balls.resize(1);
                cb.balls.push_back(doc.settled[1]);
            }
            const disc::Ball& b = disc.Model().balls[2];
            if (deep) {
                EXPECT_NEAR(b.Y(), rest, 0.01 * r);
                EXPECT_NEAR(b.vy, 0, 1e-3);
            } else {
                EXPECT_NEAR(b.vy, v, 1e-9);
                EXPECT_NEAR(b.vx, 0, 1e-9);
                EXPECT_GT(b.Y(), r);
            }
        }
}
