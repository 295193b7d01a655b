// A small MDI application with two document templates: documents open and
// close in their frames, commands route view -> document -> child frame ->
// main frame -> application, update handlers set menu items, hints reach the
// other views, modified documents prompt to save, and documents go to disk and
// back through the archive, with failed opens and saves losing nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Exception.h"
#include "framework/Frame.h"
#include "framework/Preview.h"
#include "framework/ToolBar.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "TestResource.h"
#include "support/FileDialogAnswer.h"
#include "support/PrintedPdf.h"
#include "WindowTestSupport.h"

namespace {

// Shared log of which handler ran: each command and update handler below appends its layer's name
// ("view", "doc", "child frame", "main frame", "app"). A test can then see which object answered
// and in what order. SetUp empties it before every DocViewTest test.
std::vector<std::string> routeLog;

// Document class of the first template. CSecondDoc reuses all of it for the second template.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    // Integer written to and read from the archive first. CTestView paints its low byte as the red
    // channel.
    int m_value = 0;
    CString m_text;
    // When set, the next store writes m_value and then throws a disk-full file exception before
    // m_text, leaving a partly written archive. The flag clears itself, so only one save fails.
    bool m_failNextSave = false;
    bool m_refuseNew = false;
    // Number of CTestDoc objects alive, CSecondDoc included, kept by the constructor and
    // destructor. Tests compare it before and after an action to see whether a document was
    // created or destroyed.
    static inline int liveCount = 0;
    // The next load reads the file and then asks for more memory than there is.
    static inline bool exhaustMemoryOnLoad = false;

    CTestDoc() { ++liveCount; }
    ~CTestDoc() override { --liveCount; }

    // The base class is asked first and its failure is passed on. m_value is set only after it
    // succeeds, so a fresh document reads 1, which the first test checks.
    BOOL OnNewDocument() override {
        if (!CDocument::OnNewDocument()) return FALSE;
        m_value = 1;
        return !m_refuseNew;
    }
    // Resets both fields to 0 and an empty string.
    void DeleteContents() override {
        m_value = 0;
        m_text.Empty();
    }
    // Storing writes m_value then m_text, and loading reads them in the same order, so the two
    // branches must change together. A one-byte file fails on the first read, because an int needs
    // more bytes than that.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            if (m_failNextSave) {
                m_failNextSave = false;
                AfxThrowFileException(CFileException::diskFull, -1, "");
            }
            ar << m_text;
        } else {
            ar >> m_value >> m_text;
            // The allocation comes after both reads, so the failure is raised once the file has
            // been read. The flag is cleared first, which lets the test see from its false value
            // that the load got this far.
            if (exhaustMemoryOnLoad) {
                exhaustMemoryOnLoad = false;
                // Two to the power of 62 bytes cannot be allocated, so new throws std::bad_alloc
                // and the assignment below never runs.
                volatile size_t huge = size_t(1) << 62;
                std::unique_ptr<char[]> block(new char[huge]);
                m_value = block[0];
            }
        }
    }

protected:
    // Like every ID_ROUTE_* handler here, this appends only its layer's name. The route test sends
    // each ID once and expects exactly one entry, which shows that routing stops at the first
    // handler found.
    afx_msg void OnRouteAll() { routeLog.push_back("doc"); }
    afx_msg void OnRouteDocFrameApp() { routeLog.push_back("doc"); }
    // Logs, then calls ContinueRouting so the same update also reaches the next layer. Every layer
    // but the application does this, which gives the five-entry order in the route test.
    afx_msg void OnUpdateOrder(CCmdUI* ui) {
        routeLog.push_back("doc");
        ui->ContinueRouting();
    }
    // Disables the item, so ID_UPDATE_DISABLE shows grayed even though OnDisabled is mapped for
    // it.
    afx_msg void OnUpdateDisable(CCmdUI* ui) { ui->Enable(FALSE); }
    afx_msg void OnDisabled() {}
    // Commands that fail before they change anything, the way a lower layer's
    // error or an allocation that cannot be met stops them.
    afx_msg void OnThrowRuntimeError() { throw std::runtime_error("The spreadsheet did not answer."); }
    // The allocation throws std::bad_alloc before m_value is touched, so the test can check that
    // the document keeps the value it had.
    afx_msg void OnThrowBadAlloc() {
        volatile size_t huge = size_t(1) << 62;
        std::unique_ptr<char[]> block(new char[huge]);
        m_value = block[0];
    }
    DECLARE_MESSAGE_MAP()
};

// IDs that are not mapped here, such as ID_ROUTE_FRAME_APP, pass on to the child frame, main frame
// and application.
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_DOC_FRAME_APP, OnRouteDocFrameApp)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_ORDER, OnUpdateOrder)
    ON_COMMAND(ID_UPDATE_DISABLE, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_DISABLE, OnUpdateDisable)
    ON_COMMAND(ID_THROW_RUNTIME_ERROR, OnThrowRuntimeError)
    ON_COMMAND(ID_THROW_BAD_ALLOC, OnThrowBadAlloc)
END_MESSAGE_MAP()

class CSecondDoc : public CTestDoc {
    // A runtime class of its own with no members, so the second template creates its own kind of
    // document and IsKindOf can tell the two kinds apart.
    DECLARE_DYNCREATE(CSecondDoc)
};
IMPLEMENT_DYNCREATE(CSecondDoc, CTestDoc)

struct Hint : CObject {};

// View used by both templates. It records every OnUpdate call and paints from its document.
class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    // One OnUpdate call as received: sending view, hint number and hint object. The hint test
    // compares these with what UpdateAllViews was given.
    struct Update {
        CView* sender;
        LPARAM hint;
        CObject* object;
    };
    std::vector<Update> updates;
    int drawn = 0;
    // Set by OnInitialUpdate, which the first test checks.
    bool initialUpdate = false;

    // Casts without a check, so it is valid only when the view's document is a CTestDoc;
    // CSecondDoc derives from it.
    CTestDoc* GetDocument() const { return static_cast<CTestDoc*>(m_pDocument); }
    // Fills a 10x10 square at the origin with red equal to the low byte of m_value. 200 gives
    // RGB(200, 0, 0), while 4711 would give 4711 & 0xFF = 103.
    void OnDraw(CDC* pDC) override {
        ++drawn;
        pDC->FillSolidRect(0, 0, 10, 10, RGB(GetDocument()->m_value & 0xFF, 0, 0));
    }
    // Records the call, then passes it on to the base class.
    void OnInitialUpdate() override {
        initialUpdate = true;
        CView::OnInitialUpdate();
    }
    // Stores the call instead of redrawing, so tests can count updates per view and check their
    // arguments.
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override {
        updates.push_back({sender, hint, object});
    }

protected:
    afx_msg void OnRouteAll() { routeLog.push_back("view"); }
    // Same logging and ContinueRouting as the document's handler. It runs first because the view
    // is first on the route.
    afx_msg void OnUpdateOrder(CCmdUI* ui) {
        routeLog.push_back("view");
        ui->ContinueRouting();
    }
    // Checks the item without disabling it. Because OnCheck is also mapped, the menu test expects
    // ID_UPDATE_CHECK to be checked and not grayed.
    afx_msg void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    afx_msg void OnCheck() {}
    // A mouse handler with an indexing mistake.
    afx_msg void OnLButtonDown(UINT, CPoint) { GetDocument()->m_value = std::vector<int>{}.at(1); }
    DECLARE_MESSAGE_MAP()
};

