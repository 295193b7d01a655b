// Compute run from the main window as a user runs it: rocks without friction
// on a floor surveyed to the millimetre come to rest in its dip, and Cancel
// pressed on the Working dialog inside a long rock ends the compute at once.
#include "WorkingDialogSupport.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "controls/WorkingDlg.h"
#include "model/ComputeProgress.h"
#include "model/DocumentDependencies.h"
#include "model/SettingLimits.h"
#include "model/TalusimDoc.h"
#include "model/TalusimRaker.h"
#include "model/TalusimSlope.h"
#include "model/TalusimSlopeType.h"
#include "res/dialogs-compute.h"
#include "res/resource.h"
#include "tests/support/IceMaterial.h"

namespace {

using Clock = std::chrono::steady_clock;

// Clicks the Working dialog's Cancel with the mouse once it has been up a
// moment, from the messages the compute pumps.
struct CancelClicker {
    static inline Clock::time_point shownAt{}, pressedAt{};
    static inline bool pressed = false;

    CancelClicker() {
        shownAt = pressedAt = Clock::time_point{};
        pressed = false;
        timer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~CancelClicker() { ::KillTimer(nullptr, timer); }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND working = ShownWorkingDialog();
        if (working == nullptr || pressed) return;
        if (shownAt == Clock::time_point{}) shownAt = Clock::now();
        if (Clock::now() - shownAt < std::chrono::milliseconds(150)) return;
        HWND cancel = ::GetDlgItem(working, IDCANCEL);
        pressed = true;
        pressedAt = Clock::now();
        ::PostMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::PostMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    UINT_PTR timer = 0;
};

// Ends the test program when the compute has not returned in time: a compute
// that never answers would otherwise hang the whole test run.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              const auto until = Clock::now() + limit;
              while (!m_done && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
              if (!m_done) {
                  std::fprintf(stderr, "\nCompute did not return within %d s of its start.\n",
                               static_cast<int>(limit.count()));
                  std::fflush(stderr);
                  ::TerminateProcess(::GetCurrentProcess(), 3);
              }
          }) {}
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

class ComputeCancel : public WorkingDialogAtOnce {
protected:
    // A new document through File New, its slope and one point seeder of a
    // 100 kg rock let go at rest.
    CTalusimDoc* NewDocumentWith(std::initializer_list<std::pair<double, double>> vertices,
                                 double seederX, double seederY) {
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Idle();
        CMDIChildWnd* child = frame->MDIGetActive();
        auto* doc = child ? dynamic_cast<CTalusimDoc*>(child->GetActiveDocument()) : nullptr;
        if (doc == nullptr)
            return nullptr;
        CTalusimSlopeType* material = doc->GetFirstMaterial();
        for (auto [x, y] : vertices)
            doc->GetSlope()->AddVertexWithMaterial(x, y, material);
        auto* seeder = new CTalusimRaker;
        seeder->AddPoint(seederX, seederY);
        seeder->SetGroupId(GROUP_POINT_SEEDER);
        seeder->SetCategoryId(CAT_PLACED);
        seeder->SetMass(100.0, 0.0);
        seeder->SetVelocity(0.0, 0.0, 0.0, 0.0);
        seeder->SetAngularVelocity(0.0, 0.0);
        doc->GetDatabase()->AddEntity(seeder, false);
        return doc;
    }

    void CloseUnsaved(CTalusimDoc* doc) {
        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
        Idle();
    }
};

}  // namespace

