// A compute whose rocks go on long: Cancel ends the rock being thrown from
// inside it, and rocks without friction in a dip of a floor surveyed to the
// millimetre, in a ditch or on a floor surveyed to the centimetre come to
// rest, so the compute ends with no time-out.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ComputeTestSupport.h"
#include "geometry/Constants.h"
#include "tests/support/IceMaterial.h"
#include "../engine/FenceSides.h"
#include "../framework/WindowTestSupport.h"
#include "res/resource.h"

namespace {

class ComputeLongRockTest : public ComputeDocTest {
protected:
    CTalusimSlopeType* Ice() { return MakeIce(doc->GetFirstMaterial()); }
    static int Pieces(const CTalusimRockPath* path) { return path->GetSegmentUpperBound() + 1; }
    static CWorkingDlg* Dialog() {
        HWND h = ::FindWindowA(nullptr, "Calculating paths...");
        return h ? dynamic_cast<CWorkingDlg*>(CWnd::FromHandlePermanent(h)) : nullptr;
    }
};

}  // namespace

// A rock on elastic ice, high in a wide open valley with no minimum speed,
// bounces to and fro until the engine's cap stops it, hundreds of thousands
// of moves. Cancel pressed while it runs ends it at once: it keeps what it
// travelled, the next rocks are not thrown, and no time-out is reported for it.
TEST_F(ComputeLongRockTest, CancelEndsTheRockBeingThrownFromInsideIt) {
    SetSlope({{0, 60}, {120, 0}, {240, 60}}, Ice());
    CTalusimRaker* seeder = AddPointSeeder(24.0, 48.01, 100.0, 0.0);
    seeder->SetVelocity(0, 0, 0, 0);
    seeder->SetAngularVelocity(0, 0);
    doc->m_dMinimumVelocity = 0.0;
    doc->m_nRocks = 3;
    doc->m_bConsiderAngularVelocity = false;
    CComputeProgress::SetUpdateInterval(std::chrono::milliseconds(0));
    // Room for all it travels before Cancel finds it, however late on a busy
    // machine: what a rock keeps past its share is tested on its own.
    doc->GetEngine()->SetRockResultBytes(size_t(64) << 20);
    int piecesWhenPressed = -1;
    App().onIdle = [&] {
        CWorkingDlg* dlg = Dialog();
        CTalusimRockPath* path = doc->GetCurrentRockPath();
        // Pressed at the first pump inside the first rock, once it has moved.
        if (piecesWhenPressed >= 0 || dlg == nullptr || dlg->m_hWnd == nullptr || path == nullptr ||
            doc->GetRockPathCount() > 0 || Pieces(path) == 0)
            return;
        piecesWhenPressed = Pieces(path);
        ::SendMessageA(dlg->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dlg->m_hWnd, IDCANCEL)));
    };
    MessageBoxRecorder boxes;
    doc->RunSimulation(TRUE);

    ASSERT_GT(piecesWhenPressed, 0) << "Cancel was never pressed inside the rock";
    ASSERT_EQ(doc->GetRockPathCount(), 1);
    // Stopped where Cancel found it, far short of the cap, with every piece
    // it travelled (those it held back past the filing bounds included).
    EXPECT_GE(Pieces(doc->GetRockPath(0)), piecesWhenPressed);
    EXPECT_LE(Pieces(doc->GetRockPath(0)), 2 * CTalusimEngine::MOVES_PER_LOOK);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Dialog(), nullptr);
    ExpectConsistent();

    // The next compute is not cancelled: its rocks run to the cap.
    App().onIdle = nullptr;
    doc->m_nRocks = 1;
    doc->RunSimulation(FALSE);
    ASSERT_EQ(doc->GetRockPathCount(), 2);
    EXPECT_LE(Pieces(doc->GetRockPath(1)), CTalusimDocEngine::kFiledPieces + CTalusimDocEngine::kEndPieces);
    ASSERT_EQ(boxes.texts.size(), 1u);
    CString timeOut;
    timeOut.LoadString(IDS_TIME_OUT);
    EXPECT_EQ(boxes.texts[0], static_cast<LPCSTR>(timeOut));
    ExpectConsistent();
}

