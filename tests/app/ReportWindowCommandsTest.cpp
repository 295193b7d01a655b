// The Info Viewer command opens the document's report in a window of its
// own, and the Help menu's update commands.
#include <cstring>
#include <functional>
#include <string>

#include "ShellFixture.h"
#include "framework/Document.h"
#include "framework/MessageBox.h"
#include "report/InfoViewer.h"
#include "report/InfoViewerFrame.h"
#include "res/resource.h"
#include "tests/support/HeldKey.h"

namespace {

// Records the text of every message box shown while an instance lives and answers each with IDOK,
// so no box waits for a user. The list is static because the hook is a plain function. It is
// cleared at construction, so only boxes raised since then are counted. The destructor puts back
// whichever hook was installed before.
struct ShellBoxes {
    static inline std::vector<std::string> texts;
    static int Hook(LPCSTR text, UINT) {
        // A null text is stored as an empty string instead of building a std::string from a null
        // pointer.
        texts.emplace_back(text != nullptr ? text : "");
        return IDOK;
    }
    ShellBoxes() {
        texts.clear();
        previous = AfxSetMessageBoxHook(&Hook);
    }
    ~ShellBoxes() { AfxSetMessageBoxHook(previous); }
    AfxMessageBoxHook previous = nullptr;
};


// A key pressed in a window as the program's message loop takes it: the
// frame's accelerators first, then the window.
void Press(CWinApp* app, HWND target, UINT key) {
    // Each key goes in as a down message and then an up message, as the message loop would receive
    // them. PreTranslateMessage gets the first look, so the frame's accelerators can take the key.
    // Only a message it leaves is translated, which may add a WM_CHAR, and dispatched to the
    // window.
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        // Key-down carries a repeat count of 1. Key-up also sets the previous-state and transition
        // bits that the Win32 keystroke layout uses for a released key.
        msg.lParam = message == WM_KEYDOWN ? 1 : static_cast<LPARAM>(0xC0000001);
        if (!app->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    PumpPending();
}

// The mouse's left button pressed at one point of a window and let go at another.
void Drag(HWND target, POINT from, POINT to) {
    ::SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessageA(target, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    PumpPending();
}

// Opening the clipboard is tried up to 50 times, 20 ms apart, because another process may hold it.
// If it never opens, GetClipboardData fails and an empty string comes back. Only CF_TEXT is read.
std::string ClipboardText() {
    std::string text;
    for (int i = 0; i < 50 && !::OpenClipboard(nullptr); ++i) ::Sleep(20);
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) text = p;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// Uses the same retry as ClipboardText. Emptying the clipboard before each copy lets the later
// comparison tell a fresh copy apart from text left by an earlier step.
void ClearClipboard() {
    for (int i = 0; i < 50 && !::OpenClipboard(nullptr); ++i) ::Sleep(20);
    ::EmptyClipboard();
    ::CloseClipboard();
}

}  // namespace

// A click in the report's text and Ctrl+C: the whole report, as Edit > Copy
// gives it; a stretch of text dragged over and Ctrl+C: that stretch. The
// report window's menu names the key.
TEST_F(ShellTest, CtrlCInTheReportCopiesTheReportOrTheSelection) {
    app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    // The command opens the report of the document just created in a new MDI child, which becomes
    // the active one.
    frame->SendMessage(WM_COMMAND, ID_INFO_VIEWER, 0);
    Idle();
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_TRUE(child != nullptr && child->IsKindOf(RUNTIME_CLASS(CInfoViewerFrame)));
    auto* viewer = dynamic_cast<CInfoViewer*>(child->GetActiveView());
    ASSERT_NE(viewer, nullptr);
    CReportRichEdit& edit = viewer->GetRichEdit();
    const HWND control = edit.GetSafeHwnd();

    // The report window's menu (drawn by the program, so read from its resource).
    char item[64] = {};
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_REPORT_TEMPLATE));
    ::GetMenuStringA(menu, ID_EDIT_COPY, item, sizeof item, MF_BYCOMMAND);
    ::DestroyMenu(menu);
    // GetMenuStringA copies at most 63 characters and a terminator into item. The tab separates
    // the item's label from the shortcut text.
    EXPECT_NE(std::strstr(item, "\tCtrl+C"), nullptr) << item;

