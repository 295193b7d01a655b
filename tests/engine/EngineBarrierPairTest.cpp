// Two barriers that cross or touch, as a file may hold them (the drawing
// refuses crossing barriers): a roof ending on a post (a lean-to), a roof
// running on through the post (an X), and a roof ending on the post from the
// other side (a T). Rocks dropped on the roof, inelastic and bouncing, at
// minimum velocities 0.1 and 0.01: neither barrier lets a rock through.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FenceSides.h"
#include "RecordingEngine.h"

namespace
{
struct Pair
{
    const char* what;
    Fence post;   // standing on the level ground
    Fence roof;   // from its lower end up
};

const Pair PAIRS[] = {
    {"lean-to: the roof ends on the post", {50.0, 0.0, 50.0, 4.0}, {50.0, 3.0, 44.0, 5.0}},
    {"lean-to from the right", {50.0, 0.0, 50.0, 4.0}, {50.0, 3.0, 56.0, 5.0}},
    {"X: the roof runs on through the post", {50.0, 0.0, 50.0, 4.0}, {53.0, 2.0, 44.0, 5.0}},
    {"T on a leaning post", {50.0, 0.0, 51.0, 4.0}, {50.75, 3.0, 44.0, 5.0}},
    {"roof steeper than the post leans", {50.0, 0.0, 49.0, 4.0}, {49.25, 3.0, 46.0, 6.0}},
};
} // namespace

TEST(EngineBarrierPair, NeitherOfTwoTouchingOrCrossingBarriersLetsARockThrough)
{
    RecordingEngine engine;
    for (const Pair& pair : PAIRS)
        for (const double rn : {0.0, 0.3})
            for (const double minimumVelocity : {0.1, 0.01})
            {
                SCOPED_TRACE(std::string(pair.what) + ", Rn " + std::to_string(rn) + ", minimum velocity " +
                             std::to_string(minimumVelocity));
                engine.SetMetricUnits();
                engine.SetMinimumVelocity(minimumVelocity);
                engine.SetSlope({{0.0, 0.0}, {100.0, 0.0}}, 0.3, 0.8, 30.0);
                engine.ClearBarriers();
                for (const Fence* f : {&pair.post, &pair.roof})
                    engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, nullptr, false, rn, 0.0, 0.8, 0.0, true);
                SideWatch postWatch(pair.post, 1e-6);
                SideWatch roofWatch(pair.roof, 1e-6);
                int throughPost = 0, throughRoof = 0;
                const double left = std::min(pair.roof.fx, pair.roof.tx), right = std::max(pair.roof.fx, pair.roof.tx);
                for (int r = 0; r < 200; ++r)
                {
                    const double x = left + (right - left) * (r + 0.5) / 200.0;
                    ASSERT_EQ(engine.Throw(x, 8.0, 0.0, 0.0, 100.0), ENGINE_OK);
                    throughPost += postWatch.Through(engine.events);
                    throughRoof += roofWatch.Through(engine.events);
                }
                EXPECT_EQ(throughPost, 0);
                EXPECT_EQ(throughRoof, 0);
            }
}