// The floor surveyed to the millimetre with the project's "Set friction angle
// to zero ( rolling )": the compute of the most rocks the settings take ends
// by itself, every rock at rest in the dip.
TEST_F(ComputeCancel, RocksWithoutFrictionOnAMillimetreFloorComeToRestInItsDip) {
    MessageBoxRecorder boxes;
    CTalusimDoc* doc = NewDocumentWith({{0.0, 40.0}, {8.0, 0.0}, {20.0, -0.003}, {32.0, 0.001}, {80.0, -8.0}},
                                       15.0, 42.0);
    ASSERT_NE(doc, nullptr);
    doc->m_nFrictionAngleMode = 2;
    doc->SetRockCount(kRocksRange.high);
    {
        Watchdog watchdog(std::chrono::seconds(120));
        frame->SendMessage(WM_COMMAND, ID_COMPUTE);
    }
    EXPECT_EQ(ShownWorkingDialog(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    ASSERT_EQ(doc->GetRockPathCount(), kRocksRange.high);
    for (int i = 0; i < doc->GetRockPathCount(); ++i) {
        const CVector2D end = doc->GetEndPoint(i);
        ASSERT_GT(end.x, 8.0) << "rock " << i;
        ASSERT_LT(end.x, 32.0) << "rock " << i;
    }
    EXPECT_TRUE(MessageBoxRecorder::texts.empty());
    CloseUnsaved(doc);
}

// Elastic ice high in a wide open valley with no minimum speed: a rock
// bounces to and fro for hundreds of thousands of moves. Cancel clicked on
// the Working dialog while the first rock runs ends the compute at once.
TEST_F(ComputeCancel, CancelEndsAComputeInsideALongRockAtOnce) {
    MessageBoxRecorder boxes;
    CTalusimDoc* doc = NewDocumentWith({{0.0, 60.0}, {120.0, 0.0}, {240.0, 60.0}}, 24.0, 48.01);
    ASSERT_NE(doc, nullptr);
    MakeIce(doc->GetFirstMaterial());
    doc->m_dMinimumVelocity = 0.0;
    doc->m_bConsiderAngularVelocity = false;
    doc->SetRockCount(kRocksRange.high);

    Clock::time_point returnedAt;
    {
        Watchdog watchdog(std::chrono::seconds(120));
        CancelClicker clicker;
        frame->SendMessage(WM_COMMAND, ID_COMPUTE);
        returnedAt = Clock::now();
    }
    ASSERT_TRUE(CancelClicker::pressed) << "the compute ended before Cancel could be pressed";
    const auto answered = std::chrono::duration_cast<std::chrono::milliseconds>(returnedAt - CancelClicker::pressedAt);
    EXPECT_LT(answered.count(), 500);
    EXPECT_EQ(ShownWorkingDialog(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_LT(doc->GetRockPathCount(), kRocksRange.high);
    // A rock that ran to the engine's cap before the press is reported as a
    // time-out; the rock Cancel stopped is not. Stopped late on a busy
    // machine, it may have travelled past its share of memory, and is said to.
    CString timeOut;
    timeOut.LoadString(IDS_TIME_OUT);
    EXPECT_LE(MessageBoxRecorder::texts.size(), 2u);
    for (const auto& text : MessageBoxRecorder::texts)
        if (text.rfind("The paths of 1 rock are drawn with less detail", 0) != 0)
            EXPECT_EQ(text, static_cast<LPCSTR>(timeOut));
    CloseUnsaved(doc);
}

namespace {

// The rock-count pane as it is shown when the end-of-run message comes up.
struct RockPaneAtMessage {
    static inline CMainFrame* frame = nullptr;
    static inline std::string shown;
    static int Hook(LPCSTR, UINT) {
        CStatusBar& bar = frame->m_wndStatusBar;
        char text[64] = {};
        bar.SendMessage(SB_GETTEXTA, bar.CommandToIndex(ID_INDICATOR_ROCKS), reinterpret_cast<LPARAM>(text));
        shown = text;
        return IDOK;
    }
};

}  // namespace

// The message that ends a run comes up over the status bar's count of the
// whole run, not the count the bar last showed while the run went on.
TEST_F(ComputeCancel, TheEndOfRunMessageShowsOverTheWholeRunsRockCount) {
    CTalusimDoc* doc = NewDocumentWith({{0.0, 40.0}, {8.0, 38.0}, {12.0, 15.0}, {30.0, 8.0}, {60.0, 0.0}}, 2.0, 42.0);
    ASSERT_NE(doc, nullptr);
    // Some sampled masses are below the smallest one thrown: the run ends by saying how many.
    for (CTalusimRaker* seeder : CollectAs<CTalusimRaker>(*doc->GetDatabase(), CAT_PLACED, KIND_SEEDER, ID_ANY_GROUP))
        seeder->SetMass(100.0, 60.0);
    doc->SetRockCount(3000);
    RockPaneAtMessage::frame = frame;
    RockPaneAtMessage::shown.clear();
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook(&RockPaneAtMessage::Hook);
    frame->SendMessage(WM_COMMAND, ID_COMPUTE);
    AfxSetMessageBoxHook(previous);
    const int thrown = doc->GetRockPathCount();
    ASSERT_GT(thrown, 2000);
    ASSERT_LT(thrown, 3000);
    EXPECT_EQ(RockPaneAtMessage::shown, std::to_string(thrown) + " Rocks");
    CloseUnsaved(doc);
}