    // Edit > Copy: what Ctrl+C must give without a selection.
    ClearClipboard();
    // Sent to the frame, the command reaches the active report view. With no selection it gives
    // the whole report, which is the reference for the Ctrl+C case below.
    frame->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    const std::string whole = ClipboardText();
    ASSERT_NE(whole.find("Clastor Analysis Information"), std::string::npos);
    ASSERT_NE(whole.find("Project Settings"), std::string::npos);

    // A click in the third line of the text, then Ctrl+C.
    const long third = static_cast<long>(edit.SendMessage(EM_LINEINDEX, 2));
    const LRESULT at = edit.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(third + 2));
    const POINT clicked{LOWORD(at), HIWORD(at) + 2};
    // A drag from a point to itself is a plain click, so it must leave an empty selection (start
    // equal to end).
    Drag(control, clicked, clicked);
    long start = -1, end = -1;
    edit.GetSel(start, end);
    ASSERT_EQ(start, end);
    ClearClipboard();
    {
        // The block limits the held Ctrl to the one press.
        HoldingCtrl ctrl;
        Press(app, control, 'C');
    }
    EXPECT_EQ(ClipboardText(), whole);

    // A drag over "Analysis", then Ctrl+C.
    FINDTEXTEXA find{};
    // A range of 0 to -1 searches the whole text. EM_FINDTEXTEX returns the start of the first
    // case-exact match, or -1 if there is none. The assertion rejects -1 as well as 0, because the
    // title places the word after the start.
    find.chrg.cpMin = 0;
    find.chrg.cpMax = -1;
    find.lpstrText = "Analysis";
    const long from =
        static_cast<long>(edit.SendMessage(EM_FINDTEXTEX, FR_DOWN | FR_MATCHCASE, reinterpret_cast<LPARAM>(&find)));
    ASSERT_GT(from, 0);
    const LRESULT a = edit.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(from));
    // from + 8 is the first character after the eight letters of "Analysis", so the drag selects
    // exactly that word.
    const LRESULT b = edit.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(from + 8));
    Drag(control, POINT{LOWORD(a), HIWORD(a) + 2}, POINT{LOWORD(b), HIWORD(b) + 2});
    edit.GetSel(start, end);
    ASSERT_EQ(start, from);
    ASSERT_EQ(end, from + 8);
    ClearClipboard();
    {
        HoldingCtrl ctrl;
        Press(app, control, 'C');
    }
    EXPECT_EQ(ClipboardText(), "Analysis");
    // The copy must leave the selection where the drag put it.
    edit.GetSel(start, end);
    EXPECT_EQ(start, from);
    EXPECT_EQ(end, from + 8);
    child->MDIDestroy();
    Idle();
}

