// Drawings live in their window's tools file, not in the document: closing a
// window whose drawings changed offers to save them (Yes saves through Save
// Tools File at the companion file, No drops them, Cancel keeps the window),
// and the companion file brings them back when the document opens again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "app/DocumentLink.h"
#include "framework/Document.h"
#include "model/DocumentDependencies.h"
#include "res/dialogs-shell.h"
#include "res/resource.h"
#include "support/FileDialogAnswer.h"
#include "support/LongNames.h"
#include "tools/Measure.h"
#include "tools/ToolDimLength.h"
#include "tools/ToolImage.h"
#include "tools/ToolLine.h"
#include "tools/ToolWaterPt.h"
#include "tools/ToolsFile.h"
#include "view/TalusimView.h"

namespace {

std::string TempPath(const char* name) {
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

class DrawingsOnClose : public ShellTest {
protected:
    std::string document = TempPath("drawings-on-close.cla");
    std::string companion = TempPath("drawings-on-close.clt");

    // "drawings-on-close (window N).clt", where the drawings of a window
    // other than the companion file's go.
    static std::string Beside(int n) {
        return TempPath(("drawings-on-close (window " + std::to_string(n) + ").clt").c_str());
    }
    static void DeleteBesideFiles() {
        for (int n = 1; n <= 4; ++n) ::DeleteFileA(Beside(n).c_str());
    }

    // The drawings files of the document as "clt=1 2 3; w2=30": each file that
    // exists, with the x of each drawing's first point in it, in order.
    std::string DrawingsFiles() const {
        std::vector<std::pair<std::string, std::string>> files = {{"clt", companion}};
        for (int n = 1; n <= 4; ++n) files.emplace_back("w" + std::to_string(n), Beside(n));
        std::string out;
        for (const auto& [label, path] : files) {
            std::string text;
            if (!CToolsFile::ReadFileText(path.c_str(), text)) continue;
            std::vector<int> starts;
            const std::string mark = "* start\n";
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
                starts.push_back(std::atoi(text.c_str() + at + mark.size()));
            std::sort(starts.begin(), starts.end());
            out += (out.empty() ? "" : "; ") + label + "=";
            for (std::size_t i = 0; i < starts.size(); ++i) out += (i > 0 ? " " : "") + std::to_string(starts[i]);
        }
        return out;
    }

    void SetUp() override {
        MessageBoxRecorder boxes;
        app->CloseAllDocuments(FALSE);
        Idle();
        ::DeleteFileA(document.c_str());
        ::DeleteFileA(companion.c_str());
        DeleteBesideFiles();
        // A named document with a slope and no drawings, open in one window.
        Command(ID_FILE_NEW);
        CTalusimDoc* doc = ActiveDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->OnSaveDocument(document.c_str()));
        app->CloseAllDocuments(FALSE);
        Idle();
    }

    void TearDown() override {
        MessageBoxRecorder boxes;
        boxes.answer = IDNO;
        app->CloseAllDocuments(FALSE);
        Idle();
        ::DeleteFileA(document.c_str());
        ::DeleteFileA(companion.c_str());
        DeleteBesideFiles();
    }

    static void Command(UINT id) {
        frame->SendMessage(WM_COMMAND, id);
        Idle();
    }

    static CTalusimView* ActiveView() {
        CView* view = ActiveChildView();
        return ShellLink::IsSlopeView(view) ? static_cast<CTalusimView*>(view) : nullptr;
    }
    static CTalusimDoc* ActiveDocument() {
        CTalusimView* view = ActiveView();
        return view != nullptr ? view->GetDocument() : nullptr;
    }

    static int WindowCount() {
        int n = 0;
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetWindow(h, GW_OWNER) == nullptr) ++n;
        return n;
    }

    CTalusimView* Reopen() {
        app->OpenDocumentFile(document.c_str());
        Idle();
        return ActiveView();
    }

    // A circle drawn with the tool's command and two typed points.
    static void DrawCircle(CTalusimView* view, const char* centre, const char* edge) {
        frame->SendMessage(WM_COMMAND, ID_TOOL_CIRCLE);
        for (const char* p : {centre, edge}) {
            frame->m_wndPromptBar.SetDlgItemText(IDC_COMMAND_LINE, p);
            view->SendDoneEvent();
        }
        Idle();
    }

