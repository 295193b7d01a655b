// Throw Discs on small documents: discs against barriers from either side,
// discs still moving when the time runs out, refused and failed runs that
// leave the document alone, runs stopped at a later throw that keep the
// throws made, cancelled runs, throws that do or do not keep the earlier
// discs, and the seeders' radii after a throw.
#include "tests/discs/ThrowDiscsFixture.h"

#include <cstring>
#include <string>
#include <utility>
#include "app/DiscTimeDialog.h"
#include "controls/WorkingDlg.h"
#include "model/InteractionModes.h"
#include "res/dialogs-discs.h"
#include "res/resource.h"

// A barrier stops a disc on the side it came from: a disc resting on it or
// rolling along it keeps its centre a radius from the line, rolls off a
// shallow roof at its end, and rests against the face of a fence it struck.
TEST_F(ThrowDiscsTest, ABarrierHoldsADiscOnTheSideItCameFrom)
{
    const double roofRise = 6 * std::tan(10 * kPi / 180);
    struct Case {
        const char* what;
        std::function<CTalusimBarrier*()> build;   // the slope, the seeder and the barrier
        double endTime;
        double side;                                // +1: the disc comes from the barrier's left
        std::function<void(const CTalusimBarrier&, const std::vector<CVector2D>&)> ends;
    };
    const Case cases[] = {
        {"a disc dropped on a level barrier rests on it",
         [&] {
             Slope({{0, 0}, {20, 0}});
             Seeder(6, 3 + r + 0.3);
             return Barrier(4, 3, 8, 3);
         },
         1.5, 1,
         [&](const CTalusimBarrier& b, const std::vector<CVector2D>& points) {
             EXPECT_NEAR(Measure(b, points.back()).distance, r, 0.1 * r);
             EXPECT_NEAR(points.back().x, 6, 0.1 * r);
         }},
        {"a disc rolling along a level barrier leaves at its end",
         [&] {
             Slope({{0, 0}, {20, 0}});
             Seeder(4.5, 3 + r + 0.02, 2.0);
             return Barrier(4, 3, 8, 3);
         },
         3.0, 1,
         [&](const CTalusimBarrier&, const std::vector<CVector2D>& points) {
             EXPECT_GT(points.back().x, 8 + r);
             EXPECT_LT(points.back().y, 3 - r);
         }},
        {"a disc dropped on a 10 degree roof rolls down it and off its end",
         [&] {
             Slope({{0, 0}, {20, 0}});
             Seeder(6, 3 + 4 * roofRise / 6 + r + 0.3);
             return Barrier(2, 3, 8, 3 + roofRise);
         },
         3.0, 1,
         [&](const CTalusimBarrier&, const std::vector<CVector2D>& points) {
             EXPECT_LT(points.back().x, 2 - r);
             EXPECT_LT(points.back().y, 3 - r);
         }},
        {"a disc rolling down into a fence rests against the face it struck",
         [&] {
             Slope({{0, 4}, {10, 0}});
             Seeder(2, 3.2 + r + 0.1);
             return Barrier(7, 1.1, 7, 3.5);
         },
         5.0, 1,
         [&](const CTalusimBarrier&, const std::vector<CVector2D>& points) {
             EXPECT_NEAR(points.back().x, 7 - r, 0.1 * r);
         }},
        {"a fence struck from its other face holds the disc on that side",
         [&] {
             Slope({{0, 0}, {10, 4}});
             Seeder(8, 3.2 + r + 0.1);
             return Barrier(3, 1.1, 3, 3.5);
         },
         5.0, -1,
         [&](const CTalusimBarrier&, const std::vector<CVector2D>& points) {
             EXPECT_NEAR(points.back().x, 3 + r, 0.1 * r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        CTalusimBarrier* barrier = c.build();
        doc->GetDiscParameters().SetEndTime(c.endTime);
        MessageBoxRecorder boxes;
        std::string error;
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        ASSERT_EQ(doc->GetEndPointCount(), 1);
        const std::vector<CVector2D> points = PathPoints(0);
        // Wherever the disc was across the barrier's span, its centre stayed
        // on its own side, about a radius off the line or farther.
        for (const CVector2D& p : points) {
            const Across a = Measure(*barrier, p);
            if (a.along > 0 && a.along < 1) {
                ASSERT_GT(c.side * a.distance, 0.85 * r) << p.x << " " << p.y;
            }
        }
        c.ends(*barrier, points);
    }
}

// Discs still moving when the time to finish comes are reported, once, with
// how many they are; their end points stay, and their paths say so.
TEST_F(ThrowDiscsTest, DiscsStillMovingAtTheEndAreCountedAndReported)
{
    Slope({{0, 0}, {20, 0}});
    Seeder(5, 3 + r + 0.02);   // settles on a barrier at once
    Seeder(15, 60);            // still falling a second later
    Barrier(4, 3, 6, 3);
    struct Case {
        double endTime;
        bool firstMoving;
        const char* message;
    };
    const Case cases[] = {
        {1.0, false,
         "Discs still moving when the time to finish (1 s) was reached: 1 of 2.\nTheir end points are where they "
         "were then; a longer time to finish lets them come to rest."},
        // A run that covers no time leaves the discs where they were thrown.
        {0.0, true,
         "Discs still moving when the time to finish (0 s) was reached: 2 of 2.\nTheir end points are where they "
         "were then; a longer time to finish lets them come to rest."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endTime);
        doc->ClearRockPaths();
        doc->GetDiscParameters().SetEndTime(c.endTime);
        MessageBoxRecorder boxes;
        boxes.messages.clear();
        std::string error;
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], c.message);
        ASSERT_EQ(doc->GetEndPointCount(), 2);
        EXPECT_EQ(doc->GetRockPath(0)->IsStillMoving(), c.firstMoving);
        EXPECT_TRUE(doc->GetRockPath(1)->IsStillMoving());
        EXPECT_GT(doc->GetEndPoint(1).y, 3.0);   // where the falling disc was, high above the slope
    }
    // A run in which every disc came to rest says nothing.
    doc->ClearRockPaths();
    doc->GetDatabase()->DeleteEntity(CollectAs<CTalusimRaker>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_SEEDER,
                                                              ID_ANY_GROUP)
                                         .back(),
                                     false);
    doc->GetDiscParameters().SetEndTime(1.0);
    MessageBoxRecorder boxes;
    boxes.messages.clear();
    ASSERT_TRUE(ThrowDiscs(doc.get()));
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_FALSE(doc->GetRockPath(0)->IsStillMoving());
}

