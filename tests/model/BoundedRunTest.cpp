// Runs whose rocks pass what they may keep, against every crossing the
// engine reported: a location's envelope and a barrier's or collector's
// maxima are the largest of all of them, kept or not, rocks that crossed a
// line about as often keep about as many of those crossings, and a run that
// fits its memory keeps every one.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "ComputeTestSupport.h"
#include "../framework/WindowTestSupport.h"

namespace {

// The document's own engine, which also writes down every passage the engine
// reports before the document decides what to keep of it.
class WitnessEngine : public CTalusimDocEngine {
public:
    struct Passage {
        const CTalusimRockPath* path;
        int location;
        double y, vx, vy, mass, omega;
    };
    struct Impact {
        const CTalusimRockPath* path;
        CTalusimBarrier* line;
    };
    explicit WitnessEngine(CTalusimDoc* doc) : m_doc(doc) { SetDocument(doc); }
    std::vector<Passage> passages;
    std::vector<Impact> impacts;

protected:
    void OnBarrierImpact(void* context, double x, double y, double vx, double vy, double mass, int index,
                         CTalusimBarrier* line, double omega) override {
        impacts.push_back({m_doc->GetCurrentRockPath(), line});
        CTalusimDocEngine::OnBarrierImpact(context, x, y, vx, vy, mass, index, line, omega);
    }
    void OnLocationPassage(void* context, double x, double y, double vx, double vy, double mass, int index, int id,
                           double omega) override {
        if (id >= 0) passages.push_back({m_doc->GetCurrentRockPath(), id, y, vx, vy, mass, omega});
        CTalusimDocEngine::OnLocationPassage(context, x, y, vx, vy, mass, index, id, omega);
    }

private:
    CTalusimDoc* m_doc;
};

class BoundedRunTest : public ComputeDocTest {
public:
    WitnessEngine* witness = nullptr;

    // The document computes through a witness, with the share its engine had.
    void UseWitness() {
        const size_t share = doc->GetEngine()->GetRockResultBytes();
        delete doc->m_pEngine;
        doc->m_pEngine = witness = new WitnessEngine(doc);
        witness->SetRockResultBytes(share);
    }
    // The ice pit with a little scatter in its restitution, and rocks let go
    // at three heights: some rattle across the whole bottom, some across a
    // few metres of it, and how long each goes on varies.
    void SetScatteredIcePit(int rocks) {
        SetIcePit(rocks);
        material->SetRnMean(0.999);
        material->SetRnStdDev(0.002);
        AddPointSeeder(16.0, 2.5, 100.0, 0.0, 0.0, 0.0)->SetAngularVelocity(0, 0);
        AddPointSeeder(27.0, 0.6, 100.0, 0.0, 0.0, 0.0)->SetAngularVelocity(0, 0);
    }
    // Rocks of elastic ice let go high in a wide valley with no minimum
    // velocity: each slides to and fro until the engine's move cap stops it.
    void SetCapValley(int rocks) {
        SetSlope({{0, 60}, {120, 0}, {240, 60}}, MakeIce(material));
        AddPointSeeder(24.0, 48.01, 100.0, 0.0, 0.0, 0.0)->SetAngularVelocity(0, 0);
        doc->m_dMinimumVelocity = 0.0;
        doc->m_bConsiderAngularVelocity = false;
        doc->m_nRocks = rocks;
        doc->m_nLocations = 21;
    }
};

}  // namespace