// WM_LBUTTONDOWN is mapped as well, so a posted click reaches OnLButtonDown and the exception it
// throws.
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_ORDER, OnUpdateOrder)
    ON_COMMAND(ID_UPDATE_CHECK, OnCheck)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_CHECK, OnUpdateCheck)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class CTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)
protected:
    // ID_ROUTE_DOC_FRAME_APP is also mapped in the document, which comes first, so of this frame's
    // commands only ID_ROUTE_FRAME_APP and ID_ROUTE_ALL can end here, and ID_ROUTE_ALL is taken by
    // the view.
    afx_msg void OnRouteAll() { routeLog.push_back("child frame"); }
    afx_msg void OnRouteFrameApp() { routeLog.push_back("child frame"); }
    afx_msg void OnRouteDocFrameApp() { routeLog.push_back("child frame"); }
    afx_msg void OnUpdateOrder(CCmdUI* ui) {
        routeLog.push_back("child frame");
        ui->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteAll)
    ON_COMMAND(ID_ROUTE_FRAME_APP, OnRouteFrameApp)
    ON_COMMAND(ID_ROUTE_DOC_FRAME_APP, OnRouteDocFrameApp)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_ORDER, OnUpdateOrder)
END_MESSAGE_MAP()

class CTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CTestMainFrame)
protected:
    // Mapped to both ID_ROUTE_MAIN_FRAME and ID_ROUTE_FRAME_APP. The second never gets here in the
    // route test, because the child frame handles it first.
    afx_msg void OnRouteMainFrame() { routeLog.push_back("main frame"); }
    afx_msg void OnUpdateOrder(CCmdUI* ui) {
        routeLog.push_back("main frame");
        ui->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_ROUTE_MAIN_FRAME, OnRouteMainFrame)
    ON_COMMAND(ID_ROUTE_FRAME_APP, OnRouteMainFrame)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_ORDER, OnUpdateOrder)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // This name appears in front of the document title in the main frame's caption, and as the
    // application's key under the registry key set in SetUpTestSuite.
    CTestApp() : CWinApp("Framework Test") {}

protected:
    afx_msg void OnRouteApp() { routeLog.push_back("app"); }
    // Last on the route, so it logs without ContinueRouting and leaves the item state unchanged.
    afx_msg void OnUpdateOrder(CCmdUI* ui) { routeLog.push_back("app"); (void)ui; }
    DECLARE_MESSAGE_MAP()
};

// The application is the last stop for every ID_ROUTE_* command. ID_FILE_NEW maps to OnFileNew,
// which NewDocument reaches through OnCmdMsg.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_ROUTE_ALL, OnRouteApp)
    ON_COMMAND(ID_ROUTE_DOC_FRAME_APP, OnRouteApp)
    ON_COMMAND(ID_ROUTE_FRAME_APP, OnRouteApp)
    ON_COMMAND(ID_ROUTE_APP, OnRouteApp)
    ON_COMMAND(ID_ROUTE_MAIN_FRAME, OnRouteApp)
    ON_UPDATE_COMMAND_UI(ID_UPDATE_ORDER, OnUpdateOrder)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

std::string TempPath(const char* name) {
    // GetTempPathA returns the temporary folder with a trailing backslash, so the name is appended
    // directly.
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// Reads the whole file as bytes. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The application, main frame and both templates are built once for the whole suite and shared by
// every test. TearDown closes whatever documents a test leaves open, so the next test starts with
// no child frames.
class DocViewTest : public ::testing::Test {
protected:
    static inline CTestApp* app = nullptr;
    static inline CTestMainFrame* mainFrame = nullptr;
    static inline CMultiDocTemplate* firstTemplate = nullptr;
    static inline CMultiDocTemplate* secondTemplate = nullptr;

    // The application object is created before AfxWinInit. The registry key decides where profile
    // values and the recent-file list are stored. LoadStdProfileSettings(4) gives four recent-file
    // slots, which the recent-files test counts on.
    static void SetUpTestSuite() {
        app = new CTestApp;
        AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE);
        app->SetRegistryKey("Clastor Framework Tests");
        app->LoadStdProfileSettings(4);
        // Registered first. NewDocument's documents come from this template, as the first test
        // checks.
        firstTemplate = new CMultiDocTemplate(IDR_TESTDOC1, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                                              RUNTIME_CLASS(CTestView));
        app->AddDocTemplate(firstTemplate);
        secondTemplate = new CMultiDocTemplate(IDR_TESTDOC2, RUNTIME_CLASS(CSecondDoc),
                                               RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView));
        app->AddDocTemplate(secondTemplate);
        mainFrame = new CTestMainFrame;
        // The main frame stays hidden: showing top-level windows is slow under the test server.
        ASSERT_TRUE(mainFrame->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        app->m_pMainWnd = mainFrame;
    }

    // Closes what is left, with no answers queued, and destroys the frame only if its window still
    // exists. Pending messages are then run before the application is deleted.
    static void TearDownTestSuite() {
        MessageBoxRecorder boxes;
        app->CloseAllDocuments(FALSE);
        if (mainFrame->GetSafeHwnd() != nullptr) mainFrame->DestroyWindow();
        PumpPending();
        delete app;
        app = nullptr;
    }

    void SetUp() override { routeLog.clear(); }
    // Up to four save prompts are answered No, so modified documents left by a test can close.
    // Pending messages are then pumped, so the frames are gone before the next test counts
    // windows.
    void TearDown() override {
        MessageBoxRecorder boxes;
        boxes.answers = {IDNO, IDNO, IDNO, IDNO};
        app->CloseAllDocuments(FALSE);
        PumpPending();
    }

    // Counts the MDI client's direct children that have no owner, which are the open child frames.
    // Owned windows in the same list are skipped.
    static int ChildCount() {
        int n = 0;
        for (HWND h = ::GetWindow(mainFrame->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetWindow(h, GW_OWNER) == nullptr) ++n;
        return n;
    }

    // Runs File New as a command and returns the document of whichever child frame is then active,
    // or nullptr when none is.
    static CTestDoc* NewDocument() {
        app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
        CMDIChildWnd* child = mainFrame->MDIGetActive();
        return child ? static_cast<CTestDoc*>(child->GetActiveDocument()) : nullptr;
    }

    // The document's first view, or nullptr when it has none.
    static CTestView* FirstView(CDocument* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return pos ? static_cast<CTestView*>(doc->GetNextView(pos)) : nullptr;
    }
};

} // namespace

