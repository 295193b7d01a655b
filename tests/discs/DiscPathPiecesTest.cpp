// The straight pieces of a thrown disc's rock path: few pieces, and every
// point of the way, turning points included, within the tolerance of them.
#include "tests/discs/ThrowDiscsFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "dem/DiscRunContext.h"
#include "discs/DiscPathPieces.h"

namespace {

using Point = std::pair<double, double>;

// The pieces of a way, as Throw Discs draws them: a piece each time one ends,
// the last point handed over as the disc's last state, and the piece under
// way at the end.
std::vector<Point> Pieces(const std::vector<Point>& way, double tolerance)
{
    CDiscPathPieces pieces;
    pieces.Start(way[0].first, way[0].second, tolerance);
    std::vector<Point> corners{way[0]};   // the start, then every piece's end
    double x, y;
    for (size_t i = 1; i + 1 < way.size(); ++i)
        if (pieces.Add(way[i].first, way[i].second, x, y))
            corners.emplace_back(x, y);
    if (pieces.Finish(way.back().first, way.back().second, x, y))
        corners.emplace_back(x, y);
    if (pieces.Pending(x, y))
        corners.emplace_back(x, y);
    return corners;
}

double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.first - a.first) * dx + (p.second - a.second) * dy) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.first - (a.first + t * dx), p.second - (a.second + t * dy));
}

// How far the point lies from the nearest of the pieces between the corners.
double DistanceToPieces(Point p, const std::vector<Point>& corners)
{
    double nearest = std::hypot(p.first - corners[0].first, p.second - corners[0].second);
    for (size_t k = 1; k < corners.size(); ++k)
        nearest = std::min(nearest, DistanceToSegment(p, corners[k - 1], corners[k]));
    return nearest;
}

struct Track {
    std::vector<Point> states;
    double radius = 0;
};

// The largest distance, in radii, from any of the track's states to the path.
double FarthestFromPath(const Track& track, const CTalusimRockPath& path)
{
    std::vector<std::pair<Point, Point>> pieces;
    for (int k = 0; k <= path.GetSegmentUpperBound(); ++k) {
        const CPathPiece piece = path.GetSegment(k);
        const CVector2D a = piece->GetStartPoint(), b = piece->GetEndPoint();
        pieces.emplace_back(Point(a.x, a.y), Point(b.x, b.y));
    }
    double farthest = 0;
    for (const Point& p : track.states) {
        double nearest = HUGE_VAL;
        for (const auto& piece : pieces)
            nearest = std::min(nearest, DistanceToSegment(p, piece.first, piece.second));
        farthest = std::max(farthest, nearest);
    }
    return farthest / track.radius;
}

}  // namespace

TEST(DiscPathPiecesTest, PiecesStayWithinTheToleranceOfTheWayTurnsIncluded)
{
    constexpr double tolerance = 0.1;
    struct Case {
        const char* what;
        std::vector<Point> way;
        size_t pieces;   // 0: fewer than a fifth of the points
    };
    std::vector<Point> straight, corner, arc, jitter, outAndBack, bounces;
    // A roll in steps far shorter than the tolerance.
    for (int i = 0; i <= 10000; ++i)
        straight.emplace_back(3 + 0.003 * i, 7 - 0.004 * i);
    for (int i = 0; i <= 40; ++i)
        corner.emplace_back(0.5 * i, 0.0);
    for (int i = 1; i <= 40; ++i)
        corner.emplace_back(20.0, 0.5 * i);
    // 30 long, of radius 10: chords of 2.5 stay within 0.08 of it.
    for (int i = 0; i <= 100; ++i)
        arc.emplace_back(10 * std::cos(i * 0.03), 10 * std::sin(i * 0.03));
    for (int i = 0; i <= 50; ++i)
        jitter.emplace_back(0.01 * (i % 2), 0.0);
    // Up a 30 degree rise, slowing to a stop at 3 m, and back down.
    for (int i = 0; i <= 2000; ++i) {
        const double t = i * 0.001, s = 6 * t - 3 * t * t;
        outAndBack.emplace_back(s * std::cos(kPi / 6), s * std::sin(kPi / 6));
    }
    // Straight down and up again, three times, each bounce lower.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i <= 1000; ++i) {
            const double t = i * 0.001;
            bounces.emplace_back(0.0, 5.0 / (k + 1) * std::abs(2 * t - 1));
        }
    const Case cases[] = {
        {"a straight roll", straight, 1},
        {"a corner", corner, 2},
        {"an arc", arc, 0},
        {"moves shorter than the tolerance", jitter, 0},
        {"out and back along one line", outAndBack, 2},
        {"bounces straight down and up", bounces, 6},
    };
    for (const Case& c : cases) {
        const std::vector<Point> corners = Pieces(c.way, tolerance);
        const size_t pieces = corners.size() - 1;
        if (c.pieces > 0)
            EXPECT_EQ(pieces, c.pieces) << c.what;
        else
            EXPECT_LT(pieces, c.way.size() / 5) << c.what;
        EXPECT_EQ(corners.back(), c.way.back()) << c.what;
        for (size_t i = 0; i < c.way.size(); ++i)
            EXPECT_LE(DistanceToPieces(c.way[i], corners), tolerance) << c.what << " point " << i;
    }
    // The corner is where the piece turns.
    const std::vector<Point> corners = Pieces(corner, tolerance);
    ASSERT_EQ(corners.size(), 3u);
    EXPECT_EQ(corners[1], Point(20.0, 0.0));
    EXPECT_EQ(corners[2], Point(20.0, 20.0));
}

