// Two barriers that cross or touch, as a file may hold them (the drawing
// refuses crossing barriers): a roof ending on a post (a lean-to), a roof
// running on through the post (an X), and a roof ending on the post from the
// other side (a T). Rocks dropped on the roof, inelastic and bouncing, at
// minimum velocities 0.1 and 0.01: neither barrier lets a rock through.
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

// How far from where a rock met a barrier the piece after the impact
// starts, at most, over one rock's reports.
double FarthestPutBack(const std::vector<EngineEvent>& events)
{
    double farthest = 0.0;
    for (size_t i = 0; i + 1 < events.size(); ++i)
        if (events[i].kind == EngineEvent::Barrier)
            for (size_t j = i + 1; j < events.size(); ++j)
                if (events[j].kind == EngineEvent::Flight || events[j].kind == EngineEvent::Sliding)
                {
                    farthest = std::max(farthest, std::hypot(events[j].x0 - events[i].x0, events[j].y0 - events[i].y0));
                    break;
                }
    return farthest;
}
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
// the slope; and rocks hopping into a lean-to's tip, micrometres from where
// the roof ends on its post, that a hair beyond the one barrier let fly round
// the other's end.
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
        {"lean-to tip: chattering down the post micrometres from the roof's end", 0.29786299746246681, 0.27975249887516196, {59.265281495117378, 0, 60.464110512278609, 14.467534533929564}, {59.955954110334829, 13.295511785658439, 61.500847858194177, 15.623279406662572}, 60.040858086683158, 16.082766673005242, 0.84395083603526277, 0, 0.18370518874631941},
        {"lean-to tip: a roof over the slope, the rock hopping down into its tip", 0.69168612725333511, 0.19641855328097493, {43.491670873854872, 0, 43.402053215820409, 19.287518890544312}, {43.41795881034632, 18.586767111109719, 40.900879005525624, 20.393540342132916}, 43.255596577808745, 19.272266553396499, 0.36412590285586188, 0, 0.032588063614972795},
        {"lean-to tip: a roof leaning back over its post", 0.2345706488759578, 0.26026600499324237, {53.926749409428567, 0, 56.035502132056529, 14.838766155801618}, {55.073227802076019, 13.66639466229431, 53.444858832599742, 15.976523482008279}, 55.506353721672617, 16.162061087454234, -0.55637932703143522, 0, 0.011295947075728008},
        {"lean-to tip: on the steeper grade", 0.31938281042285349, 0.65752080298477977, {54.608314810764327, 0, 53.796181000672455, 39.231344845228698}, {53.923555812705317, 38.575345897085647, 52.175596338090912, 39.895273775998}, 53.649262766077513, 39.105063904781183, 0.97895140518340762, 0, 0.031499805340931664},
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

