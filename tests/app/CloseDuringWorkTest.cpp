// A close that reaches the program's main window while work pumps messages
// (the close box, Alt+F4, the update client's Install): the documents the work
// uses stay open until it ends, and then the close asks its usual questions.
#include "WorkingDialogSupport.h"

#include <string>
#include <vector>

#include "app/WebUpdateClient.h"
#include "framework/Print.h"
#include "controls/WorkingDlg.h"
#include "model/ComputeProgress.h"
#include "model/SettingLimits.h"
#include "model/TalusimDoc.h"
#include "model/TalusimRaker.h"
#include "model/TalusimSlope.h"
#include "model/TalusimSlopeType.h"
#include "res/dialogs-compute.h"
#include "res/dialogs-wizard.h"
#include "res/resource.h"
#include "tests/support/WhenShown.h"

namespace {

using CloseDuringWork = WorkingDialogAtOnce;

// While the work pumps: at the first look the close arrives, at the next the
// user presses the Working dialog's Cancel.
struct CloseWhileWorking {
    static inline HWND mainWindow = nullptr;
    static inline int looks = 0;
    static inline bool closePosted = false;
    static inline size_t boxesWhenPosted = 0;

    explicit CloseWhileWorking(HWND main) {
        mainWindow = main;
        looks = 0;
        closePosted = false;
        timer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~CloseWhileWorking() { ::KillTimer(nullptr, timer); }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND working = ShownWorkingDialog();
        if (working == nullptr) return;
        if (looks++ == 0) {
            boxesWhenPosted = MessageBoxRecorder::texts.size();
            ::PostMessageA(mainWindow, WM_CLOSE, 0, 0);
            closePosted = true;
        } else {
            ::SendMessageA(working, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(working, IDCANCEL)));
        }
    }
    UINT_PTR timer = 0;
};

int SaveQuestions() {
    int n = 0;
    for (const std::string& text : MessageBoxRecorder::texts)
        if (text.rfind("Save changes to ", 0) == 0) ++n;
    return n;
}

bool IsOpen(CTalusimApp* app, CDocument* document) {
    for (POSITION pos = app->m_pSlopeTemplate->GetFirstDocPosition(); pos != nullptr;)
        if (app->m_pSlopeTemplate->GetNextDoc(pos) == document) return true;
    return false;
}

// A slope of one material, a point seeder above it and a collector at its foot.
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
    doc.SetLocations(5);
    // The field data the Material Wizard fits to.
    doc.AddWizardItem({30.0, 1});
    doc.SetWizardText(material->GetName());
}

}  // namespace