TEST_F(DocViewTest, NewDocumentOpensInAChildFrameWithTheTemplatesMenu) {
    // Counted first, so the check below sees exactly one new document.
    int docs = CTestDoc::liveCount;
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CTestDoc::liveCount, docs + 1);
    EXPECT_EQ(doc->m_value, 1);
    EXPECT_STREQ(doc->GetTitle(), "TestDoc1");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetDocTemplate(), firstTemplate);
    EXPECT_EQ(ChildCount(), 1);
    CTestView* view = FirstView(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->initialUpdate);
    EXPECT_EQ(mainFrame->MDIGetActive()->GetActiveView(), view);
    // The main frame shows the active document's menu.
    EXPECT_EQ(::GetMenu(mainFrame->GetSafeHwnd()), firstTemplate->m_hMenuShared);
    // Titles follow on idle.
    app->OnIdle(0);
    CString title;
    mainFrame->GetWindowText(title);
    EXPECT_STREQ(title, "Framework Test - TestDoc1");

    // The view paints the document.
    CDC mem;
    // A 16x16 memory bitmap. Pixel (5, 5) lies inside the 10x10 square that OnDraw fills.
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 16, 16);
    CBitmap* old = mem.SelectObject(&bitmap);
    doc->m_value = 200;
    view->OnDraw(&mem);
    EXPECT_EQ(mem.GetPixel(5, 5), RGB(200, 0, 0));
    mem.SelectObject(old);

    // The second document gets the next number.
    CTestDoc* second = NewDocument();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetTitle(), "TestDoc2");
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);
}