// A roof from the ground resting on a post (a lean-to as a file holds it),
// on a slope sampled for every rock: each vertex moved at random, the
// barriers carried with the ground they stand on. The roof's upper end rests
// on the post and must move with it; left where it was drawn, a gap opens at
// the junction and rocks sliding down the roof drop into the closed space
// under it.
TEST(EngineBarrierPair, ARoofRestingOnAPostHoldsOnEverySampledSlope)
{
    // The line-seeder example's slope and materials (Rn, Rt, friction angle).
    struct Vertex
    {
        double x, y, rn, rt, phi;
    };
    const Vertex SLOPE[] = {{0, 40, 0.53, 0.99, 30}, {20, 31, 0.53, 0.99, 30}, {50, 13, 0.35, 0.85, 30},
                            {80, 5, 0.32, 0.82, 30}, {110, 0, 0.3, 0.8, 30}};
    constexpr double PI = 3.14159265358979323846;
    constexpr int ROCKS = 150;
    RecordingEngine engine;
    for (const double leanDeg : {11.0, 0.0, -11.0})   // the post's top toward the roof (uphill) or away
        for (const double scatter : {0.0, 0.005, 0.05})
        {
            SCOPED_TRACE("post leaning " + std::to_string(leanDeg) + " degrees, vertices moved by " +
                         std::to_string(scatter) + " m");
            SeedRandom(70 + static_cast<unsigned>(1000 * scatter) + static_cast<unsigned>(leanDeg + 20.0));
            auto setSlope = [&](const double* dx, const double* dy) {
                engine.ClearSlope();
                for (int i = 0; i < 5; ++i)
                    engine.AddSlopeSegment(SLOPE[i].x + dx[i], SLOPE[i].y + dy[i], SLOPE[i].rn, 0.04, SLOPE[i].rt,
                                           0.04, SLOPE[i].phi, 2.0, 0.0);
            };
            const double none[5] = {};
            engine.SetMetricUnits();
            engine.SetMinimumVelocity(0.1);
            setSlope(none, none);
            const double lean = leanDeg * PI / 180.0;
            const Fence post{40.0, 19.0, 40.0 - 3.0 * std::sin(lean), 19.0 + 3.0 * std::cos(lean)};
            const Fence roof{30.0, 25.0, 40.0 - 2.0 * std::sin(lean), 19.0 + 2.0 * std::cos(lean)};
            engine.ClearBarriers();
            for (const Fence* f : {&post, &roof})
                engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, nullptr, false, 0.3, 0.0, 0.8, 0.0, true);
            engine.AnchorBarriersToSlope();

            CNormalVariable shift(0.0, scatter, -DBL_MAX, DBL_MAX), along(0.5, 0.5, 0.0, 1.0);
            int inside = 0;
            for (int r = 0; r < ROCKS; ++r)
            {
                double dx[5], dy[5];
                for (int i = 0; i < 5; ++i)
                {
                    dx[i] = scatter > 0.0 ? shift.Sample() : 0.0;
                    dy[i] = scatter > 0.0 ? shift.Sample() : 0.0;
                }
                setSlope(dx, dy);
                // Where the rock's ground carries the two: the roof's foot a
                // third of the way along segment 1-2, the post's two thirds
                // (its top in the air stays), the junction two thirds up the
                // post as it now stands.
                auto carried = [&](double u, double& x, double& y) {
                    x += (1.0 - u) * dx[1] + u * dx[2];
                    y += (1.0 - u) * dy[1] + u * dy[2];
                };
                double rx = roof.fx, ry = roof.fy, px = post.fx, py = post.fy;
                carried(1.0 / 3.0, rx, ry);
                carried(2.0 / 3.0, px, py);
                const double jx = px + 2.0 / 3.0 * (post.tx - px), jy = py + 2.0 / 3.0 * (post.ty - py);
                const Fence roofNow{rx, ry, jx, jy}, postNow{px, py, post.tx, post.ty};
                const double t = RandomInInterval(0.0, 1.0);
                ASSERT_EQ(engine.Throw(2.0 + 14.0 * t, 40.0 - 6.5 * t, along.Sample(), 0.0, 200.0), ENGINE_OK);
                const std::vector<EngineEvent> ends = engine.Of(EngineEvent::End);
                ASSERT_EQ(ends.size(), 1u);
                const double x = ends[0].x0, y = ends[0].y0;
                // Under the roof, on the roof's side of the post, over the ground
                // (a rock resting a hair under it included), clear of the faces
                // a rock may rest on from outside.
                const double underRoof = -roofNow.Side(x, y) / roofNow.Length();
                const double inPost = postNow.Side(x, y) / postNow.Length() * (roofNow.fx < postNow.fx ? 1.0 : -1.0);
                const double overGround = y - (ry + (py - ry) * (x - rx) / (px - rx));
                if (x > rx && underRoof > 1e-3 && inPost > 1e-3 && overGround > -1e-2)
                    ++inside;
            }
            EXPECT_EQ(inside, 0);
        }
}