// A run that can't be made is refused at once and changes nothing: the rock
// paths, end points and distributions of an earlier Compute and the disc
// results of an earlier throw all stay, and the document is not modified.
TEST_F(ThrowDiscsTest, ARefusedThrowLeavesTheDocumentAsItWas)
{
    Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
    Seeder(1, 21, 1.0);
    doc->m_nRocks = 20;
    doc->m_nLocations = 4;
    doc->RunSimulation(FALSE);
    doc->m_nRocks = 1;
    doc->GetDiscParameters().SetEndTime(0.2);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(ThrowDiscs(doc.get()));
    const int paths = doc->GetRockPathCount();
    ASSERT_EQ(paths, 21);
    ASSERT_EQ(doc->GetEndPointCount(), 21);
    const CEntity* discResults = doc->GetDiscEntity();
    ASSERT_NE(discResults, nullptr);
    const int frames = doc->GetDiscParameters().GetFrameCount();
    std::vector<int> samples;
    int sampled = 0;
    for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i) {
        samples.push_back(doc->GetDistribution(i)->GetCount(DIST_VELOCITY));
        sampled += samples.back();
    }
    ASSERT_GT(sampled, 0);
    const CVector2D lastEnd = doc->GetEndPoint(20);

    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    std::vector<CTalusimBarrier*> fences;
    CTalusimRaker* weightless = nullptr;
    const Case cases[] = {
        {"more walls than the disc program takes",
         [&] {
             for (int i = 0; i < 500; ++i)
                 fences.push_back(Barrier(10 + 0.01 * i, 5, 10 + 0.01 * i, 6));
         },
         [&] {
             for (CTalusimBarrier* b : fences)
                 doc->GetDatabase()->DeleteEntity(b, false);
             fences.clear();
         }},
        {"dependent throws that would hold more discs than it takes",
         [&] {
             doc->GetDiscParameters().SetIndependent(false);
             doc->m_nRocks = 10001;
         },
         [&] {
             doc->GetDiscParameters().SetIndependent(true);
             doc->m_nRocks = 1;
         }},
        {"a seeder whose mass is never positive",
         [&] {
             weightless = Seeder(2, 11);
             weightless->SetMass(-5, 1);
         },
         [&] { doc->GetDatabase()->DeleteEntity(weightless, false); }},
        {"a seeder whose disc has no room between the slope and a barrier just above it",
         [&] {
             // The barrier runs 0.3 above the second segment, less than a
             // disc's width; the seeder lies between them.
             fences.push_back(Barrier(15, 1.8, 25, 0.8));
             weightless = Seeder(20, 1.15);
         },
         [&] {
             doc->GetDatabase()->DeleteEntity(fences.back(), false);
             fences.clear();
             doc->GetDatabase()->DeleteEntity(weightless, false);
         }},
        {"two seeders whose discs do not both fit in a box of barriers on the ground",
         [&] {
             // A box 0.5 wide and 0.6 high: room for one disc (0.41 wide).
             fences.push_back(Barrier(20, 0.5, 20, 1.6));
             fences.push_back(Barrier(20.5, 0.5, 20.5, 1.6));
             fences.push_back(Barrier(20, 1.575, 20.5, 1.575));
             Seeder(20.25, 1.2);
             weightless = Seeder(20.25, 1.3);
         },
         [&] {
             for (CTalusimBarrier* b : fences)
                 doc->GetDatabase()->DeleteEntity(b, false);
             fences.clear();
             for (CTalusimRaker* s : CollectAs<CTalusimRaker>(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_SEEDER,
                                                              ID_ANY_GROUP))
                 if (s->GetVertex(0).x == 20.25)
                     doc->GetDatabase()->DeleteEntity(s, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        doc->SetModifiedFlag(FALSE);
        boxes.messages.clear();
        std::string error;
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        EXPECT_FALSE(error.empty());
        if (std::string(c.what).find("no room") != std::string::npos)   // named by its point
            EXPECT_NE(error.find("seeder at (20, 1.15)"), std::string::npos) << error;
        if (std::string(c.what).find("both fit") != std::string::npos)   // named both
            EXPECT_NE(error.find("seeders at (20.25, 1.2) and at (20.25, 1.3) have no room"), std::string::npos)
                << error;
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], "The discs could not be thrown:\n" + error);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->GetRockPathCount(), paths);
        ASSERT_EQ(doc->GetEndPointCount(), paths);
        EXPECT_EQ(doc->GetEndPoint(20).x, lastEnd.x);
        EXPECT_EQ(doc->GetDiscEntity(), discResults);
        EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size(), 1u);
        EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), frames);
        for (int i = 0; i <= doc->GetLastDistributionIndex(); ++i)
            EXPECT_EQ(doc->GetDistribution(i)->GetCount(DIST_VELOCITY), samples[static_cast<size_t>(i)]) << i;
        c.undo();
    }
}