TEST_F(DocViewTest, CommandsRouteViewDocumentFramesApplication) {
    ASSERT_NE(NewDocument(), nullptr);
    // Each case names the layer expected to answer. ID_ROUTE_DOC_FRAME_APP is mapped in the
    // document, child frame and application, and the view has no entry, so the document answers
    // and the log holds just "doc".
    struct Case {
        UINT id;
        const char* handler;
    } cases[] = {
        {ID_ROUTE_ALL, "view"},
        {ID_ROUTE_DOC_FRAME_APP, "doc"},
        {ID_ROUTE_FRAME_APP, "child frame"},
        {ID_ROUTE_MAIN_FRAME, "main frame"},
        {ID_ROUTE_APP, "app"},
    };
    for (const Case& c : cases) {
        routeLog.clear();
        mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        ASSERT_EQ(routeLog.size(), 1u) << c.id;
        EXPECT_EQ(routeLog[0], c.handler) << c.id;
    }
    // Update handlers that let the update go on show the whole order.
    routeLog.clear();
    // A bare CCmdUI run against the main frame sends the ID_UPDATE_ORDER update down the same
    // route a menu item's update would take.
    CCmdUI probe;
    probe.m_nID = ID_UPDATE_ORDER;
    probe.DoUpdate(mainFrame, FALSE);
    std::vector<std::string> order{"view", "doc", "child frame", "main frame", "app"};
    EXPECT_EQ(routeLog, order);

    // The accelerator of the document's template (F5) reaches the view too.
    routeLog.clear();
    CMDIChildWnd* child = mainFrame->MDIGetActive();
    // The child frame holds the document template's accelerator table. PreTranslateMessage returns
    // TRUE for F5, which that table translates. The test expects FALSE for F6, leaving it to
    // normal dispatch.
    ASSERT_NE(child->m_hAccelTable, nullptr);
    MSG key{child->GetActiveView()->GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_TRUE(app->PreTranslateMessage(&key));
    MSG other{child->GetActiveView()->GetSafeHwnd(), WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    EXPECT_FALSE(app->PreTranslateMessage(&other));
    ASSERT_FALSE(routeLog.empty());
    EXPECT_EQ(routeLog[0], "view");
}

TEST_F(DocViewTest, MenuUpdateHandlersRunWhenThePopupOpens) {
    ASSERT_NE(NewDocument(), nullptr);
    CMenu* bar = CMenu::FromHandle(::GetMenu(mainFrame->GetSafeHwnd()));
    // Second popup of the menu bar the active document's template put on the main frame.
    CMenu* edit = bar->GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    // Sending WM_INITMENUPOPUP for the popup runs the update handlers of its items before the
    // states are read.
    mainFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit->GetSafeHmenu()), MAKELPARAM(1, FALSE));
    EXPECT_TRUE(edit->GetMenuState(ID_UPDATE_DISABLE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(edit->GetMenuState(ID_UPDATE_CHECK, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(edit->GetMenuState(ID_UPDATE_CHECK, MF_BYCOMMAND) & MF_GRAYED);
    // ID_NO_HANDLER_DOC has no command handler anywhere on the route, so it is expected grayed
    // even without an update handler.
    EXPECT_TRUE(edit->GetMenuState(ID_NO_HANDLER_DOC, MF_BYCOMMAND) & MF_GRAYED);
    // The disabled command is not carried out from the menu either.
    CTestDoc* doc = static_cast<CTestDoc*>(mainFrame->MDIGetActive()->GetActiveDocument());
    EXPECT_TRUE(doc != nullptr);
    CMenu* file = bar->GetSubMenu(0);
    mainFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), MAKELPARAM(0, FALSE));
    // With a document active, Save is expected to be enabled.
    EXPECT_FALSE(file->GetMenuState(ID_FILE_SAVE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(file->GetMenuState(ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED); // the application's handler
}

TEST_F(DocViewTest, UpdateAllViewsSendsTheHintToTheOtherViews) {
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // ID_WINDOW_NEW opens a second child frame on the active document, so it now has two views.
    mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_NEW, 0), 0);
    EXPECT_EQ(ChildCount(), 2);
    std::vector<CTestView*> views;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;)
        views.push_back(static_cast<CTestView*>(doc->GetNextView(pos)));
    ASSERT_EQ(views.size(), 2u);
    // Two windows on one document are numbered.
    CString first, second;
    views[0]->GetParentFrame()->GetWindowText(first);
    views[1]->GetParentFrame()->GetWindowText(second);
    EXPECT_EQ(first, doc->GetTitle() + ":1");
    EXPECT_EQ(second, doc->GetTitle() + ":2");

    for (CTestView* v : views) v->updates.clear();
    Hint hint;
    // views[0] is the sender and is skipped, so only views[1] records the call, with hint 5 and
    // the address of hint.
    doc->UpdateAllViews(views[0], 5, &hint);
    EXPECT_TRUE(views[0]->updates.empty());
    ASSERT_EQ(views[1]->updates.size(), 1u);
    EXPECT_EQ(views[1]->updates[0].sender, views[0]);
    EXPECT_EQ(views[1]->updates[0].hint, 5);
    EXPECT_EQ(views[1]->updates[0].object, &hint);
    // With no sender every view is told: views[0] now holds 1 record and views[1] holds 2.
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(views[0]->updates.size(), 1u);
    EXPECT_EQ(views[1]->updates.size(), 2u);

    // Closing one of the two windows keeps the document without asking.
    MessageBoxRecorder boxes;
    // The flag makes a save prompt possible. None appears, because the document still has another
    // view after this frame closes.
    doc->SetModifiedFlag();
    views[1]->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(ChildCount(), 1);
    CString alone;
    views[0]->GetParentFrame()->GetWindowText(alone);
    // With one frame left, the ":1" and ":2" suffixes are dropped.
    EXPECT_EQ(alone, doc->GetTitle());
}

TEST_F(DocViewTest, ClosingAModifiedDocumentAsksToSave) {
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    CFrameWnd* frame = FirstView(doc)->GetParentFrame();
    int docs = CTestDoc::liveCount;

    MessageBoxRecorder boxes;
    // Cancel first: the frame and the document must both survive.
    boxes.answers = {IDCANCEL};
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The prompt is built from the document's title and asks Yes, No or Cancel.
    EXPECT_EQ(boxes.texts[0], std::string("Save changes to ") + static_cast<LPCSTR>(doc->GetTitle()) + "?");
    EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(ChildCount(), 1); // cancelled: nothing closed
    EXPECT_EQ(CTestDoc::liveCount, docs);

    // The second close prompts again. No closes the frame and destroys the document without
    // saving.
    boxes.answers = {IDNO};
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_EQ(CTestDoc::liveCount, docs - 1);
    // With no document the main frame's own menu is back.
    EXPECT_EQ(::GetMenu(mainFrame->GetSafeHwnd()), mainFrame->m_hMenuDefault);
}

TEST_F(DocViewTest, AHandlerThatThrowsIsReportedAndTheProgramGoesOn) {
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->m_value = 7;
    doc->m_text = "kept";
    // Used in every case below to check that no document was created or destroyed.
    const int docs = CTestDoc::liveCount;
    CTestView* view = FirstView(doc);
    // Each case gives the window, message and argument that set off one throwing handler, and the
    // start of the expected box text. runtime_error's message follows "Command failed.", and
    // bad_alloc gives a fixed memory message. out_of_range is checked only up to the newline,
    // because its text comes from the standard library.
    struct Case {
        const char* name;
        HWND target;
        UINT message;
        WPARAM wParam;
        const char* report;
    } cases[] = {
        {"runtime_error", mainFrame->GetSafeHwnd(), WM_COMMAND, ID_THROW_RUNTIME_ERROR,
         "Command failed.\nThe spreadsheet did not answer."},
        {"bad_alloc", mainFrame->GetSafeHwnd(), WM_COMMAND, ID_THROW_BAD_ALLOC,
         "Insufficient memory to perform operation."},
        {"out_of_range", view->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, "Command failed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder boxes;
        // Posted and dispatched as a click or a menu choice is.
        ::PostMessageA(c.target, c.message, c.wParam, 0);
        PumpPending();
        ASSERT_EQ(boxes.texts.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a starts-with test.
        EXPECT_EQ(boxes.texts[0].rfind(c.report, 0), 0u) << boxes.texts[0];
        EXPECT_EQ(boxes.types[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        // The document, its window and the command routing are as they were.
        EXPECT_EQ(CTestDoc::liveCount, docs);
        EXPECT_EQ(ChildCount(), 1);
        EXPECT_EQ(doc->m_value, 7);
        EXPECT_STREQ(doc->m_text, "kept");
        EXPECT_FALSE(doc->IsModified());
        // Routing still works afterwards: ID_ROUTE_ALL reaches only the view.
        routeLog.clear();
        mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ROUTE_ALL, 0), 0);
        EXPECT_EQ(routeLog, std::vector<std::string>{"view"});
    }
}

TEST_F(DocViewTest, DocumentsRoundTripThroughTheArchiveOnDisk) {
    // Removed first, so a file left by an earlier run cannot be read back by mistake.
    std::string path = TempPath("clastor-docview-roundtrip.tst");
    ::DeleteFileA(path.c_str());
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->m_value = 4711;
    doc->m_text = "slope \xE9"; // a Windows-1252 character survives
    doc->SetModifiedFlag();
    // Saving to a path writes the file, clears the modified flag and renames the document after
    // the file.
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ(doc->GetTitle(), "clastor-docview-roundtrip.tst");
    // Closes the document and its frame directly, without a prompt.
    doc->OnCloseDocument();
    EXPECT_EQ(ChildCount(), 0);

    // Opened through the application, so the template has to be found from the file name.
    CDocument* opened = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(opened, nullptr);
    auto* reopened = static_cast<CTestDoc*>(opened);
    EXPECT_EQ(reopened->m_value, 4711);
    EXPECT_STREQ(reopened->m_text, "slope \xE9");
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_EQ(ChildCount(), 1);
    // Opening it again brings the open one forward.
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), opened);
    EXPECT_EQ(ChildCount(), 1);
    // It is now the most recent file.
    app->SaveStdProfileSettings();
    // SaveStdProfileSettings writes the list to the registry, so File1 can be read back. It is
    // compared without regard to case.
    CString mru = app->GetProfileString("Recent File List", "File1");
    EXPECT_EQ(mru.CompareNoCase(opened->GetPathName()), 0);
    ::DeleteFileA(path.c_str());
}

TEST_F(DocViewTest, AFileThatFailsToOpenLeavesNoWindowBehind) {
    std::string path = TempPath("clastor-docview-bad.tst");
    {
        std::ofstream out(path, std::ios::binary);
        // With only one byte, the first read in Serialize fails.
        out << "x"; // too short for the int the document reads first
    }
    MessageBoxRecorder boxes;
    int children = ChildCount();
    int docs = CTestDoc::liveCount;
    // The failed open must return nullptr, add no frame, leave no document alive and show exactly
    // one box.
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(ChildCount(), children);
    EXPECT_EQ(CTestDoc::liveCount, docs);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unexpected file format.");

    // A file that does not exist gives a second box about not finding it.
    EXPECT_EQ(app->OpenDocumentFile(TempPath("clastor-no-such-file.tst").c_str()), nullptr);
    EXPECT_EQ(ChildCount(), children);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[1].find("Cannot find this file"), std::string::npos);
    ::DeleteFileA(path.c_str());
}

TEST_F(DocViewTest, AnOpenThatRunsOutOfMemoryLeavesNothingBehind) {
    std::string path = TempPath("clastor-docview-memory.tst");
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    // A saved file with m_value 12 gives the load something valid to read before the allocation
    // fails.
    doc->m_value = 12;
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    doc->OnCloseDocument();
    // Lists the first template's documents by pointer, so the list before and after the failed
    // open can be compared exactly.
    auto documents = [] {
        std::vector<CDocument*> list;
        for (POSITION pos = firstTemplate->GetFirstDocPosition(); pos != nullptr;)
            list.push_back(firstTemplate->GetNextDoc(pos));
        return list;
    };
    // A second open document makes the list and counts non-empty, and they must come through the
    // failure unchanged.
    CTestDoc* other = NewDocument();
    ASSERT_NE(other, nullptr);
    const std::vector<CDocument*> before = documents();
    const int children = ChildCount();
    const int docs = CTestDoc::liveCount;

    MessageBoxRecorder boxes;
    // Arms the failure for the next load only.
    CTestDoc::exhaustMemoryOnLoad = true;
    EXPECT_EQ(app->OpenDocumentFile(path.c_str()), nullptr);
    // A false flag shows that Serialize read the file before the allocation failed.
    EXPECT_FALSE(CTestDoc::exhaustMemoryOnLoad);
    EXPECT_EQ(documents(), before);
    EXPECT_EQ(ChildCount(), children);
    EXPECT_EQ(CTestDoc::liveCount, docs);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Insufficient memory to perform operation."});
    // The file was let go: it can be written and removed.
    EXPECT_TRUE(::DeleteFileA(path.c_str()));

    // Nothing was left to close either.
    boxes.texts.clear();
    // Closes the remaining document. It is unmodified, so no box appears, and the empty list shows
    // no half-opened document stayed registered.
    app->CloseAllDocuments(FALSE);
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DocViewTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    std::string path = TempPath("clastor-docview-keep.tst");
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->m_value = 1;
    doc->m_text = "old";
    // The first save writes 1 and "old", so the file has content that must survive the failed
    // save.
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    std::string before = ReadFile(path);
    ASSERT_FALSE(before.empty());

    MessageBoxRecorder boxes;
    doc->m_value = 2;
    doc->m_text = "new";
    doc->SetModifiedFlag();
    doc->m_failNextSave = true; // the disk fills up half way
    // The store throws after writing m_value. DoSave returns FALSE, the flag stays set, and the
    // file still holds the bytes of the first save.
    EXPECT_FALSE(doc->DoSave(path.c_str()));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Destination disk drive is full.");

    // No temporary file is left beside it.
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    WIN32_FIND_DATAA found;
    // The saved file lives in the temporary folder, and the test expects no file there matching
    // sav*.tmp.
    HANDLE h = ::FindFirstFileA((std::string(dir) + "sav*.tmp").c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    // The search handle is closed only if a file was found.
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);

    // A folder that does not exist.
    EXPECT_FALSE(doc->DoSave(TempPath("no-such-folder\\x.tst").c_str()));
    // A save that cannot create its file also keeps the flag set.
    EXPECT_TRUE(doc->IsModified());
    ::DeleteFileA(path.c_str());
}

TEST_F(DocViewTest, TheSecondTemplateOpensItsOwnKindOfDocument) {
    std::string path = TempPath("clastor-docview-second.tsb");
    // Asking the template itself with nullptr creates a new untitled document of that template's
    // class.
    CDocument* doc = secondTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CSecondDoc)));
    EXPECT_STREQ(doc->GetTitle(), "Second1");
    // While its document is active, the second template's shared menu is on the main frame.
    EXPECT_EQ(::GetMenu(mainFrame->GetSafeHwnd()), secondTemplate->m_hMenuShared);
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    doc->OnCloseDocument();
    // The file's extension picks the template.
    CDocument* opened = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->IsKindOf(RUNTIME_CLASS(CSecondDoc)));
    EXPECT_EQ(opened->GetDocTemplate(), secondTemplate);
    ::DeleteFileA(path.c_str());
}

