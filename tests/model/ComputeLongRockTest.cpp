// A compute whose rocks go on long: Cancel ends the rock being thrown from
// inside it, and rocks without friction in a dip of a floor surveyed to the
// millimetre come to rest, so the compute ends with no time-out.
#include "model/DocumentDependencies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ComputeTestSupport.h"
#include "tests/support/IceMaterial.h"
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

// A rock on ice in an open valley with no minimum speed slides to and fro
// until the engine's cap stops it, hundreds of thousands of moves. Cancel
// pressed while it runs ends it at once: it keeps what it travelled, the next
// rocks are not thrown, and no time-out is reported for it.
TEST_F(ComputeLongRockTest, CancelEndsTheRockBeingThrownFromInsideIt) {
    SetSlope({{0, 5}, {10, 0}, {20, 5}}, Ice());
    CTalusimRaker* seeder = AddPointSeeder(2.0, 4.01, 100.0, 0.0);
    seeder->SetVelocity(0, 0, 0, 0);
    seeder->SetAngularVelocity(0, 0);
    doc->m_dMinimumVelocity = 0.0;
    doc->m_nRocks = 3;
    doc->m_bConsiderAngularVelocity = false;
    CComputeProgress::SetUpdateInterval(std::chrono::milliseconds(0));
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
// crossings of each location and collector. Rocks on ice in a valley with no
// minimum speed, and perfectly elastic rocks bouncing in a pit, each run
// 200,000 moves and used to file every one of them.
TEST_F(ComputeLongRockTest, ARockStoppedAtTheCapFilesABoundedPath) {
    struct Case { const char* what; double Rn, Rt, minimumVelocity; };
    const Case cases[] = {{"ice in a valley", 0.0, 1.0, 0.0}, {"elastic in a valley", 1.0, 1.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDocument();
        CTalusimSlopeType* m = Ice();
        m->SetRnMean(c.Rn);
        m->SetRtMean(c.Rt);
        SetSlope({{0, 5}, {10, 0}, {20, 5}}, m);
        CTalusimRaker* seeder = AddPointSeeder(2.0, 4.5, 100.0, 0.0);
        seeder->SetVelocity(0, 0, 0, 0);
        seeder->SetAngularVelocity(0, 0);
        CTalusimBarrier* collector = AddLine(10, 0, 10, 6, true);
        doc->m_dMinimumVelocity = c.minimumVelocity;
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
        }
        for (int i = 0; i < doc->m_nLocations; ++i) {
            EXPECT_LE(doc->GetDistribution(i)->GetCount(DIST_VELOCITY), 2 * CTalusimDocEngine::kFiledCrossingsPerLine)
                << i;
        }
        EXPECT_GT(doc->GetDistribution(10)->GetCount(DIST_VELOCITY), 0);
        ExpectConsistent();
    }
}