    static std::vector<CMeasure*> Drawings(CTalusimView* view) {
        std::vector<CMeasure*> out;
        CREGDatabase* db = view->GetDocument()->GetDatabase();
        for (int i = 0; i < db->GetEntityCount(); ++i) {
            auto* t = dynamic_cast<CMeasure*>(db->GetEntityAt(i));
            if (t != nullptr && t->GetGroupId() == ToolGroupOf(view)) out.push_back(t);
        }
        return out;
    }

    // Every drawing of any window (the document's own marker belongs to none).
    static int AllDrawings(CTalusimDoc* doc) {
        int n = 0;
        CREGDatabase* db = doc->GetDatabase();
        for (int i = 0; i < db->GetEntityCount(); ++i) {
            auto* t = dynamic_cast<CMeasure*>(db->GetEntityAt(i));
            if (t != nullptr && t->GetGroupId() != 0) ++n;
        }
        return n;
    }

    // The document's companion file holding one circle at (10, 20), saved as
    // a user does: drawn, then Yes when the window closes.
    void SaveCompanionWithACircle() {
        CTalusimView* view = Reopen();
        ASSERT_NE(view, nullptr);
        DrawCircle(view, "10,20", "15,20");
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES};
        AnsweredFileDialog answer(companion);
        Command(ID_FILE_CLOSE);
        ASSERT_EQ(WindowCount(), 0);
        ASSERT_TRUE(Exists(companion));
    }

    static std::string DrawingsQuestion(CTalusimView* view) {
        return "Save changes to the drawings in " + std::string(view->GetDocument()->GetTitle()) + ":Slope Profile?";
    }
};

TEST_F(DrawingsOnClose, YesSavesToTheCompanionFileAndReopeningShowsThem) {
    CTalusimView* view = Reopen();
    ASSERT_NE(view, nullptr);
    DrawCircle(view, "10,20", "15,20");
    ASSERT_EQ(Drawings(view).size(), 1u);
    // A drawing leaves the document itself unchanged: only the drawings are asked about.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    const std::string question = DrawingsQuestion(view);  // the view is gone once the window closes
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES};
        AnsweredFileDialog answer(companion);
        FileDialogAnswer::shown = 0;
        Command(ID_FILE_CLOSE);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], question);
        EXPECT_EQ(boxes.types[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        // Save Tools File's own dialog, at the companion file, asking before it overwrites.
        EXPECT_EQ(FileDialogAnswer::shown, 1);
        EXPECT_EQ(lstrcmpiA(FileDialogAnswer::initialName.c_str(), companion.c_str()), 0);
        EXPECT_TRUE(FileDialogAnswer::flags & OFN_OVERWRITEPROMPT);
    }
    EXPECT_EQ(WindowCount(), 0);
    ASSERT_TRUE(Exists(companion));

    MessageBoxRecorder boxes;
    view = Reopen();
    ASSERT_NE(view, nullptr);
    const std::vector<CMeasure*> drawings = Drawings(view);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings[0]->GetType(), TOOL_CIRCLE);
    EXPECT_DOUBLE_EQ(drawings[0]->GetStartPoint().x, 10.0);
    EXPECT_DOUBLE_EQ(drawings[0]->GetStartPoint().y, 20.0);
    // Drawings as loaded: closing asks nothing.
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DrawingsOnClose, NoDropsThemAndCancelKeepsTheWindow) {
    CTalusimView* view = Reopen();
    ASSERT_NE(view, nullptr);
    DrawCircle(view, "10,20", "15,20");
    {
        // Cancel, from the question or from the file dialog, keeps window and drawing.
        MessageBoxRecorder boxes;
        boxes.answers = {IDCANCEL, IDYES};
        AnsweredFileDialog answer("");
        FileDialogAnswer::shown = 0;
        Command(ID_FILE_CLOSE);
        EXPECT_EQ(WindowCount(), 1);
        frame->MDIGetActive()->SendMessage(WM_CLOSE);
        Idle();
        EXPECT_EQ(WindowCount(), 1);
        EXPECT_EQ(FileDialogAnswer::shown, 1);
        EXPECT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(Drawings(view).size(), 1u);
        EXPECT_FALSE(Exists(companion));
    }
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDNO};
        Command(ID_FILE_CLOSE);
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(WindowCount(), 0);
        EXPECT_FALSE(Exists(companion));
    }
    view = Reopen();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Drawings(view).empty());
}