TEST_F(DocViewTest, ProfileValuesLiveUnderTheRegistryKey) {
    // Values go into the "Settings" section under the application's key.
    EXPECT_TRUE(app->WriteProfileInt("Settings", "Count", 42));
    EXPECT_EQ(app->GetProfileInt("Settings", "Count", 0), 42u);
    // A value that is not there returns the default given.
    EXPECT_EQ(app->GetProfileInt("Settings", "Missing", 7), 7u);
    EXPECT_TRUE(app->WriteProfileString("Settings", "Name", "value"));
    EXPECT_STREQ(app->GetProfileString("Settings", "Name"), "value");
    EXPECT_STREQ(app->GetProfileString("Settings", "Other", "fallback"), "fallback");
    BYTE data[3] = {1, 2, 3};
    EXPECT_TRUE(app->WriteProfileBinary("Settings", "Bytes", data, 3));
    // GetProfileBinary allocates the buffer and hands it to the caller, which frees it with
    // delete[] below.
    LPBYTE read = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app->GetProfileBinary("Settings", "Bytes", &read, &size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(read[2], 3);
    delete[] read;

    // Where they are: HKEY_CURRENT_USER\Software\<key>\<application>\<section>.
    HKEY key;
    // Opens the key directly, to confirm where the integer was written and that it is stored as
    // REG_DWORD.
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Clastor Framework Tests\\Framework Test\\Settings", 0,
                              KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD value = 0, type = 0, bytes = sizeof(value);
    EXPECT_EQ(::RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(value, 42u);
    ::RegCloseKey(key);
    // Writing a null string removes the entry, so the next read falls back to "gone".
    EXPECT_TRUE(app->WriteProfileString("Settings", "Name", nullptr));
    EXPECT_STREQ(app->GetProfileString("Settings", "Name", "gone"), "gone");
}

TEST_F(DocViewTest, RecentFilesAreKeptAndShownInTheMenu) {
    // With four slots, newest first, the sequence a, b, c, d, e, b leaves b, e, d, c. a drops out
    // when e arrives, and the repeated b moves to the front instead of taking a second slot. So
    // File1 is b, File4 is c and there is no File5; entries from earlier tests are pushed out as
    // well.
    for (const char* name : {"a.tst", "b.tst", "c.tst", "d.tst", "e.tst", "b.tst"})
        app->AddToRecentFileList(TempPath(name).c_str());
    app->SaveStdProfileSettings();
    CString first = app->GetProfileString("Recent File List", "File1");
    CString fourth = app->GetProfileString("Recent File List", "File4");
    CString fifth = app->GetProfileString("Recent File List", "File5", "none");
    EXPECT_EQ(first.CompareNoCase(TempPath("b.tst").c_str()), 0);
    EXPECT_EQ(fourth.CompareNoCase(TempPath("c.tst").c_str()), 0);
    EXPECT_STREQ(fifth, "none");

    // The File menu's placeholder becomes the list.
    CMenu menu;
    // A separate copy of the main menu. Its File popup holds the ID_FILE_MRU_FILE1 placeholder.
    menu.LoadMenu(IDR_TESTMAIN);
    CMenu* file = menu.GetSubMenu(0);
    // Sending WM_INITMENUPOPUP to the main frame fills the recent-file entries into this popup.
    mainFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), 0);
    CString item;
    file->GetMenuString(ID_FILE_MRU_FILE1, item, MF_BYCOMMAND);
    // Names short enough are shown whole.
    EXPECT_EQ(CString(item).CompareNoCase(("&1 " + TempPath("b.tst")).c_str()), 0);
    file->GetMenuString(ID_FILE_MRU_FILE1 + 3, item, MF_BYCOMMAND);
    EXPECT_EQ(CString(item).CompareNoCase(("&4 " + TempPath("c.tst")).c_str()), 0);
    // GetMenuState returns -1 for an ID that is not in the menu, so there is no fifth entry.
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1 + 4, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(DocViewTest, DocumentsCanCloseWhileTheTemplateIsWalked) {
    for (int i = 0; i < 3; ++i) ASSERT_NE(NewDocument(), nullptr);
    int visited = 0;
    // Closing the document just returned must not make the walk skip the next one.
    for (POSITION pos = firstTemplate->GetFirstDocPosition(); pos != nullptr;) {
        // The walk relies on GetNextDoc having already moved pos past doc, so closing doc still
        // leaves pos on the next document and all three are visited.
        CDocument* doc = firstTemplate->GetNextDoc(pos);
        ++visited;
        doc->OnCloseDocument();
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(firstTemplate->GetFirstDocPosition(), nullptr);
    EXPECT_EQ(ChildCount(), 0);
}

namespace {

// A view previewed on a stand-in printer (a memory DC like the screen): its
// page is red in the top-left quarter of the printable area.
class CPreviewedView : public CTestView {
    DECLARE_DYNCREATE(CPreviewedView)
public:
    // Printing callbacks in call order, shared by all instances. Tests clear it before use.
    static inline std::vector<std::string> steps;
    // Sets a single page and hands in a memory DC as the printer DC, so preview needs no printer.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        steps.push_back("prepare");
        info->SetMaxPage(1);
        info->m_pd.hDC = ::CreateCompatibleDC(nullptr);
        return TRUE;
    }
    // Records "begin preview" only when the DC reports printing and the info is in preview mode.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override { steps.push_back(dc->IsPrinting() && info->m_bPreview ? "begin preview" : "begin"); }
    // Fills the top-left quarter of m_rectDraw: a draw rectangle of (0, 0, 800, 1000) gives (0, 0,
    // 400, 500).
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        steps.push_back(dc->IsPrinting() ? "print page" : "draw");
        CRect quarter(info->m_rectDraw);
        quarter.right = quarter.left + quarter.Width() / 2;
        quarter.bottom = quarter.top + quarter.Height() / 2;
        dc->FillSolidRect(&quarter, RGB(255, 0, 0));
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { steps.push_back("end"); }
};
IMPLEMENT_DYNCREATE(CPreviewedView, CTestView)

} // namespace

TEST_F(DocViewTest, PrintPreviewShowsThePagesAndGivesTheFrameBack) {
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = mainFrame->MDIGetActive();
    auto* view = new CPreviewedView;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    // Created under the child frame with ID AFX_IDW_PANE_FIRST + 1 and joined to the document
    // through the create context.
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST + 1, &context));
    // Saved so the test can check the menu is restored after Close.
    HMENU menu = ::GetMenu(mainFrame->GetSafeHwnd());
    CPreviewedView::steps.clear();

    auto* state = new CPrintPreviewState;
    // While the preview runs, the MDI client is hidden, the menu is removed, the preview bar
    // exists and the preview is the main frame's active view.
    ASSERT_TRUE(view->DoPrintPreview(IDD_PREVIEWBAR, view, RUNTIME_CLASS(CPreviewView), state));
    CView* active = mainFrame->GetActiveView();
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(active->IsKindOf(RUNTIME_CLASS(CPreviewView)));
    auto* preview = static_cast<CPreviewView*>(active);
    auto shown = [](HWND h) { return (::GetWindowLongPtrA(h, GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown(mainFrame->m_hWndMDIClient));
    EXPECT_EQ(::GetMenu(mainFrame->GetSafeHwnd()), nullptr);
    EXPECT_NE(mainFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR), nullptr);

    // The page drawn into a canvas: white sheet, the view's red quarter in its corner.
    CRect page = preview->m_pPageInfo[0].rectScreen;
    ASSERT_GT(page.Width(), 20);
    CDC canvas;
    canvas.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CRect client;
    preview->GetClientRect(&client);
    bitmap.CreateCompatibleBitmap(nullptr, client.Width(), client.Height());
    CBitmap* old = canvas.SelectObject(&bitmap);
    // OnPrepareDC comes before OnDraw, as for any painting of the view.
    preview->OnPrepareDC(&canvas);
    preview->OnDraw(&canvas);
    // One eighth in from the top-left corner falls inside the red quarter: on a 160-pixel-wide
    // page that is 20 pixels in, well within a quarter up to 80 pixels wide. One eighth in from
    // the bottom-right falls on white paper.
    EXPECT_EQ(canvas.GetPixel(page.left + page.Width() / 8, page.top + page.Height() / 8), RGB(255, 0, 0));
    EXPECT_EQ(canvas.GetPixel(page.right - page.Width() / 8, page.bottom - page.Height() / 8), RGB(255, 255, 255));
    canvas.SelectObject(old);

    // Commands reach the preview first; Close gives everything back.
    mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_ZOOMIN, 0), 0);
    // Close must restore everything: the MDI client visible and back under AFX_IDW_PANE_FIRST, the
    // saved menu, and no preview bar.
    mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_CLOSE, 0), 0);
    EXPECT_EQ(mainFrame->GetActiveView(), nullptr);
    EXPECT_TRUE(shown(mainFrame->m_hWndMDIClient));
    EXPECT_EQ(::GetDlgItem(mainFrame->GetSafeHwnd(), AFX_IDW_PANE_FIRST), mainFrame->m_hWndMDIClient);
    EXPECT_EQ(::GetMenu(mainFrame->GetSafeHwnd()), menu);
    EXPECT_EQ(mainFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR), nullptr);
    // Only the first three steps and the last are checked, so steps between the page and "end" are
    // allowed.
    ASSERT_GE(CPreviewedView::steps.size(), 4u);
    EXPECT_EQ(CPreviewedView::steps.front(), "prepare");
    EXPECT_EQ(CPreviewedView::steps[1], "begin preview");
    EXPECT_EQ(CPreviewedView::steps[2], "print page");
    EXPECT_EQ(CPreviewedView::steps.back(), "end");
}

