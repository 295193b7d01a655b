// Where discs start: the nearest place clear of the slope, the barriers and
// the discs already there, found wherever it exists near the seeder, and a
// true refusal where none does; and dependent throws that start every disc
// into a V, a bowl and a box.
#include "tests/discs/ThrowDiscsFixture.h"

#include <algorithm>
#include <optional>
#include "discs/DiscStartPlacement.h"

namespace {

using Segment = std::pair<CVector2D, CVector2D>;

double DistanceTo(const Segment& s, CVector2D p)
{
    const double dx = s.second.x - s.first.x, dy = s.second.y - s.first.y;
    const double t = std::clamp(((p.x - s.first.x) * dx + (p.y - s.first.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - s.first.x - t * dx, p.y - s.first.y - t * dy);
}

// How far p lies above a slope that is a function of x (past its ends, it
// is above).
double Above(const std::vector<CVector2D>& slope, CVector2D p)
{
    for (size_t i = 1; i < slope.size(); ++i) {
        const CVector2D a = slope[i - 1], b = slope[i];
        if (p.x >= a.x && p.x <= b.x && a.x != b.x)
            return p.y - (a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x));
    }
    return 1.0;
}

struct PlacementCase {
    const char* what;
    std::vector<CVector2D> slope;
    std::vector<Segment> barriers;
    std::vector<CPlacedDisc> placed;
    CVector2D seeder;
    double r;
    // Where a clear place may lie, for the check by brute force (a box's
    // inside); everywhere when empty.
    std::optional<std::pair<CVector2D, CVector2D>> inside;
    bool room = true;
    int blocker = -1;
};

// How clear a disc of radius r centred at p is of everything (negative
// where it overlaps something).
double Clearance(const PlacementCase& c, CVector2D p)
{
    double least = HUGE_VAL;
    for (size_t i = 1; i < c.slope.size(); ++i)
        least = std::min(least, DistanceTo({c.slope[i - 1], c.slope[i]}, p) - c.r);
    if (!c.slope.empty() && Above(c.slope, p) < 0)
        least = std::min(least, Above(c.slope, p));
    for (const Segment& b : c.barriers)
        least = std::min(least, DistanceTo(b, p) - c.r);
    for (const CPlacedDisc& d : c.placed)
        least = std::min(least, std::hypot(p.x - d.centre.x, p.y - d.centre.y) - c.r - d.r);
    if (c.inside && (p.x < c.inside->first.x || p.x > c.inside->second.x || p.y < c.inside->first.y
                     || p.y > c.inside->second.y))
        least = -1;
    return least;
}

// A V, a bowl and a level floor with a fence, and discs resting in them.
const double kR = 0.5;
const double kV = kR * std::sqrt(2.0);   // a disc's centre resting in the V
const std::vector<CVector2D> kVee{{0, 10}, {10, 0}, {20, 10}};
const std::vector<CVector2D> kBowl{{0, 6}, {3, 2}, {6, 0.5}, {9, 0.5}, {12, 2}, {15, 6}};
const std::vector<CVector2D> kFloor{{0, 0}, {20, 0}};

std::vector<CVector2D> Shifted(std::vector<CVector2D> points, CVector2D by)
{
    for (CVector2D& p : points)
        p = CVector2D(p.x + by.x, p.y + by.y);
    return points;
}

}  // namespace

// The disc starts at the nearest place clear of everything (no place on a
// fine grid is clear and nearer), wherever the seeder's point lies among
// resting discs; where no place is clear within the reach, it is refused
// and the disc that left none is named.
TEST(DiscStartPlacementTest, ADiscStartsAtTheNearestClearPlaceOrIsTrulyRefused)
{
    const CVector2D away(512345.5, 4123456.25);
    const std::vector<PlacementCase> cases = {
        {"a V, inside the disc resting at its bottom", kVee, {}, {{{10, kV}, kR}}, {10.1, kV + 0.1}, kR, {}},
        {"a V, just under the centre of a disc resting on another", kVee, {}, {{{10, kV}, kR}, {{10, kV + 2 * kR}, kR}},
         {10, kV + 2 * kR - 0.01}, kR, {}},
        {"the same far from the origin", Shifted(kVee, away), {},
         {{{10 + away.x, kV + away.y}, kR}, {{10 + away.x, kV + 2 * kR + away.y}, kR}},
         {10 + away.x, kV + 2 * kR - 0.01 + away.y}, kR, {}},
        {"a V, on the centre of the top disc of three", kVee, {},
         {{{10, kV}, kR}, {{10, kV + 2 * kR}, kR}, {{10, kV + 4 * kR}, kR}}, {10, kV + 4 * kR}, kR, {}},
        {"a floor, between two resting discs", kFloor, {}, {{{5, kR}, kR}, {{5 + 2.5 * kR, kR}, kR}},
         {5 + 1.25 * kR, 0.5 * kR}, kR, {}},
        {"a corner of a floor and a fence, in the disc resting there", kFloor, {{{5, 0}, {5, 5}}},
         {{{5 + kR, kR}, kR}}, {5.05, 0.05}, kR, std::make_pair(CVector2D(5, -1), CVector2D(30, 30)), true, -1},
        {"a bowl, among three resting discs of two sizes", kBowl, {},
         {{{6.8, 1.0}, 0.5}, {{7.6, 0.8}, 0.3}, {{8.4, 1.0}, 0.5}}, {7.6, 1.0}, 0.4, {}},
        {"a box of barriers, under the disc resting in it", kFloor,
         {{{4, 0}, {4, 3}}, {{6.2, 0}, {6.2, 3}}, {{4, 3}, {6.2, 3}}}, {{{5, kR}, kR}}, {5, 0.4}, kR,
         std::make_pair(CVector2D(4, 0), CVector2D(6.2, 3)), true, -1},
        {"no room: a box of barriers narrower than the disc", kFloor,
         {{{4, 0}, {4, 3}}, {{4.8, 0}, {4.8, 3}}, {{4, 3}, {4.8, 3}}}, {}, {4.4, 1}, kR, std::nullopt, false, -1},
        {"no room: a box of barriers that holds one disc, which is there", kFloor,
         {{{4, 0}, {4, 3}}, {{5.2, 0}, {5.2, 3}}, {{4, 1.5}, {5.2, 1.5}}}, {{{4.6, kR}, kR}}, {4.6, 0.9}, kR,
         std::nullopt, false, 0},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDiscWalls walls;
        walls.slope = c.slope;
        walls.barriers = c.barriers;
        CVector2D centre(HUGE_VAL, HUGE_VAL);
        int blocker = -2;
        const bool placed = PlaceDiscClear(walls, c.placed, c.seeder, c.r, centre, &blocker);
        ASSERT_EQ(placed, c.room) << centre.x << " " << centre.y;
        if (!c.room) {
            EXPECT_EQ(blocker, c.blocker);
            continue;
        }
        EXPECT_GE(Clearance(c, centre), -1e-6 * c.r) << centre.x << " " << centre.y;
        const double found = std::hypot(centre.x - c.seeder.x, centre.y - c.seeder.y);
        EXPECT_LE(found, StartReach(c.r));
        // No place on a grid of a fortieth of a radius is clear and nearer.
        const double step = c.r / 40;
        const int n = static_cast<int>(std::ceil(found / step));
        for (int i = -n; i <= n; ++i)
            for (int j = -n; j <= n; ++j) {
                const CVector2D p(c.seeder.x + i * step, c.seeder.y + j * step);
                const double d = std::hypot(i * step, j * step);
                if (d < found - 1e-6 * c.r && Clearance(c, p) >= 0)
                    ADD_FAILURE() << "(" << p.x << ", " << p.y << ") is clear, " << d << " from the seeder, nearer than "
                                  << found << " at (" << centre.x << ", " << centre.y << ")";
            }
    }
}

// Dependent throws into a V, a bowl and a box of barriers, from one to
// three seeders: every throw starts, though each new disc's seeder lies in
// or under the discs carried from the throws before, and every disc starts
// clear of the slope and the barriers.
TEST_F(ThrowDiscsTest, EveryDependentThrowStartsWhereThereIsRoom)
{
    struct Case {
        const char* what;
        std::function<void()> build;
        std::vector<CVector2D> seeders;
        double mass;
        int throws;
        double endTime;
    };
    const auto vee = [&] { Slope({{0, 10}, {10, 0}, {20, 10}}); };
    const Case cases[] = {
        {"a V, one seeder of 1,000 kg", vee, {{10, 1.5}}, 1000, 6, 2},
        {"a V, three seeders", vee, {{9.5, 1.5}, {10, 1.5}, {10.5, 1.5}}, 1000, 3, 1},
        {"a bowl, two seeders", [&] { Slope({{0, 6}, {3, 2}, {6, 0.5}, {9, 0.5}, {12, 2}, {15, 6}}); },
         {{7.3, 0.8}, {7.7, 0.8}}, 1000, 4, 1},
        {"a box of barriers, one seeder in a corner", [&] {
             Slope({{0, 0}, {20, 0}});
             Barrier(5, 0, 5, 4);
             Barrier(7, 0, 7, 4);
         }, {{5.1, 0.1}}, 1000, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.build();
        for (const CVector2D& p : c.seeders)
            Seeder(p.x, p.y, 0.0, c.mass);
        doc->GetDiscParameters().SetIndependent(false);
        doc->GetDiscParameters().SetEndTime(c.endTime);
        doc->m_nRocks = c.throws;
        const double radius = RadiusOf(c.mass);
        MessageBoxRecorder boxes;
        std::string error;
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        const int discs = c.throws * static_cast<int>(c.seeders.size());
        ASSERT_EQ(doc->GetEndPointCount(), discs);
        for (int k = 0; k < discs; ++k) {
            const CVector2D start = PathPoints(k).front();
            for (int i = 1; i < doc->GetSlope()->GetVertexCount(); ++i) {
                const CPolyVertex a = doc->GetSlope()->GetVertex(i - 1), b = doc->GetSlope()->GetVertex(i);
                EXPECT_GE(DistanceTo({CVector2D(a.x, a.y), CVector2D(b.x, b.y)}, start), radius * (1 - 1e-5)) << k;
            }
            for (CTalusimBarrier* b : doc->GetPlacedLines(GROUP_BARRIER))
                EXPECT_GE(DistanceTo({b->GetStartPoint(), b->GetEndPoint()}, start), radius * (1 - 1e-5)) << k;
        }
    }
}