// The floor of the report, surveyed to the millimetre with a dip of 3 mm, and
// the project's "friction angle zero": every rock comes to rest or leaves.
TEST_F(ComputeLongRockTest, RocksWithoutFrictionInAMillimetreDipComeToRest) {
    SetSlope({{0, 40}, {8, 0}, {20, -0.003}, {32, 0.001}, {80, -8}});
    CTalusimRaker* seeder = AddPointSeeder(15.0, 42.0, 100.0, 0.0);
    seeder->SetVelocity(0, 0, 0, 0);
    seeder->SetAngularVelocity(0, 0);
    doc->m_nFrictionAngleMode = 2;
    doc->m_nRocks = 200;
    doc->m_nLocations = 51;
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(doc->GetRockPathCount(), 200);
    for (int i = 0; i < doc->GetRockPathCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Pieces(doc->GetRockPath(i)), 1000);
        const CVector2D end = doc->GetEndPoint(i);
        EXPECT_GT(end.x, 8.0);
        EXPECT_LT(end.x, 32.0);
    }
    ExpectConsistent();
}

// What a rock stopped at the move cap files is bounded, whatever it did: its
// first pieces and its last few (the path ends at its end point), a few
// crossings of each location and collector. Perfectly elastic rocks, let go
// high in a wide valley (sliding to and fro) and dropped into it (bouncing),
// each run 200,000 moves and used to file every one of them.
TEST_F(ComputeLongRockTest, ARockStoppedAtTheCapFilesABoundedPath) {
    struct Case { const char* what; double x, y; };
    const Case cases[] = {{"let go on the side", 24.0, 48.01}, {"dropped onto the side", 24.0, 52.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        SetSlope({{0, 60}, {120, 0}, {240, 60}}, Ice());
        CTalusimRaker* seeder = AddPointSeeder(c.x, c.y, 100.0, 0.0);
        seeder->SetVelocity(0, 0, 0, 0);
        seeder->SetAngularVelocity(0, 0);
        CTalusimBarrier* collector = AddLine(120, 0, 120, 6, true);
        doc->m_dMinimumVelocity = 0.0;
        doc->m_bConsiderAngularVelocity = false;
        doc->m_nRocks = 2;
        doc->m_nLocations = 21;
        MessageBoxRecorder boxes;
        doc->RunSimulation(FALSE);

        CString timeOut;
        timeOut.LoadString(IDS_TIME_OUT);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], static_cast<LPCSTR>(timeOut));
        ASSERT_EQ(doc->GetRockPathCount(), 2);
        for (int r = 0; r < 2; ++r) {
            CTalusimRockPath* path = doc->GetRockPath(r);
            EXPECT_GE(Pieces(path), CTalusimDocEngine::kEndPieces);
            EXPECT_LE(Pieces(path), CTalusimDocEngine::kFiledPieces + CTalusimDocEngine::kEndPieces);
            // The path keeps its end: its last piece ends where the rock was
            // stopped (a hair's placement off it at most).
            const CVector2D last = path->GetLastPoint(), end = doc->GetEndPoint(r);
            EXPECT_LT(std::hypot(last.x - end.x, last.y - end.y), 1e-3);
            int hits = 0;
            for (CBarrierHit h = collector->GetFirstHit(); h.IsValid(); h = collector->GetNextHit())
                hits += h.GetRockPath() == path;
            EXPECT_GT(hits, 0);
            EXPECT_LE(hits, CTalusimDocEngine::kFiledCrossingsPerLine);
            // The path says what was done to it, for the saved document to say again.
            EXPECT_EQ(path->GetBounds().what, CRockBounds::kStoppedAtCap);
            EXPECT_GT(path->GetBounds().droppedCrossings, 0);
        }
        EXPECT_EQ(doc->GetResultBounds().stoppedAtCap, 2);
        for (int i = 0; i < doc->m_nLocations; ++i) {
            EXPECT_LE(doc->GetDistribution(i)->GetCount(DIST_VELOCITY), 2 * CTalusimDocEngine::kFiledCrossingsPerLine)
                << i;
        }
        EXPECT_GT(doc->GetDistribution(10)->GetCount(DIST_VELOCITY), 0);
        ExpectConsistent();
    }
}