// A location's envelope holds the largest height, velocities and energies of
// every rock that passed it, also where a rock past its share keeps only a
// sample of its crossings, or none past its first few (stopped at the move
// cap): the largest were kept only when their crossing was filed, and at a
// third of a pit's locations the envelope fell below what rocks did there.
TEST_F(BoundedRunTest, TheEnvelopeIsTheLargestOfEveryCrossingKeptOrNot) {
    struct Case {
        const char* what;
        void (BoundedRunTest::*set)(int);
        int rocks;
    };
    const Case cases[] = {
        {"crossings thinned to the rock's share", &BoundedRunTest::SetIcePit, 20},
        {"rocks stopped at the move cap", &BoundedRunTest::SetCapValley, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        (this->*c.set)(c.rocks);
        UseWitness();
        MessageBoxRecorder boxes;
        doc->RunSimulation(FALSE);
        ASSERT_EQ(doc->GetRockPathCount(), c.rocks);
        ASSERT_TRUE(doc->GetResultBounds().Any());

        long long samples = 0;
        for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i)
            samples += doc->GetDistribution(i)->GetCount(DIST_VELOCITY);
        ASSERT_LT(samples, static_cast<long long>(witness->passages.size()));

        int locations = 0;
        for (int i = 0; i < doc->GetEnvelopeCount(); ++i) {
            SCOPED_TRACE(i);
            // The envelope worked out afresh from every passage reported,
            // as a run with room for all of them would keep it.
            CLocationEnvelope all;
            for (const WitnessEngine::Passage& p : witness->passages) {
                if (p.location != i) continue;
                const double v = std::sqrt(p.vx * p.vx + p.vy * p.vy);
                all.UpdateMaxHeight(p.y);
                all.UpdateMaxEnergies(0.5 * p.mass * v * v, doc->RotationalEnergy(p.mass, p.omega));
                all.UpdateMaxVelocities(v, p.omega);
            }
            const CLocationEnvelope& kept = doc->GetLocationMaxima(i);
            locations += all.GetMaxHeight() != -DBL_MAX ? 1 : 0;
            EXPECT_EQ(kept.GetMaxHeight(), all.GetMaxHeight());
            EXPECT_EQ(kept.GetMaxVelocity(), all.GetMaxVelocity());
            EXPECT_EQ(kept.GetMaxAngularVelocity(), all.GetMaxAngularVelocity());
            EXPECT_EQ(kept.GetMaxTranslationalEnergy(), all.GetMaxTranslationalEnergy());
            EXPECT_EQ(kept.GetMaxRotationalEnergy(), all.GetMaxRotationalEnergy());
            EXPECT_EQ(kept.GetMaxTotalEnergy(), all.GetMaxTotalEnergy());
        }
        EXPECT_GT(locations, 10);
        ExpectConsistent();
    }
}

// Rocks that crossed a line about as often keep about as many of those
// crossings, so that the graphs and statistics of the line count them alike,
// and each rock stays within its share. Each rock's number used to be the
// most its own crossings of all lines left room for, so a rock that rattled
// across a few metres of the pit kept all 187 of its crossings of a location
// where one that rattled across the whole bottom kept 144 of 187 (161 of 224
// such pairs were unlike).
TEST_F(BoundedRunTest, RocksThatCrossALineAboutAsOftenKeepAboutAsMany) {
    SetScatteredIcePit(60);
    UseWitness();
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    const int rocks = doc->GetRockPathCount();
    ASSERT_EQ(rocks, 60);
    const size_t lines = static_cast<size_t>(doc->GetLastDistributionIndex() + 1);

    std::unordered_map<const CTalusimRockPath*, size_t> rockOf;
    for (int r = 0; r < rocks; ++r) rockOf[doc->GetRockPath(r)] = static_cast<size_t>(r);
    std::vector<std::vector<int>> made(rocks, std::vector<int>(lines)), kept(rocks, std::vector<int>(lines));
    for (const WitnessEngine::Passage& p : witness->passages) ++made[rockOf.at(p.path)][static_cast<size_t>(p.location)];
    for (size_t i = 0; i < lines; ++i) {
        const CDistributionSamples* d = doc->GetDistribution(static_cast<int>(i));
        for (int j = 0; j < d->GetCount(DIST_VELOCITY); ++j) ++kept[rockOf.at(d->GetRockPath(j))][i];
    }

    const size_t share = witness->GetRockResultBytes();
    int pairs = 0;
    std::vector<std::string> unlike;
    for (size_t a = 0; a < static_cast<size_t>(rocks); ++a) {
        size_t bytes = doc->GetRockPath(static_cast<int>(a))->GetPieceBytes();
        for (size_t i = 0; i < lines; ++i) bytes += static_cast<size_t>(kept[a][i]) * CTalusimDocEngine::kPassageBytes;
        EXPECT_LE(bytes, share) << "rock " << a;
        for (size_t i = 0; i < lines; ++i) {
            const int na = made[a][i];
            if (kept[a][i] == na) continue;
            for (size_t b = 0; b < static_cast<size_t>(rocks); ++b) {
                const int nb = made[b][i];
                if (b == a || std::abs(na - nb) > na / 50) continue;
                ++pairs;
                if (std::abs(kept[a][i] - kept[b][i]) > kept[a][i] / 10 + 1)
                    unlike.push_back("location " + std::to_string(i) + ": rock " + std::to_string(a) + " kept " +
                                     std::to_string(kept[a][i]) + " of " + std::to_string(na) + ", rock " +
                                     std::to_string(b) + " " + std::to_string(kept[b][i]) + " of " +
                                     std::to_string(nb));
            }
        }
    }
    EXPECT_TRUE(unlike.empty()) << unlike.size() << " of " << pairs << " pairs, as " << unlike.front();
    EXPECT_GT(pairs, 100);
    ExpectConsistent();
}

