// Where discs start: the nearest place clear of the slope, the barriers and
// the discs already there, found wherever it exists near the seeder, and a
// true refusal where none does; and dependent throws that start every disc
// into a V, a bowl and a box.
#include "tests/discs/ThrowDiscsFixture.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <queue>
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
// clear of the slope and the barriers; into a ditch behind a thin berm and
// a bin over a slit narrower than a disc, every disc starts on its seeder's
// side of them.
TEST_F(ThrowDiscsTest, EveryDependentThrowStartsWhereThereIsRoom)
{
    struct Case {
        const char* what;
        std::function<void()> build;
        std::vector<CVector2D> seeders;
        double mass;
        int throws;
        double endTime;
        std::function<bool(CVector2D)> side = [](CVector2D) { return true; };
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
        {"a catch ditch behind a thin berm",
         [&] { Slope({{6, 3}, {10.2, 0}, {11.8, 0}, {12, 1.6}, {12.3, 1.6}, {12.4, -1}, {30, -4}}); }, {{11, 0.9}},
         1000, 10, 2, [](CVector2D p) { return p.x < 12.15 || p.y > 1.6; }},
        {"a bin over a slit narrower than a disc",
         [&] {
             Slope({{-10, 0}, {10, 0}});
             Barrier(-1, 2, -1, 4);
             Barrier(1, 2, 1, 4);
             Barrier(-1, 2, -0.15, 2);
             Barrier(0.15, 2, 1, 2);
         },
         {{0.02, 2.45}}, 500, 14, 1, [](CVector2D p) { return p.y > 2; }},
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
            EXPECT_TRUE(c.side(start)) << k << ": " << start.x << " " << start.y;
            for (int i = 1; i < doc->GetSlope()->GetVertexCount(); ++i) {
                const CPolyVertex a = doc->GetSlope()->GetVertex(i - 1), b = doc->GetSlope()->GetVertex(i);
                EXPECT_GE(DistanceTo({CVector2D(a.x, a.y), CVector2D(b.x, b.y)}, start), radius * (1 - 1e-5)) << k;
            }
            for (CTalusimBarrier* b : doc->GetPlacedLines(GROUP_BARRIER))
                EXPECT_GE(DistanceTo({b->GetStartPoint(), b->GetEndPoint()}, start), radius * (1 - 1e-5)) << k;
        }
    }
}

namespace {

struct Room {
    std::vector<CVector2D> slope;
    std::vector<Segment> barriers;
    std::vector<CPlacedDisc> placed;
    double r;