// The preview bar's buttons show access keys: with the page focused, Alt
// and the key press the button; Tab and Shift+Tab take the focus to the
// first and last button, and Tab goes on round the bar.
TEST_F(DocViewTest, PrintPreviewButtonsAnswerTheirAccessKeysAndTab) {
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = mainFrame->MDIGetActive();
    auto* view = new CPreviewedView;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST + 1, &context));
    ASSERT_TRUE(view->DoPrintPreview(IDD_PREVIEWBAR, view, RUNTIME_CLASS(CPreviewView), new CPrintPreviewState));
    auto* preview = dynamic_cast<CPreviewView*>(mainFrame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    CWnd* barWnd = mainFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(barWnd, nullptr);
    const HWND bar = barWnd->GetSafeHwnd(), page = preview->GetSafeHwnd();
    // Unlike the suite's other tests, the frame is shown here for the focus checks below.
    mainFrame->ShowWindow(SW_SHOW);
    // A key as the message loop takes it: the windows' own translation first.
    auto press = [](HWND target, UINT message, WPARAM key) {
        // The application's PreTranslateMessage sees the key first. Only if it leaves the message
        // is it translated and dispatched, the order a message loop uses.
        MSG msg{target, message, key, message == WM_SYSCHAR ? 0x20000001 : 1, 0, {0, 0}};
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    };
    // Sets or clears the high bit for VK_SHIFT in the thread's keyboard state, so code that reads
    // the key state sees Shift as held.
    auto shift = [](bool down) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    };

    ::SetFocus(page);
    // Tab from the page goes to the first button, Print, and the next Tab goes on to Zoom In.
    press(page, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(bar, AFX_ID_PREVIEW_PRINT));
    press(::GetFocus(), WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(bar, AFX_ID_PREVIEW_ZOOMIN));
    ::SetFocus(page);
    shift(true);
    // Shift+Tab from the page goes to the last button, Close.
    press(page, WM_KEYDOWN, VK_TAB);
    shift(false);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(bar, AFX_ID_PREVIEW_CLOSE));

    ::SetFocus(page);
    ASSERT_EQ(preview->m_nZoomState, CPreviewView::ZOOM_OUT);
    press(page, WM_SYSCHAR, 'i');   // Zoom &In
    EXPECT_NE(preview->m_nZoomState, CPreviewView::ZOOM_OUT);
    press(page, WM_SYSCHAR, 'x');   // no button's key: the preview stays
    ASSERT_EQ(mainFrame->GetActiveView(), preview);
    press(page, WM_SYSCHAR, 'C');   // &Close
    // Alt+C closes the preview: no active view and no bar remain.
    EXPECT_EQ(mainFrame->GetActiveView(), nullptr);
    EXPECT_EQ(mainFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR), nullptr);
}

