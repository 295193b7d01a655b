// Every rock keeps what it travelled within an equal share of memory, whatever
// its place in the run: on a slope surveyed every metre that is every piece
// and every passage of ten thousand rocks; past its share a rock's path is
// drawn with less detail and its crossings of a line it crossed thousands of
// times are kept as every such rock's are, and what was done is said and
// kept with its path.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "ComputeTestSupport.h"
#include "model/SettingLimits.h"
#include "../framework/WindowTestSupport.h"

namespace {

class ComputeShareTest : public ComputeDocTest {
protected:
    // A 37-degree talus slope surveyed every metre over `metres` metres, with
    // a few centimetres of survey scatter, and a seeder of 1,000 kg rocks
    // above its crest; 51 locations.
    void SetSurveyedSlope(int metres) {
        for (auto* m : CollectAs<CTalusimSlopeType>(*doc->GetDatabase(), 20, KIND_MATERIAL, 21))
            if (m->GetName().Find("Talus Cover") == 0) material = m;
        const double slope = std::tan(37.0 * std::acos(-1.0) / 180.0), top = slope * metres;
        unsigned scatter = 12345u;
        for (int i = 0; i <= metres; ++i) {
            scatter = scatter * 1103515245u + 12345u;
            const double noise = i > 0 && i < metres ? ((scatter >> 16) % 1001) / 1000.0 * 0.06 - 0.03 : 0.0;
            doc->GetSlope()->AddVertexWithMaterial(i, top - slope * i + noise, material);
        }
        AddPointSeeder(0.5, top + 1.0, 1000.0, 0.0, 0.0, 0.0);
        doc->m_nLocations = 51;
    }
    static int Pieces(const CTalusimRockPath* path) { return path->GetSegmentUpperBound() + 1; }
    static void ExpectStartsWith(const std::string& text, const std::string& start) {
        EXPECT_EQ(text.substr(0, start.size()), start) << text;
    }
    // Passages of each rock at each location: [location][rock].
    std::vector<std::vector<int>> PassagesByRock() {
        std::unordered_map<const CTalusimRockPath*, int> rockOf;
        for (int r = 0; r < doc->GetRockPathCount(); ++r) rockOf[doc->GetRockPath(r)] = r;
        std::vector<std::vector<int>> out(static_cast<size_t>(doc->GetLastDistributionIndex() + 1),
                                          std::vector<int>(static_cast<size_t>(doc->GetRockPathCount())));
        for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i) {
            const CDistributionSamples* d = doc->GetDistribution(i);
            for (int j = 0; j < d->GetCount(DIST_VELOCITY); ++j) {
                const auto it = rockOf.find(d->GetRockPath(j));
                if (it != rockOf.end()) ++out[static_cast<size_t>(i)][static_cast<size_t>(it->second)];
            }
        }
        return out;
    }
    static long long Sum(const std::vector<int>& v, size_t from, size_t to) {
        long long n = 0;
        for (size_t i = from; i < to; ++i) n += v[i];
        return n;
    }
    // The path is one line from its first piece to the rock's end point.
    void ExpectWholeLine(int rock) {
        const CTalusimRockPath* path = doc->GetRockPath(rock);
        CPathPieceReader pieces(*path);
        CTalusimPathSegment s;
        CVector2D last(DBL_MAX, DBL_MAX);
        int gaps = 0;
        while (pieces.Next(s)) {
            if (last.x != DBL_MAX && std::hypot(s.GetStartPoint().x - last.x, s.GetStartPoint().y - last.y) > 0.01)
                ++gaps;
            last = s.GetEndPoint();
        }
        EXPECT_EQ(gaps, 0) << rock;
        const CVector2D end = doc->GetEndPoint(rock);
        EXPECT_LT(std::hypot(last.x - end.x, last.y - end.y), 1e-3) << rock;
    }
};

}  // namespace