// A ditch 3 m deep with 35-degree sides in the program's own bedrock, the
// project's friction angle zero, and minimum velocities down to the lowest
// the settings take: every rock comes to rest in the ditch. A hair of height
// given at every vertex kept them hopping there until the move cap.
TEST_F(ComputeLongRockTest, RocksComeToRestInABedrockDitchAtEveryMinimumVelocity) {
    CTalusimSlopeType* bedrock = nullptr;
    for (auto* m : CollectAs<CTalusimSlopeType>(*doc->GetDatabase(), 20, KIND_MATERIAL, 21))
        if (m->GetName().Find("Bedrock outcrops") == 0) bedrock = m;
    ASSERT_NE(bedrock, nullptr);
    const double side = 3.0 / std::tan(35.0 * PI / 180.0);
    SetSlope({{0, 3}, {10, 3}, {10 + side, 0}, {12 + side, 0}, {12 + 2 * side, 3}, {22 + 2 * side, 3}}, bedrock);
    CTalusimRaker* seeder = AddPointSeeder(9.0, 4.0, 500.0, 100.0, 1.5, 0.5);
    (void)seeder;
    doc->m_nFrictionAngleMode = 2;
    doc->m_nRocks = 50;
    MessageBoxRecorder boxes;
    for (double minimumVelocity : {0.04, 0.03, 0.02, 0.01, 0.001}) {
        SCOPED_TRACE(minimumVelocity);
        doc->m_dMinimumVelocity = minimumVelocity;
        doc->RunSimulation(FALSE);
        EXPECT_TRUE(boxes.texts.empty());
        boxes.texts.clear();
    }
    ASSERT_EQ(doc->GetRockPathCount(), 250);
    for (int i = 0; i < doc->GetRockPathCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(Pieces(doc->GetRockPath(i)), 5000);
        const CVector2D end = doc->GetEndPoint(i);
        EXPECT_GT(end.x, 10.0);
        EXPECT_LT(end.x, 12.0 + 2 * side);
    }
    ExpectConsistent();
}

// A floor surveyed to the centimetre in a material without friction, at
// the default minimum velocity: the rocks let go on it come to rest.
TEST_F(ComputeLongRockTest, RocksWithoutFrictionComeToRestOnAFloorSurveyedToTheCentimetre) {
    CTalusimSlope* slope = doc->GetSlope();
    material->SetFrictionAngleMean(0.0);
    material->SetFrictionAngleStdDev(0.0);
    slope->AddVertexWithMaterial(0, 5, material);
    slope->AddVertexWithMaterial(5, 0, material);
    const double survey[] = {0.01, -0.01, 0.0, 0.02, -0.01, 0.01, 0.0, -0.02, 0.01, 0.0, 0.01, -0.01, 0.0};
    for (size_t i = 0; i < std::size(survey); ++i) slope->AddVertexWithMaterial(6.0 + i, survey[i], material);
    slope->AddVertexWithMaterial(25, 0, material);
    slope->AddVertexWithMaterial(30, 5, material);
    CTalusimRaker* seeder = AddPointSeeder(12.0, 1.0, 500.0, 100.0, 1.0, 0.5);
    (void)seeder;
    doc->m_nRocks = 20;
    MessageBoxRecorder boxes;
    doc->RunSimulation(FALSE);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(doc->GetRockPathCount(), 20);
    for (int i = 0; i < doc->GetRockPathCount(); ++i) EXPECT_LT(Pieces(doc->GetRockPath(i)), 5000) << i;
    ExpectConsistent();
}

// An infinite-capacity fence standing on a slope segment between its
// vertices stops every rock that comes at it below its top, whatever the
// slope's Rn: no piece of any path gets to the far side of the fence's line
// below its top (beyond the 2^-23 m a rock is put past a barrier it hits,
// so that its next flight crosses back first).
TEST_F(ComputeLongRockTest, AFenceStandingOnASegmentStopsEveryRockAtEveryRn) {
    SetSlope({{0, 60}, {40, 46}, {80, 28}, {120, 0}, {160, -4}});
    CTalusimBarrier* fence = AddLine(100, 14, 100, 18, false);
    fence->SetInfiniteCapacity(true);
    AddPointSeeder(2.0, 61.0, 800.0, 100.0, 2.0, 1.0);
    doc->m_nRocks = 2000;
    MessageBoxRecorder boxes;
    for (double rn : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}) {
        SCOPED_TRACE(rn);
        material->SetRnMean(rn);
        const int before = doc->GetRockPathCount();
        doc->RunSimulation(FALSE);
        ASSERT_EQ(doc->GetRockPathCount(), before + 2000);
        int through = 0;
        for (int i = before; i < doc->GetRockPathCount(); ++i) {
            const CTalusimRockPath* path = doc->GetRockPath(i);
            for (int j = 0; j <= path->GetSegmentUpperBound(); ++j) {
                bool straight;
                double x0, y0, x1, y1, T, g, vx, vy;
                path->GetSegment(j)->GetParameters(straight, x0, y0, x1, y1, T, g, vx, vy);
                if (x1 > 100.0 + 1e-6 && y1 < 18.0) {
                    ++through;
                    break;
                }
            }
        }
        EXPECT_EQ(through, 0);
    }
    EXPECT_TRUE(boxes.texts.empty());
}