// Dependent throws keep the earlier discs as obstacles: the second disc
// dropped into a valley comes to rest beside or upon the first. Independent
// throws each start alone, so both discs end in the same place.
TEST_F(ThrowDiscsTest, DependentThrowsKeepTheEarlierDiscsInTheWay)
{
    Slope({{0, 4}, {5, 0}, {10, 4}});
    Seeder(5, 1.5);
    doc->m_nRocks = 2;
    for (const bool independent : {true, false}) {
        SCOPED_TRACE(independent);
        doc->ClearRockPaths();
        doc->GetDiscParameters().SetEndTime(2.0);
        doc->GetDiscParameters().SetIndependent(independent);
        MessageBoxRecorder boxes;
        std::string error;
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        ASSERT_EQ(doc->GetEndPointCount(), 2);
        const CVector2D a = doc->GetEndPoint(0), b = doc->GetEndPoint(1);
        const double apart = std::hypot(a.x - b.x, a.y - b.y);
        if (independent)
            EXPECT_LT(apart, 0.01 * r);
        else
            EXPECT_GT(apart, 1.8 * r);
    }
}

namespace {

// Everything a throw records in the document, to compare before and after.
struct Recorded {
    std::vector<const CTalusimRockPath*> paths;   // the rock of each end point
    std::vector<double> endPoints;
    std::vector<const CEntity*> pathEntities;     // the rock paths of the drawing
    std::vector<double> locations;                // every value of every location record
    std::vector<const CTalusimRockPath*> sampledPaths;
    std::vector<double> hits;                     // every hit on every line, then its graph ranges
    std::vector<const CTalusimRockPath*> hitPaths;
    std::vector<std::array<double, 16>> settled;
    const CEntity* discResults = nullptr;
    size_t discEntities = 0;
    int frames = 0, step = 0;
    bool modified = false;
};

Recorded Record(CTalusimDoc& doc)
{
    Recorded r;
    CREGDatabase& db = *doc.GetDatabase();
    for (int i = 0; i < doc.GetEndPointCount(); ++i) {
        r.paths.push_back(doc.GetRockPath(i));
        r.endPoints.insert(r.endPoints.end(), {doc.GetEndPoint(i).x, doc.GetEndPoint(i).y});
    }
    for (CEntity* e : CollectEntities(db, ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP))
        r.pathEntities.push_back(e);
    for (int i = 0; i < doc.GetEnvelopeCount(); ++i) {
        const CLocationEnvelope& e = doc.GetLocationMaxima(i);
        r.locations.insert(r.locations.end(),
                           {double(e.GetEmptyFlag()), e.GetLocation(), e.GetSlopeHeight(), e.GetMaxHeight(),
                            e.GetMaxVelocity(), e.GetMaxAngularVelocity(), e.GetMaxTranslationalEnergy(),
                            e.GetMaxRotationalEnergy(), e.GetMaxTotalEnergy()});
    }
    for (int i = 0; i <= doc.GetLastDistributionIndex(); ++i) {
        const CDistributionSamples& d = *doc.GetDistribution(i);
        for (int kind : {DIST_BOUNCE_HEIGHT, DIST_TRANSLATIONAL_ENERGY, DIST_ROTATIONAL_ENERGY, DIST_VELOCITY,
                         DIST_ANGULAR_VELOCITY}) {
            r.locations.push_back(d.GetCount(kind));
            for (int k = 0; k < d.GetCount(kind); ++k)
                r.locations.push_back(d.GetValue(k, kind));
        }
        for (int k = 0; k < d.GetCount(DIST_BOUNCE_HEIGHT); ++k)
            r.sampledPaths.push_back(d.GetRockPath(k));
    }
    for (CTalusimBarrier* line : CollectAs<CTalusimBarrier>(db, ID_ANY_CATEGORY, KIND_BARRIER, ID_ANY_GROUP)) {
        CArray<CBarrierHit, const CBarrierHit&> hits;
        line->CopyHits(hits);
        for (int i = 0; i < hits.GetSize(); ++i) {
            const CBarrierHit& h = hits[i];
            r.hits.insert(r.hits.end(), {h.GetX(), h.GetY(), h.GetVelocity(), h.GetTotalEnergy(),
                                         double(h.GetSegmentIndex())});
            r.hitPaths.push_back(h.GetRockPath());
        }
        for (int kind : {CTalusimBarrier::kGraphTranslationalEnergy, CTalusimBarrier::kGraphVelocity,
                         CTalusimBarrier::kGraphAngularVelocity})
            r.hits.insert(r.hits.end(), {line->GetGraphMinimum(kind), line->GetGraphMaximum(kind)});
    }
    r.settled = doc.GetSettledDiscs();
    r.discResults = doc.GetDiscEntity();
    r.discEntities = CollectEntities(db, ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size();
    r.frames = doc.GetDiscParameters().GetFrameCount();
    r.step = doc.GetDiscParameters().GetCurrentStep();
    r.modified = doc.IsModified() != FALSE;
    return r;
}

// Makes the case of every throw from the given one on unwritable while it lives.
struct CaseFailsFrom {
    explicit CaseFailsFrom(int throwNumber) { SetThrowDiscsCaseFailureForTest(throwNumber); }
    ~CaseFailsFrom() { SetThrowDiscsCaseFailureForTest(0); }
};

// The disc program fails partway through every throw from the given one on while it lives.
struct ProgramFailsFrom {
    explicit ProgramFailsFrom(int throwNumber) { SetThrowDiscsProgramFailureForTest(throwNumber); }
    ~ProgramFailsFrom() { SetThrowDiscsProgramFailureForTest(0); }
};

int* g_throwToCancel = nullptr;

}  // namespace

// A run whose first throw can't be made says so once and leaves the results
// of the Compute and of the run before it exactly as they were, unmodified.
// One whose later throw can't be made keeps the throws before it (raised
// maxima, a crossed collector, moved settled discs), says so, and is
// modified.
TEST_F(ThrowDiscsTest, AThrowThatCannotBeMadeLeavesTheDocumentAsItWasOrKeepsTheThrowsBeforeIt)
{
    Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
    CTalusimRaker* seeder = Seeder(1, 21, 1.0);
    auto* collector = CTalusimBarrier::NewOfGroup("C", CAT_PLACED, GROUP_COLLECTOR);
    collector->SetPoints(6, 8, 6, 16);
    doc->GetDatabase()->AddEntity(collector, false);
    doc->m_nRocks = 20;
    doc->m_nLocations = 7;   // every 5 m: the discs pass x = 5
    doc->RunSimulation(FALSE);
    const int computedHits = collector->GetHitUpperBound(false) + 1;
    doc->m_nRocks = 1;
    doc->GetDiscParameters().SetEndTime(2.0);
    MessageBoxRecorder boxes;
    std::string error;
    ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
    ASSERT_GT(collector->GetHitUpperBound(false) + 1, computedHits);   // the disc crossed it too
    doc->SetDiscStep(2);
    doc->SetModifiedFlag(FALSE);
    const Recorded before = Record(*doc);
    ASSERT_EQ(before.paths.size(), 21u);
    ASSERT_FALSE(before.settled.empty());

    // A heavier disc, so that its first throw raises the maxima.
    seeder->SetMass(10 * kMass, 0.0);
    doc->m_nRocks = 3;
    for (const bool unwritable : {true, false}) {
        SCOPED_TRACE(unwritable ? "the first case can't be written" : "the disc program fails in the first throw");
        boxes.messages.clear();
        {
            CaseFailsFrom failingCase(unwritable ? 1 : 0);
            ProgramFailsFrom failingProgram(unwritable ? 0 : 1);
            EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        }
        EXPECT_NE(error.find(unwritable ? "can't be written" : "The disc program stopped."), std::string::npos)
            << error;
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0], "The discs could not be thrown:\n" + error);

