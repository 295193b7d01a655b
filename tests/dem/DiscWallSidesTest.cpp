// A wall touched on one face: a contact begins at that face, so a ball that
// comes to it from behind passes through untouched and gains nothing, and a
// ball too heavy for a wall's spring is refused before it sinks through.
#include "DiscCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct WallRun {
    explicit WallRun(const DiscCaseBuilder& c, int storeEvery = 1) : loaded(c)
    {
        loaded.disc.m_context.document = &doc;
        loaded.disc.SetStorage(1, storeEvery);
    }
    bool Go(double dt, double end) { return loaded.disc.Analyse(dt, end); }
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

// A wall pushes back up to a diameter's overlap, 2 kn r: a ball whose weight
// presses harder on a face is refused before the run, with what it takes.
TEST(DiscWallSides, ABallTooHeavyForAWallsSpringIsRefused)
{
    const double r = 0.5, k = 1e4, g = 10;
    struct Case {
        double mass, degrees;
        bool refused;
    };
    const Case cases[] = {
        {2 * k * r / g * 1.01, 0, true},     // just too heavy for a level floor
        {2 * k * r / g * 0.9, 0, false},     // held, a little less than a diameter in
        {2 * k * r / g * 1.5, 60, false},    // on a slope, half its weight across the face
        {2 * k * r / g * 2.5, 60, true},
        {2 * k * r / g * 100, 90, false},    // an upright wall bears none of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg on a wall at " << c.degrees << " degrees");
        const double a = c.degrees * kPi / 180;
        DiscCaseBuilder cb;
        cb.dntol = 0.05;
        cb.gravity = g;
        cb.wallProps = {k, 0, 0.1, 0, 0, 0, 0};
        cb.Wall(-3 * std::cos(a), -3 * std::sin(a), 3 * std::cos(a), 3 * std::sin(a));
        cb.Ball(-r * std::sin(a), r * std::cos(a), r, 1);   // a light ball first: the heavy one is found
        cb.Ball(-r * std::sin(a) + 2.5 * std::cos(a), r * std::cos(a) + 2.5 * std::sin(a), r, c.mass);
        WallRun run(cb, 1000);
        ASSERT_TRUE(run.loaded.loaded);
        const bool ran = run.Go(1e-4, 0.5);
        EXPECT_EQ(ran, !c.refused) << run.loaded.out.str();
        if (c.refused) {
            const std::string& e = run.loaded.disc.m_context.error;
            EXPECT_NE(e.find("ball 2 presses on wall 1"), std::string::npos) << e;
            EXPECT_NE(e.find("sink through"), std::string::npos) << e;
            EXPECT_NE(run.loaded.out.str().find("\nERROR, ball 2"), std::string::npos);
            EXPECT_EQ(run.loaded.out.str().find("SIMULATION STARTED"), std::string::npos);
        } else if (c.degrees == 0) {
            EXPECT_GT(run.Ball(2).Y(), -r);   // held above the floor's line
        }
    }
}