TEST_F(DrawingsOnClose, EachWindowIsAskedForItsOwnDrawingsAfterTheDocument) {
    CTalusimView* first = Reopen();
    ASSERT_NE(first, nullptr);
    CTalusimDoc* doc = first->GetDocument();
    Command(ID_WINDOW_NEW);
    CTalusimView* second = ActiveView();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    DrawCircle(second, "10,20", "15,20");
    ASSERT_EQ(Drawings(second).size(), 1u);
    doc->SetModifiedFlag(TRUE);

    MessageBoxRecorder boxes;
    // The window without drawings of its own closes without a word: the
    // document stays open in the other one.
    first->GetParentFrame()->SendMessage(WM_CLOSE);
    Idle();
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_TRUE(boxes.texts.empty());

    // Closing the program: the document's question, then the window's; Cancel stops it all.
    boxes.answers = {IDNO, IDCANCEL};
    EXPECT_FALSE(app->SaveAllModified());
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], "Save changes to drawings-on-close.cla?");
    EXPECT_EQ(boxes.texts[1], DrawingsQuestion(second));
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(Drawings(second).size(), 1u);
}

TEST_F(DrawingsOnClose, AnUntitledDocumentWithDrawingsIsNotClosedAsUntouched) {
    MessageBoxRecorder boxes;
    Command(ID_FILE_NEW);
    CTalusimView* untitled = ActiveView();
    ASSERT_NE(untitled, nullptr);
    // An untouched new document gives way to the file opened after it...
    Reopen();
    EXPECT_EQ(WindowCount(), 1);
    app->CloseAllDocuments(FALSE);
    Idle();

    // ...but not one with drawings, which are work kept in no document file.
    Command(ID_FILE_NEW);
    untitled = ActiveView();
    ASSERT_NE(untitled, nullptr);
    DrawCircle(untitled, "10,20", "15,20");
    ASSERT_FALSE(untitled->GetDocument()->IsModified());
    Reopen();
    EXPECT_EQ(WindowCount(), 2);
    EXPECT_EQ(Drawings(untitled).size(), 1u);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DrawingsOnClose, TheCompanionFileGoesIntoOneWindowAtATime) {
    SaveCompanionWithACircle();
    CTalusimView* first = Reopen();
    ASSERT_NE(first, nullptr);
    CTalusimDoc* doc = first->GetDocument();
    ASSERT_EQ(Drawings(first).size(), 1u);
    const int firstGroup = ToolGroupOf(first);
    // A second window of the document starts without drawings: the file's
    // are the first window's, and twice over they would be saved twice.
    Command(ID_WINDOW_NEW);
    CTalusimView* second = ActiveView();
    ASSERT_NE(second, first);
    EXPECT_TRUE(Drawings(second).empty());
    EXPECT_EQ(AllDrawings(doc), 1);

    // A drawing the user then drops with the first window.
    frame->MDIActivate(first->GetParentFrame());
    Idle();
    DrawCircle(first, "30,40", "35,40");
    ASSERT_EQ(Drawings(first).size(), 2u);
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDNO};
        first->GetParentFrame()->SendMessage(WM_CLOSE);
        Idle();
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(AllDrawings(doc), 0);

    // No open window has the file now: the next new window gets it.
    MessageBoxRecorder boxes;
    Command(ID_WINDOW_NEW);
    CTalusimView* third = ActiveView();
    ASSERT_NE(third, nullptr);
    ASSERT_NE(third, second);
    EXPECT_NE(ToolGroupOf(third), firstGroup);
    const std::vector<CMeasure*> drawings = Drawings(third);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_DOUBLE_EQ(drawings[0]->GetStartPoint().x, 10.0);
    EXPECT_TRUE(Drawings(second).empty());
    // Both windows hold what their file gave (or nothing): closing asks nothing.
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