        const Recorded after = Record(*doc);
        EXPECT_EQ(after.paths, before.paths);
        EXPECT_EQ(after.endPoints, before.endPoints);
        EXPECT_EQ(after.pathEntities, before.pathEntities);
        EXPECT_EQ(after.locations, before.locations);
        EXPECT_EQ(after.sampledPaths, before.sampledPaths);
        EXPECT_EQ(after.hits, before.hits);
        EXPECT_EQ(after.hitPaths, before.hitPaths);
        EXPECT_EQ(after.settled, before.settled);
        EXPECT_EQ(after.discResults, before.discResults);
        EXPECT_EQ(after.discEntities, 1u);
        EXPECT_EQ(after.frames, before.frames);
        EXPECT_EQ(after.step, 2);
        EXPECT_FALSE(after.modified);
        EXPECT_EQ(doc->GetCurrentRockPath(), nullptr);
    }

    // The second throw can't be made: the first one's disc is kept, with its
    // path, end point, crossing and the raised maxima.
    boxes.messages.clear();
    {
        CaseFailsFrom failing(2);
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
    }
    EXPECT_EQ(error.rfind("Throw 2 of 3: ", 0), 0u) << error;
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_EQ(boxes.messages[0], "The discs could not all be thrown:\n" + error
                                     + "\n\nThe 1 throw made before it is kept.");
    const Recorded kept = Record(*doc);
    EXPECT_EQ(kept.paths.size(), before.paths.size() + 1);
    EXPECT_GT(kept.hits.size(), before.hits.size());
    EXPECT_NE(kept.locations, before.locations);
    EXPECT_NE(kept.settled, before.settled);
    EXPECT_NE(kept.discResults, before.discResults);
    EXPECT_EQ(kept.discEntities, 1u);
    EXPECT_TRUE(kept.modified);

    // The document goes on as before: the same throw without the failure
    // adds its discs to the results.
    boxes.messages.clear();
    ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
    EXPECT_EQ(doc->GetEndPointCount(), static_cast<int>(kept.paths.size()) + 3);
    EXPECT_NE(doc->GetDiscEntity(), kept.discResults);
    EXPECT_EQ(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).size(), 1u);
    EXPECT_TRUE(doc->IsModified());
}