namespace {

// Each kind a barrier's or collector's maximum is shown for.
constexpr int kHitKinds[] = {CTalusimBarrier::kGraphTranslationalEnergy, CTalusimBarrier::kGraphRotationalEnergy,
                             CTalusimBarrier::kGraphTotalEnergy, CTalusimBarrier::kGraphVelocity,
                             CTalusimBarrier::kGraphAngularVelocity};

std::vector<CTalusimBarrier*> PlacedLines(CTalusimDoc* doc) {
    return CollectAs<CTalusimBarrier>(*doc->GetDatabase(), 20, KIND_BARRIER, 21);
}

}  // namespace

// A barrier's and a collector's largest impact energies and velocities are
// those of every hit the engine reported, as the same run keeping every hit
// gives them, also where a bounded rock keeps a sample of its hits: they were
// taken from the hits kept, and a collector at the bottom of the pit showed
// 15 % less energy than rocks brought to it.
TEST_F(BoundedRunTest, TheMaximaAtEveryBarrierAndCollectorAreThoseOfTheRunKeepingEverything) {
    struct Run {
        std::vector<std::vector<double>> maxima;   // per line, per kind
        std::vector<int> hits;
        bool bounded = false;
    };
    auto run = [&](size_t share) {
        NewDocument();
        SetIcePit(8);
        doc->GetEngine()->SetRockResultBytes(share);
        doc->m_bConsiderAngularVelocity = true;
        AddLine(20, 0.2, 40, 0.2, true);                 // across the bottom
        // A low fence of ice across the bottom: the rocks rattle between it
        // and the near side.
        CTalusimBarrier* fence = AddLine(30, -0.1, 30, 1.0, false);
        fence->SetElasticity(CTalusimBarrier::kCustom);
        fence->SetCustomCoefficients(0.99, 0.005, 0.99, 0.005);
        MessageBoxRecorder boxes;
        doc->RunSimulation(FALSE);
        Run r;
        r.bounded = doc->GetResultBounds().rocksWithDroppedCrossings > 0;
        for (CTalusimBarrier* line : PlacedLines(doc)) {
            r.hits.push_back(line->GetHitUpperBound(false) + 1);
            std::vector<double> m;
            for (int kind : kHitKinds) m.push_back(line->GetGraphMaximum(kind));
            r.maxima.push_back(m);
        }
        ExpectConsistent();
        return r;
    };
    const Run bounded = run(CTalusimDocEngine::kRockResultBytes);
    const Run whole = run(size_t(64) << 20);
    ASSERT_TRUE(bounded.bounded);
    ASSERT_FALSE(whole.bounded);
    ASSERT_EQ(bounded.maxima.size(), 2u);
    ASSERT_EQ(whole.maxima.size(), 2u);
    for (size_t line = 0; line < 2; ++line) {
        SCOPED_TRACE(line == 0 ? "collector" : "barrier");
        ASSERT_GT(whole.hits[line], 0);
        EXPECT_LT(bounded.hits[line], whole.hits[line]);
        for (size_t k = 0; k < std::size(kHitKinds); ++k)
            EXPECT_EQ(bounded.maxima[line][k], whole.maxima[line][k]) << "kind " << kHitKinds[k];
    }
}

// A run whose rocks' crossings fit their shares keeps every one of them, at
// every location and every line, however often a rock crossed one line: the
// run's cap per line applied to every run, and three rocks rattling in the
// pit, each with room for all its crossings, kept a few thousand of tens of
// thousands.
TEST_F(BoundedRunTest, ARunThatFitsKeepsEveryCrossingAndHit) {
    SetIcePit(3);
    AddLine(20, 0.2, 40, 0.2, true);
    UseWitness();
    // Room for all of a rock's crossings, but under what it crossed of the
    // busiest lines if each line had only its part of every line at once.
    witness->SetRockResultBytes(size_t(8) << 20);
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    ASSERT_EQ(doc->GetRockPathCount(), 3);

    std::unordered_map<const CTalusimRockPath*, std::vector<size_t>> made;
    size_t busiest = 0;
    for (const WitnessEngine::Passage& p : witness->passages) {
        std::vector<size_t>& counts = made[p.path];
        counts.resize(static_cast<size_t>(doc->GetLastDistributionIndex() + 1));
        busiest = std::max(busiest, ++counts[static_cast<size_t>(p.location)]);
    }
    ASSERT_GT(busiest, witness->GetLineCap());
    for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i) {
        size_t passages = 0;
        for (const WitnessEngine::Passage& p : witness->passages) passages += p.location == i;
        EXPECT_EQ(static_cast<size_t>(doc->GetDistribution(i)->GetCount(DIST_VELOCITY)), passages) << "location " << i;
    }
    const std::vector<CTalusimBarrier*> lines = PlacedLines(doc);
    ASSERT_EQ(lines.size(), 1u);
    size_t hits = 0;
    for (const WitnessEngine::Impact& h : witness->impacts) hits += h.line == lines[0];
    ASSERT_GT(hits, witness->GetLineCap());
    EXPECT_EQ(static_cast<size_t>(lines[0]->GetHitUpperBound(false) + 1), hits);
    EXPECT_FALSE(doc->GetResultBounds().rocksWithDroppedCrossings > 0);
    ExpectConsistent();
}