namespace {

// Accepts the name each Save Tools File dialog proposes, and keeps them; one
// too long to write is answered with `shorter`, when given, as a user told so
// would.
struct AcceptProposals {
    static inline std::vector<std::string> names;
    static inline std::string shorter;
    static INT_PTR Answer(CCommonDialog* pDialog) {
        auto* dialog = static_cast<CFileDialog*>(pDialog);
        names.emplace_back(dialog->m_ofn.lpstrFile ? dialog->m_ofn.lpstrFile : "");
        const bool tooLong = !shorter.empty() && names.back().size() > MAX_PATH - 1;
        dialog->SetPathName(tooLong ? shorter.c_str() : names.back().c_str());
        return IDOK;
    }
    explicit AcceptProposals(std::string shorterName = std::string()) {
        names.clear();
        shorter = std::move(shorterName);
        previous = AfxSetCommonDialogHook(&Answer);
    }
    ~AcceptProposals() { AfxSetCommonDialogHook(previous); }
    AfxCommonDialogHook previous = nullptr;
};

} // namespace

TEST_F(DrawingsOnClose, TwoWindowsWithDrawingsAreOfferedTwoFilesInOneClose) {
    const std::string other = TempPath("drawings-on-close (window 2).clt");
    ::DeleteFileA(other.c_str());
    CTalusimView* first = Reopen();
    ASSERT_NE(first, nullptr);
    Command(ID_WINDOW_NEW);
    CTalusimView* second = ActiveView();
    ASSERT_NE(second, first);
    DrawCircle(second, "30,40", "35,40");
    frame->MDIActivate(first->GetParentFrame());
    Idle();
    DrawCircle(first, "10,20", "15,20");
    ASSERT_EQ(Drawings(first).size(), 1u);
    ASSERT_EQ(Drawings(second).size(), 1u);
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES, IDYES};
        AcceptProposals accept;
        Command(ID_FILE_CLOSE);
        EXPECT_EQ(WindowCount(), 0);
        // Each question names its window and the file its drawings go to;
        // the second window's never overwrites the first's.
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], "Save changes to the drawings in drawings-on-close.cla:Slope Profile (window 1) "
                                  "to drawings-on-close.clt?");
        EXPECT_EQ(boxes.texts[1], "Save changes to the drawings in drawings-on-close.cla:Slope Profile (window 2) "
                                  "to drawings-on-close (window 2).clt?");
        ASSERT_EQ(accept.names.size(), 2u);
        EXPECT_EQ(lstrcmpiA(accept.names[0].c_str(), companion.c_str()), 0);
        EXPECT_EQ(lstrcmpiA(accept.names[1].c_str(), other.c_str()), 0);
    }
    std::string first_text, second_text;
    ASSERT_TRUE(CToolsFile::ReadFileText(companion.c_str(), first_text));
    ASSERT_TRUE(CToolsFile::ReadFileText(other.c_str(), second_text));
    EXPECT_NE(first_text.find("* start\n10 20\n"), std::string::npos);
    EXPECT_NE(second_text.find("* start\n30 40\n"), std::string::npos);

    // The document opens with the first window's drawings.
    MessageBoxRecorder boxes;
    CTalusimView* view = Reopen();
    ASSERT_NE(view, nullptr);
    const std::vector<CMeasure*> drawings = Drawings(view);
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_DOUBLE_EQ(drawings[0]->GetStartPoint().x, 10.0);
    ::DeleteFileA(other.c_str());
}