// A dependent throw whose new disc has no room among the discs carried into
// it (the first throw's disc rests in a box of barriers that holds one)
// stops the run, naming its seeder; the first throw is kept.
TEST_F(ThrowDiscsTest, ADependentThrowWithNoRoomForItsDiscStopsTheRunAndKeepsTheThrowBefore)
{
    Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
    Barrier(20, 0.5, 20, 1.6);
    Barrier(20.5, 0.5, 20.5, 1.6);
    Barrier(20, 1.575, 20.5, 1.575);
    Seeder(20.25, 1.3);
    doc->GetDiscParameters().SetIndependent(false);
    doc->GetDiscParameters().SetEndTime(1.0);
    doc->m_nRocks = 2;
    doc->SetModifiedFlag(FALSE);
    MessageBoxRecorder boxes;
    std::string error;
    EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
    EXPECT_EQ(error.rfind("Throw 2 of 2: ", 0), 0u) << error;
    EXPECT_NE(error.find("seeder at (20.25, 1.3) has no room to start within "), std::string::npos) << error;
    EXPECT_NE(error.find("the discs carried from the throws before fill the room"), std::string::npos) << error;
    ASSERT_FALSE(boxes.messages.empty());
    EXPECT_NE(boxes.messages[0].find("The 1 throw made before it is kept."), std::string::npos) << boxes.messages[0];
    EXPECT_EQ(doc->GetRockPathCount(), 1);
    EXPECT_EQ(doc->GetEndPointCount(), 1);
    EXPECT_NE(doc->GetDiscEntity(), nullptr);
    EXPECT_TRUE(doc->IsModified());
}

namespace {

// What a run of disc throws left to see: every state of the player's frames,
// their timing, what the player says of the last one, and the values (not
// the identities) of what the run recorded.
struct Played {
    std::vector<std::vector<CDiscStateRecord>> tracks;
    int frames = 0, lastStep = 0;
    double finalTime = 0, frameSeconds = 0;
    std::string finalStepText, finalTimeText;
    std::vector<double> endPoints, paths, locations, hits;
    std::vector<std::array<double, 16>> settled;
};

Played Play(CTalusimDoc& doc)
{
    Played p;
    auto* results = dynamic_cast<CDiscEnt*>(doc.GetDiscEntity());
    if (results == nullptr) {
        ADD_FAILURE() << "no disc results";
        return p;
    }
    for (int t = 0; t < results->GetTrackCount(); ++t)
        p.tracks.push_back(results->GetTrack(t));
    p.frames = doc.GetDiscParameters().GetFrameCount();
    p.finalTime = results->GetFinalTime();
    p.frameSeconds = results->GetFrameSeconds();
    int first = 0, current = 0, mode = 0;
    double end = 0;
    p.lastStep = doc.GetDiscPlayback(first, current, end, mode);
    auto* player = new CDiscTimedlg(nullptr);
    if (player->Create()) {
        player->SetDocument(&doc);
        char text[64] = {};
        ::GetDlgItemTextA(player->m_hWnd, IDC_DT_FINAL_STEP, text, sizeof text);
        p.finalStepText = text;
        ::GetDlgItemTextA(player->m_hWnd, IDC_DT_FINAL_SECONDS, text, sizeof text);
        p.finalTimeText = text;
        player->DestroyWindow();   // deletes itself
    }
    for (int i = 0; i < doc.GetEndPointCount(); ++i) {
        const CTalusimRockPath* path = doc.GetRockPath(i);
        for (int k = 0; path && k <= path->GetSegmentUpperBound(); ++k) {
            const CPathPiece piece = path->GetSegment(k);
            p.paths.insert(p.paths.end(), {piece->GetStartPoint().x, piece->GetStartPoint().y,
                                           piece->GetEndPoint().x, piece->GetEndPoint().y});
        }
    }
    const Recorded r = Record(doc);
    p.endPoints = r.endPoints;
    p.locations = r.locations;
    p.hits = r.hits;
    p.settled = r.settled;
    return p;
}

// The frames and what the player says of them, and where the discs ended.
void ExpectSameFrames(const Played& a, const Played& b)
{
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.lastStep, b.lastStep);
    EXPECT_EQ(a.finalTime, b.finalTime);
    EXPECT_EQ(a.frameSeconds, b.frameSeconds);
    EXPECT_EQ(a.finalStepText, b.finalStepText);
    EXPECT_EQ(a.finalTimeText, b.finalTimeText);
    ASSERT_EQ(a.tracks.size(), b.tracks.size());
    for (size_t t = 0; t < a.tracks.size(); ++t) {
        ASSERT_EQ(a.tracks[t].size(), b.tracks[t].size()) << "track " << t;
        for (size_t i = 0; i < a.tracks[t].size(); ++i)
            ASSERT_EQ(std::memcmp(&a.tracks[t][i], &b.tracks[t][i], sizeof(CDiscStateRecord)), 0)
                << "track " << t << ", state " << i << " (frame " << a.tracks[t][i].step << " against "
                << b.tracks[t][i].step << ")";
    }
    EXPECT_EQ(a.endPoints, b.endPoints);
    EXPECT_EQ(a.paths, b.paths);
}

void ExpectSamePlay(const Played& a, const Played& b)
{
    ExpectSameFrames(a, b);
    EXPECT_EQ(a.locations, b.locations);
    EXPECT_EQ(a.hits, b.hits);
}

