// The report window: its report, rebuilt only when the document changes,
// copied, saved and titled as a user sees it.
#include "ReportTestSupport.h"

#include <functional>
#include <utility>
#include "tests/support/DiskFull.h"

#include "model/ResultBounds.h"
#include "model/TalusimBarrier.h"
#include "model/TalusimDocEngine.h"
#include "model/TalusimRaker.h"
#include "model/TalusimSlope.h"
#include "support/IceMaterial.h"
#include "model/TalusimSlopeType.h"
#include "report/InfoViewerFrame.h"
#include "support/FileDialogAnswer.h"
#include "support/TempFiles.h"
#include "res/resource.h"

namespace {

std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr)) return text;
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(data))) text = p;
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

// The files of a folder whose names start with a prefix.
int CountFiles(const std::string& folder, const char* pattern) {
    int n = 0;
    WIN32_FIND_DATAA found{};
    HANDLE h = ::FindFirstFileA((folder + pattern).c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do ++n;
    while (::FindNextFileA(h, &found));
    ::FindClose(h);
    return n;
}

}  // namespace

TEST_F(ReportWindowTest, ShowsTheDocumentsReportAndRebuildsItOnlyWhenTheDocumentChanges)
{
    const std::string text = Text();
    EXPECT_EQ(text.rfind("Clastor Analysis Information\n\nDocument Name\n\nslope.cla\n\nProject Settings\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("\nData Collector name: Collector001\nStart Point: 40, 19\nEnd  Point: 40, 34"),
              std::string::npos);
    EXPECT_TRUE(viewer->IsReportCurrent());
    EXPECT_TRUE(viewer->GetRtf().IsEmpty());

    // An ordinary update keeps the text; the modified flag (either way) rebuilds it.
    auto barriers = EntitiesOf<CTalusimBarrier>(*doc, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    ASSERT_EQ(barriers.size(), 1u);
    barriers[0]->SetName("Rockfall net");
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(Text().find("Rockfall net"), std::string::npos);
    doc->SetModifiedFlag(FALSE);
    EXPECT_FALSE(viewer->IsReportCurrent());
    Idle();
    EXPECT_TRUE(viewer->IsReportCurrent());
    EXPECT_NE(Text().find("Barrier name: Rockfall net"), std::string::npos);
    // The text is replaced, not added to.
    EXPECT_EQ(Text().find("Clastor Analysis Information", 1), std::string::npos);
}

// The reader keeps his place across a rebuild, wherever he is: at the start
// (Ctrl+Home), part way, at the end. A new window opens at the start.
TEST_F(ReportWindowTest, TheFirstLineInViewStaysAcrossARebuild)
{
    CReportRichEdit& edit = viewer->GetRichEdit();
    Idle();
    EXPECT_EQ(FirstLine(), 0);
    // A slope surveyed every metre over 200 m more: a report of 700 lines.
    CTalusimSlope* slope = doc->GetSlope();
    const CVector2D end = slope->GetVertexPoint(slope->GetVertexCount() - 1);
    for (int i = 1; i <= 200; ++i)
        slope->AddVertexWithMaterial(end.x + i, end.y - 0.5 * i, nullptr);
    doc->SetModifiedFlag();
    Idle();
    EXPECT_EQ(FirstLine(), 0);
    const int lines = static_cast<int>(edit.SendMessage(EM_GETLINECOUNT));
    ASSERT_GT(lines, 600);
    auto barriers = EntitiesOf<CTalusimBarrier>(*doc, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    ASSERT_EQ(barriers.size(), 1u);
    int renamed = 0;
    for (const int wanted : {0, 12, 0, 300, 500, -1}) {
        SCOPED_TRACE(wanted);
        if (wanted == 0) {
            edit.SetSel(0, 0);  // Ctrl+Home
            edit.SendMessage(WM_VSCROLL, SB_TOP, 0);
        } else if (wanted > 0) {
            edit.SendMessage(EM_LINESCROLL, 0, wanted - FirstLine());
        } else {
            edit.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        }
        Idle();
        const int first = FirstLine();
        if (wanted != 0) ASSERT_GT(first, 0);
        if (wanted == 0) ASSERT_EQ(first, 0);
        const std::string name = "Net " + std::to_string(++renamed);
        barriers[0]->SetName(name.c_str());
        doc->SetModifiedFlag();
        Idle();
        ASSERT_NE(Text().find("Barrier name: " + name + "\n"), std::string::npos);
        EXPECT_EQ(FirstLine(), first);
        Idle();  // and it stays there once painted
        EXPECT_EQ(FirstLine(), first);
    }
}

// A change that leaves the report as it was (a snap mode, a save) leaves the
// text, and the reader's selection in it, as they were.
TEST_F(ReportWindowTest, AChangeTheReportDoesNotShowLeavesItsText)
{
    Idle();
    // Nothing the report shows changed: the text is not loaded again.
    ASSERT_TRUE(Select("Collector001"));
    long start = 0, end = 0;
    viewer->GetRichEdit().GetSel(start, end);
    doc->SetModifiedFlag(FALSE);
    doc->SetModifiedFlag();
    Idle();
    EXPECT_TRUE(viewer->IsReportCurrent());
    long start2 = 0, end2 = 0;
    viewer->GetRichEdit().GetSel(start2, end2);
    EXPECT_EQ(start2, start);
    EXPECT_EQ(end2, end);
}

// Saved, copied or printed, the report says what the document holds at that
// moment, seen or not.
TEST_F(ReportWindowTest, ASavedOrCopiedReportIsTheDocumentsOfThatMoment)
{
    ReportMessageBoxes boxes;
    auto barriers = EntitiesOf<CTalusimBarrier>(*doc, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    ASSERT_EQ(barriers.size(), 1u);
    const std::string path = FreshTempPath("clastor-report-now.txt");
    barriers[0]->SetName("Saved net");
    doc->SetModifiedFlag();
    ASSERT_TRUE(viewer->WriteReportFile(path.c_str(), FALSE));
    EXPECT_NE(ReadBytes(path.c_str()).find("Barrier name: Saved net"), std::string::npos);
    ::DeleteFileA(path.c_str());

    barriers[0]->SetName("Copied net");
    doc->SetModifiedFlag();
    viewer->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_NE(ClipboardText().find("Barrier name: Copied net"), std::string::npos);
}

TEST_F(ReportWindowTest, NamesWithRtfCharactersAndAccentsShowAsTyped)
{
    auto materials = EntitiesOf<CTalusimSlopeType>(*doc, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    ASSERT_FALSE(materials.empty());
    materials[0]->SetName("Granite {weathered} \\ d\xe9j\xe0 vu }}");
    doc->SetTitle("Pente {est}\\\xc9t\xe9.cla");
    doc->SetModifiedFlag(TRUE);
    Idle();
    const std::string text = Text();
    EXPECT_NE(text.find("\nPente {est}\\\xc9t\xe9.cla\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Segment 1, Material: Granite {weathered} \\ d\xe9j\xe0 vu }}\n"), std::string::npos);
    EXPECT_NE(text.find("Material name: Granite {weathered} \\ d\xe9j\xe0 vu }}\nCoefficient of Normal"),
              std::string::npos);
    // Nothing after the names was lost.
    EXPECT_NE(text.find("End  Point: 40, 34"), std::string::npos);
}

TEST_F(ReportWindowTest, CopyTakesTheSelectionOrTheWholeReport)
{
    CReportRichEdit& edit = viewer->GetRichEdit();
    edit.SetSel(0, 0);
    viewer->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    const std::string all = Trimmed(ClipboardText());
    EXPECT_EQ(all.rfind("Clastor Analysis Information\n\nDocument Name\n", 0), 0u) << all.substr(0, 80);
    EXPECT_NE(all.find("End  Point: 40, 34"), std::string::npos);
    long start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    ASSERT_TRUE(Select("Clastor"));
    long selStart = 0, selEnd = 0;
    edit.GetSel(selStart, selEnd);
    edit.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);  // the context menu's command reaches the control
    EXPECT_EQ(ClipboardText(), "Clastor");
    edit.GetSel(start, end);
    EXPECT_EQ(start, selStart);
    EXPECT_EQ(end, selEnd);
}

TEST_F(ReportWindowTest, SavesRichAndPlainText)
{
    ReportMessageBoxes boxes;
    const std::string rtfPath = FreshTempPath("clastor-report.rtf");
    const std::string txtPath = FreshTempPath("clastor-report.txt");
    ASSERT_TRUE(viewer->WriteReportFile(rtfPath.c_str(), TRUE));
    const std::string rtf = ReadBytes(rtfPath.c_str());
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("Data Collector name: Collector001"), std::string::npos);

    // Plain text: the whole report without a selection, with CR LF line ends.
    viewer->GetRichEdit().SetSel(0, 0);
    ASSERT_TRUE(viewer->WriteReportFile(txtPath.c_str(), FALSE));
    const std::string txt = ReadBytes(txtPath.c_str());
    EXPECT_NE(txt.find(" Clastor Analysis Information \r\n"), std::string::npos);
    EXPECT_EQ(Trimmed(txt).rfind("Clastor Analysis Information\n\nDocument Name\n\nslope.cla\n", 0), 0u);
    EXPECT_NE(txt.find("End  Point: 40, 34"), std::string::npos);
    // Only the selection when there is one; rich text is always everything.
    ASSERT_TRUE(Select("Clastor"));
    ASSERT_TRUE(viewer->WriteReportFile(txtPath.c_str(), FALSE));
    EXPECT_EQ(ReadBytes(txtPath.c_str()), "Clastor");
    ASSERT_TRUE(viewer->WriteReportFile(rtfPath.c_str(), TRUE));
    EXPECT_NE(ReadBytes(rtfPath.c_str()).find("Collector001"), std::string::npos);
    EXPECT_TRUE(boxes.texts.empty());
    ::DeleteFileA(rtfPath.c_str());
    ::DeleteFileA(txtPath.c_str());
}

TEST_F(ReportWindowTest, SaveDialogProposesTheDocumentsName)
{
    AnsweredFileDialog answer("");  // the user cancels
    viewer->SendMessage(WM_COMMAND, ID_REPORT_SAVE_TXT, 0);
    EXPECT_EQ(FileDialogAnswer::initialName, "Clastor.txt");  // never saved
    EXPECT_EQ(FileDialogAnswer::defaultExtension, "txt");
    EXPECT_EQ(FileDialogAnswer::filter, "Text File (*.txt)|*.txt|All Files (*.*)|*.*|");
    EXPECT_TRUE(FileDialogAnswer::flags & OFN_OVERWRITEPROMPT);
    doc->SetPathName("C:\\data\\slope.cla", FALSE);
    viewer->SendMessage(WM_COMMAND, ID_REPORT_SAVE_RTF, 0);
    EXPECT_EQ(FileDialogAnswer::initialName, "C:\\data\\slope.rtf");
    EXPECT_EQ(FileDialogAnswer::filter, "Rich Text File (*.rtf)|*.rtf|All Files (*.*)|*.*|");

    // Picked in the dialog: written there.
    const std::string path = FreshTempPath("clastor-picked.txt");
    FileDialogAnswer::pick = path;
    viewer->GetRichEdit().SendMessage(WM_COMMAND, ID_REPORT_SAVE_TXT, 0);
    EXPECT_NE(ReadBytes(path.c_str()).find("Document Name"), std::string::npos);
    ::DeleteFileA(path.c_str());
}

TEST_F(ReportWindowTest, AFailedSaveIsReportedAndLeavesNoHalfFile)
{
    ReportMessageBoxes boxes;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "clastor-report-save\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);

    // A folder that does not exist.
    const std::string missing = folder + "no such folder\\report.rtf";
    EXPECT_FALSE(viewer->WriteReportFile(missing.c_str(), TRUE));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("could not be saved"), std::string::npos);
    EXPECT_NE(boxes.texts[0].find(missing), std::string::npos);
    EXPECT_FALSE(FileExists(missing));

    // An old report that cannot be replaced (another program has it open)
    // keeps its content; no temporary file stays.
    const std::string old = folder + "old.txt";
    WriteBytes(old.c_str(), "old report");
    HANDLE held = ::CreateFileA(old.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(viewer->WriteReportFile(old.c_str(), FALSE));
    ::CloseHandle(held);
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(ReadBytes(old.c_str()), "old report");
    EXPECT_EQ(CountFiles(folder, "*.tmp"), 0);
    EXPECT_EQ(CountFiles(folder, "*"), 3);  // ".", ".." and old.txt
    ::DeleteFileA(old.c_str());
    ::RemoveDirectoryA(folder.c_str());
}

// A disk that fills up part way through the report: the old report stays as
// it was and the user is told why; with room the report replaces it.
TEST_F(ReportWindowTest, ASaveThatFailsPartWayLeavesTheOldReport)
{
    ReportMessageBoxes boxes;
    for (const BOOL formatted : {TRUE, FALSE}) {
        SCOPED_TRACE(formatted);
        OldFileInFolder old(formatted ? "report.rtf" : "report.txt");
        viewer->GetRichEdit().SetSel(0, 0);  // the whole report
        boxes.texts.clear();
        {
            DiskFullAfter full;
            EXPECT_FALSE(viewer->WriteReportFile(old.c_str(), formatted));
        }
        EXPECT_TRUE(old.Untouched());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0].rfind("The report could not be saved as\n" + old.Path() + "\n\n", 0), 0u)
            << boxes.texts[0];
        EXPECT_GT(boxes.texts[0].size(), old.Path().size() + 35);  // the system's reason follows
        ASSERT_TRUE(viewer->WriteReportFile(old.c_str(), formatted));
        EXPECT_GT(old.Bytes().size(), 512u);
        EXPECT_NE(old.Bytes().find("Document Name"), std::string::npos);
        EXPECT_EQ(old.Names().size(), 1u);
    }
}

namespace {

// A pit of elastic ice 60 m wide and 5 m deep, 100 kg rocks let go on its
// side at the lowest minimum velocity: each rattles across the bottom so long
// that its path is thinned. Three rocks a run, the fixed seed.
class ReportOnResultsTest : public ReportWindowTest {
protected:
    std::unique_ptr<CTalusimDoc> MakeDocument() override {
        auto d = std::make_unique<CTalusimDoc>();
        d->m_bAutoDelete = FALSE;
        if (!d->OnNewDocument()) return nullptr;
        d->SetTitle("pit.cla");
        CTalusimSlopeType* ice = MakeIce(d->GetFirstMaterial());
        for (const auto& [x, y] : {std::pair{0.0, 5.0}, {30.0, 0.0}, {60.0, 5.0}})
            d->GetSlope()->AddVertexWithMaterial(x, y, ice);
        d->GetSlope()->Show();
        auto* seeder = new CTalusimRaker;
        seeder->AddPoint(6.0, 4.5);
        seeder->SetGroupId(GROUP_POINT_SEEDER);
        seeder->SetCategoryId(CAT_PLACED);
        seeder->SetMass(100.0, 0.0);
        seeder->SetVelocity(0.0, 0.0, 0.0, 0.0);
        seeder->SetAngularVelocity(0.0, 0.0);
        d->GetDatabase()->AddEntity(seeder, false);
        d->m_dMinimumVelocity = 0.001;
        d->m_bConsiderAngularVelocity = false;
        d->m_nLocations = 51;
        d->m_nRocks = 3;
        d->m_nRandomMode = RANDOM_FIXED;
        // Each rock takes the share of the largest run, so that three rocks
        // rattle past it as ten thousand would.
        d->GetEngine()->SetRockResultBytes(CTalusimDocEngine::kRockResultBytes);
        return d;
    }
    // The report's last section after its heading, "" when it has none.
    std::string BoundsSection() {
        const std::string text = Text();
        const size_t at = text.find("\nComputed Rock Paths\n\n");
        return at == std::string::npos ? std::string() : text.substr(at + 22);
    }
    // What the report must say of the document's results now.
    std::string Expected() {
        return Trimmed(static_cast<LPCSTR>(
            DescribeResultBounds(doc->GetResultBounds(), doc->GetSlopeVertexCount(), true)));
    }
};

}  // namespace

// With the report open, each compute and the clearing of the rock paths are
// said by the report once it is seen: the thinned paths of the rocks the
// document holds, and nothing once they are cleared.
TEST_F(ReportOnResultsTest, TheLastSectionSaysTheResultsTheDocumentHolds)
{
    ReportMessageBoxes boxes;
    Idle();
    EXPECT_EQ(BoundsSection(), "");
    struct Step {
        const char* what;
        int rocks;
    };
    for (const Step& step : {Step{"compute", 3}, Step{"compute 3 more", 6}, Step{"clear", 0}, Step{"compute", 3}}) {
        SCOPED_TRACE(step.what);
        if (step.rocks == 0)
            doc->ClearRockPaths();
        else
            ASSERT_TRUE(doc->RunSimulation(FALSE));
        ASSERT_EQ(doc->GetRockPathCount(), step.rocks);
        Idle();
        EXPECT_TRUE(viewer->IsReportCurrent());
        const std::string said = BoundsSection();
        EXPECT_EQ(said, Expected());
        if (step.rocks > 0)
            EXPECT_NE(said.find("The paths of " + std::to_string(step.rocks) + " rocks"), std::string::npos) << said;
    }
    // Saved straight after a compute, before the window was seen again.
    ASSERT_TRUE(doc->RunSimulation(FALSE));
    const std::string path = FreshTempPath("clastor-report-results.txt");
    ASSERT_TRUE(viewer->WriteReportFile(path.c_str(), FALSE));
    EXPECT_NE(ReadBytes(path.c_str()).find("The paths of 6 rocks"), std::string::npos);
    ::DeleteFileA(path.c_str());
}

TEST(InfoViewerFrame, TitleNamesDocumentWindowViewAndChange)
{
    EXPECT_EQ(CInfoViewerFrame::FormatTitle("slope.cla", -1, "InfoViewer", false), "slope.cla - InfoViewer");
    EXPECT_EQ(CInfoViewerFrame::FormatTitle("slope.cla", 2, "InfoViewer", true), "slope.cla:2 - InfoViewer*");
    EXPECT_EQ(CInfoViewerFrame::FormatTitle("slope.cla", 0, "", false), "slope.cla");
}

namespace {

// The example with its slope carried on over 200 m more, surveyed every metre:
// a report of some 900 lines, most of them the slope's.
class ReportUpdateTest : public ReportWindowTest {
protected:
    std::unique_ptr<CTalusimDoc> MakeDocument() override {
        auto d = OpenExample();
        CTalusimSlope* slope = d->GetSlope();
        CTalusimSlopeType* material = slope->GetSegmentMaterial(0);
        const CVector2D end = slope->GetVertexPoint(slope->GetVertexCount() - 1);
        for (int i = 1; i <= 200; ++i) slope->AddVertexWithMaterial(end.x + i, end.y - 0.5 * i, material);
        return d;
    }
    // The report as a window opened now shows it, its text and its formats.
    std::pair<std::string, std::string> Fresh() {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CInfoViewer);
        context.m_pCurrentDoc = doc.get();
        auto* other = new CFrameWnd;
        EXPECT_TRUE(other->Create(nullptr, "Fresh", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, nullptr, 0,
                                  &context));
        other->InitialUpdateFrame(doc.get(), FALSE);
        auto* fresh = dynamic_cast<CInfoViewer*>(other->GetActiveView());
        std::pair<std::string, std::string> shown;
        if (fresh != nullptr) shown = Shown(*fresh);
        other->DestroyWindow();
        return shown;
    }
    static std::pair<std::string, std::string> Shown(CInfoViewer& v) {
        CRichEditCtrl& edit = v.GetRichEdit();
        return {static_cast<LPCSTR>(edit.GetRTF(SF_TEXT)), static_cast<LPCSTR>(edit.GetRTF(SF_RTF))};
    }
};

}  // namespace