// Drawing derives points from others (a water level's second point, the ends
// of a dimension line) or from the view (the far corner of a picture at its
// own size, after a zoom): a paint is no edit, and closing asks nothing.
TEST_F(DrawingsOnClose, PaintingAfterAZoomIsNoChangeToTheDrawings) {
    {
        // A companion file as another program run left it: the derived points
        // not yet where painting puts them.
        CToolWaterPt water;
        water.SetStartPoint(CVector2D(10, 20));
        water.SetEndPoint(CVector2D(11, 25));
        CToolDimLength dimension;
        dimension.SetStartPoint(CVector2D(0, 0));
        dimension.SetEndPoint(CVector2D(10, 0));
        dimension.AddPoint(0, 0);
        dimension.AddPoint(5, 3);
        CToolImage picture;
        picture.SetImageScaleStyle(CToolImage::kNaturalSize);
        picture.SetImageFileName("quad.bmp");
        picture.SetImagePathName((std::string(CLASTOR_TEST_DATA) + "/images/quad.bmp").c_str());
        picture.SetStartPoint(CVector2D(-20, 30));
        picture.SetEndPoint(CVector2D(-19, 29));
        std::string text = "* File Version\n7\n* Number of Entities\n3\n";
        water.WriteEntity(text, 7);
        dimension.WriteEntity(text, 7);
        picture.WriteEntity(text, 7);
        text += "*END FILE";
        ASSERT_TRUE(CToolsFile::WriteFileText(companion.c_str(), text.c_str()));
    }
    MessageBoxRecorder boxes;
    CTalusimView* view = Reopen();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Drawings(view).size(), 3u);
    for (UINT zoom : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT}) {
        Command(zoom);
        view->Invalidate();
        view->UpdateWindow();
    }
    // The paint did derive the points.
    const std::vector<CMeasure*> drawings = Drawings(view);
    ASSERT_EQ(drawings.size(), 3u);
    for (CMeasure* t : drawings) {
        if (t->GetType() == 12066) EXPECT_EQ(t->GetEndPoint(), t->GetStartPoint());
        if (t->GetType() == 12060) EXPECT_EQ(t->GetVertexCount(), 5);
    }
    EXPECT_FALSE(view->GetDocument()->HasChangedDrawings());
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(DrawingsOnClose, DeletingAllDrawingsIsAChangeThatYesKeeps) {
    SaveCompanionWithACircle();
    CTalusimView* view = Reopen();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Drawings(view).size(), 1u);
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDOK};
        Command(ID_TOOL_DELETE_ALL_DRAWINGS);
        ASSERT_EQ(boxes.texts.size(), 1u);
    }
    ASSERT_TRUE(Drawings(view).empty());
    const std::string question = DrawingsQuestion(view);
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES};
        AnsweredFileDialog answer(companion);
        FileDialogAnswer::shown = 0;
        Command(ID_FILE_CLOSE);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], question);
        EXPECT_EQ(FileDialogAnswer::shown, 1);
    }
    EXPECT_EQ(WindowCount(), 0);
    // No file of no drawings (which would be refused on reading): none at all.
    EXPECT_FALSE(Exists(companion));

    MessageBoxRecorder boxes;
    view = Reopen();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Drawings(view).empty());
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