// Thrown discs: every state a disc passed through, turning points included,
// lies within a tenth of its radius of its drawn path.
struct DiscPathsTest : ThrowDiscsTest {
    void Dependent(int throws)
    {
        doc->GetDiscParameters().SetIndependent(false);
        doc->m_nRocks = throws;
    }
    // Throws the document's discs with every state kept, per disc.
    std::map<int, Track> Throw()
    {
        std::map<int, Track> tracks;
        SetThrowDiscsFrameWatchForTest([&](int track, const DiscFrame& f) {
            Track& t = tracks[track];
            t.radius = f.radius;
            t.states.emplace_back(f.x, f.y);
        });
        MessageBoxRecorder boxes;
        std::string error;
        const bool thrown = ThrowDiscs(doc.get(), &error);
        SetThrowDiscsFrameWatchForTest({});
        EXPECT_TRUE(thrown) << error;
        return tracks;
    }
};

TEST_F(DiscPathsTest, APathPassesWithinATenthOfARadiusOfEveryStateOfItsDisc)
{
    struct Case {
        const char* what;
        std::function<void()> build;
        double endTime;
        int discs;
        int mostPieces;   // 0: any number
    };
    auto elastic = [this](double rn) {
        auto* material = new CTalusimSlopeType;
        material->SetRnMean(rn);
        doc->GetDatabase()->AddEntity(material, false);
        return material;
    };
    const Case cases[] = {
        {"a roll up a 30 degree rise and back",
         [&] {
             Slope({{-3, 3}, {0, 0}, {10, 0}, {20, 5.77}});
             Seeder(8, 0.5, 6.0);
         },
         4.0, 1, 0},
        {"discs dropped onto an elastic floor of short walls bounce straight down and up",
         [&] {
             CTalusimSlopeType* bouncy = elastic(1.0);
             for (int i = 0; i <= 20; ++i)
                 doc->GetSlope()->AddVertexWithMaterial(0.5 * i, 0.0, bouncy);
             for (double x : {2.5, 5.0, 7.5})
                 Seeder(x, 5.0);
         },
         6.0, 3, 0},
        {"a disc rattling in a narrow V",
         [&] {
             CTalusimSlopeType* lively = elastic(0.9);
             Slope({{0, 4}, {1, 0}, {2, 4}}, lively);
             Seeder(0.9, 3.0, 2.0);
         },
         3.0, 1, 0},
        {"a roll down a straight stretch",
         [&] {
             Slope({{0, 20}, {40, 0}});
             Seeder(5, 17.5 + r * std::sqrt(5.0) / 2 + 0.01);
         },
         2.0, 1, 1},
        // Dependent throws: each disc starts where there is room over those
        // that settled, and is carried on with its path through the throws
        // after its own.
        {"dependent throws into a V",
         [&] {
             Slope({{0, 10}, {10, 0}, {20, 10}});
             Seeder(10, 1.5);
             Dependent(6);
         },
         2.0, 6, 0},
        {"dependent throws of two seeders into a bowl",
         [&] {
             for (int degrees = -80; degrees <= 80; degrees += 20) {
                 const double t = degrees * 3.14159265358979 / 180;
                 doc->GetSlope()->AddVertexWithMaterial(10 + 5 * std::sin(t), 6 - 5 * std::cos(t), dull);
             }
             Seeder(9, 3);
             Seeder(11, 3);
             Dependent(3);
         },
         2.0, 6, 0},
        {"dependent throws piling up between two posts",
         [&] {
             Slope({{0, 0}, {20, 0}});
             Barrier(8.5, 0, 8.5, 3);
             Barrier(11.5, 0, 11.5, 3);
             Seeder(10, 1);
             Dependent(5);
         },
         2.0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.build();
        doc->GetDiscParameters().SetEndTime(c.endTime);
        const std::map<int, Track> tracks = Throw();
        ASSERT_EQ(static_cast<int>(tracks.size()), c.discs);
        ASSERT_EQ(doc->GetRockPathCount(), c.discs);
        for (const auto& [track, states] : tracks) {
            const CTalusimRockPath& path = *doc->GetRockPath(track - 1);
            EXPECT_LE(FarthestFromPath(states, path), 0.1) << "disc " << track << ", " << states.states.size()
                                                           << " states, " << path.GetSegmentUpperBound() + 1
                                                           << " pieces";
            if (c.mostPieces > 0) {
                EXPECT_LE(path.GetSegmentUpperBound() + 1, c.mostPieces) << "disc " << track;
            }
        }
    }
}