// A new user's study: a slope surveyed every metre, default settings and the
// most rocks the settings take. Every rock keeps every piece and every
// passage: the first thousand rocks of the run are those of a run of a
// thousand, whole, and the run's passages are ten times theirs. Rocks used to
// share one budget first come, first served: past the first few thousand,
// each kept 144 pieces and lost its later passages.
TEST_F(ComputeShareTest, TenThousandRocksOnASlopeSurveyedEveryMetreKeepEveryPieceAndPassage) {
    SetSurveyedSlope(600);
    MessageBoxRecorder boxes;
    doc->m_nRocks = 1000;
    doc->RunSimulation(FALSE);
    ASSERT_EQ(doc->GetRockPathCount(), 1000);
    std::vector<int> pieces;
    for (int r = 0; r < 1000; ++r) pieces.push_back(Pieces(doc->GetRockPath(r)));
    const std::vector<std::vector<int>> thousand = PassagesByRock();

    doc->ClearRockPaths();
    doc->m_nRocks = kRocksRange.high;
    doc->RunSimulation(FALSE);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    ASSERT_EQ(doc->GetRockPathCount(), kRocksRange.high);
    EXPECT_FALSE(doc->GetResultBounds().Any());
    int short_ = 0, bounded = 0;
    for (int r = 0; r < doc->GetRockPathCount(); ++r) {
        const CTalusimRockPath* path = doc->GetRockPath(r);
        short_ += Pieces(path) < 1000 ? 1 : 0;
        bounded += path->GetBounds().Any() ? 1 : 0;
        if (r < 1000 && Pieces(path) != pieces[static_cast<size_t>(r)])
            ADD_FAILURE() << "rock " << r << ": " << Pieces(path) << " pieces, " << pieces[static_cast<size_t>(r)]
                          << " in the run of a thousand";
    }
    EXPECT_EQ(short_, 0);
    EXPECT_EQ(bounded, 0);
    const std::vector<std::vector<int>> all = PassagesByRock();
    long long first = 0, total = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(Sum(all[i], 0, 1000), Sum(thousand[i], 0, 1000)) << "location " << i;
        first += Sum(thousand[i], 0, 1000);
        total += Sum(all[i], 0, all[i].size());
    }
    EXPECT_GT(first, 40 * 1000);
    EXPECT_NEAR(double(total) / double(first), 10.0, 0.05);
}

// Ice in a pit 60 m wide at the lowest minimum velocity the settings take:
// each rock rattles across the bottom some forty thousand times before it
// rests. Every rock keeps the same share whatever its place in the run: the
// passages a rock keeps at the bottom are as many for the last rocks as for
// the first, spread over its whole travel, and its path keeps pieces of its
// swings from all of it, on the valley's sides, to its end. It used to be
// first come, first served: the first rocks took the run's whole budget and
// the later ones kept four passages each.
TEST_F(ComputeShareTest, RocksThatRattleLongKeepTheSameShareWhateverTheirPlaceInTheRun) {
    SetIcePit(100);
    ASSERT_EQ(doc->m_dMinimumVelocity, kMinimumVelocityRange.low);
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    ASSERT_EQ(doc->GetRockPathCount(), 100);

    const std::vector<int> bottom = PassagesByRock()[25];
    const long long first = Sum(bottom, 0, 10), last = Sum(bottom, 90, 100);
    EXPECT_GT(first, 10 * CTalusimDocEngine::kFiledCrossingsPerLine);
    EXPECT_NEAR(double(last), double(first), 0.1 * double(first));
    const size_t share = doc->GetEngine()->GetRockResultBytes();
    for (int r = 0; r < 100; ++r) {
        SCOPED_TRACE(r);
        const CTalusimRockPath* path = doc->GetRockPath(r);
        EXPECT_EQ(path->GetBounds().what, CRockBounds::kThinnedForBouncing);
        EXPECT_GT(path->GetBounds().droppedCrossings, 1000);
        EXPECT_LE(path->GetPieceBytes(), share);
        // Pieces it travelled, not chords across the air: each ends on the
        // valley's sides, a hair off at most, and the last where it rests.
        CPathPieceReader pieces(*path);
        CTalusimPathSegment s;
        int inAir = 0;
        while (pieces.Next(s)) {
            const CVector2D e = s.GetEndPoint();
            inAir += std::fabs(e.y - std::fabs(e.x - 30.0) / 6.0) > 0.01 ? 1 : 0;
        }
        EXPECT_EQ(inAir, 0);
        const CVector2D last = path->GetLastPoint(), end = doc->GetEndPoint(r);
        EXPECT_LT(std::hypot(last.x - end.x, last.y - end.y), 1e-3);
    }
    const CResultBounds bounds = doc->GetResultBounds();
    EXPECT_EQ(bounds.thinnedForBouncing, 100);
    EXPECT_EQ(bounds.rocksWithDroppedCrossings, 100);
    ASSERT_EQ(boxes.texts.size(), 1u);
    ExpectStartsWith(boxes.texts[0], "The paths of 100 rocks are drawn with less detail than they travelled: they "
                                     "went on bouncing");
    EXPECT_NE(boxes.texts[0].find("\n\n100 rocks crossed an analysis location, collector or barrier so many times"),
              std::string::npos)
        << boxes.texts[0];
    ExpectConsistent();
}