// A fence leaning up the slope whose line passes over a crest vertex within
// the hair a sliding rock is lifted there, its foot a centimetre beyond the
// crest: a rock sliding down to the crest meets the fence; the hair into the
// air at the corner does not carry it across the fence's line.
TEST(EngineBarrierPair, TheHairAtACrestDoesNotCarryARockThroughAFenceLeaningOverIt)
{
    constexpr double PI = 3.14159265358979323846;
    const double dx = std::cos(PI / 4.0), dy = -std::sin(PI / 4.0);   // down the lower segment
    RecordingEngine engine;
    for (const double past : {0.0, 5e-5, -5e-5})   // the line's distance from the crest, up and out
        for (const double minimumVelocity : {0.1, 0.01})
        {
            SCOPED_TRACE("the line " + std::to_string(past) + " m from the crest, minimum velocity " +
                         std::to_string(minimumVelocity));
            engine.SetMetricUnits();
            engine.SetMinimumVelocity(minimumVelocity);
            engine.SetSlope({{0.0, 20.0}, {50.0, 10.0}, {60.0, 0.0}, {100.0, 0.0}}, 0.3, 0.8, 5.0);
            // The foot 1 cm down the lower segment; the fence rises back up
            // over the crest, across the segment's normal by `past`.
            const double fx = 50.0 + 0.01 * dx, fy = 10.0 + 0.01 * dy;
            const double nx = -dy, ny = dx;   // the lower segment's normal, into the air
            const double tx = 50.0 - 3.0 * dx + 301.0 * past * nx, ty = 10.0 - 3.0 * dy + 301.0 * past * ny;
            const Fence fence{fx, fy, tx, ty};
            engine.ClearBarriers();
            engine.AddBarrier(fence.fx, fence.fy, fence.tx, fence.ty, 0.0, nullptr, false, 0.3, 0.0, 0.8, 0.0,
                              true);
            SideWatch watch(fence, 1e-6);
            int through = 0;
            for (int r = 0; r < 20; ++r)
            {
                const double x = 40.0 + 0.45 * r;
                ASSERT_EQ(engine.Throw(x, 20.0 - 0.2 * x, 1.0 + 0.1 * r, -0.2 - 0.02 * r, 100.0), ENGINE_OK);
                through += watch.Through(engine.events);
            }
            EXPECT_EQ(through, 0);
        }
}

// Barriers touching at nearly a right angle: a level roof resting on an
// upright post, rising or dipping a micrometre over its 6 m. A rock put back
// after an impact near the junction is moved along the barrier it hit only
// as far as it needs (the step that brings it over the other barrier's end
// grew without bound as the angle neared a right one), and never into the
// ground.
TEST(EngineBarrierPair, NearARightAngleARockIsPutBackNoFartherThanItNeeds)
{
    struct Case
    {
        const char* what;
        Fence post, roof;   // the roof from its free end to the post
    };
    const Case CASES[] = {
        {"roof rising to the post", {50.0, 0.0, 50.0, 4.0}, {44.0, 3.0, 50.0, 3.0 + 1e-6}},
        {"roof dipping to the post", {50.0, 0.0, 50.0, 4.0}, {44.0, 3.0, 50.0, 3.0 - 1e-6}},
        {"roof from the right", {50.0, 0.0, 50.0, 4.0}, {56.0, 3.0, 50.0, 3.0 + 1e-6}},
        {"post leaning a micrometre", {50.0, 0.0, 50.0 + 1e-6, 4.0}, {44.0, 3.0, 50.0 + 0.75e-6, 3.0}},
    };
    RecordingEngine engine;
    for (const Case& c : CASES)
        for (const double rn : {0.0, 0.3})
        {
            SCOPED_TRACE(std::string(c.what) + ", Rn " + std::to_string(rn));
            engine.SetMetricUnits();
            engine.SetMinimumVelocity(0.01);
            engine.SetSlope({{0.0, 0.0}, {100.0, 0.0}}, 0.3, 0.8, 30.0);
            engine.ClearBarriers();
            for (const Fence* f : {&c.post, &c.roof})
                engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, nullptr, false, rn, 0.0, 0.8, 0.0, true);
            SideWatch postWatch(c.post, 1e-6), roofWatch(c.roof, 1e-6);
            const double toward = c.roof.tx > c.roof.fx ? 1.0 : -1.0;
            double farthest = 0.0;
            int through = 0, underGround = 0;
            for (int r = 0; r < 60; ++r)
            {
                // Thrown from a centimetre short of the post to meet it a few
                // hundredths of a micrometre to a micrometre over the roof
                // (along its face) or under it (up from below), and dropped
                // onto the roof from a micrometre to 4 cm short of the post.
                const int group = r / 20;
                const double over = (group == 0 ? 1.0 : -1.0) * 3e-8 * std::pow(30.0, (r % 20) / 19.0);
                const double d = group < 2 ? 0.01 : 1e-6 * std::pow(4e4, (r % 20) / 19.0);
                const double v = group < 2 ? 2.0 : 0.3, t = d / v, fall = 0.5 * 9.80665 * t * t;
                const double y = group == 0 ? c.roof.ty + over + fall : group == 1 ? c.roof.ty - 1e-3 : 4.0;
                const double vy = group == 1 ? (1e-3 + over + fall) / t : 0.0;
                ASSERT_EQ(engine.Throw(c.roof.tx - toward * d, y, toward * v, vy, 100.0), ENGINE_OK);
                through += postWatch.Through(engine.events) + roofWatch.Through(engine.events);
                // Every piece after an impact starts where the impact was.
                farthest = std::max(farthest, FarthestPutBack(engine.events));
                const std::vector<EngineEvent> ends = engine.Of(EngineEvent::End);
                ASSERT_EQ(ends.size(), 1u);
                underGround += !(ends[0].y0 > -1e-3);
            }
            EXPECT_LT(farthest, 1e-3);
            EXPECT_EQ(through, 0);
            EXPECT_EQ(underGround, 0);
        }
}

