// Compute on a floor surveyed to the millimetre, with no friction, run from
// the main window as a user runs it: the rocks come to rest in the floor's
// dip, and Cancel pressed on the Working dialog ends the compute at once.
#include "ShellFixture.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "controls/WorkingDlg.h"
#include "model/ComputeProgress.h"
#include "model/SettingLimits.h"
#include "model/TalusimDoc.h"
#include "model/TalusimRaker.h"
#include "model/TalusimSlope.h"
#include "model/TalusimSlopeType.h"
#include "res/dialogs-compute.h"
#include "res/resource.h"

namespace {

using Clock = std::chrono::steady_clock;

// The Working dialog that is up, or null.
HWND WorkingDialog() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM out) {
            if (::IsWindowVisible(h) && ::GetDlgItem(h, IDC_WORKING_MESSAGE) != nullptr) {
                *reinterpret_cast<HWND*>(out) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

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
        HWND working = WorkingDialog();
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

class ComputeCancel : public ShellTest {
protected:
    void SetUp() override {
        savedShowDelay = CComputeProgress::GetShowDelay();
        CComputeProgress::SetShowDelay(std::chrono::milliseconds(0));
    }
    void TearDown() override { CComputeProgress::SetShowDelay(savedShowDelay); }
    std::chrono::milliseconds savedShowDelay{};
};

}  // namespace

TEST_F(ComputeCancel, CancelEndsAComputeOfRocksWithoutFrictionOnAMillimetreFloorAtOnce) {
    MessageBoxRecorder boxes;
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Idle();
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CTalusimDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CTalusimSlopeType* material = doc->GetFirstMaterial();
    for (auto [x, y] : {std::pair{0.0, 40.0}, {8.0, 0.0}, {20.0, -0.003}, {32.0, 0.001}, {80.0, -8.0}})
        doc->GetSlope()->AddVertexWithMaterial(x, y, material);
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(15.0, 42.0);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    seeder->SetMass(100.0, 0.0);
    seeder->SetVelocity(0.0, 0.0, 0.0, 0.0);
    seeder->SetAngularVelocity(0.0, 0.0);
    doc->GetDatabase()->AddEntity(seeder, false);
    // Project Settings: "Set friction angle to zero ( rolling )".
    doc->m_nFrictionAngleMode = 2;
    doc->SetRockCount(kRocksRange.high);

    Clock::time_point returnedAt;
    {
        Watchdog watchdog(std::chrono::seconds(60));
        CancelClicker clicker;
        frame->SendMessage(WM_COMMAND, ID_COMPUTE);
        returnedAt = Clock::now();
    }
    ASSERT_TRUE(CancelClicker::pressed) << "the compute ended before Cancel could be pressed";
    const auto answered = std::chrono::duration_cast<std::chrono::milliseconds>(returnedAt - CancelClicker::pressedAt);
    EXPECT_LT(answered.count(), 500);
    EXPECT_EQ(WorkingDialog(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    // The rocks thrown before the press are kept, each at rest in the dip.
    EXPECT_GT(doc->GetRockPathCount(), 0);
    EXPECT_LT(doc->GetRockPathCount(), kRocksRange.high);
    for (int i = 0; i < doc->GetRockPathCount(); ++i) {
        const CVector2D end = doc->GetEndPoint(i);
        EXPECT_GT(end.x, 8.0);
        EXPECT_LT(end.x, 32.0);
    }
    EXPECT_TRUE(MessageBoxRecorder::texts.empty());

    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Idle();
}