// A run whose first rocks fit their shares and a later one does not: from
// that rock on the run keeps of each line at most its cap per line of a
// rock's crossings, and the rocks before it are brought to the same cap, so
// that every rock of the run counts alike; each says exactly what it no
// longer keeps.
TEST_F(BoundedRunTest, RocksBeforeTheFirstThatDidNotFitAreBroughtToTheSameCap) {
    SetScatteredIcePit(30);
    // The first rock let go low (it rattles a little), later ones high.
    const auto seeders = CollectAs<CTalusimRaker>(*doc->GetDatabase(), 20, KIND_SEEDER, 21);
    ASSERT_EQ(seeders.size(), 3u);
    seeders[0]->SetVertexPoint(0, 27.0, 0.6);
    seeders[2]->SetVertexPoint(0, 6.0, 4.5);
    UseWitness();
    const size_t share = size_t(100) << 10;
    witness->SetRockResultBytes(share);
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    const int rocks = doc->GetRockPathCount();
    ASSERT_EQ(rocks, 30);
    const size_t lines = static_cast<size_t>(doc->GetLastDistributionIndex() + 1);

    std::unordered_map<const CTalusimRockPath*, size_t> rockOf;
    for (int r = 0; r < rocks; ++r) rockOf[doc->GetRockPath(r)] = static_cast<size_t>(r);
    std::vector<std::vector<size_t>> made(rocks, std::vector<size_t>(lines)), kept(rocks, std::vector<size_t>(lines));
    for (const WitnessEngine::Passage& p : witness->passages) ++made[rockOf.at(p.path)][static_cast<size_t>(p.location)];
    for (size_t i = 0; i < lines; ++i) {
        const CDistributionSamples* d = doc->GetDistribution(static_cast<int>(i));
        for (int j = 0; j < d->GetCount(DIST_VELOCITY); ++j) ++kept[rockOf.at(d->GetRockPath(j))][i];
    }
    // The first rock's crossings fit three quarters of its share; a later
    // rock's do not.
    auto bytes = [&](size_t r) {
        size_t n = 0;
        for (size_t i = 0; i < lines; ++i) n += made[r][i];
        return n * CTalusimDocEngine::kPassageBytes;
    };
    std::string sizes;
    for (size_t r = 0; r < static_cast<size_t>(rocks); ++r) sizes += std::to_string(bytes(r)) + " ";
    ASSERT_LT(bytes(0), share / 2) << sizes;
    size_t firstOver = 0;
    while (firstOver < static_cast<size_t>(rocks) && bytes(firstOver) <= share) ++firstOver;
    ASSERT_LT(firstOver, static_cast<size_t>(rocks)) << sizes;

    const size_t cap = witness->GetLineCap();
    size_t capped = 0;
    for (size_t r = 0; r < static_cast<size_t>(rocks); ++r) {
        long long dropped = 0;
        for (size_t i = 0; i < lines; ++i) {
            EXPECT_LE(kept[r][i], std::min(made[r][i], cap)) << "rock " << r << ", location " << i;
            if (r < firstOver) EXPECT_EQ(kept[r][i], std::min(made[r][i], cap)) << "rock " << r << ", location " << i;
            capped += r < firstOver && made[r][i] > cap;
            dropped += static_cast<long long>(made[r][i]) - static_cast<long long>(kept[r][i]);
        }
        EXPECT_EQ(doc->GetRockPath(static_cast<int>(r))->GetBounds().droppedCrossings, dropped) << "rock " << r;
    }
    EXPECT_GT(capped, 0u);
    const CResultBounds said = doc->GetResultBounds();
    long long all = 0;
    for (size_t r = 0; r < static_cast<size_t>(rocks); ++r)
        for (size_t i = 0; i < lines; ++i) all += static_cast<long long>(made[r][i] - kept[r][i]);
    EXPECT_EQ(said.droppedCrossings, all);
    ExpectConsistent();
}