// A document opened while the splash is up (from the command line) whose
// tools file names a picture that is gone: the message waits for the user
// however long the splash had to show, and the splash goes after the answer.
TEST_F(DrawingsOnClose, AMessageUnderTheSplashWaitsForItsAnswer) {
    {
        CToolImage picture;
        picture.SetImageFileName("gone.bmp");
        picture.SetImagePathName("C:\\no-such-folder\\gone.bmp");
        std::string text = "* File Version\n7\n* Number of Entities\n1\n";
        picture.WriteEntity(text, 7);
        text += "*END FILE";
        ASSERT_TRUE(CToolsFile::WriteFileText(companion.c_str(), text));
    }
    const std::string caption = AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : "";
    CSplashWnd::EnableSplash(TRUE);
    CSplashWnd::ShowSplash(frame);
    ASSERT_NE(CSplashWnd::GetSplash(), nullptr);
    // The user reads the message for longer than the splash shows, then answers.
    bool waited = false;
    HWND owner = nullptr;
    const HWND splash = CSplashWnd::GetSplash()->GetSafeHwnd();
    std::thread user([&] {
        const DWORD start = ::GetTickCount();
        HWND box = nullptr;
        while (::GetTickCount() - start < 8000) {
            box = ::FindWindowA("#32770", caption.c_str());
            if (box != nullptr && ::GetTickCount() - start > 3500) break;
            ::Sleep(50);
        }
        waited = box != nullptr;
        if (box != nullptr) {
            owner = ::GetWindow(box, GW_OWNER);
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    });
    CTalusimView* view = Reopen();
    user.join();
    EXPECT_TRUE(waited) << "the box went with the splash, unanswered";
    if (owner != splash) std::printf("note: the box was owned by %p, the splash is %p\n", (void*)owner, (void*)splash);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Drawings(view).empty());
    const DWORD answered = ::GetTickCount();
    while (CSplashWnd::GetSplash() != nullptr && ::GetTickCount() - answered < 3000) {
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    EXPECT_EQ(CSplashWnd::GetSplash(), nullptr);
    CSplashWnd::EnableSplash(FALSE);
}

// A tool whose first point is placed and whose second is not is no drawing
// yet: closing asks nothing about it, and Yes writes only the finished ones.
TEST_F(DrawingsOnClose, AToolNotFinishedIsNeitherAskedForNorWritten) {
    auto beginCircle = [](CTalusimView* view, const char* centre) {
        frame->SendMessage(WM_COMMAND, ID_TOOL_CIRCLE);
        frame->m_wndPromptBar.SetDlgItemText(IDC_COMMAND_LINE, centre);
        view->SendDoneEvent();
        Idle();
    };
    CTalusimView* view = Reopen();
    ASSERT_NE(view, nullptr);
    beginCircle(view, "10,20");
    {
        MessageBoxRecorder boxes;
        Command(ID_FILE_CLOSE);
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        EXPECT_EQ(WindowCount(), 0);
        EXPECT_FALSE(Exists(companion));
    }
    view = Reopen();
    ASSERT_NE(view, nullptr);
    DrawCircle(view, "10,20", "15,20");
    beginCircle(view, "30,20");
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES};
        AnsweredFileDialog answer(companion);
        Command(ID_FILE_CLOSE);
        EXPECT_EQ(boxes.texts.size(), 1u);
        ASSERT_EQ(WindowCount(), 0);
    }
    view = Reopen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Drawings(view).size(), 1u);
}


// Beside a document of 259 characters a second window's own drawings file
// would be too long a name: the user is told so before the dialog, which
// takes the shorter name given; nothing is written under a cut name.
TEST_F(DrawingsOnClose, ASecondWindowsFileTooLongToNameIsExplained) {
    LongNameFolder folder("drawings");
    const std::string longDocument = folder.Name(259, ".cla");
    {
        MessageBoxRecorder boxes;
        Command(ID_FILE_NEW);
        ASSERT_TRUE(ActiveDocument()->OnSaveDocument(longDocument.c_str()));
        app->CloseAllDocuments(FALSE);
        Idle();
    }
    app->OpenDocumentFile(longDocument.c_str());
    Idle();
    CTalusimView* first = ActiveView();
    ASSERT_NE(first, nullptr);
    Command(ID_WINDOW_NEW);
    CTalusimView* second = ActiveView();
    DrawCircle(second, "30,40", "35,40");
    frame->MDIActivate(first->GetParentFrame());
    Idle();
    DrawCircle(first, "10,20", "15,20");

    MessageBoxRecorder boxes;
    boxes.answers = {IDYES, IDYES};
    const std::string shorter = folder.Folder() + "window 2.clt";
    AcceptProposals proposals(shorter);
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(WindowCount(), 0);
    ASSERT_EQ(boxes.texts.size(), 3u);
    EXPECT_NE(boxes.texts[2].find("too long"), std::string::npos) << boxes.texts[2];
    const std::string companionOfLong = longDocument.substr(0, longDocument.size() - 3) + "clt";
    ASSERT_EQ(AcceptProposals::names.size(), 2u);
    EXPECT_EQ(AcceptProposals::names[0], companionOfLong);
    EXPECT_GT(AcceptProposals::names[1].size(), 259u);
    EXPECT_NE(boxes.texts[2].find(AcceptProposals::names[1]), std::string::npos);
    std::string text;
    ASSERT_TRUE(CToolsFile::ReadFileText(shorter.c_str(), text));
    EXPECT_NE(text.find("* start\n30 40\n"), std::string::npos);
    ASSERT_TRUE(CToolsFile::ReadFileText(companionOfLong.c_str(), text));
    EXPECT_NE(text.find("* start\n10 20\n"), std::string::npos);
    EXPECT_EQ(folder.Names().size(), 3u);  // the document and the two drawings files
}