// Past its share a rock on a finely surveyed slope keeps a path drawn with
// less detail, one line to its end, and every passage: the same rocks with a
// share too small for their paths give the same passages, and the user is
// told that the slope's vertices made their paths too long to keep whole.
TEST_F(ComputeShareTest, APathThinnedForTheSlopesVerticesKeepsEveryPassage) {
    SetSurveyedSlope(600);
    doc->m_nRocks = 20;
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    ASSERT_TRUE(boxes.texts.empty());
    const std::vector<std::vector<int>> whole = PassagesByRock();
    std::vector<int> pieces;
    for (int r = 0; r < 20; ++r) pieces.push_back(Pieces(doc->GetRockPath(r)));

    doc->ClearRockPaths();
    const size_t share = 8192;
    doc->GetEngine()->SetRockResultBytes(share);
    doc->RunSimulation(FALSE);
    ASSERT_EQ(doc->GetRockPathCount(), 20);
    EXPECT_EQ(PassagesByRock(), whole);
    for (int r = 0; r < 20; ++r) {
        SCOPED_TRACE(r);
        const CTalusimRockPath* path = doc->GetRockPath(r);
        EXPECT_EQ(path->GetBounds().what, CRockBounds::kThinnedForVertices);
        EXPECT_EQ(path->GetBounds().droppedCrossings, 0);
        EXPECT_LT(Pieces(path), pieces[static_cast<size_t>(r)] / 2);
        EXPECT_LE(path->GetPieceBytes(), share);
        ExpectWholeLine(r);
    }
    ASSERT_EQ(boxes.texts.size(), 1u);
    ExpectStartsWith(boxes.texts[0], "The paths of 20 rocks are drawn with less detail than they travelled: each "
                                     "passed so many of the slope's 601 vertices");
    ExpectConsistent();
}

namespace {

// Each rock's crossings of every location and of a collector, in the order
// recorded: [rock][line] (the collector last), as velocities.
std::vector<std::vector<std::vector<double>>> CrossingsByRock(CTalusimDoc* doc, CTalusimBarrier* collector) {
    std::unordered_map<const CTalusimRockPath*, size_t> rockOf;
    for (int r = 0; r < doc->GetRockPathCount(); ++r) rockOf[doc->GetRockPath(r)] = static_cast<size_t>(r);
    const size_t lines = static_cast<size_t>(doc->GetLastDistributionIndex() + 2);
    std::vector<std::vector<std::vector<double>>> out(static_cast<size_t>(doc->GetRockPathCount()),
                                                      std::vector<std::vector<double>>(lines));
    for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i) {
        const CDistributionSamples* d = doc->GetDistribution(i);
        for (int j = 0; j < d->GetCount(DIST_VELOCITY); ++j)
            out[rockOf.at(d->GetRockPath(j))][static_cast<size_t>(i)].push_back(d->GetValue(j, DIST_VELOCITY));
    }
    for (CBarrierHit h = collector->GetFirstHit(); h.IsValid(); h = collector->GetNextHit())
        out[rockOf.at(h.GetRockPath())][lines - 1].push_back(h.GetVelocity());
    return out;
}

double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

}  // namespace