// Rocks dropped into the V between a roof and the post it rests on, on the
// line-seeder example's slope, bouncing down to a millimetre a second: a rock
// that meets one barrier a few hairs from the other is put a hair beyond the
// one it hit and no farther from where it met it than the corner of the
// wedge. It was moved on along the post round the roof's end, by what it
// would travel before it came back out of the hair: here up to a third of a
// millimetre from where it hit, and then fell onto the roof from there.
TEST(EngineBarrierPair, ARockInTheVOfALeanToIsPutBackWhereItHit)
{
    constexpr double PI = 3.14159265358979323846;
    const double px = 40.0, py = 31.0 - 18.0 * 20.0 / 30.0, roofFootY = 31.0 - 18.0 * 10.0 / 30.0;
    RecordingEngine engine;
    for (const double leanDeg : {-8.0, 0.0, 11.0})
        for (const double up : {1.0, 2.0})
            for (const double rn : {0.0, 0.3})
            {
                SCOPED_TRACE("post leaning " + std::to_string(leanDeg) + ", roof resting " + std::to_string(up) +
                             " m up, Rn " + std::to_string(rn));
                const double lean = leanDeg * PI / 180.0;
                const double jx = px + up * std::sin(lean), jy = py + up * std::cos(lean);
                engine.SetMetricUnits();
                engine.SetMinimumVelocity(0.001);
                engine.SetSlope({{0, 40}, {20, 31}, {50, 13}, {80, 5}, {110, 0}}, 0.35, 0.85, 30.0);
                engine.ClearBarriers();
                engine.AddBarrier(px, py, px + 3.5 * std::sin(lean), py + 3.5 * std::cos(lean), 0.0, nullptr, false,
                                  rn, 0.0, 0.85, 0.0, true);
                engine.AddBarrier(30.0, roofFootY, jx, jy, 0.0, nullptr, false, rn, 0.0, 0.85, 0.0, true);
                double farthest = 0.0;
                for (int r = 0; r < 100; ++r)
                {
                    ASSERT_EQ(engine.Throw(jx - 0.2 + 0.004 * r, jy + 3.0, 0.0, 0.0, 200.0), ENGINE_OK);
                    farthest = std::max(farthest, FarthestPutBack(engine.events));
                }
                // A hair is 0.12 micrometres; a wedge's corner a few of them.
                EXPECT_LT(farthest, 1e-5);
            }
}

// A shelf ending on a post, dipping toward it so that rocks gather in the
// corner: a rock bouncing there is put back beside the post a hair beyond it,
// where the shelf does not reach, and drifts back so slowly that it used to
// fall past the shelf's end before it was out of the hair, and slide down the
// post to its foot. The shelf rests on the post: a flight that starts a hair
// beyond the post, from the shelf's side, meets the shelf's line carried on
// through the post.
TEST(EngineBarrierPair, ARockInTheCornerOfAShelfOnAPostStaysOnTheShelf)
{
    constexpr double PI = 3.14159265358979323846;
    struct Variant
    {
        double rn, rt, minimumVelocity, drop;
    };
    const Variant VARIANTS[] = {{0.1, 0.95, 0.1, 1.0}, {0.2, 0.95, 0.1, 2.0}, {0.2, 0.95, 0.01, 2.0},
                                {0.3, 0.9, 0.01, 2.0}};
    // The post leans 4 degrees away from the shelf, which dips 3.57 degrees
    // toward it and ends on it 2.2 m up.
    const double lean = 4.0 * PI / 180.0, dip = 3.57 * PI / 180.0;
    const Fence post{50.0, 0.0, 50.0 + 4.0 * std::sin(lean), 4.0 * std::cos(lean)};
    const double jx = 50.0 + 2.2 * std::sin(lean), jy = 2.2 * std::cos(lean);
    const Fence shelf{jx - 6.0 * std::cos(dip), jy + 6.0 * std::sin(dip), jx, jy};
    RecordingEngine engine;
    for (const Variant& v : VARIANTS)
    {
        SCOPED_TRACE("Rn " + std::to_string(v.rn) + ", Rt " + std::to_string(v.rt) + ", minimum velocity " +
                     std::to_string(v.minimumVelocity) + ", dropped " + std::to_string(v.drop) + " m");
        engine.SetMetricUnits();
        engine.SetMinimumVelocity(v.minimumVelocity);
        engine.SetSlope({{0.0, 0.0}, {100.0, 0.0}}, 0.3, 0.8, 30.0);
        engine.ClearBarriers();
        for (const Fence* f : {&post, &shelf})
            engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, nullptr, false, v.rn, 0.0, v.rt, 0.0, true);
        SideWatch postWatch(post, 1e-6), shelfWatch(shelf, 1e-6);
        int through = 0, underShelf = 0;
        for (int r = 0; r < 90; ++r)
        {
            const double d = 0.002 * std::pow(50.0, r / 89.0);   // 2 mm to 10 cm from the joint
            ASSERT_EQ(engine.Throw(jx - d, jy + d * std::tan(dip) + v.drop, 0.0, 0.0, 100.0), ENGINE_OK);
            through += postWatch.Through(engine.events) + shelfWatch.Through(engine.events);
            const std::vector<EngineEvent> ends = engine.Of(EngineEvent::End);
            ASSERT_EQ(ends.size(), 1u);
            underShelf += !(ends[0].y0 > jy - 0.01);
        }
        EXPECT_EQ(underShelf, 0);
        EXPECT_EQ(through, 0);
    }
}