namespace {

// A tools file of lines starting at x = 1, 2, ... (y = 0).
void WriteLines(const std::string& path, std::initializer_list<int> starts) {
    std::string text = "* File Version\n7\n* Number of Entities\n" + std::to_string(starts.size()) + "\n";
    for (int x : starts) {
        CToolLine line;
        line.SetStartPoint(CVector2D(x, 0));
        line.SetEndPoint(CVector2D(x, 5));
        line.WriteEntity(text, 7);
    }
    text += "*END FILE";
    ASSERT_TRUE(CToolsFile::WriteFileText(path.c_str(), text));
}

} // namespace

// The first window has the companion file's three drawings; a second window
// (Window > New Window) starts without. Whatever order they are drawn in,
// closed and saved in (Yes to every question, the names proposed taken), no
// save replaces drawings the saving window never showed.
TEST_F(DrawingsOnClose, NoWindowSavesOverDrawingsItNeverHeld) {
    struct Order {
        const char* name;
        bool firstDraws, secondDraws, firstClosesFirst;
        const char* afterOne;  // the files after the first close
        const char* afterBoth;
    };
    const Order orders[] = {
        {"first unchanged, closed first", false, true, true, "clt=1 2 3", "clt=1 2 3; w1=30"},
        {"first saved at its close, closed first", true, true, true, "clt=1 2 3 10", "clt=1 2 3 10; w1=30"},
        {"first unchanged, closed last", false, true, false, "clt=1 2 3; w2=30", "clt=1 2 3; w2=30"},
        {"first changed, closed last", true, true, false, "clt=1 2 3; w2=30", "clt=1 2 3 10; w2=30"},
        {"second without drawings, first closed first", true, false, true, "clt=1 2 3 10", "clt=1 2 3 10"},
        {"second without drawings, first closed last", true, false, false, "clt=1 2 3", "clt=1 2 3 10"},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        WriteLines(companion, {1, 2, 3});
        DeleteBesideFiles();
        CTalusimView* first = Reopen();
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(Drawings(first).size(), 3u);
        Command(ID_WINDOW_NEW);
        CTalusimView* second = ActiveView();
        ASSERT_NE(second, first);
        if (order.secondDraws) DrawCircle(second, "30,40", "35,40");
        if (order.firstDraws) {
            frame->MDIActivate(first->GetParentFrame());
            Idle();
            DrawCircle(first, "10,20", "15,20");
        }
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES, IDYES};
        AcceptProposals accept;
        (order.firstClosesFirst ? first : second)->GetParentFrame()->SendMessage(WM_CLOSE);
        Idle();
        ASSERT_EQ(WindowCount(), 1);
        EXPECT_EQ(DrawingsFiles(), order.afterOne);
        Command(ID_FILE_CLOSE);
        ASSERT_EQ(WindowCount(), 0);
        EXPECT_EQ(DrawingsFiles(), order.afterBoth);
    }
}