// Where a rock's crossings pass its share, what it keeps of each line is an
// even sample of all its own crossings of it: the kept mean at the pit's
// bottom is that of an even spread of each rock's crossings taken from the
// same run with room for all, a location and a collector on the same line
// keep as many, and what each rock says it did not record is what it lost.
// The first crossings of each line, filed before the rock was held back,
// used to be kept whatever the sample (+5 % on the mean), a collector's
// distinct hits were taken for repeats, and the counts said were off.
TEST_F(ComputeShareTest, ABoundKeepsAnEvenSampleOfEachRocksOwnCrossingsAndSaysWhatItDropped) {
    struct Case {
        int locations;   // one of them at the bottom, x = 30
        size_t bottom;
    };
    for (const Case& c : {Case{51, 25}, Case{11, 5}}) {
        SCOPED_TRACE(c.locations);
        NewDocument();
        SetIcePit(40);
        doc->m_nLocations = c.locations;
        CTalusimBarrier* collector = AddLine(30, -1, 30, 6, true);
        MessageBoxRecorder boxes;
        doc->GetEngine()->SetRockResultBytes(size_t(64) << 20);
        doc->RunSimulation(FALSE);
        ASSERT_FALSE(doc->GetResultBounds().Any());
        const auto whole = CrossingsByRock(doc, collector);

        doc->ClearRockPaths();
        doc->GetEngine()->SetRockResultBytes(CTalusimDocEngine::kRockResultBytes);
        doc->RunSimulation(FALSE);
        ASSERT_EQ(doc->GetRockPathCount(), 40);
        const auto kept = CrossingsByRock(doc, collector);
        const size_t bottom = c.bottom, collectorLine = kept[0].size() - 1;
        double keptSum = 0.0, evenSum = 0.0, crossings = 0.0, sum = 0.0, squares = 0.0;
        size_t samples = 0;
        long long droppedSaid = 0;
        int thinned = 0;
        for (size_t r = 0; r < 40; ++r) {
            SCOPED_TRACE(r);
            long long lost = 0;
            for (size_t line = 0; line < kept[r].size(); ++line) {
                const std::vector<double>& all = whole[r][line];
                const std::vector<double>& some = kept[r][line];
                ASSERT_LE(some.size(), all.size()) << line;
                lost += static_cast<long long>(all.size() - some.size());
            }
            EXPECT_EQ(doc->GetRockPath(static_cast<int>(r))->GetBounds().droppedCrossings, lost);
            droppedSaid += lost;
            // The location and the collector on the same line: crossed as
            // often, kept as often.
            ASSERT_EQ(whole[r][bottom].size(), whole[r][collectorLine].size());
            EXPECT_EQ(kept[r][bottom].size(), kept[r][collectorLine].size());
            const std::vector<double>& all = whole[r][bottom];
            const size_t k = kept[r][bottom].size(), n = all.size();
            if (k == n) continue;
            ++thinned;
            for (size_t i = 0; i < k; ++i) evenSum += all[(2 * i + 1) * n / (2 * k)];
            for (double v : all) {
                crossings += 1.0;
                sum += v;
                squares += v * v;
            }
            for (double v : kept[r][bottom]) keptSum += v;
            samples += k;
            // The rock's first crossings, filed before it was held back,
            // are in its sample only where the middle of a part falls on them.
            size_t first = 0, firstKept = 0;
            while ((2 * first + 1) * n / (2 * k) < 4) ++first;
            for (double v : kept[r][bottom]) firstKept += std::find(all.begin(), all.begin() + 4, v) != all.begin() + 4;
            EXPECT_EQ(firstKept, first);
        }
        EXPECT_EQ(doc->GetResultBounds().droppedCrossings, droppedSaid);
        ASSERT_GT(thinned, 20);
        // Within sampling error: one crossing's velocity differs much from
        // the next, and a sample taken a few crossings off the middle of its
        // part is as good as the middle.
        const double sd = std::sqrt(squares / crossings - (sum / crossings) * (sum / crossings));
        EXPECT_NEAR(keptSum / samples, evenSum / samples, 3.0 * sd / std::sqrt(double(samples)));
        // Rocks that crossed the bottom about as often keep about as many.
        for (size_t a = 0; a < 40; ++a)
            for (size_t b = 0; b < 40; ++b) {
                const double na = double(whole[a][bottom].size()), nb = double(whole[b][bottom].size());
                if (a != b && std::fabs(na - nb) < 0.01 * na && kept[a][bottom].size() < whole[a][bottom].size())
                    EXPECT_NEAR(double(kept[a][bottom].size()), double(kept[b][bottom].size()),
                                0.1 * double(kept[a][bottom].size()))
                        << a << " and " << b;
            }
        ExpectConsistent();
    }
}

// A small run keeps whole what fits the run's budget: one rock on a slope
// surveyed every metre over 3,000 m keeps every piece of its path, as the
// engine made them, where it used to be drawn with chords for a share sized
// for ten thousand rocks. Ten thousand such rocks would still be thinned.
TEST_F(ComputeShareTest, AOneRockRunOnALongProfileIsKeptWhole) {
    SetSurveyedSlope(3000);
    doc->m_nRocks = 1;
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(doc->GetRockPathCount(), 1);
    EXPECT_FALSE(doc->GetResultBounds().Any());
    const int pieces = Pieces(doc->GetRockPath(0));
    EXPECT_GT(doc->GetRockPath(0)->GetPieceBytes(), CTalusimDocEngine::kRockResultBytes);

    doc->ClearRockPaths();
    doc->GetEngine()->SetRockResultBytes(size_t(64) << 20);
    doc->RunSimulation(FALSE);
    EXPECT_EQ(Pieces(doc->GetRockPath(0)), pieces);
    EXPECT_EQ(CTalusimDocEngine::ShareOfRun(static_cast<unsigned>(kRocksRange.high)),
              CTalusimDocEngine::kRockResultBytes);
}