Played Reopened(CTalusimDoc& doc, const std::string& name)
{
    const std::string path = TestFolder() + name;
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    CTalusimDoc opened;
    EXPECT_TRUE(opened.OnOpenDocument(path.c_str()));
    return Play(opened);
}

}  // namespace

// A run stopped at a later throw, whatever stopped it, is the run of the
// throws made: its frames, their timing, what the player shows, the end
// points, hits and maxima are those of a complete run of that many throws,
// and stay so when saved and opened again.
TEST_F(ThrowDiscsTest, ARunStoppedAtALaterThrowIsACompleteRunOfTheThrowsMade)
{
    // A V with a collector across its floor, a disc thrown along it at 1 m/s
    // from the seeder at its foot; and a box of barriers with room for one disc.
    auto v = [this] {
        Slope({{0, 4}, {5, 0}, {10, 4}});
        Seeder(5, 1.5, 1.0);
        auto* collector = CTalusimBarrier::NewOfGroup("C", CAT_PLACED, GROUP_COLLECTOR);
        collector->SetPoints(5.4, -1, 5.4, 3);
        doc->GetDatabase()->AddEntity(collector, false);
        doc->m_nLocations = 3;
    };
    auto box = [this] {
        Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
        Barrier(20, 0.5, 20, 1.6);
        Barrier(20.5, 0.5, 20.5, 1.6);
        Barrier(20, 1.575, 20.5, 1.575);
        Seeder(20.25, 1.3);
    };
    struct Case {
        const char* what;
        std::function<void()> scene;
        bool independent;
        int rocks, caseFailsFrom, programFailsFrom, made;
    };
    const Case cases[] = {
        {"V, dependent: the case of throw 3 can't be written", v, false, 4, 3, 0, 2},
        {"V, dependent: the disc program fails in throw 3", v, false, 4, 0, 3, 2},
        {"V, dependent: the disc program fails in throw 2", v, false, 3, 0, 2, 1},
        {"V, independent: the disc program fails in throw 3", v, true, 4, 0, 3, 2},
        {"a box with room for one disc, dependent: throw 2 has none", box, false, 3, 0, 0, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        auto prepare = [&](int rocks) {
            Fresh();
            c.scene();
            doc->GetDiscParameters().SetIndependent(c.independent);
            doc->GetDiscParameters().SetEndTime(1.0);
            doc->m_nRocks = rocks;
        };
        MessageBoxRecorder boxes;
        std::string error;
        prepare(c.made);
        ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        const std::vector<std::string> reported = boxes.messages;
        const Played complete = Play(*doc);
        EXPECT_EQ(complete.finalTime, c.independent ? 1.0 : c.made * 1.0);
        const Played completeOpened = Reopened(*doc, "complete-run-" + std::to_string(n) + ".cla");
        auto completeDoc = std::move(doc);

        prepare(c.rocks);
        boxes.messages.clear();
        {
            CaseFailsFrom unwritable(c.caseFailsFrom);
            ProgramFailsFrom failing(c.programFailsFrom);
            EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        }
        EXPECT_EQ(error.rfind("Throw " + std::to_string(c.made + 1) + " of " + std::to_string(c.rocks) + ": ", 0),
                  0u)
            << error;
        ASSERT_FALSE(boxes.messages.empty());
        const std::string kept = c.made == 1 ? "The 1 throw made before it is kept."
                                             : "The " + std::to_string(c.made) + " throws made before it are kept.";
        EXPECT_EQ(boxes.messages[0], "The discs could not all be thrown:\n" + error + "\n\n" + kept);
        // Then what the complete run said of its discs.
        EXPECT_EQ(std::vector<std::string>(boxes.messages.begin() + 1, boxes.messages.end()), reported);
        EXPECT_EQ(doc->GetRockPathCount(), completeDoc->GetRockPathCount());
        EXPECT_TRUE(doc->IsModified());
        const Played stopped = Play(*doc);
        ExpectSamePlay(stopped, complete);
        EXPECT_EQ(stopped.settled, complete.settled);
        const Played stoppedOpened = Reopened(*doc, "stopped-run-" + std::to_string(n) + ".cla");
        ExpectSamePlay(stoppedOpened, completeOpened);
        ExpectSameFrames(stoppedOpened, stopped);
    }
}

// Cancel ends the run with no disc results and no rock paths, as Clear Rock
// Paths does, and says nothing.
TEST_F(ThrowDiscsTest, ACancelledThrowClearsTheResults)
{
    Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
    Seeder(1, 21, 1.0);
    doc->m_nRocks = 5;
    doc->m_nLocations = 4;
    doc->RunSimulation(FALSE);
    doc->m_nRocks = 1;
    doc->GetDiscParameters().SetEndTime(0.2);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(ThrowDiscs(doc.get()));
    ASSERT_EQ(doc->GetEndPointCount(), 6);

    // The Cancel button clears the run flag; a timer does it here while the run pumps messages.
    doc->GetDiscParameters().SetEndTime(2000.0);
    doc->SetModifiedFlag(FALSE);
    boxes.messages.clear();
    g_throwToCancel = doc->GetDiscRunFlag();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { *g_throwToCancel = 0; });
    std::string error;
    const bool thrown = ThrowDiscs(doc.get(), &error);
    ::KillTimer(nullptr, timer);
    EXPECT_FALSE(thrown);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(doc->GetEndPointCount(), 0);
    EXPECT_EQ(doc->GetRockPathCount(), 0);
    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_ROCK_PATH, ID_ANY_GROUP).empty());
    EXPECT_EQ(doc->GetEnvelopeCount(), 0);
    EXPECT_EQ(doc->GetDiscEntity(), nullptr);
    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, CDiscEnt::KIND_ID, ID_ANY_GROUP).empty());
    EXPECT_EQ(doc->GetDiscParameters().GetFrameCount(), -1);
    EXPECT_TRUE(doc->IsModified());
}