// Saves one after another, across closes: a window is proposed again the
// file it saved to or read, never a file beside the document that no open
// window read (an earlier run's), and the question names where drawings go
// when that is not the companion file.
TEST_F(DrawingsOnClose, EachWindowWritesBackToItsOwnFileAcrossCloses) {
    WriteLines(companion, {1, 2, 3});
    WriteLines(Beside(2), {7});  // left by an earlier run
    CTalusimView* first = Reopen();
    ASSERT_NE(first, nullptr);
    Command(ID_WINDOW_NEW);
    CTalusimView* second = ActiveView();
    DrawCircle(second, "30,40", "35,40");
    {
        MessageBoxRecorder boxes;
        AcceptProposals accept;
        Command(ID_TOOLS_FILE_SAVE);
        EXPECT_EQ(DrawingsFiles(), "clt=1 2 3; w2=7; w3=30");
    }
    {
        // The first window closes with a fourth drawing, into its own file.
        frame->MDIActivate(first->GetParentFrame());
        Idle();
        DrawCircle(first, "10,20", "15,20");
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES};
        AcceptProposals accept;
        first->GetParentFrame()->SendMessage(WM_CLOSE);
        Idle();
        EXPECT_EQ(DrawingsFiles(), "clt=1 2 3 10; w2=7; w3=30");
    }
    {
        // Alone now, the second window still writes back to its own file.
        DrawCircle(second, "31,40", "35,40");
        MessageBoxRecorder boxes;
        AcceptProposals accept;
        Command(ID_TOOLS_FILE_SAVE);
        EXPECT_EQ(DrawingsFiles(), "clt=1 2 3 10; w2=7; w3=30 31");
    }
    // A window opened now reads the companion file, which no open window
    // has: that one writes it back, the second its own.
    Command(ID_WINDOW_NEW);
    CTalusimView* third = ActiveView();
    ASSERT_NE(third, second);
    ASSERT_EQ(Drawings(third).size(), 4u);
    DrawCircle(third, "50,40", "55,40");
    frame->MDIActivate(second->GetParentFrame());
    Idle();
    DrawCircle(second, "32,40", "35,40");
    {
        MessageBoxRecorder boxes;
        boxes.answers = {IDYES, IDYES};
        AcceptProposals accept;
        Command(ID_FILE_CLOSE);
        ASSERT_EQ(WindowCount(), 0);
        EXPECT_EQ(DrawingsFiles(), "clt=1 2 3 10 50; w2=7; w3=30 31 32");
    }
    // Another day: the second window's file read into a new window with
    // Open Tools File is that window's to write back, once the companion's
    // window has closed too.
    first = Reopen();
    ASSERT_NE(first, nullptr);
    Command(ID_WINDOW_NEW);
    second = ActiveView();
    {
        MessageBoxRecorder boxes;
        AnsweredFileDialog answer(Beside(3));
        Command(ID_TOOLS_FILE_OPEN);
    }
    ASSERT_EQ(Drawings(second).size(), 3u);
    DrawCircle(second, "33,40", "35,40");
    MessageBoxRecorder boxes;
    boxes.answers = {IDYES};
    AcceptProposals accept;
    first->GetParentFrame()->SendMessage(WM_CLOSE);
    Idle();
    EXPECT_TRUE(boxes.texts.empty());
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(WindowCount(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Save changes to the drawings in drawings-on-close.cla:Slope Profile "
                              "to drawings-on-close (window 3).clt?");
    EXPECT_EQ(DrawingsFiles(), "clt=1 2 3 10 50; w2=7; w3=30 31 32 33");
}

// A companion file read only in part (its second drawing cut off) keeps what
// could not be read: the window's drawings go beside it, the question says so.
TEST_F(DrawingsOnClose, ADamagedCompanionFileIsNotReplaced) {
    WriteLines(companion, {1, 2});
    std::string text;
    ASSERT_TRUE(CToolsFile::ReadFileText(companion.c_str(), text));
    text.resize(text.rfind("* start\n"));
    ASSERT_TRUE(CToolsFile::WriteFileText(companion.c_str(), text));
    CTalusimView* view;
    {
        MessageBoxRecorder boxes;
        view = Reopen();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(boxes.texts.size(), 1u);  // the tools file's own message
    }
    ASSERT_EQ(Drawings(view).size(), 1u);
    DrawCircle(view, "30,40", "35,40");
    MessageBoxRecorder boxes;
    boxes.answers = {IDYES};
    AcceptProposals accept;
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(WindowCount(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Save changes to the drawings in drawings-on-close.cla:Slope Profile "
                              "to drawings-on-close (window 1).clt?");
    std::string after;
    ASSERT_TRUE(CToolsFile::ReadFileText(companion.c_str(), after));
    EXPECT_EQ(after, text);
    ASSERT_TRUE(CToolsFile::ReadFileText(Beside(1).c_str(), after));
    EXPECT_NE(after.find("* start\n30 40\n"), std::string::npos);
}