// Rocks falling into the corner between a post and a roof resting on it, a
// millimetre to a few centimetres above the junction and off the post, the
// post upright or leaning over the roof. One that meets the post with
// nothing left of its speed across it (Rn 0) is put a hair beyond it, on
// the side the roof does not reach, and drifts back so slowly that it used
// to come back across the post's line only below the junction: under the
// roof.
TEST(EngineBarrierPair, ARockBouncingIntoTheCornerOfALeanToStaysOverTheRoof)
{
    constexpr double PI = 3.14159265358979323846;
    RecordingEngine engine;
    SeedRandom(3);
    for (const double leanDeg : {-4.0, -1.0, 0.0, 1.0, 4.0})
        for (const double riseDeg : {8.0, 22.0, 50.0})
            for (const double dir : {-1.0, 1.0})
                for (const double minimumVelocity : {0.1, 0.01})
                {
                    SCOPED_TRACE("post leaning " + std::to_string(leanDeg) + " degrees, roof rising " +
                                 std::to_string(dir * riseDeg) + ", minimum velocity " +
                                 std::to_string(minimumVelocity));
                    const double lean = leanDeg * PI / 180.0, rise = riseDeg * PI / 180.0;
                    const Fence post{50.0, 0.0, 50.0 + 4.0 * std::sin(lean), 4.0 * std::cos(lean)};
                    const double jx = 50.0 + 2.0 * std::sin(lean), jy = 2.0 * std::cos(lean);
                    const Fence roof{jx, jy, jx + dir * 4.0 * std::cos(rise), jy + 4.0 * std::sin(rise)};
                    engine.SetMetricUnits();
                    engine.SetMinimumVelocity(minimumVelocity);
                    engine.SetSlope({{0.0, 0.0}, {100.0, 0.0}}, 0.3, 0.8, 30.0);
                    engine.ClearBarriers();
                    for (const Fence* f : {&post, &roof})
                        engine.AddBarrier(f->fx, f->fy, f->tx, f->ty, 0.0, nullptr, false, 0.0, 0.0, 0.8, 0.0, true);
                    PairWatch watch(post, roof, 1e-6);
                    int through = 0;
                    for (int r = 0; r < 100; ++r)
                    {
                        const double up = 0.001 * std::pow(10.0, 1.5 * r / 99.0);
                        const double off = 0.001 + 0.005 * NextRandom() / RANDOM_MAX;
                        const double x = jx + up * std::sin(lean) + dir * off;
                        const double y = jy + up * std::cos(lean) + off * std::tan(rise);
                        const double vx = -dir * 2.0 * NextRandom() / RANDOM_MAX;
                        const double vy = 2.0 * NextRandom() / RANDOM_MAX - 1.0;
                        ASSERT_EQ(engine.Throw(x, y, vx, vy, 100.0), ENGINE_OK);
                        through += watch.Through(engine.events);
                    }
                    EXPECT_EQ(through, 0) << "of 100";
                }
}