namespace {

// What the Working dialog's second bar said during a throw.
std::string g_secondBar;
int g_ticks = 0;

}  // namespace

// A completed throw leaves every seeder with the radius of its disc, with no
// spread; a refused, failed or cancelled one leaves the seeders as they were.
// While a throw runs, the second bar counts its time steps.
TEST_F(ThrowDiscsTest, ACompletedThrowGivesEverySeederItsDiscRadius)
{
    Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
    CTalusimRaker* light = Seeder(1, 21, 1.0);
    CTalusimRaker* heavy = Seeder(3, 18, 0.0, 8 * kMass);
    light->SetRadius(0.5, 0.1);
    heavy->SetRadius(0.05, 0.01);
    auto radius = [](const CTalusimRaker* s) {
        double mean = 0, sd = 0;
        s->GetRadius(mean, sd);
        return std::pair{mean, sd};
    };
    auto lightBefore = radius(light), heavyBefore = radius(heavy);
    MessageBoxRecorder boxes;
    std::string error;

    {
        SCOPED_TRACE("refused: dependent throws holding more discs than the program takes");
        doc->GetDiscParameters().SetIndependent(false);
        doc->m_nRocks = 6000;
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        doc->GetDiscParameters().SetIndependent(true);
        EXPECT_EQ(radius(light), lightBefore);
        EXPECT_EQ(radius(heavy), heavyBefore);
    }
    {
        SCOPED_TRACE("failed at the first throw");
        doc->m_nRocks = 2;
        doc->GetDiscParameters().SetEndTime(0.2);
        CaseFailsFrom failing(1);
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        EXPECT_EQ(radius(light), lightBefore);
        EXPECT_EQ(radius(heavy), heavyBefore);
    }
    {
        // The first throw is kept: the seeders have the size its discs had.
        SCOPED_TRACE("failed at the second throw, after the first was thrown");
        CaseFailsFrom failing(2);
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        EXPECT_NE(radius(light), lightBefore);
        EXPECT_NE(radius(heavy), heavyBefore);
        EXPECT_EQ(radius(light).second, 0.0);
        EXPECT_EQ(radius(heavy).second, 0.0);
        lightBefore = radius(light);
        heavyBefore = radius(heavy);
    }
    {
        SCOPED_TRACE("cancelled once the second bar shows a count");
        doc->m_nRocks = 1;
        doc->GetDiscParameters().SetEndTime(1000.0);
        boxes.messages.clear();
        g_throwToCancel = doc->GetDiscRunFlag();
        g_secondBar.clear();
        g_ticks = 0;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
            HWND box = ::FindWindowA(nullptr, "Calculating paths...");
            auto* working = box ? dynamic_cast<CWorkingDlg*>(CWnd::FromHandlePermanent(box)) : nullptr;
            if (working != nullptr && *working->GetSecondBar().GetLabel() != '\0')
                g_secondBar = working->GetSecondBar().GetLabel();
            // The test ends either way.
            if (!g_secondBar.empty() || ++g_ticks > 1000)
                *g_throwToCancel = 0;
        });
        EXPECT_FALSE(ThrowDiscs(doc.get(), &error));
        ::KillTimer(nullptr, timer);
        // Millions of steps make the label too wide for its bar in full.
        EXPECT_TRUE(g_secondBar.rfind("Time step ", 0) == 0 || g_secondBar.rfind("Step ", 0) == 0) << g_secondBar;
        EXPECT_EQ(g_secondBar.find("Rock"), std::string::npos) << g_secondBar;
        EXPECT_TRUE(boxes.messages.empty());
        EXPECT_EQ(radius(light), lightBefore);
        EXPECT_EQ(radius(heavy), heavyBefore);
    }

    doc->GetDiscParameters().SetEndTime(0.2);
    doc->SetModifiedFlag(FALSE);
    ASSERT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
    EXPECT_DOUBLE_EQ(radius(light).first, RadiusOf(kMass));
    EXPECT_EQ(radius(light).second, 0.0);
    EXPECT_DOUBLE_EQ(radius(heavy).first, RadiusOf(8 * kMass));
    EXPECT_EQ(radius(heavy).second, 0.0);
    EXPECT_TRUE(doc->IsModified());
}

namespace {

// The state an update handler gives a menu item.
struct ItemState : CCmdUI {
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = false;
};

bool ThrowDiscsEnabled(CTalusimDoc& doc)
{
    ItemState item;
    item.m_nID = ID_DISC_THROW;
    item.DoUpdate(&doc, FALSE);
    return item.enabled;
}

}  // namespace