// A new user's first fence: a 30-degree slope of bedrock with a run-out, a
// line seeder half a metre above it, and a fence of 500,000 capacity standing
// on the slope, 3 m tall, leaning 15 degrees downhill, then upright,
// perpendicular to the slope, leaning past that and leaning uphill;
// inelastic, and bouncing (Rn 0.3, Rt 0.5). No rock goes through it below
// its top, at any minimum velocity the settings take, and none times out.
// With the bouncing fence at 0.01 and 0.001, 101 of 1,000 rocks too slow to
// pay for the hair above its foot used to bounce off the wrong side of it and
// slide on to the slope's toe; at 0.1 the same rocks stopped at the fence.
TEST_F(ComputeLongRockTest, ALeaningFenceStopsEveryRockThatComesDownToIt) {
    CTalusimSlopeType* bedrock = nullptr;
    for (auto* m : CollectAs<CTalusimSlopeType>(*doc->GetDatabase(), 20, KIND_MATERIAL, 21))
        if (m->GetName().Find("Bedrock outcrops") == 0) bedrock = m;
    ASSERT_NE(bedrock, nullptr);
    SetSlope({{0, 100}, {173.2, 0}, {273.2, 0}}, bedrock);
    const double rise = 100.0 / 173.2;
    AddLineSeeder({{0.0, 100.5}, {103.5, 100.0 - 103.5 * rise + 0.5}})->SetMass(10.0, 0.0);
    const double footX = 103.92, footY = 100.0 - footX * rise;
    CTalusimBarrier* fence = AddLine(footX, footY, footX, footY + 3.0, false);
    fence->SetInfiniteCapacity(false);
    fence->SetCapacity(500000.0);
    doc->m_nRocks = 1000;
    MessageBoxRecorder boxes;
    for (const bool bouncing : {false, true})
        for (const double lean : {15.0, 0.0, 30.0, 45.0, -15.0})
            for (const double minimumVelocity : {0.1, 0.01, 0.001}) {
                SCOPED_TRACE(testing::Message() << (bouncing ? "bouncing" : "inelastic") << ", lean " << lean
                                                << ", minimum velocity " << minimumVelocity);
                if (bouncing) {
                    fence->SetElasticity(CTalusimBarrier::kCustom);
                    fence->SetCustomCoefficients(0.3, 0.02, 0.5, 0.02);
                }
                const Fence line{footX, footY, footX + 3.0 * std::sin(lean * PI / 180.0),
                                 footY + 3.0 * std::cos(lean * PI / 180.0)};
                fence->SetPoints(line.fx, line.fy, line.tx, line.ty);
                doc->m_dMinimumVelocity = minimumVelocity;
                const int before = doc->GetRockPathCount();
                doc->RunSimulation(FALSE);
                ASSERT_EQ(doc->GetRockPathCount(), before + 1000);
                EXPECT_TRUE(boxes.texts.empty());
                boxes.texts.clear();
                int through = 0, atFence = 0;
                SideWatch watch(line, 3e-3);
                for (int i = before; i < doc->GetRockPathCount(); ++i) {
                    const CTalusimRockPath* path = doc->GetRockPath(i);
                    watch.Start();
                    for (int j = 0; j <= path->GetSegmentUpperBound(); ++j) {
                        bool straight;
                        double x0, y0, x1, y1, T, g, vx, vy;
                        path->GetSegment(j)->GetParameters(straight, x0, y0, x1, y1, T, g, vx, vy);
                        if (straight)
                            watch.Slide(x0, y0, x1, y1);
                        else
                            watch.Flight(x0, y0, vx, vy, g, T);
                    }
                    through += watch.Through();
                    const CVector2D end = doc->GetEndPoint(i);
                    atFence += std::hypot(end.x - footX, end.y - footY) < 0.05;
                }
                EXPECT_EQ(through, 0);
                EXPECT_GT(atFence, 100);
            }
    ExpectConsistent();
}