    CDiscWalls Walls() const
    {
        CDiscWalls walls;
        walls.slope = slope;
        walls.barriers = barriers;
        return walls;
    }
    std::vector<Segment> Segments() const
    {
        std::vector<Segment> all = barriers;
        for (size_t i = 1; i < slope.size(); ++i)
            all.emplace_back(slope[i - 1], slope[i]);
        return all;
    }
    // Under the slope: inside the slope closed by a floor far below its ends.
    bool Under(CVector2D p) const
    {
        if (slope.size() < 2)
            return false;
        std::vector<CVector2D> ground = slope;
        ground.emplace_back(slope.back().x, slope.back().y - 1e4);
        ground.emplace_back(slope.front().x, slope.front().y - 1e4);
        bool inside = false;
        for (size_t i = 0, j = ground.size() - 1; i < ground.size(); j = i++)
            if ((ground[i].y > p.y) != (ground[j].y > p.y)
                && p.x < ground[j].x + (p.y - ground[j].y) * (ground[i].x - ground[j].x) / (ground[i].y - ground[j].y))
                inside = !inside;
        return inside;
    }
    bool ClearOfWalls(CVector2D p) const
    {
        for (const Segment& s : Segments())
            if (DistanceTo(s, p) < r * (1 - 1e-6))
                return false;
        return !Under(p);
    }
    bool ClearOfDiscs(CVector2D p) const
    {
        for (const CPlacedDisc& d : placed)
            if (std::hypot(p.x - d.centre.x, p.y - d.centre.y) < (r + d.r) * (1 - 1e-6))
                return false;
        return true;
    }
    Room Shifted(CVector2D by) const
    {
        Room s = *this;
        s.slope = ::Shifted(slope, by);
        for (Segment& b : s.barriers)
            b = {CVector2D(b.first.x + by.x, b.first.y + by.y), CVector2D(b.second.x + by.x, b.second.y + by.y)};
        for (CPlacedDisc& d : s.placed)
            d.centre = CVector2D(d.centre.x + by.x, d.centre.y + by.y);
        return s;
    }
};

double SegmentsApart(const Segment& a, const Segment& b)
{
    const auto cross = [](CVector2D o, CVector2D p, CVector2D q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const double o1 = cross(a.first, a.second, b.first), o2 = cross(a.first, a.second, b.second);
    const double o3 = cross(b.first, b.second, a.first), o4 = cross(b.first, b.second, a.second);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return 0;
    return std::min({DistanceTo(a, b.first), DistanceTo(a, b.second), DistanceTo(b, a.first), DistanceTo(b, a.second)});
}

// How far a disc goes from a point clear of the walls to each node of a
// grid of an eighth of a radius round it, twelve radii each way, stepping to
// its sixteen neighbours (straight, across and a knight's move) where the
// step keeps a radius off every wall: never less than the true way, and
// at most a few hundredths more.
struct GridWays {
    const Room& room;
    CVector2D from;
    double h;
    int half;
    std::vector<double> way;

    GridWays(const Room& r, CVector2D seeder) : room(r), from(seeder), h(r.r / 8), half(96)
    {
        const int side = 2 * half + 1;
        const std::vector<Segment> walls = room.Segments();
        std::vector<char> open(static_cast<size_t>(side) * side);
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                open[static_cast<size_t>(j) * side + i] = room.ClearOfWalls(Node(i, j));
        way.assign(open.size(), HUGE_VAL);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> next;
        const int start = half * side + half;
        way[static_cast<size_t>(start)] = 0;
        next.push({0, start});
        const int steps[16][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1},
                                  {2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {1, 2}, {1, -2}, {-1, 2}, {-1, -2}};
        while (!next.empty()) {
            const auto [d, k] = next.top();
            next.pop();
            if (d > way[static_cast<size_t>(k)])
                continue;
            const int i = k % side, j = k / side;
            for (const auto& s : steps) {
                const int a = i + s[0], b = j + s[1];
                if (a < 0 || b < 0 || a >= side || b >= side || !open[static_cast<size_t>(b) * side + a])
                    continue;
                const double e = d + h * std::hypot(s[0], s[1]);
                if (e >= way[static_cast<size_t>(b) * side + a])
                    continue;
                const Segment step{Node(i, j), Node(a, b)};
                if (std::any_of(walls.begin(), walls.end(),
                                [&](const Segment& w) { return SegmentsApart(step, w) < room.r * (1 - 1e-6); }))
                    continue;
                way[static_cast<size_t>(b) * side + a] = e;
                next.push({e, b * side + a});
            }
        }
    }
    CVector2D Node(int i, int j) const { return CVector2D(from.x + (i - half) * h, from.y + (j - half) * h); }
    // The way to p through the nodes round it.
    double To(CVector2D p) const
    {
        double best = HUGE_VAL;
        const int side = 2 * half + 1;
        const int ci = half + static_cast<int>(std::lround((p.x - from.x) / h));
        const int cj = half + static_cast<int>(std::lround((p.y - from.y) / h));
        for (int j = cj - 2; j <= cj + 2; ++j)
            for (int i = ci - 2; i <= ci + 2; ++i)
                if (i >= 0 && j >= 0 && i < side && j < side) {
                    const CVector2D n = Node(i, j);
                    best = std::min(best, way[static_cast<size_t>(j) * side + i] + std::hypot(p.x - n.x, p.y - n.y));
                }
        return best;
    }
    // The shortest way to a node clear of the discs as well.
    double ToNearestClear() const
    {
        double best = HUGE_VAL;
        const int side = 2 * half + 1;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                if (way[static_cast<size_t>(j) * side + i] < best && room.ClearOfDiscs(Node(i, j)))
                    best = way[static_cast<size_t>(j) * side + i];
        return best;
    }
};

// A column of discs of radius r resting from `bottom` up.
std::vector<CPlacedDisc> Column(CVector2D bottom, double r, int count)
{
    std::vector<CPlacedDisc> discs;
    for (int k = 0; k < count; ++k)
        discs.push_back({CVector2D(bottom.x, bottom.y + 2 * r * k), r});
    return discs;
}
std::vector<CPlacedDisc> Joined(std::vector<CPlacedDisc> a, const std::vector<CPlacedDisc>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Full places beside walls that a disc can't pass: it starts where it can
// go from its seeder, never across the slope, through a barrier or a gap
// narrower than itself, and there at the nearest place along its way (the
// way found on a fine grid says no clear place is nearer), at the origin and
// far from it alike.
TEST(DiscStartPlacementTest, ADiscStartsWhereItCanGoFromItsSeeder)
{
    const double r = 0.5, rb = 0.53, rs = 0.355;
    struct Case {
        const char* what;
        Room room;
        CVector2D seeder;
        std::function<bool(CVector2D)> side;   // the seeder's side of what it can't pass
    };
    const std::vector<Case> cases = {
        {"a notch beside a thin ridge, full up to the ridge's top",
         {{{0, 6}, {4, 0}, {5, 0}, {5.3, 2.5}, {5.4, 2.5}, {5.7, 0}, {9, 0}, {12, 4}},
          {},
          Joined(Column({4.5, 0.5}, r, 4), {{{3.55, 1.75}, r}}),
          r},
         {4.5, 1.0},
         [](CVector2D p) { return p.x < 5.35; }},
        {"a pocket under a thin overhang, full, its mouth full too",
         {{{-4, 3.2}, {2, 3.2}, {2, 3}, {-1, 3}, {-1, 0}, {8, 0}},
          {},
          Joined(Joined(Joined(Column({-0.5, 0.5}, r, 3), Column({0.5, 0.5}, r, 3)), Column({1.5, 0.5}, r, 3)),
                 Joined(Column({2.5, 0.5}, r, 4), Column({3.5, 0.5}, r, 4))),
          r},
         {0, 1},
         [](CVector2D p) { return p.y < 3 || p.x > 2; }},
        {"a catch ditch behind a thin berm, full",
         {{{6, 3}, {10.2, 0}, {11.8, 0}, {12, 1.6}, {12.3, 1.6}, {12.4, -1}, {30, -4}},
          {},
          {{{11, 0.55}, rb}, {{11.05, 1.62}, rb}, {{10.1, 1.2}, rb}, {{11.9, 2.3}, rb}, {{10.4, 2.3}, rb}},
          rb},
         {11, 0.9},
         [](CVector2D p) { return p.x < 12.15 || p.y > 1.6; }},
        {"a bin over a slit narrower than the disc",
         {{{-10, 0}, {10, 0}},
          {{{-1, 2}, {-1, 4}}, {{1, 2}, {1, 4}}, {{-1, 2}, {-0.15, 2}}, {{0.15, 2}, {1, 2}}},
          {{{-0.5, 2.36}, rs}, {{0.21, 2.36}, rs}, {{-0.15, 2.97}, rs}, {{0.56, 2.97}, rs}},
          rs},
         {0.02, 2.45},
         [](CVector2D p) { return p.y > 2; }},
        {"a bin over a slit wider than the disc",
         {{{-10, 0}, {10, 0}},
          {{{-1, 2}, {-1, 4}}, {{1, 2}, {1, 4}}, {{-1, 2}, {-0.45, 2}}, {{0.45, 2}, {1, 2}}},
          {{{-0.5, 2.36}, rs}, {{0.21, 2.36}, rs}, {{-0.15, 2.97}, rs}, {{0.56, 2.97}, rs}},
          rs},
         {0.02, 2.45},
         [](CVector2D) { return true; }},
    };
    for (const Case& c : cases)
        for (const CVector2D by : {CVector2D(0, 0), CVector2D(500000, 5000000)}) {
            SCOPED_TRACE(std::string(c.what) + (by.x != 0 ? ", at map coordinates" : ""));
            const Room room = c.room.Shifted(by);
            const CVector2D seeder(c.seeder.x + by.x, c.seeder.y + by.y);
            ASSERT_TRUE(room.ClearOfWalls(seeder));
            CVector2D centre(HUGE_VAL, HUGE_VAL);
            ASSERT_TRUE(PlaceDiscClear(room.Walls(), room.placed, seeder, room.r, centre));
            const CVector2D at(centre.x - by.x, centre.y - by.y);
            EXPECT_TRUE(c.side(at)) << at.x << " " << at.y;
            EXPECT_TRUE(room.ClearOfWalls(centre) && room.ClearOfDiscs(centre)) << at.x << " " << at.y;
            const GridWays ways(room, seeder);
            const double nearest = ways.ToNearestClear(), found = ways.To(centre);
            EXPECT_LE(found, nearest * 1.04 + 2 * ways.h)
                << "(" << at.x << ", " << at.y << ") lies " << found << " along the way, the nearest clear place "
                << nearest;
        }
}

// A seeder on a sloping barrier, computed there and so on either side of it
// by a rounding, starts its disc a radius over the barrier's upper face; a
// seeder under the ground beside one of the slope's open ends starts its
// disc on the ground, not in it: at the origin and far from it alike.
TEST(DiscStartPlacementTest, ADiscOnABarrierOrBesideTheSlopesEndStartsAboveIt)
{
    const double r = 0.4;
    for (const CVector2D by : {CVector2D(0, 0), CVector2D(500000, 5000000)}) {
        SCOPED_TRACE(by.x != 0 ? "at map coordinates" : "at the origin");
        for (const Segment& barrier : {Segment{{0, 0}, {7, 3.1}}, Segment{{3, 4}, {-2.3, 0.7}},
                                       Segment{{1, -1}, {1.37, 6.2}}, Segment{{0, 2}, {5.1, 2.000001}}}) {
            const CVector2D a(barrier.first.x + by.x, barrier.first.y + by.y);
            const CVector2D b(barrier.second.x + by.x, barrier.second.y + by.y);
            CDiscWalls walls;
            walls.barriers = {{a, b}};
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            CVector2D up((a.y - b.y) / length, (b.x - a.x) / length);
            if (up.y < 0)
                up = CVector2D(-up.x, -up.y);
            int below = 0;
            for (int k = 1; k < 200; ++k) {
                const double t = k / 200.0;
                const CVector2D seeder(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
                CVector2D centre;
                ASSERT_TRUE(PlaceDiscClear(walls, {}, seeder, r, centre));
                if ((centre.x - a.x) * up.x + (centre.y - a.y) * up.y < r * (1 - 1e-6))
                    ++below;
            }
            EXPECT_EQ(below, 0) << barrier.second.x << " " << barrier.second.y;
        }
        const Room ground{Shifted({{0, 5}, {10, 0}}, by), {}, {}, r};
        for (const auto& [seeder, end] : {std::pair{CVector2D(10.6, -1.5), CVector2D(10, 0)},
                                          std::pair{CVector2D(-1.5, 3), CVector2D(0, 5)}}) {
            CVector2D centre;
            ASSERT_TRUE(PlaceDiscClear(ground.Walls(), {}, CVector2D(seeder.x + by.x, seeder.y + by.y), r, centre));
            EXPECT_GT(centre.y - by.y, end.y) << centre.x - by.x << " " << centre.y - by.y;
            EXPECT_LT(std::hypot(centre.x - by.x - end.x, centre.y - by.y - end.y), r * (1 + 1e-6));
        }
    }
}

// A refusal gives its lengths as a point is given, to the thousandth.
TEST(DiscStartPlacementTest, TheReachIsGivenToTheThousandth)
{
    const std::pair<double, const char*> cases[] = {
        {0.530835392634148, "within 10.617 m"}, {50, "within 1000 m"}, {0.0041, "within 0.082 m"}, {1e-5, "within 0.0002 m"}};
    for (const auto& [r, text] : cases)
        EXPECT_EQ(StartReachText(r, "m"), text);
}
