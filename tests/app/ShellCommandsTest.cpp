// Commands of the application and the frame: the profile under the maker's key,
// recent files in the owner-drawn File menu, tooltips and fly-by prompts of the
// toolbar buttons, and manuals that are not installed.
#include <cstdio>
#include <string>

#include "ShellFixture.h"
#include "app/DistributionStatsDlg.h"
#include "app/WebUpdateClient.h"
#include "framework/Document.h"
#include "res/resource.h"

namespace {

// The File popup of the frame's menu bar (a maximised document window puts
// its own menu first).
HMENU FilePopup(CMainFrame* frame) {
    // The File popup is recognised by holding ID_FILE_SAVE, since GetMenuState returns (UINT)-1
    // for an absent item. The function returns null if no popup in the bar has it.
    HMENU bar = ::GetMenu(frame->m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
        if (HMENU sub = ::GetSubMenu(bar, i); ::GetMenuState(sub, ID_FILE_SAVE, MF_BYCOMMAND) != static_cast<UINT>(-1))
            return sub;
    return nullptr;
}

} // namespace

TEST_F(ShellTest, SettingsLiveUnderTheMakersKey) {
    // The value is read back with plain registry calls. This checks both the key path the profile
    // uses and the stored DWORD of 42. The test section's key is deleted afterwards.
    app->WriteProfileInt("Shell Test", "Value", 42);
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brevantics\\Clastor\\Shell Test", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(::RegQueryValueExA(key, "Value", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 42u);
    ::RegCloseKey(key);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brevantics\\Clastor\\Shell Test");
}

TEST_F(ShellTest, RecentFilesShowInTheOwnerDrawnFileMenu) {
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "recent-test.cla";
    // The file exists, unlike the one in the next test, so its entry stays a name that can still
    // be opened.
    if (FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
    app->AddToRecentFileList(path.c_str());
    // A document is opened only if none is active, since an earlier test may have left one.
    if (frame->MDIGetActive() == nullptr) app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    HMENU file = FilePopup(frame);
    ASSERT_NE(file, nullptr);
    // Opening the popup runs its update handlers, which fill the recent-file entries. The first
    // entry is then found by ID_FILE_MRU_FILE1.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    int pos = -1;
    for (int i = 0; i < ::GetMenuItemCount(file); ++i)
        if (::GetMenuItemID(file, i) == ID_FILE_MRU_FILE1) pos = i;
    ASSERT_GE(pos, 0);
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    // Only type and state are requested. The text of an owner-drawn item is read through the
    // KsMenu object attached to the menu handle, via GetItemText.
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    ::GetMenuItemInfoA(file, pos, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_FALSE(info.fState & MFS_GRAYED);
    auto* menu = static_cast<KsMenu*>(CMenu::FromHandlePermanent(file));
    ASSERT_NE(menu, nullptr);
    CString text = menu->GetItemText(pos);
    EXPECT_NE(text.Find("recent-test.cla"), -1) << (LPCSTR)text;
    std::remove(path.c_str());
}

// A file that can no longer be opened leaves the recent list; when it was
// the last one, the File menu shows its greyed placeholder again, as before
// any file was opened, not the removed name greyed.
TEST_F(ShellTest, TheLastRecentFileRemovedBringsBackThePlaceholder)
{
    MessageBoxRecorder boxes;
    while (app->m_pRecentFileList->GetCount() > 0) app->m_pRecentFileList->Remove(0);
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string gone = std::string(temp) + "recent-gone.cla";
    // The file is deleted so that opening it from the list fails.
    std::remove(gone.c_str());
    app->AddToRecentFileList(gone.c_str());
    if (frame->MDIGetActive() == nullptr) app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    HMENU file = FilePopup(frame);
    ASSERT_NE(file, nullptr);
    auto* menu = static_cast<KsMenu*>(CMenu::FromHandlePermanent(file));
    ASSERT_NE(menu, nullptr);
    // Each call reopens the popup so its handlers rebuild it. It then returns the first recent
    // item's text and whether that item is grey, or "(none)" if the item is missing.
    auto item = [&] {
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
        for (int i = 0; i < ::GetMenuItemCount(file); ++i)
            if (::GetMenuItemID(file, i) == ID_FILE_MRU_FILE1)
                return std::make_pair(std::string(menu->GetItemText(i)),
                                      (::GetMenuState(file, i, MF_BYPOSITION) & MF_GRAYED) != 0);
        return std::make_pair(std::string("(none)"), false);
    };
    EXPECT_NE(item().first.find("recent-gone.cla"), std::string::npos);
    // Opening the missing file raises one error box, which the recorder takes instead of showing,
    // and drops the entry from the list.
    app->OnCmdMsg(ID_FILE_MRU_FILE1, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), 0);
    const auto [text, grey] = item();
    // With no file left, the first slot shows the greyed "Recent File" placeholder. No second slot
    // remains, so GetMenuState gives (UINT)-1 for it.
    EXPECT_EQ(text, "Recent File");
    EXPECT_TRUE(grey);
    EXPECT_EQ(::GetMenuState(file, ID_FILE_MRU_FILE2, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(ShellTest, ToolbarButtonsExplainThemselves) {
    CToolBar& bar = frame->m_wndStandardBar;
    // A tooltip asks for its text through TTN_GETDISPINFOA, with the button's command ID in
    // idFrom. The bar answers by filling lpszText.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = bar.m_hWnd;
    info.hdr.idFrom = ID_FILE_NEW;
    info.hdr.code = TTN_GETDISPINFOA;
    bar.SendMessage(WM_NOTIFY, ID_FILE_NEW, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "New");
    // The hot button's prompt goes to the status bar while the pointer is on it.
    NMTBHOTITEM hot{};
    hot.hdr.hwndFrom = bar.m_hWnd;
    // TBN_HOTITEMCHANGE with idNew puts the button's prompt in pane 0. The same notification with
    // HICF_LEAVING brings back the idle text.
    hot.hdr.code = TBN_HOTITEMCHANGE;
    hot.idNew = ID_FILE_NEW;
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Create a new slope document");
    hot.dwFlags = HICF_LEAVING;
    bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hot));
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Ready");
}

TEST_F(ShellTest, AManualThatIsNotInstalledIsReported) {
    const struct {
        UINT command;
        const char* file;
    } manuals[] = {
        {ID_HELP_TUTORIAL_MANUAL, "Manuals\\tutorial.pdf"},
        {ID_HELP_DETERMINING_INPUT_PARAMETERS, "Manuals\\CL_adv_tutorial_1.pdf"},
        {ID_HELP_VERIFY_ANGULAR_VELOCITY, "Verification\\angular_verification.pdf"},
        {ID_HELP_VERIFY_ENVELOPES, "Verification\\graph verification.pdf"},
        {ID_HELP_VERIFY_PROBABILITY, "Verification\\random_verification.pdf"},
        {ID_HELP_VERIFY_PROJECTILE, "Verification\\projectile verification.pdf"},
        {ID_HELP_VERIFY_SLIDING, "Verification\\sliding_verification.pdf"},
        {ID_HELP_VERIFY_THEORY, "Verification\\thesis_body.pdf"},
    };
    // Each expected path is the program's folder followed by the manual's relative name, so every
    // box must name the full path of the missing file.
    const std::string folder = static_cast<LPCSTR>(CTalusimApp::GetAppPath());
    for (const auto& m : manuals) {
        // A new recorder is used for each command, so each command is held to exactly one box.
        MessageBoxRecorder boxes;
        frame->SendMessage(WM_COMMAND, m.command);
        ASSERT_EQ(MessageBoxRecorder::texts.size(), 1u) << m.file;
        EXPECT_NE(MessageBoxRecorder::texts[0].find(folder + m.file), std::string::npos) << MessageBoxRecorder::texts[0];
    }
}

TEST_F(ShellTest, SlopeDocumentsAreSavedAndOpenedInTheirWindows) {
    MessageBoxRecorder boxes;
    // Closing everything without saving starts from an empty shell. If the new command opened no
    // window, it is sent through the frame once more.
    app->CloseAllDocuments(FALSE);
    app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
    Idle();
    if (frame->MDIGetActive() == nullptr) frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CDocument* doc = child->GetActiveDocument();
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "shell-open-test.cla";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // After the save and the close-all no window remains, so the open must create the window that
    // is checked next.
    app->CloseAllDocuments(FALSE);
    Idle();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    CDocument* opened = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(opened, nullptr);
    Idle();
    ASSERT_NE(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(frame->MDIGetActive()->GetActiveDocument(), opened);
    EXPECT_STREQ(opened->GetTitle(), "shell-open-test.cla");
    // A slope document that is opened brings its template's shared menu to the frame.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), app->m_pSlopeTemplate->m_hMenuShared);
    // No message box may have been raised by the save, the close or the open.
    EXPECT_TRUE(boxes.texts.empty());
    app->CloseAllDocuments(FALSE);
    std::remove(path.c_str());
}

TEST_F(ShellTest, ACancelledCloseKeepsTheProgramsWindowsAndDropsTheUpdaterChosenForInstalling) {
    if (frame->MDIGetActive() == nullptr) frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    CDocument* document = child->GetActiveDocument();
    ASSERT_NE(document, nullptr);
    document->SetModifiedFlag(TRUE);
    // The pending updater is set so the test can check that a cancelled close drops it. The path
    // and arguments are only text here.
    CWebUpdateClient::SetPendingUpdater("C:\\Clastor\\UpdateBrevantics.exe", " -install \"x\"");
    // The statistics dialog is opened so the test can see whether a cancelled close leaves it in
    // place.
    frame->ShowDistributionStatistics(nullptr);
    ASSERT_NE(frame->m_pDistStatsDlg, nullptr);
    {
        MessageBoxRecorder boxes;
        // Cancel answers the save prompt that the modified document raises, which stops the close.
        MessageBoxRecorder::answer = IDCANCEL;  // the save prompt's Cancel
        frame->SendMessage(WM_CLOSE);
        EXPECT_FALSE(MessageBoxRecorder::texts.empty());
    }
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    EXPECT_FALSE(CWebUpdateClient::HasPendingUpdater());
    // The windows the close would have taken stay open.
    ASSERT_NE(frame->m_pDistStatsDlg, nullptr);
    EXPECT_TRUE(::IsWindow(frame->m_pDistStatsDlg->GetSafeHwnd()));
    // The dialog is destroyed and the modified flag cleared, so the fixture's teardown neither
    // finds the dialog nor asks to save.
    frame->m_pDistStatsDlg->DestroyWindow();
    document->SetModifiedFlag(FALSE);
}
