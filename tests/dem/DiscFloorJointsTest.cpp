// A floor made of several one-faced walls joined end to end holds a ball as
// one face: a ball pressed into one wall deeper than its radius (its centre
// behind the wall's line) is held by the next as it crosses the joint, at
// its depth, however deep, on level, tilted and bent floors and on a profile
// of many short walls. The ball used to be held up to the joint and then fall
// through the floor for ever, without a word.
#include "DiscCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

// How far a centre lies behind a floor drawn left to right with its face up
// (below 0: in front), measured to the floor's nearest point, and where
// along the floor that point lies. Worked out from the floor's corners
// alone, not from the program.
struct FloorPlace {
    double behind, along;
};

FloorPlace PlaceOn(const std::vector<Point>& floor, double x, double y)
{
    double best = HUGE_VAL, along = 0, walked = 0;
    bool behind = false;
    for (size_t k = 0; k + 1 < floor.size(); ++k) {
        const Point a = floor[k], b = floor[k + 1];
        const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
        const double t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (len * len), 0.0, 1.0);
        const double px = a.x + t * ex, py = a.y + t * ey;
        const double d = std::hypot(x - px, y - py);
        if (d < best) {
            best = d;
            along = walked + t * len;
            // Behind: on the right of the wall's direction.
            behind = ex * (y - a.y) - ey * (x - a.x) < 0;
        }
        walked += len;
    }
    return {behind ? best : -best, along};
}

double FloorLength(const std::vector<Point>& floor)
{
    double s = 0;
    for (size_t k = 0; k + 1 < floor.size(); ++k)
        s += std::hypot(floor[k + 1].x - floor[k].x, floor[k + 1].y - floor[k].y);
    return s;
}

// The floor's walls, left to right with the face on their left, or listed
// last first and drawn right to left with the face on their right.
void AddFloor(DiscCaseBuilder& c, const std::vector<Point>& floor, bool reversed)
{
    const size_t n = floor.size() - 1;
    for (size_t k = 0; k < n; ++k) {
        if (reversed) {
            const Point a = floor[n - k - 1], b = floor[n - k];
            c.Wall(b.x, b.y, a.x, a.y, -1);
        } else {
            c.Wall(floor[k].x, floor[k].y, floor[k + 1].x, floor[k + 1].y);
        }
    }
}

// From (x, y), `length` along a direction `degrees` below the level (to the right, going down).
Point Along(Point p, double degrees, double length)
{
    const double a = -degrees * kPi / 180;
    return {p.x + length * std::cos(a), p.y + length * std::sin(a)};
}

struct Floor {
    std::string name;
    std::vector<Point> corners;
    double joint;   // along the floor, where the ball is started from: this far before the first joint
};

std::vector<Floor> Floors()
{
    std::vector<Floor> floors;
    // Two walls of 2 and 3 m meeting at (0, 0), tilted down to the right, the
    // second bent further down (+) or up (-).
    for (double tilt : {0.0, 5.0, 20.0})
        for (double bend : {-2.0, 0.0, 2.0}) {
            const Point joint{0, 0};
            const Point start = Along(joint, tilt, -2.0);
            floors.push_back({"tilt " + std::to_string(tilt) + ", bend " + std::to_string(bend),
                              {start, joint, Along(joint, tilt + bend, 3.0)},
                              2.0});
        }
    // A profile of walls 0.02 to 1 m long, bent by up to 2 degrees each way.
    const double lengths[] = {1.5, 0.02, 0.05, 0.3, 0.02, 1.0, 0.1, 0.02, 0.5, 0.2, 0.04, 1.0, 2.0};
    const double bends[] = {0, 2, -1, -1, 1.5, 0.5, -2, 2, -1, 1, -0.5, 2, -2};
    std::vector<Point> profile{{-1.5, 0}};
    double angle = 0;
    for (size_t k = 0; k < std::size(lengths); ++k) {
        angle += bends[k];
        profile.push_back(Along(profile.back(), angle, lengths[k]));
    }
    floors.push_back({"a profile of short walls", profile, 1.5});
    return floors;
}

struct Held {
    double worst = 0;          // the largest departure from the resting depth, in resting depths
    double gained = 0;         // the largest rise of the energy, in the energy it was pushed with
    double past = -HUGE_VAL;   // how far past the first joint it was seen held, metres along the floor
    bool fell = false;
};