TEST_F(ShellTest, InfoViewerOpensTheReportOfTheActiveDocument) {
    app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    CMDIChildWnd* slope = frame->MDIGetActive();
    ASSERT_NE(slope, nullptr);
    CDocument* doc = slope->GetActiveDocument();
    frame->SendMessage(WM_COMMAND, ID_INFO_VIEWER, 0);
    Idle();
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, slope);
    ASSERT_TRUE(child->IsKindOf(RUNTIME_CLASS(CInfoViewerFrame)));
    auto* viewer = dynamic_cast<CInfoViewer*>(child->GetActiveView());
    ASSERT_NE(viewer, nullptr);
    // The report window is a view on the same document object as the slope window.
    EXPECT_EQ(viewer->GetDocument(), doc);
    CString text;
    viewer->GetRichEdit().GetWindowText(text);
    EXPECT_NE(text.Find("Clastor Analysis Information"), -1);
    EXPECT_NE(text.Find("Project Settings"), -1);
    CString title;
    child->GetWindowText(title);
    EXPECT_NE(title.Find(" - InfoViewer"), -1) << static_cast<LPCSTR>(title);

    // The commands the report has no use for are grey.
    Idle();
    // The popup is found by the item it holds, not by its position. GetMenuState returns (UINT)-1
    // for an item the menu does not have.
    HMENU bar = ::GetMenu(frame->m_hWnd);
    HMENU results = nullptr;
    for (int i = 0; i < ::GetMenuItemCount(bar) && results == nullptr; ++i)
        if (HMENU sub = ::GetSubMenu(bar, i);
            sub != nullptr && ::GetMenuState(sub, ID_MATERIAL_EDITOR, MF_BYCOMMAND) != static_cast<UINT>(-1))
            results = sub;
    ASSERT_NE(results, nullptr);
    // WM_INITMENUPOPUP makes the frame run its command update handlers for this popup, and those
    // set the grey states read below.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(results), 0);
    EXPECT_TRUE(::GetMenuState(results, ID_MATERIAL_EDITOR, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(results, ID_GRAPH_ENDPOINTS, MF_BYCOMMAND) & MF_GRAYED);  // no results yet
    child->MDIDestroy();
    Idle();
}

TEST_F(ShellTest, UpdateCheckWaitsForUnsavedDocuments) {
    app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    CDocument* doc = frame->MDIGetActive()->GetActiveDocument();
    // A modified document must make the update command refuse to start.
    doc->SetModifiedFlag(TRUE);
    ShellBoxes boxes;
    frame->SendMessage(WM_COMMAND, ID_HELP_CHECK_PRODUCT_UPDATES, 0);
    ASSERT_EQ(ShellBoxes::texts.size(), 1u);
    EXPECT_EQ(ShellBoxes::texts[0], "Please save your document\nbefore checking for updates");
    EXPECT_FALSE(CWebUpdateClient::IsCheckRunning());
    // The flag is cleared so that closing the document later raises no save prompt.
    doc->SetModifiedFlag(FALSE);
}

TEST_F(ShellTest, AutomaticUpdatesItemShowsAndTogglesTheSetting) {
    HMENU help = nullptr;
    HMENU bar = ::GetMenu(frame->m_hWnd);
    // The popup that holds the item itself (Help's Product Updates).
    std::function<void(HMENU)> find = [&](HMENU menu) {
        for (int i = 0; i < ::GetMenuItemCount(menu) && help == nullptr; ++i) {
            if (::GetMenuItemID(menu, i) == ID_HELP_CHECK_UPDATES_AUTOMATICALLY) help = menu;
            else if (HMENU sub = ::GetSubMenu(menu, i)) find(sub);
        }
    };
    find(bar);
    ASSERT_NE(help, nullptr);
    // The setting is toggled twice and checked after each toggle, so the test leaves it as it
    // found it.
    const bool before = CWebUpdateClient::IsAutomatic();
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), 0);
    EXPECT_EQ((::GetMenuState(help, ID_HELP_CHECK_UPDATES_AUTOMATICALLY, MF_BYCOMMAND) & MF_CHECKED) != 0, before);
    // The check-for-updates item must be enabled whichever way the automatic setting stands.
    EXPECT_FALSE(::GetMenuState(help, ID_HELP_CHECK_MAKER_UPDATES, MF_BYCOMMAND) & MF_GRAYED);
    frame->SendMessage(WM_COMMAND, ID_HELP_CHECK_UPDATES_AUTOMATICALLY, 0);
    EXPECT_EQ(CWebUpdateClient::IsAutomatic(), !before);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(help), 0);
    EXPECT_EQ((::GetMenuState(help, ID_HELP_CHECK_UPDATES_AUTOMATICALLY, MF_BYCOMMAND) & MF_CHECKED) != 0, !before);
    frame->SendMessage(WM_COMMAND, ID_HELP_CHECK_UPDATES_AUTOMATICALLY, 0);
    EXPECT_EQ(CWebUpdateClient::IsAutomatic(), before);
}