// The preview takes the frame's whole client area below its own bar: the
// docked toolbar it hides leaves no band behind, and comes back after it.
TEST_F(DocViewTest, PrintPreviewTakesTheRoomOfTheToolbarItHides) {
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    CMDIChildWnd* child = mainFrame->MDIGetActive();
    auto* view = new CPreviewedView;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), child, AFX_IDW_PANE_FIRST + 1, &context));
    // Docking is enabled on the frame so the toolbar can be docked along its top.
    mainFrame->EnableDocking(CBRS_ALIGN_ANY);
    CToolBar toolbar;
    // The toolbar lives on the stack, so its window is destroyed at the end of the test before the
    // object goes out of scope.
    ASSERT_TRUE(toolbar.Create(mainFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    toolbar.EnableDocking(CBRS_ALIGN_ANY);
    mainFrame->DockControlBar(&toolbar);
    mainFrame->RecalcLayout();
    // A window's rectangle in the main frame's client coordinates.
    auto placed = [](HWND h) {
        CRect r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, mainFrame->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    CRect client;
    mainFrame->GetClientRect(&client);
    const CRect beside = placed(mainFrame->m_hWndMDIClient);
    // The docked toolbar pushes the MDI client down from the client top.
    ASSERT_GT(beside.top, client.top);   // the toolbar takes its room

    ASSERT_TRUE(view->DoPrintPreview(IDD_PREVIEWBAR, view, RUNTIME_CLASS(CPreviewView), new CPrintPreviewState));
    CView* preview = mainFrame->GetActiveView();
    ASSERT_NE(dynamic_cast<CPreviewView*>(preview), nullptr);
    CWnd* bar = mainFrame->GetDescendantWindow(AFX_IDW_PREVIEW_BAR);
    ASSERT_NE(bar, nullptr);
    // The frame's menu is gone for the preview: its client area is taller.
    mainFrame->GetClientRect(&client);
    // The preview bar sits at the client top, and the page fills the rest at full width, so the
    // hidden toolbar leaves no band.
    const CRect barRect = placed(bar->GetSafeHwnd());
    EXPECT_EQ(barRect.top, client.top);
    const CRect page = placed(preview->GetSafeHwnd());
    EXPECT_EQ(page.top, barRect.bottom);
    EXPECT_EQ(page.bottom, client.bottom);
    EXPECT_EQ(page.left, client.left);
    EXPECT_EQ(page.right, client.right);

    mainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_CLOSE, 0), 0);
    // After Close, the MDI client returns to exactly its rectangle beside the toolbar.
    EXPECT_EQ(placed(mainFrame->m_hWndMDIClient), beside);
    // Removed and laid out again, so later tests see the frame without a toolbar.
    toolbar.DestroyWindow();
    mainFrame->RecalcLayout();
}

TEST_F(DocViewTest, MenuItemsShowTheirPromptInTheStatusBar) {
    CWnd status;
    // A plain static window carrying the status bar's ID receives the prompt as its text.
    ASSERT_TRUE(status.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), mainFrame, AFX_IDW_STATUS_BAR));
    HMENU menu = ::GetMenu(mainFrame->GetSafeHwnd());
    // Selecting ID_UPDATE_CHECK shows that command's prompt.
    mainFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_UPDATE_CHECK, MF_STRING), reinterpret_cast<LPARAM>(menu));
    CString text;
    status.GetWindowText(text);
    EXPECT_STREQ(text, "Checks the setting");
    // Flags of 0xFFFF with no menu mean the menu was closed, and the status text goes back to
    // "Ready".
    mainFrame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    status.GetWindowText(text);
    EXPECT_STREQ(text, "Ready");
    status.DestroyWindow();
}

TEST_F(DocViewTest, ShellCommandsOpenDocumentsAndRegisterTheFileTypes) {
    std::string path = TempPath("clastor-docview-shell.tst");
    CTestDoc* doc = NewDocument();
    ASSERT_NE(doc, nullptr);
    doc->m_value = 99;
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    doc->OnCloseDocument();

    CCommandLineInfo open;
    // Not a flag and the last argument, so it becomes an open of that file.
    open.ParseParam(path.c_str(), FALSE, TRUE);
    EXPECT_TRUE(app->ProcessShellCommand(open));
    ASSERT_EQ(ChildCount(), 1);
    EXPECT_EQ(static_cast<CTestDoc*>(mainFrame->MDIGetActive()->GetActiveDocument())->m_value, 99);

    CCommandLineInfo empty;
    EXPECT_TRUE(app->ProcessShellCommand(empty)); // a new document
    EXPECT_EQ(ChildCount(), 2);

    MessageBoxRecorder boxes;
    CCommandLineInfo missing;
    missing.ParseParam(TempPath("clastor-no-such-file.tst").c_str(), FALSE, TRUE);
    // A file that does not exist makes the command fail and shows one box.
    EXPECT_FALSE(app->ProcessShellCommand(missing));
    EXPECT_EQ(boxes.texts.size(), 1u);

    app->EnableShellOpen();
    // Registration goes under HKEY_CURRENT_USER\Software\Classes. The extension maps to the
    // document type name, whose open command quotes the executable followed by "%1".
    app->RegisterShellFileTypes(TRUE);
    char value[MAX_PATH] = {};
    LONG size = sizeof(value);
    ASSERT_EQ(::RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\.tst", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "FrameworkTest.Document");
    size = sizeof(value);
    ASSERT_EQ(::RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\FrameworkTest.Document\\shell\\open\\command",
                               value, &size),
              ERROR_SUCCESS);
    EXPECT_NE(std::string(value).find("test_framework.exe\" \"%1\""), std::string::npos) << value;
    // Unregistering removes the extension's key, so the same query now fails.
    app->UnregisterShellFileTypes();
    size = sizeof(value);
    EXPECT_NE(::RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\.tst", value, &size), ERROR_SUCCESS);
    ::DeleteFileA(path.c_str());
}

TEST(CommandLineTest, ParsesFilesAndShellRequests) {
    struct Case {
        std::vector<std::pair<const char*, bool>> args;
        int command;
        const char* file;
        const char* printer;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        {{{"slope.cla", false}}, CCommandLineInfo::FileOpen, "slope.cla", ""},
        {{{"p", true}, {"slope.cla", false}}, CCommandLineInfo::FilePrint, "slope.cla", ""},
        {{{"pt", true}, {"slope.cla", false}, {"Printer", false}, {"drv", false}, {"LPT1:", false}},
         CCommandLineInfo::FilePrintTo, "slope.cla", "Printer"},
        {{{"Unregister", true}}, CCommandLineInfo::AppUnregister, "", ""},
        {{{"unknownflag", true}, {"x.cla", false}}, CCommandLineInfo::FileOpen, "x.cla", ""},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        for (size_t i = 0; i < c.args.size(); ++i)
            info.ParseParam(c.args[i].first, c.args[i].second, i + 1 == c.args.size());
        EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command);
        EXPECT_STREQ(info.m_strFileName, c.file);
        EXPECT_STREQ(info.m_strPrinterName, c.printer);
    }
    CCommandLineInfo embedded;
    // The "Embedding" flag turns off the splash.
    embedded.ParseParam("Embedding", TRUE, TRUE);
    EXPECT_FALSE(embedded.m_bShowSplash);
}