// One ball settled on the floor before its first joint, then given a speed
// along the floor; every frame while it is on the floor is measured.
Held PushAcross(const Floor& f, double share, double speed, double friction, bool reversed, std::string& error,
                const std::vector<DiscWallSpec>& fence = {})
{
    const double r = 0.1, k = 1e4, g = 9.81;
    const double weight = share * 2 * k * r, m = weight / g, inertia = 0.5 * m * r * r;
    const double zeta = 0.7, cn = 2 * zeta * std::sqrt(m / k);
    DiscCaseBuilder cb;
    cb.dntol = 0.005;
    cb.gravity = g;
    // Settled held fast: friction and a rolling resistance keep it in place on a tilt.
    cb.wallProps = {k, 0.5 * k, cn, cn, 0, 1, 1};
    AddFloor(cb, f.corners, reversed);
    if (!fence.empty())
        cb.walls.insert(cb.walls.begin() + 1, fence.begin(), fence.end());
    const Point a = f.corners[0], b = f.corners[1];
    const double len = std::hypot(b.x - a.x, b.y - a.y), tx = (b.x - a.x) / len, ty = (b.y - a.y) / len;
    const Point at{b.x - 0.5 * tx, b.y - 0.5 * ty};
    cb.Ball(at.x - ty * r, at.y + tx * r, r, m);   // touching the first wall, half a metre before the joint
    LoadedDisc run(cb);
    RecordingDiscDocument doc;
    if (!run.loaded) {
        error = run.out.str();
        return {};
    }
    run.disc.m_context.document = &doc;
    run.disc.SetStorage(1, 10);
    const double dt = run.disc.EstimateTimeStep(false);
    if (!run.disc.Analyse(dt, 3)) {
        error = run.disc.m_context.error;
        return {};
    }
    // Then pushed along the floor, free to roll or slide.
    for (disc::ContactProps& p : run.disc.Model().rigid) {
        p.friction = friction;
        p.angularity = 0;
    }
    disc::Ball& ball = run.disc.Model().balls[1];
    ball.vx = speed * tx;
    ball.vy = speed * ty;
    ball.vtheta = 0;
    const double cosTilt = tx;   // the first wall's slope: its share of the weight presses into it
    auto energy = [&](double x, double y, double vx, double vy, double w) {
        const double u = r + PlaceOn(f.corners, x, y).behind;
        return 0.5 * m * (vx * vx + vy * vy) + 0.5 * inertia * w * w + m * g * y + (u > 0 ? 0.5 * k * u * u : 0);
    };
    const double start = energy(ball.X(), ball.Y(), ball.vx, ball.vy, 0);
    // What the ball has to give: its motion and its spring at rest.
    const double scale = 0.5 * m * speed * speed + 0.5 * weight * weight / k;
    doc.frames.clear();
    // Long enough to cross at two thirds of the speed it was given (rolling).
    const double crossing = 2.4 / speed;
    if (!run.disc.Analyse(dt, 3 + crossing)) {
        error = run.disc.m_context.error;
        return {};
    }
    Held h;
    const double rest = weight * cosTilt / k, end = FloorLength(f.corners);
    for (const DiscFrame& fr : doc.frames) {
        const FloorPlace p = PlaceOn(f.corners, fr.x, fr.y);
        if (p.along > end - 0.3)
            break;   // off the far end, where the floor stops
        const double depth = r + p.behind;
        h.worst = std::max(h.worst, std::fabs(depth - rest) / rest);
        h.fell = h.fell || depth > 3 * rest;
        h.past = std::max(h.past, p.along - f.joint);
        h.gained = std::max(h.gained, (energy(fr.x, fr.y, fr.vx, fr.vy, fr.vtheta) - start) / scale);
    }
    return h;
}

}  // namespace

// Balls of 0.3 to 10 times 2 kn r (past 1, the centre rests behind the
// wall's line) settled before a joint and pushed across it at 0.2 and 2 m/s,
// sliding (friction 0) or rolling (0.5), the walls listed in either order:
// each is held at its depth (W cos tilt / kn) all the way across, and its
// energy, the floor's spring included, never rises by more than 1 % of what
// it had to give (the step's own error, and the two contacts a ball meets
// where a floor bends up: the same as before). 406 of the 560 fell through
// the floor at a joint.
TEST(DiscFloorJoints, ABallHeldByOneWallIsHeldByTheNextAcrossTheJoint)
{
    int fell = 0, runs = 0;
    for (const Floor& f : Floors())
        for (double share : {0.3, 0.55, 0.8, 1.0, 2.0, 5.0, 10.0})
            for (double speed : {0.2, 2.0})
                for (double friction : {0.0, 0.5})
                    for (bool reversed : {false, true}) {
                        SCOPED_TRACE(testing::Message() << f.name << ", " << share << " of 2 kn r, " << speed
                                                        << " m/s, friction " << friction
                                                        << (reversed ? ", walls reversed" : ""));
                        std::string error;
                        const Held h = PushAcross(f, share, speed, friction, reversed, error);
                        ASSERT_TRUE(error.empty()) << error;
                        // Up a floor that rises past the joint a slow ball reaches the joint, or
                        // crosses it, stops and comes back.
                        const bool rises = f.corners[2].y > f.corners[1].y;
                        EXPECT_GE(h.past, rises ? 0.0 : 0.5) << "it did not get across";
                        EXPECT_LT(h.worst, 0.2);
                        EXPECT_LT(h.gained, 0.01);
                        fell += h.fell;
                        ++runs;
                    }
    EXPECT_EQ(fell, 0) << "of " << runs;
}