// An edit changes the lines of the report it changes, in the control that
// shows it (the reader's selection stays on its text), and the report then
// reads, and is formatted, as one built whole.
TEST_F(ReportUpdateTest, AnEditChangesItsLinesAndTheReportIsAsIfBuiltWhole)
{
    Idle();
    CTalusimSlope* slope = doc->GetSlope();
    auto materials = EntitiesOf<CTalusimSlopeType>(*doc, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    ASSERT_GE(materials.size(), 2u);
    auto barriers = EntitiesOf<CTalusimBarrier>(*doc, CAT_PLACED, KIND_BARRIER, GROUP_BARRIER);
    ASSERT_EQ(barriers.size(), 1u);
    CTalusimBarrier* added = nullptr;
    struct Edit {
        const char* what;
        std::function<void()> apply;
        bool inPlace = true;  // false: most of the report changes, which is loaded whole
    };
    const std::vector<Edit> edits{
        {"a material given to a segment", [&] { slope->SetSegmentMaterial(150, materials[1]); }},
        {"materials given to segments far apart",
         [&] {
             slope->SetSegmentMaterial(2, materials[1]);
             slope->SetSegmentMaterial(199, materials[1]);
         }},
        {"a segment left without a material", [&] { slope->SetSegmentMaterial(60, nullptr); }},
        {"a vertex moved",
         [&] {
             const CVector2D p = slope->GetVertexPoint(100);
             slope->SetSlopeVertex(100, p.x + 0.25, p.y - 0.125);
         }},
        {"a vertex inserted (every later segment renumbered)",
         [&] {
             CPolyVertex v;
             slope->GetSlopeVertex(v, 120);
             v.x -= 0.5;
             slope->InsertVertex(120, v);
         }},
        {"a vertex deleted (most segments renumbered)", [&] { slope->DeleteVertex(30); }, false},
        {"a barrier added",
         [&] {
             added = CTalusimBarrier::NewOfGroup("Net {east} \xe9tage\t2", CAT_PLACED, GROUP_BARRIER);
             added->SetPoints(60.0, 10.0, 60.0, 14.0);
             doc->GetDatabase()->AddEntity(added, false);
         }},
        {"a barrier renamed", [&] { barriers[0]->SetName("Rockfall net {north}"); }},
        {"a barrier deleted", [&] { doc->GetDatabase()->DeleteEntity(added, false); }},
        {"the last line changed (a collector moved)",
         [&] {
             auto collectors = EntitiesOf<CTalusimBarrier>(*doc, CAT_PLACED, KIND_BARRIER, GROUP_COLLECTOR);
             collectors.back()->SetPoints(41.0, 19.0, 41.0, 35.0);
         }},
        {"a collector added at the end",
         [&] {
             added = CTalusimBarrier::NewOfGroup("Last collector", CAT_PLACED, GROUP_COLLECTOR);
             added->SetPoints(70.0, 0.0, 70.0, 9.0);
             doc->GetDatabase()->AddEntity(added, false);
         }},
        {"the collector at the end deleted", [&] { doc->GetDatabase()->DeleteEntity(added, false); }},
        {"project settings",
         [&] {
             doc->m_nRandomMode = RANDOM_USER;
             doc->m_nRandomSeed = 4711;
             doc->m_bConsiderAngularVelocity = !doc->m_bConsiderAngularVelocity;
             doc->m_dMinimumVelocity = 0.25;
         }},
        {"the material of most segments renamed", [&] { materials[0]->SetName("Talus \\ d\xe9j\xe0 {vu}"); },
         false},
    };
    CReportRichEdit& edit = viewer->GetRichEdit();
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        const HWND control = edit.GetSafeHwnd();
        // A selection in view, above every change.
        ASSERT_TRUE(Select("Project Settings"));
        const CString before = edit.GetSelText();
        e.apply();
        doc->SetModifiedFlag();
        Idle();
        ASSERT_TRUE(viewer->IsReportCurrent());
        if (e.inPlace) {
            EXPECT_EQ(edit.GetSafeHwnd(), control) << "the report was loaded whole";
            EXPECT_EQ(edit.GetSelText(), before);
        }
        const auto shown = Shown(*viewer);
        const auto fresh = Fresh();
        EXPECT_EQ(shown.first, fresh.first);
        EXPECT_EQ(shown.second, fresh.second);
    }
    EXPECT_NE(Text().find("Material name: Talus \\ d\xe9j\xe0 {vu}\n"), std::string::npos);
}
