// Every way a dialog can be dismissed, tried on the Working dialog of each
// long run while the run goes on: the dialog either ends its run (and the
// program's windows are enabled again) or stays shown, so that there is always
// a Cancel to press. A dialog hidden while its run goes on would leave the
// program frozen with every window disabled.
#include "ShellFixture.h"

#include <string>
#include <vector>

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

class WorkingDialogDismissal : public ShellTest {
protected:
    void SetUp() override {
        savedShowDelay = CComputeProgress::GetShowDelay();
        // The Working dialog from the first rock on.
        CComputeProgress::SetShowDelay(std::chrono::milliseconds(0));
    }
    void TearDown() override { CComputeProgress::SetShowDelay(savedShowDelay); }
    std::chrono::milliseconds savedShowDelay{};
};

// The Working dialog that is up, or null.
HWND ShownWorkingDialog() {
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

// A key as the keyboard delivers it: to the window with the focus when that
// is the dialog or one of its controls, else to the dialog.
void PostKey(HWND dialog, UINT message, WPARAM key, LPARAM flags) {
    HWND focus = ::GetFocus();
    HWND target = focus != nullptr && (focus == dialog || ::IsChild(dialog, focus)) ? focus : dialog;
    ::PostMessageA(target, message, key, flags | 1);
}

struct Dismissal {
    const char* name;
    void (*act)(HWND dialog);
    // True: the dismissal cancels the run; false: the dialog stays shown.
    bool cancels;
};

const Dismissal kDismissals[] = {
    {"Enter", [](HWND d) { PostKey(d, WM_KEYDOWN, VK_RETURN, 0); }, true},
    {"IDOK", [](HWND d) { ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, true},
    {"IDCANCEL",
     [](HWND d) {
         ::SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(d, IDCANCEL)));
     },
     true},
    {"Escape", [](HWND d) { PostKey(d, WM_KEYDOWN, VK_ESCAPE, 0); }, true},
    {"WM_CLOSE", [](HWND d) { ::PostMessageA(d, WM_CLOSE, 0, 0); }, true},
    {"close box (SC_CLOSE)", [](HWND d) { ::PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, true},
    // Alt held: the context bit of a system key.
    {"Alt+F4", [](HWND d) { PostKey(d, WM_SYSKEYDOWN, VK_F4, 0x20000000 | (0x3E << 16)); }, true},
    {"CDialog::EndDialog",
     [](HWND d) {
         auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(d));
         ASSERT_NE(dialog, nullptr);
         dialog->EndDialog(IDOK);
     },
     false},
    {"::EndDialog", [](HWND d) { ::EndDialog(d, IDCANCEL); }, false},
    {"ShowWindow(SW_HIDE)", [](HWND d) { ::ShowWindow(d, SW_HIDE); }, false},
    {"DestroyWindow", [](HWND d) { ::DestroyWindow(d); }, true},
};

// Acts at the first look at a shown Working dialog; at every later look (the
// run still pumps) checks that the dialog is still shown, and after a few
// presses Cancel as the user would, to end a run the dismissal left going.
struct DismissWhileWorking {
    static inline const Dismissal* dismissal = nullptr;
    static inline HWND mainWindow = nullptr;
    static inline HWND dialog = nullptr;
    static inline int looksAfter = 0;
    static inline bool cancelPressed = false;
    static inline std::vector<std::string> faults;

    DismissWhileWorking(const Dismissal& d, HWND main) {
        dismissal = &d;
        mainWindow = main;
        dialog = nullptr;
        looksAfter = 0;
        cancelPressed = false;
        faults.clear();
        timer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~DismissWhileWorking() { ::KillTimer(nullptr, timer); }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (dialog == nullptr) {
            dialog = ShownWorkingDialog();
            if (dialog != nullptr) dismissal->act(dialog);
            return;
        }
        ++looksAfter;
        const bool shown = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
        if (!shown && !::IsWindowEnabled(mainWindow) && faults.empty())
            faults.push_back("the run goes on with its dialog gone and the windows disabled");
        if (shown && looksAfter >= 5 && !cancelPressed) {
            cancelPressed = true;
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        }
    }
    UINT_PTR timer = 0;
};

// A slope of one material and a point seeder above it.
void BuildModel(CTalusimDoc& doc) {
    CTalusimSlopeType* material = doc.GetFirstMaterial();
    for (auto [x, y] : {std::pair{0.0, 40.0}, {8.0, 38.0}, {12.0, 15.0}, {30.0, 8.0}, {60.0, 0.0}})
        doc.GetSlope()->AddVertexWithMaterial(x, y, material);
    auto* seeder = new CTalusimRaker;
    seeder->AddPoint(2.0, 42.0);
    seeder->SetGroupId(GROUP_POINT_SEEDER);
    seeder->SetCategoryId(CAT_PLACED);
    seeder->SetMass(1000.0, 0.0);
    seeder->SetRadius(0.5, 0.0);
    seeder->SetVelocity(2.0, 0.0, 0.0, 0.0);
    doc.GetDatabase()->AddEntity(seeder, false);
}

}  // namespace

TEST_F(WorkingDialogDismissal, EndsTheRunOrStaysShown) {
    struct Work {
        const char* name;
        UINT command;
        int rocks;
    };
    const Work works[] = {
        {"Compute", ID_COMPUTE, kRocksRange.high},
        {"Throw Discs", ID_DISC_THROW, 200},
        {"New DEM Simulation", ID_DEM_NEW_SIMULATION, 1},
    };
    MessageBoxRecorder boxes;
    for (const Work& work : works) {
        for (const Dismissal& dismissal : kDismissals) {
            SCOPED_TRACE(std::string(work.name) + ", " + dismissal.name);
            frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
            Idle();
            CMDIChildWnd* child = frame->MDIGetActive();
            ASSERT_NE(child, nullptr);
            auto* doc = dynamic_cast<CTalusimDoc*>(child->GetActiveDocument());
            ASSERT_NE(doc, nullptr);
            BuildModel(*doc);
            doc->SetRockCount(work.rocks);
            doc->GetDiscParameters().SetEndTime(100000.0);

            {
                DismissWhileWorking dismiss(dismissal, frame->m_hWnd);
                frame->SendMessage(WM_COMMAND, work.command);
            }
            ASSERT_NE(DismissWhileWorking::dialog, nullptr) << "the run never showed its Working dialog";
            for (const std::string& fault : DismissWhileWorking::faults) ADD_FAILURE() << fault;
            if (dismissal.cancels)
                EXPECT_FALSE(DismissWhileWorking::cancelPressed) << "the dismissal did not end the run";
            else
                EXPECT_GT(DismissWhileWorking::looksAfter, 0) << "the run ended at the dismissal";
            // The run is over: its dialog has gone and the program is usable again.
            EXPECT_FALSE(::IsWindow(DismissWhileWorking::dialog));
            EXPECT_FALSE(CWorkingDlg::IsAnyOpen());
            EXPECT_TRUE(frame->IsWindowEnabled());

            doc->SetModifiedFlag(FALSE);
            doc->OnCloseDocument();
            Idle();
        }
    }
}