// A fence stands on the joint of a level floor, its two faces meeting the
// floor there too, and listed between the floor's walls: the floor's walls,
// which go on straight, are the ones joined. Balls held deep under the first
// wall cross under the fence onto the second and are held there; they fell
// through where the fence's face was joined to the first wall instead.
TEST(DiscFloorJoints, AFenceOnTheJointLeavesTheFloorWhole)
{
    const Floor level{"level", {{-2, 0}, {0, 0}, {3, 0}}, 2.0};
    DiscCaseBuilder faces;
    faces.Wall(0, 0, 0, 1);   // the face looking back along the first wall
    faces.Wall(0, 1, 0, 0);   // the face looking on along the second
    for (double share : {2.0, 5.0, 10.0})
        for (double speed : {0.2, 2.0}) {
            SCOPED_TRACE(testing::Message() << share << " of 2 kn r, " << speed << " m/s");
            std::string error;
            const Held h = PushAcross(level, share, speed, 0, false, error, faces.walls);
            ASSERT_TRUE(error.empty()) << error;
            EXPECT_GT(h.past, 0.5);
            EXPECT_LT(h.worst, 0.2);
            EXPECT_FALSE(h.fell);
        }
}

// The second wall of a floor drops away under a ball that stands just past
// the first wall's end: the ball comes down onto that end, which holds it
// as it rolls off over the edge. Joined when the lists were built, the two
// walls no longer meet, and the joint's rule no longer speaks for the end:
// the ball fell past it untouched.
TEST(DiscFloorJoints, WallsThatDrawApartEachKeepTheirEnds)
{
    const double r = 0.1, m = 1, k = 1e6, g = 9.81;
    DiscCaseBuilder cb;
    cb.dntol = 0.005;
    cb.gravity = g;
    cb.wallProps = {k, 0.5 * k, 0.05, 0.05, 0, 0.5, 0};
    cb.Wall(-3, 0, 0, 0);
    cb.Wall(0, 0, 3, 0);
    cb.walls[1].vy = -2;   // drops away
    cb.Ball(0.02, r, r, m);
    LoadedDisc run(cb);
    ASSERT_TRUE(run.loaded) << run.out.str();
    RecordingDiscDocument doc;
    run.disc.m_context.document = &doc;
    run.disc.SetStorage(1, 1);
    ASSERT_TRUE(run.disc.Analyse(1e-4, 0.15)) << run.disc.m_context.error;
    double nearest = HUGE_VAL;
    for (const DiscFrame& f : doc.frames)
        nearest = std::min(nearest, std::hypot(f.x, f.y));
    EXPECT_GT(nearest, 0.99 * r);
}

// A column of 10 balls of 49 N settled on a level floor of two walls that
// holds 700 N under one ball, then sent sliding together at 0.2 m/s
// (frictionless on the floor, so nothing pushes it over): the lowest ball
// carries the column 0.7 of a diameter deep, its centre behind the floor's
// line, across the joint. The column goes on across at that depth; it used
// to drop the lowest ball through the floor at the joint and fall in after it.
TEST(DiscFloorJoints, AColumnOfBallsSlidesAcrossTheJoint)
{
    const double r = 0.1, g = 9.81, m = 49 / g, k = 700 / (2 * r), v = 0.2;
    const std::vector<Point> floor = {{-5, 0}, {0, 0}, {5, 0}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "walls reversed" : "walls in order");
        DiscCaseBuilder cb;
        cb.dntol = 0.005;
        cb.gravity = g;
        cb.wallProps = {k, 0.5 * k, 2 * std::sqrt(m / k), 0, 0, 0.5, 0};   // critical for the lowest ball
        // Stiff in roll between the balls, so the column stands as one body.
        cb.ballBall = {1e6, 0.5e6, 2 * 0.5 * std::sqrt(m / 2 / 1e6), 0, 0, 0.5, 1};
        AddFloor(cb, floor, reversed);
        for (int i = 0; i < 10; ++i)
            cb.Ball(-0.2, r + 2.001 * r * i, r, m);
        LoadedDisc run(cb);
        ASSERT_TRUE(run.loaded) << run.out.str();
        RecordingDiscDocument doc;
        run.disc.m_context.document = &doc;
        run.disc.SetStorage(1, 50);
        const double dt = run.disc.EstimateTimeStep(false);
        ASSERT_TRUE(run.disc.Analyse(dt, 3)) << run.disc.m_context.error;
        for (disc::ContactProps& p : run.disc.Model().rigid)
            p.friction = 0;
        for (int i = 1; i <= 10; ++i)
            run.disc.Model().balls[i].vx = v;
        ASSERT_TRUE(run.disc.Analyse(dt, 3 + 4)) << run.disc.m_context.error;
        const double rest = 10 * 49 / k;
        double deepest = 0;
        for (const DiscFrame& f : doc.frames)
            deepest = std::max(deepest, r + PlaceOn(floor, f.x, f.y).behind);
        EXPECT_LT(deepest, 2 * rest);
        const disc::Ball& lowest = run.disc.Model().balls[1];
        EXPECT_GT(lowest.X(), 0.5);
        EXPECT_NEAR(r - lowest.Y(), rest, 0.05 * rest);
        for (int i = 2; i <= 10; ++i)
            EXPECT_NEAR(run.disc.Model().balls[i].X(), lowest.X(), 1e-3) << "ball " << i;
    }
}