// Throw Discs takes only what the user placed: a line seeder begun and left
// with Escape enables nothing and throws nothing, and a barrier waiting for
// its points is no line the discs strike.
TEST_F(ThrowDiscsTest, OnlyPlacedSeedersAndLinesTakePart)
{
    Slope({{0.0, 10.0}, {10.0, 0.0}, {20.0, 0.0}});
    doc->OnAddLineSeeder();
    doc->TrackLineSeederStart(3.0, 12.0);  // the mouse over the slope
    doc->SetMode(MODE_IDLE);               // Escape
    EXPECT_FALSE(ThrowDiscsEnabled(*doc));
    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_SEEDER, ID_ANY_GROUP).empty());

    Seeder(2.0, 12.0);
    EXPECT_TRUE(ThrowDiscsEnabled(*doc));
    doc->OnAddBarrier();
    doc->TrackBarrierStart(5.0, 5.0);
    doc->SetMode(MODE_IDLE);
    EXPECT_TRUE(doc->GetPlacedLines(ID_ANY_GROUP).empty());
    EXPECT_TRUE(CollectEntities(*doc->GetDatabase(), ID_ANY_CATEGORY, KIND_BARRIER, ID_ANY_GROUP).empty());
}

// Seeders of 100,000 kg and 1 g (both within the seeder dialog's range)
// make every throw take billions of steps. The run says so before it
// starts, with the steps and the time; No leaves the document as it was,
// down to the random sequence the next run draws from.
TEST_F(ThrowDiscsTest, AHugeThrowAsksFirstAndNoLeavesEverythingAsItWas)
{
    Slope({{0, 20}, {10, 2}, {30, 0}}, doc->GetFirstMaterial());
    CTalusimRaker* first = Seeder(1, 21, 1.0);
    doc->GetDiscParameters().SetEndTime(0.2);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(ThrowDiscs(doc.get()));
    for (const std::string& m : boxes.messages)
        EXPECT_EQ(m.find("Start it anyway?"), std::string::npos) << "an ordinary throw asks nothing";
    ASSERT_NE(doc->GetDiscEntity(), nullptr);

    CTalusimRaker* boulder = Seeder(5, 25, 0.0, 100000.0);
    CTalusimRaker* pebble = Seeder(20, 3, 0.0, 0.001);
    boulder->SetRadius(0.0, 0.0);
    pebble->SetRadius(0.0, 0.0);
    const double firstRadius = first->GetRadiusMean();
    doc->m_nRocks = 50;
    doc->GetDiscParameters().SetEndTime(2.0);
    const std::string asked = AskedAndDeclined();
    EXPECT_NE(asked.find("time steps of"), std::string::npos) << asked;
    EXPECT_NE(asked.find("each of the 50 rocks"), std::string::npos) << asked;
    EXPECT_NE(asked.find("seeder at (20, 3)"), std::string::npos) << "the light seeder is named: " << asked;
    EXPECT_EQ(first->GetRadiusMean(), firstRadius);
    EXPECT_EQ(boulder->GetRadiusMean(), 0.0);
    EXPECT_EQ(pebble->GetRadiusMean(), 0.0);
}

// A slope surveyed in map coordinates throws the discs it throws at the
// origin: a catch ditch behind a berm, two dependent throws (the second
// carries the first one's disc), the same scene moved by half a million
// metres east and five million north. The paths, the end points and the
// stored states are those of the scene at the origin, moved.
TEST_F(ThrowDiscsTest, AThrowInMapCoordinatesIsTheThrowAtTheOriginMoved)
{
    struct Thrown {
        std::vector<CVector2D> ends, pathPoints;
    };
    auto throwAt = [&](double dx, double dy) {
        Fresh();
        Slope({{dx + 0, dy + 12}, {dx + 6, dy + 12}, {dx + 12, dy + 1}, {dx + 15, dy + 0}, {dx + 17, dy + 0},
               {dx + 18, dy + 1.5}, {dx + 20, dy + 1.5}, {dx + 30, dy + 1}});
        Seeder(dx + 3, dy + 12 + r + 0.05, 1.5);
        doc->m_nRocks = 2;
        doc->GetDiscParameters().SetEndTime(2.5);
        doc->GetDiscParameters().SetIndependent(false);
        SeedRandom(4321);
        MessageBoxRecorder boxes;
        std::string error;
        Thrown t;
        EXPECT_TRUE(ThrowDiscs(doc.get(), &error)) << error;
        for (int k = 0; k < doc->GetEndPointCount(); ++k) {
            const CVector2D e = doc->GetEndPoint(k);
            t.ends.emplace_back(e.x - dx, e.y - dy);
            for (const CVector2D& p : PathPoints(k))
                t.pathPoints.emplace_back(p.x - dx, p.y - dy);
        }
        return t;
    };
    const Thrown home = throwAt(0, 0);
    const Thrown mapped = throwAt(500000, 5000000);
    ASSERT_EQ(home.ends.size(), 2u);
    ASSERT_EQ(mapped.ends.size(), home.ends.size());
    // The first disc went over the brink, down the face.
    EXPECT_GT(home.ends[0].x, 12.0);
    for (size_t k = 0; k < home.ends.size(); ++k) {
        EXPECT_NEAR(mapped.ends[k].x, home.ends[k].x, 1e-6) << "disc " << k + 1;
        EXPECT_NEAR(mapped.ends[k].y, home.ends[k].y, 1e-6) << "disc " << k + 1;
    }
    ASSERT_EQ(mapped.pathPoints.size(), home.pathPoints.size());
    for (size_t k = 0; k < home.pathPoints.size(); ++k) {
        ASSERT_NEAR(mapped.pathPoints[k].x, home.pathPoints[k].x, 1e-6) << k;
        ASSERT_NEAR(mapped.pathPoints[k].y, home.pathPoints[k].y, 1e-6) << k;
    }
}