namespace {

// Builds a fresh application for each test, with one template and no registry key or main frame;
// the test sets the main frame itself.
class CRunTest : public ::testing::Test {
protected:
    CTestApp* app = nullptr;
    void SetUp() override {
        app = new CTestApp;
        AfxWinInit(::GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_HIDE);
        app->AddDocTemplate(new CMultiDocTemplate(IDR_TESTDOC1, RUNTIME_CLASS(CTestDoc),
                                                  RUNTIME_CLASS(CTestChildFrame), RUNTIME_CLASS(CTestView)));
    }
    void TearDown() override {
        // Pending messages are run before the application is deleted.
        PumpPending();
        delete app;
    }
};

} // namespace

TEST_F(CRunTest, ExitAsksToSaveThenEndsTheMessageLoop) {
    auto* frame = new CTestMainFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TESTMAIN));
    app->m_pMainWnd = frame;
    app->OnFileNew();
    auto* doc = static_cast<CTestDoc*>(frame->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    int docs = CTestDoc::liveCount;

    // The user chooses Exit twice: the first prompt is cancelled, the second answered No.
    MessageBoxRecorder boxes;
    // Answers in order: Cancel for the first exit prompt, No for the second.
    boxes.answers = {IDCANCEL, IDNO};
    // The three posted messages run only inside Run. The first Exit prompts and is cancelled, so
    // the loop goes on. ID_ROUTE_APP then logs "app", and the second Exit, answered No, closes the
    // document and the frame, after which Run returns 0.
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_ROUTE_APP, 0), 0);
    frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_APP_EXIT, 0), 0);
    // Cleared after posting, which is fine because nothing is dispatched before Run.
    routeLog.clear();
    int exitCode = app->Run();

    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(boxes.texts.size(), 2u);
    std::vector<std::string> handled{"app"};
    EXPECT_EQ(routeLog, handled); // the loop went on after the cancelled exit
    EXPECT_EQ(CTestDoc::liveCount, docs - 1);
    EXPECT_EQ(app->m_pMainWnd, nullptr); // the frame is gone
}

namespace {

// Prints into a DC that cannot start a print job, as a printer that went away;
// or, with "Print to file" ticked, on the session's default printer (the same
// DC without one).
class CPrintingView : public CTestView {
public:
    std::vector<std::string> steps;
    bool toFile = false;
    // With toFile set, it turns on print-to-file and uses the default printer's DC if there is a
    // default printer.
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        steps.push_back("prepare");
        char name[512];
        DWORD size = sizeof(name);
        if (toFile) {
            info->m_pd.Flags |= PD_PRINTTOFILE;
            if (::GetDefaultPrinterA(name, &size)) info->m_pd.hDC = ::CreateDCA("WINSPOOL", name, nullptr, nullptr);
        }
        // Falls back to a memory DC, either when toFile is not set or when there is no default
        // printer.
        if (info->m_pd.hDC == nullptr) info->m_pd.hDC = ::CreateCompatibleDC(nullptr);
        return TRUE;
    }
    void OnBeginPrinting(CDC* dc, CPrintInfo*) override { steps.push_back(dc->IsPrinting() ? "begin printing" : "begin"); }
    // Replaces CTestView's drawing so printing needs no document, since these views are created
    // without one.
    void OnDraw(CDC* dc) override {
        steps.push_back("page");
        dc->Rectangle(100, 100, 1000, 1000);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { steps.push_back("end"); }
    // Sends ID_FILE_PRINT to the view itself, where its message map runs CView::OnFilePrint.
    void Print() { SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0); }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPrintingView, CTestView)
    ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
END_MESSAGE_MAP()

} // namespace

TEST(PrintTest, APrintJobThatCannotStartIsReportedAndCleanedUp) {
    MessageBoxRecorder boxes;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    auto* view = new CPrintingView;
    // Created without a create context, so the view has no document.
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &host, AFX_IDW_PANE_FIRST));
    view->Print();
    // "end" still follows "begin printing" and no "page" comes between them: the job never
    // started, yet OnEndPrinting ran.
    std::vector<std::string> steps{"prepare", "begin printing", "end"};
    EXPECT_EQ(view->steps, steps);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Could not start print job.");
    host.DestroyWindow();
}

// Print to file asks for the file in a Save dialog: Cancel prints nothing and
// says nothing; a name chosen takes the printer's output.
TEST(PrintTest, PrintToFileAsksForTheFileItWrites) {
    MessageBoxRecorder boxes;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    // The written file is checked only on a machine that has a default printer.
    const bool printer = HaveDefaultPrinter();
    auto* view = new CPrintingView;
    view->toFile = true;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &host, AFX_IDW_PANE_FIRST));
    // Reset so the count below covers only this test's dialogs.
    FileDialogAnswer::shown = 0;
    {
        AnsweredFileDialog cancel("");
        view->Print();
    }
    EXPECT_EQ(FileDialogAnswer::shown, 1);
    EXPECT_EQ(FileDialogAnswer::defaultExtension, "prn");
    EXPECT_EQ(FileDialogAnswer::filter, "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*|");
    EXPECT_TRUE(FileDialogAnswer::flags & OFN_OVERWRITEPROMPT);
    // After Cancel only "prepare" ran: printing neither began nor ended.
    EXPECT_EQ(view->steps, std::vector<std::string>{"prepare"});
    EXPECT_TRUE(boxes.texts.empty());

    if (printer) {
        const std::string path = TempPath("clastor-print-to-file.prn");
        std::remove(path.c_str());
        view->steps.clear();
        {
            // The dialog answers with path, so the printer output goes to that file.
            AnsweredFileDialog answer(path);
            view->Print();
        }
        EXPECT_EQ(view->steps, (std::vector<std::string>{"prepare", "begin printing", "page", "end"}));
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
        // More than 100 bytes shows that the page reached the file.
        EXPECT_GT(ReadFile(path).size(), 100u);
        std::remove(path.c_str());
    }
    host.DestroyWindow();
}
