// The disk program's automatic run, choosing its own time step, on a light
// ball pressed between a wall and a heavier ball dropped onto it: the
// balls' total energy never rises above the start's, and no ball's centre
// goes behind a wall it touched.
#include "DiscCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

double RadiusOf(double m)
{
    return std::cbrt(3 * m / (4 * kPi * 2700));
}

// A contact set as a document writes one: as stiff as the heaviest ball's
// fall needs to press the smallest in by a fifth of its radius, damped for
// the heaviest ball's mass to restitution e.
std::array<double, 7> Contact(double kn, double mass, double e)
{
    const double le = std::log(e), c = -2 * le * std::sqrt(kn * mass) / std::sqrt(kPi * kPi + le * le);
    return {kn, 2 * kn / 3, c / kn, c / kn, 0, 2.74748, 0};
}

}  // namespace

TEST(DiscEnergy, AnAutomaticRunNeverGainsEnergyInAPinch)
{
    enum Place { kGround, kCorner, kBarrier };
    struct Case {
        Place place;
        double ratio, drop, restitution;
    };
    const Case cases[] = {
        {kGround, 1, 60, 0.3},   {kGround, 1000, 100, 0.3}, {kCorner, 100, 60, 0.3},
        {kCorner, 1000, 0, 0.7}, {kBarrier, 10, 100, 0.3},  {kBarrier, 100, 0, 0.05},
    };
    const char* places[] = {"on the ground", "in a corner", "on a barrier"};
    const double g = 9.81, light = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(places[c.place]) + ", 1 to " + std::to_string(int(c.ratio)) + ", "
                     + std::to_string(int(c.drop)) + " m");
        const double heavy = light * c.ratio, rl = RadiusOf(light), rh = RadiusOf(heavy);
        DiscCaseBuilder cb;
        cb.gravity = g;
        cb.dntol = 0.25;
        cb.tolU = 0.01;
        cb.tolTheta = 0.01;
        cb.Wall(-20, 0, 20, 0);
        double restY = rl, fence = HUGE_VAL;
        if (c.place == kCorner) {
            fence = 1;
            cb.Wall(fence, 0, fence, 3);   // faces the balls on its left
        } else if (c.place == kBarrier) {
            cb.Wall(-5, 3, 5, 3, 1);
            cb.Wall(-5, 3, 5, 3, -1);
            restY = 3 + rl;
        }
        const double restX = c.place == kCorner ? fence - rl : 0;
        // The heavy ball comes down a little off the light one's top, towards
        // the fence where there is one (and clear of it).
        const double v = std::sqrt(2 * g * c.drop), off = std::max(0.3 * rl, restX + rh - fence);
        const double hy = std::max(restY + std::sqrt((rl + rh) * (rl + rh) - off * off), rh) + 0.05;
        const double kn = 2 * heavy * (g * std::max(hy, rh) + v * v / 2) / ((0.2 * rl) * (0.2 * rl));
        cb.ballBall = Contact(kn, heavy, 0.7);
        cb.wallProps = Contact(kn, heavy, c.restitution);
        cb.Ball(restX, restY, rl, light, 0, 0, 0.15 * light * rl * rl);
        cb.Ball(restX - off, hy, rh, heavy, 0, -v, 0.15 * heavy * rh * rh);

        DiscFolder folder;
        cb.Write(folder.Path(), "wr");
        RecordingDiscDocument doc;
        std::ostringstream out;
        CDisc disc;
        disc.m_context.interactive = 0;
        disc.m_context.folder = folder.Path();
        disc.m_context.out = &out;
        disc.m_context.endTime = 0.5;
        disc.m_context.plotInterval = 1;
        disc.m_context.document = &doc;
        ASSERT_TRUE(disc.Run()) << disc.m_context.error;
        ASSERT_GT(doc.frames.size(), 200u);

        // Two balls a frame, in ball order.
        double start = 0, highest = -HUGE_VAL, highestAt = 0;
        for (size_t k = 0; k + 1 < doc.frames.size(); k += 2) {
            double energy = 0;
            for (size_t b = k; b < k + 2; ++b) {
                const DiscFrame& f = doc.frames[b];
                const double inertia = 0.15 * f.mass * f.radius * f.radius;
                energy += 0.5 * f.mass * (f.vx * f.vx + f.vy * f.vy) + 0.5 * inertia * f.vtheta * f.vtheta
                          + f.mass * g * f.y;
                // Above the ground, before the fence, on the barrier's top.
                ASSERT_GT(f.y, 0) << f.time;
                ASSERT_LT(f.x, fence) << f.time;
                if (c.place == kBarrier && std::fabs(f.x) < 5) {
                    ASSERT_GT(f.y, 3) << f.time;
                }
            }
            if (k == 0)
                start = energy;
            if (energy > highest) {
                highest = energy;
                highestAt = doc.frames[k].time;
            }
        }
        EXPECT_LE(highest, 1.01 * start + 1e-9 * (light + heavy) * g) << "highest at t = " << highestAt;
    }
}