TEST_F(CloseDuringWork, TheCloseWaitsForTheWorkToEndAndThenAsksItsQuestions) {
    struct Work {
        const char* name;
        UINT command;
        int rocks;
    };
    const Work works[] = {
        // As many rocks as Project Settings allows: Compute refuses more.
        {"Compute", ID_COMPUTE, kRocksRange.high},
        {"Throw Discs", ID_DISC_THROW, 200},
        {"New DEM Simulation", ID_DEM_NEW_SIMULATION, 1},
        // The wizard's trial runs pump under the wizard, itself modal: the
        // close waits for the wizard too.
        {"Material Wizard", ID_MATERIAL_WIZARD, 1},
    };
    for (const Work& work : works) {
        SCOPED_TRACE(work.name);
        MessageBoxRecorder boxes;
        MessageBoxRecorder::answer = IDCANCEL;  // the save question's Cancel keeps the program open
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Idle();
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        auto* doc = dynamic_cast<CTalusimDoc*>(child->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        const HWND childWindow = child->m_hWnd;
        BuildModel(*doc);
        doc->SetRockCount(work.rocks);
        doc->GetDiscParameters().SetEndTime(100000.0);
        // So long a throw asks before it starts.
        if (work.command == ID_DISC_THROW)
            MessageBoxRecorder::answers = {IDYES};
        doc->SetModifiedFlag(TRUE);
        CWebUpdateClient::SetPendingUpdater("C:\\Clastor\\UpdateBrevantics.exe", " -install \"x\"");

        {
            CloseWhileWorking close(frame->m_hWnd);
            // The wizard's Fit runs its trials; Cancel then ends the wizard.
            WhenShown fit([] {
                if (HWND wizard = ::FindWindowA(nullptr, "Material Wizard")) {
                    ::SendMessageA(::GetDlgItem(wizard, IDC_MW_FIT), BM_CLICK, 0, 0);
                    ::SendMessageA(::GetDlgItem(wizard, IDCANCEL), BM_CLICK, 0, 0);
                }
            });
            frame->SendMessage(WM_COMMAND, work.command);
            ASSERT_TRUE(CloseWhileWorking::closePosted) << "the work never showed its Working dialog";
        }
        // The work has ended: its document is still open, nothing was asked
        // meanwhile, and the updater chosen for installing still waits.
        EXPECT_TRUE(IsOpen(app, doc));
        EXPECT_TRUE(::IsWindow(childWindow));
        EXPECT_EQ(SaveQuestions(), 0);
        EXPECT_TRUE(CWebUpdateClient::HasPendingUpdater());
        EXPECT_TRUE(frame->IsWindowEnabled());

        // Now the close goes ahead the usual way: the unsaved document is asked about.
        Idle();
        EXPECT_EQ(SaveQuestions(), 1);
        ASSERT_TRUE(::IsWindow(frame->m_hWnd));
        EXPECT_TRUE(IsOpen(app, doc));
        // The close was cancelled there, and with it the update.
        EXPECT_FALSE(CWebUpdateClient::HasPendingUpdater());

        doc->SetModifiedFlag(FALSE);
        doc->OnCloseDocument();
        Idle();
    }
}

namespace {

// Pages to a memory bitmap; at the end of each page the job lets pending
// messages through, as the spooler's abort procedure does, after a close of
// the main window has been posted at the first one.
class PumpingTarget : public CPrintTarget {
public:
    PumpingTarget(HWND main, CDocument* doc, CTalusimApp* app) : mainWindow(main), document(doc), application(app) {
        dc.CreateCompatibleDC(nullptr);
        HDC screen = ::GetDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(screen, 64, 64);
        ::ReleaseDC(nullptr, screen);
        old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    }
    ~PumpingTarget() override {
        ::SelectObject(dc.GetSafeHdc(), old);
        ::DeleteObject(bitmap);
    }
    CDC& GetDC() override { return dc; }
    bool StartDoc(LPCSTR) override { return true; }
    bool StartPage() override { return true; }
    bool EndDoc() override { return true; }
    bool EndPage() override {
        if (!closePosted) {
            ::PostMessageA(mainWindow, WM_CLOSE, 0, 0);
            closePosted = true;
        }
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        openWhilePrinting = openWhilePrinting && IsOpen(application, document);
        return true;
    }
    bool closePosted = false;
    bool openWhilePrinting = true;

private:
    HWND mainWindow;
    CDocument* document;
    CTalusimApp* application;
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

}  // namespace

TEST_F(CloseDuringWork, ACloseWhileAViewPrintsWaitsForTheJobToEnd) {
    MessageBoxRecorder boxes;
    MessageBoxRecorder::answer = IDCANCEL;
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Idle();
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* doc = dynamic_cast<CTalusimDoc*>(child->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    const HWND viewWindow = view->m_hWnd;
    BuildModel(*doc);
    doc->SetModifiedFlag(TRUE);

    PumpingTarget target(frame->m_hWnd, doc, app);
    CPrintInfo info;
    info.SetMaxPage(1);
    AfxPrintPages(*view, info, target, "close while printing");

    // The close waited: the view printed to its end in one piece, nothing was asked.
    ASSERT_TRUE(target.closePosted);
    EXPECT_TRUE(target.openWhilePrinting);
    EXPECT_TRUE(::IsWindow(viewWindow));
    EXPECT_EQ(SaveQuestions(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());

    // Then it goes ahead the usual way.
    Idle();
    EXPECT_EQ(SaveQuestions(), 1);
    EXPECT_TRUE(IsOpen(app, doc));

    doc->SetModifiedFlag(FALSE);
    doc->OnCloseDocument();
    Idle();
}

// Every way a dialog can be dismissed, tried on the Working dialog of each
// long run while the run goes on: the dialog either ends its run (and the
// program's windows are enabled again) or stays shown, so that there is always
// a Cancel to press. A dialog hidden while its run goes on would leave the
// program frozen with every window disabled. (Last in the program, with the
// other long runs of this file: a run before the update client's tests leaves
// their checks waiting, for a reason not yet found.)
namespace dismissal {

using WorkingDialogDismissal = WorkingDialogAtOnce;

// A key as the keyboard delivers it: to the window with the focus when that
// is the dialog or one of its controls, else to the dialog.
void PostKey(HWND dialog, UINT message, WPARAM key, LPARAM flags) {
    HWND focus = ::GetFocus();
    HWND target = focus != nullptr && (focus == dialog || ::IsChild(dialog, focus)) ? focus : dialog;
    ::PostMessageA(target, message, key, flags | 1);
    // Released again: the thread's key state follows the keys it reads, and a
    // key left down would reach the tests that come after.
    const UINT up = message == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP;
    ::PostMessageA(target, up, key, flags | 1 | 0xC0000000);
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

}  // namespace dismissal

using namespace dismissal;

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
    const HWND activeBefore = ::GetActiveWindow();
    for (const Work& work : works) {
        for (const Dismissal& dismissal : kDismissals) {
            SCOPED_TRACE(std::string(work.name) + ", " + dismissal.name);
            frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
            Idle();
            CMDIChildWnd* child = frame->MDIGetActive();
            ASSERT_NE(child, nullptr);
            auto* doc = dynamic_cast<CTalusimDoc*>(child->GetActiveDocument());
            ASSERT_NE(doc, nullptr);
            dismissal::BuildModel(*doc);
            doc->SetRockCount(work.rocks);
            doc->GetDiscParameters().SetEndTime(100000.0);
            // So long a throw asks before it starts.
            if (work.command == ID_DISC_THROW)
                MessageBoxRecorder::answers = {IDYES};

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
            // ... and takes the keyboard as before the run.
            EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);

            doc->SetModifiedFlag(FALSE);
            doc->OnCloseDocument();
            Idle();
        }
    }
    // The hides tried above pass the activation on, as the system does for a
    // window it hides; the tests after this one expect the frame active.
    if (activeBefore != nullptr && ::IsWindow(activeBefore)) ::SetActiveWindow(activeBefore);
    Idle();
}