// Rocks thrown down a slope of two grades into crossing or touching barriers
// standing on it, from a random search that found them going through: rocks
// chattering into the narrow V above where two fences cross, and into the
// tip of the wedge where a roof ends on its post (its end on the post's line
// to the last digits, as the search built it): sliding down the roof off its
// end through the post, or from under a steep roof out along the post below it;
// hitting one barrier on the other's line, where the hair the last bounce
// left it at is all that tells its side; a roof whose ends both hang in the
// air, its line running under the ground across a crest of the slope; and a
// rock stopping by a leaning fence's foot, whose end point keeps a hair off
// the slope.
TEST(EngineBarrierPair, ThrownRocksStayOnTheirSideNearACrossing)
{
    struct Case
    {
        const char* what;
        double grade1, grade2;   // of the slope left and right of x = 50 (radians)
        Fence a, b;              // an end at height 0 stands on the ground
        double x, y, vx, vy, rn;
    };
    const Case CASES[] = {
        {"V above an X, rock from above", 0.4138, 0.3999, {60.3896, 0, 60.6351, 20.3290},
         {59.3431, 0, 61.2095, 20.3577}, 60.1660, 22.2190, 2.1132, -1.3838, 0.177},
        {"V above an X, rock from up the slope", 0.4138, 0.3999, {60.3896, 0, 60.6351, 20.3290},
         {59.3431, 0, 61.2095, 20.3577}, 51.2020, 22.6618, 9.4097, 2.9888, 0.177},
        {"V above an X on the steeper grade", 0.6219, 0.3482, {49.9273, 0, 48.9438, 20.1986},
         {51.2729, 0, 48.6876, 20.1289}, 48.5901, 21.2076, 0.9673, -1.4909, 0.154},
        {"lean-to, the roof up the slope: off the roof's end through the post", 0.2245920485181781,
         0.66482345476594951, {53.761612176501274, 0, 52.754709673430789, 38.158791537346097},
         {53.174512875389695, 37.360697021678511, 50.304278839005399, 38.391963682467704}, 47.20621577323255,
         40.098831374828919, 8.6664292377249499, -0.029903674306882566, 0.051262422851573106},
        {"T, the second fence's top low on the first: off its top through the first", 0.4814644977038357,
         0.56539855027804753, {47.723269081873568, 0, 46.045121784178754, 35.392888521457309},
         {42.779556614941072, 0, 46.485774382495777, 34.742058098472185}, 33.077056317962402, 41.7715796062054,
         8.4169766516621323, 2.8551466323891308, 0.10120081270399094},
        {"lean-to, a roof steeper than its post: from under the roof down the post", 0.60164435843372177,
         0.47480909021815487, {47.068676593139934, 0, 45.017501509213126, 30.201542250092928},
         {45.772145850889189, 29.286372171389893, 44.710363372987651, 31.278651742715514}, 40.980602912660295,
         32.596447827878769, 9.1919856492558409, -1.9616217583991238, 0.31702580485665194},
        {"X: hitting one barrier just where the other crosses it", 0.63283802976470327, 0.48449005530960004,
         {62.701632794705191, 0, 60.930785865430614, 22.565229084023567},
         {63.51221197213993, 0, 60.486823151619646, 22.963381326573181}, 61.85736166511802, 25.247159751074243,
         -1.9158705823033804, -1.9378249913534245, 0.39743952170335417},
        {"lean-to, the roof up the slope dipping under a crest: over its buried stretch", 0.19281998374364659,
         0.59713227664780533, {53.721152298828265, 0, 54.82877003983446, 33.201398426435063},
         {54.187587235432723, 32.197157860554448, 49.374869469823594, 34.165466362973973}, 41.70303445034569,
         37.94708929383772, 5.3572222383468908, 0.060379382304257323, 0.0},
        {"lean-to, the roof up the slope dipping under a crest: landing where it goes in", 0.21363799209589834,
         0.64153384434858196, {53.771285957130637, 0, 51.798958080703144, 37.001782102057689},
         {52.594423153235269, 36.004737386076762, 48.414061838181773, 38.106456359716901}, 44.984508305621908,
         38.538714292954687, 9.5009833975308169, -0.18223611671006701, 0.0},
        {"a fence leaning up the slope: stopping on the ground by its foot", 0.25488866578335273,
         0.62556805746956534, {46.037039206683247, 0, 45.503885287327151, 40.260422088561924},
         {45.656452698728643, 39.370343254589493, 50.268263270513721, 41.6721348625884}, 37.292291838952657,
         41.951389453876061, 7.6059029913920195, 0.76672503302150119, 0.01076319966747076},
    };
    RecordingEngine engine;
    for (const Case& c : CASES)
        for (const double minimumVelocity : {0.1, 0.01})
        {
            SCOPED_TRACE(std::string(c.what) + ", minimum velocity " + std::to_string(minimumVelocity));
            const double y50 = 50.0 * std::tan(c.grade2), y0 = y50 + 50.0 * std::tan(c.grade1);
            auto ground = [&](double x) {
                return x < 50.0 ? y0 - x * std::tan(c.grade1) : y50 - (x - 50.0) * std::tan(c.grade2);
            };
            Fence a = c.a, b = c.b;
            for (Fence* f : {&a, &b})
                if (f->fy == 0.0)
                    f->fy = ground(f->fx);
            engine.SetMetricUnits();
            engine.SetMinimumVelocity(minimumVelocity);
            engine.SetSlope({{0.0, y0}, {50.0, y50}, {100.0, 0.0}}, 0.3, 0.8, 30.0);
            engine.ClearBarriers();
            for (const Fence* f : {&a, &b})
                engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, nullptr, false, c.rn, 0.0, 0.8, 0.0, true);
            SideWatch aWatch(a, 1e-6), bWatch(b, 1e-6);
            ASSERT_EQ(engine.Throw(c.x, c.y, c.vx, c.vy, 100.0), ENGINE_OK);
            EXPECT_FALSE(aWatch.Through(engine.events));
            EXPECT_FALSE(bWatch.Through(engine.events));
            // Nor does it end under the ground (beyond the hair an impact
            // leaves it there).
            const std::vector<EngineEvent> ends = engine.Of(EngineEvent::End);
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_GT(ends[0].y0, ground(ends[0].x0) - 1e-3) << ends[0].x0;
        }
}
