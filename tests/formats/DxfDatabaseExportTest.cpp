/*
 * Tests exporting a database set to DXF with CDxfDatabaseExport and choosing what goes into that
 * set with GetDxfExportOffers and MarkDxfExportEntities. The fixture builds lines and polylines in
 * its own CREGDatabase and points the exporter at a fresh temporary path. It routes every message
 * box into g_messages so that failures can be checked without a user. Afterwards it reads the file
 * back, either as chained polylines through CDxfFile or as raw lines after a marker. SetUp must
 * install the hook before any export runs, and TearDown restores it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "framework/Afx.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "geometry/Line.h"
#include "geometry/PolyLine.h"
#include "geometry/REGDatabase.h"
#include "formats/DxfDatabaseExport.h"
#include "formats/DxfExportSelection.h"
#include "tests/support/DiskFull.h"
#include "tests/support/FileDialogAnswer.h"

namespace {

// Text of every message box shown while the fixture's hook is installed, in order. It is cleared
// in SetUp, so each test sees only its own messages.
std::vector<std::string> g_messages;

// Stands in for a real message box. It records the text and answers IDOK, so the code under test
// carries on as if the user had confirmed.
int RecordMessage(LPCSTR text, UINT)
{
    g_messages.emplace_back(text);
    return IDOK;
}

// Answers message boxes for one test and removes the file it names.
class ExportFixture : public ::testing::Test
{
protected:
    // The previous hook is kept for TearDown. The target file is deleted first, so a file left by
    // an earlier run cannot pass a check that expects the export to have written it.
    void SetUp() override
    {
        g_messages.clear();
        m_previous = AfxSetMessageBoxHook(RecordMessage);
        char dir[MAX_PATH];
        // GetTempPathA returns the folder with a trailing backslash, so the file name can be
        // appended directly.
        GetTempPathA(MAX_PATH, dir);
        m_path = std::string(dir) + "clastor_export_test.dxf";
        DeleteFileA(m_path.c_str());
    }
    void TearDown() override
    {
        // The hook is restored even when the test failed part way, and the exported file is
        // removed so the next test starts without it.
        AfxSetMessageBoxHook(m_previous);
        DeleteFileA(m_path.c_str());
    }

    // Extents are recalculated after all vertices are added, so they cover every point. Passing
    // inSet as false leaves the polyline out of SET_WORK, so a test can show that the exporter
    // passes it over.
    CPolyLine* AddPolyLine(std::initializer_list<CVector2D> points, COLORREF colour, bool inSet = true)
    {
        CPolyLine* p = new CPolyLine;
        for (const CVector2D& v : points)
            p->AddVertex(CPolyVertex(v.x, v.y));
        p->SetColour(colour);
        p->RecalcExtents();
        if (inSet)
            p->AddToSet(SET_WORK);
        m_db.AddEntity(p, false);
        return p;
    }

    // Every line is red, unlike AddPolyLine, which takes the colour as an argument.
    CLine* AddLine(CVector2D a, CVector2D b, bool inSet = true)
    {
        CLine* l = new CLine;
        l->SetPoints(a, b);
        l->SetColour(RGB(255, 0, 0));
        l->RecalcExtents();
        if (inSet)
            l->AddToSet(SET_WORK);
        m_db.AddEntity(l, false);
        return l;
    }

    // polylines and layers are parallel: index i of each comes from the same GetNextPolyline call.
    struct Read
    {
        std::vector<std::vector<CVector2D>> polylines;
        std::vector<std::string> layers;
        std::string error;
    };

    // GetNextPolyline reports n as a count of segments, so a polyline has n + 1 points. For
    // example, three vertices give n = 2 and a range of three points.
    Read ReadBack()
    {
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        CDxfFile dxf(&file);
        Read r;
        const CVector2D* points = nullptr;
        int n = 0;
        CString layer;
        bool closed = false;
        while (dxf.GetNextPolyline(points, n, layer, closed, true)) {
            r.polylines.emplace_back(points, points + n + 1);
            r.layers.emplace_back(layer);
        }
        // The error is taken after the loop, so a read that stopped on a fault shows a reason
        // instead of just fewer polylines.
        r.error = static_cast<LPCSTR>(dxf.GetReadError());
        return r;
    }

    // The value lines that follow the line `after` in the written file.
    std::vector<std::string> LinesAfter(const char* after, int count)
    {
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        CString line;
        // Skips up to and including the first line equal to after. If no such line exists,
        // ReadString fails and the result stays empty.
        while (file.ReadString(line) && line != after) {
        }
        std::vector<std::string> out;
        // count is tested before ReadString, so no line is read beyond the count asked for.
        while (count-- > 0 && file.ReadString(line))
            out.emplace_back(line);
        return out;
    }

    // gtest builds a new fixture for each test, so each test starts with an empty database.
    CREGDatabase m_db;
    std::string m_path;
    AfxMessageBoxHook m_previous = nullptr;
};

} // namespace

// The set's points span 0 to 20 in x and y, and the header extents come out 0.2 beyond both ends.
// The one-point polyline and the polyline outside the set lie inside that range anyway.
TEST_F(ExportFixture, WritesTheSetsPartsWithinPaddedExtents)
{
    using V = CVector2D;
    AddPolyLine({V(0, 20), V(10, 12), V(20, 0)}, RGB(255, 255, 255));
    AddLine(V(12, 3), V(12, 6));
    // A single vertex makes no segment, so this polyline must not appear in the read-back.
    AddPolyLine({V(5, 5)}, RGB(0, 0, 0));                           // one point: nothing
    AddPolyLine({V(1, 1), V(2, 2)}, RGB(0, 0, 0), /*inSet*/ false);  // not in the set

    CDxfDatabaseExport exporter(&m_db, SET_WORK);
    exporter.SetPathName(m_path.c_str());
    ASSERT_TRUE(exporter.Export());
    EXPECT_TRUE(g_messages.empty());

    // The lines after $EXTMIN alternate between a group code (" 10" for x, " 20" for y) and its
    // value.
    EXPECT_EQ(LinesAfter("$EXTMIN", 4), (std::vector<std::string>{" 10", "-0.2", " 20", "-0.2"}));
    EXPECT_EQ(LinesAfter("$EXTMAX", 4), (std::vector<std::string>{" 10", "20.2", " 20", "20.2"}));
    const Read r = ReadBack();
    EXPECT_EQ(r.error, "");
    // The line from (12,3) to (12,6) shares no end point with the polyline, so it reads back as a
    // separate polyline.
    EXPECT_EQ(r.polylines, (std::vector<std::vector<CVector2D>>{{V(0, 20), V(10, 12), V(20, 0)}, {V(12, 3), V(12, 6)}}));
    // Neither entity is given a layer, and both read back on "Default Layer".
    EXPECT_EQ(r.layers, (std::vector<std::string>{"Default Layer", "Default Layer"}));
    // White is colour 7, red colour 1.
    EXPECT_EQ(LinesAfter(" 62", 1), std::vector<std::string>{"     7"});
}

// Set code 7 is not a set the exporter accepts, so GetSet reports SET_WORK and the line in the
// work set is exported.
TEST_F(ExportFixture, ASetCodeOutsideTheMarkedSetsExportsTheWorkSet)
{
    AddLine(CVector2D(0, 0), CVector2D(1, 1));
    CDxfDatabaseExport exporter(&m_db, 7);
    EXPECT_EQ(exporter.GetSet(), SET_WORK);
    exporter.SetPathName(m_path.c_str());
    ASSERT_TRUE(exporter.Export());
    EXPECT_EQ(ReadBack().polylines.size(), 1u);
}

// First an existing file with unrelated text is overwritten and read back as one polyline. Then a
// path inside a folder that was never created makes Export fail, show one message and create
// nothing.
TEST_F(ExportFixture, ReplacesAnOldFileAndReportsAFolderThatDoesNotExist)
{
    {
        CStdioFile old(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        old.WriteString("old contents\n");
        old.Close();
    }
    AddLine(CVector2D(0, 0), CVector2D(1, 1));
    CDxfDatabaseExport exporter(&m_db, SET_WORK);
    exporter.SetPathName(m_path.c_str());
    ASSERT_TRUE(exporter.Export());
    EXPECT_EQ(ReadBack().polylines.size(), 1u);

    // Appending ".no_such_folder" to the file name gives a folder name that nothing in the test
    // creates.
    const std::string missing = m_path + ".no_such_folder\\drawing.dxf";
    CDxfDatabaseExport failing(&m_db, SET_WORK);
    failing.SetPathName(missing.c_str());
    EXPECT_FALSE(failing.Export());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("The DXF file could not be written"), std::string::npos);
    EXPECT_NE(g_messages[0].find(missing), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A disk that fills up part way through the drawing: the old file stays as it
// was and the user is told why; with room the drawing replaces it.
TEST_F(ExportFixture, AnExportThatFailsPartWayLeavesTheOldFile)
{
    // Twenty lines make the drawing long enough to fail part way.
    for (int i = 0; i < 20; ++i)
        AddLine(CVector2D(i, 0), CVector2D(i, 10));
    OldFileInFolder old("drawing.dxf");
    {
        // The braces end DiskFullAfter's scope before the second export, which must succeed.
        DiskFullAfter full;
        CDxfDatabaseExport exporter(&m_db, SET_WORK);
        exporter.SetPathName(old.c_str());
        EXPECT_FALSE(exporter.Export());
    }
    EXPECT_TRUE(old.Untouched());
    ASSERT_EQ(g_messages.size(), 1u);
    // rfind(text, 0) == 0 means the message starts with the heading, the path and a newline. The
    // size check below then requires further text after them.
    EXPECT_EQ(g_messages[0].rfind("The DXF file could not be written:\n" + old.Path() + "\n", 0), 0u) << g_messages[0];
    EXPECT_GT(g_messages[0].size(), old.Path().size() + 40);  // with the reason

    CDxfDatabaseExport exporter(&m_db, SET_WORK);
    exporter.SetPathName(old.c_str());
    ASSERT_TRUE(exporter.Export());
    // The successful export adds no message to the one left by the failed export.
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_GT(old.Bytes().size(), 512u);
    EXPECT_NE(old.Bytes().find("POLYLINE"), std::string::npos);
    // Only one name remains in the folder after the successful export, so no second file is left
    // beside the drawing.
    EXPECT_EQ(old.Names().size(), 1u);
}

// A null database makes Export return false. With no path set and no main window to own a save
// dialog, Export also returns false, shows no message and writes no file.
TEST_F(ExportFixture, WithoutADatabaseOrAMainWindowNothingHappens)
{
    CDxfDatabaseExport noDatabase(nullptr, SET_WORK);
    noDatabase.SetPathName(m_path.c_str());
    EXPECT_FALSE(noDatabase.Export());
    // No target and no main window to own the file dialog.
    ASSERT_EQ(AfxGetMainWnd(), nullptr);
    CDxfDatabaseExport noFile(&m_db, SET_WORK);
    EXPECT_FALSE(noFile.Export());
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(GetFileAttributesA(m_path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Rows are offered according to the category, kind and group ids on the database's entities.
// Marking rewrites SET_WORK membership from the checked rows, and the expectations are compared
// with the six-element offer array position by position.
TEST_F(ExportFixture, RowsAreOfferedAndMarkedByTheObjectsIds)
{
    using V = CVector2D;
    struct Ids
    {
        int category, kind, group;
    };
    // Each line starts outside the set at its own y, so the exported polylines can be told apart
    // by y.
    auto addWithIds = [&](Ids ids, double y) {
        CLine* l = AddLine(V(0, y), V(1, y), /*inSet*/ false);
        l->SetCategoryId(ids.category);
        l->SetKindId(ids.kind);
        l->SetGroupId(ids.group);
        return l;
    };
    // No barrier, no seeder yet: only the slope row is offered.
    BOOL offers[DXF_EXPORT_ROWS];
    // With an empty database only the first row is offered.
    GetDxfExportOffers(m_db, offers);
    EXPECT_EQ(std::vector<BOOL>(offers, offers + DXF_EXPORT_ROWS), (std::vector<BOOL>{1, 0, 0, 0, 0, 0}));

    CLine* slope = addWithIds({2133, 2103, 0}, 1);
    CLine* collector = addWithIds({2133, 2101, 2162}, 2);
    CLine* pendingBarrier = addWithIds({2132, 2101, 2161}, 3);  // not placed yet
    CLine* seeder = addWithIds({2133, 2151, 2169}, 4);
    CLine* selectedPath = addWithIds({2164, 2105, 0}, 5);
    CLine* otherPath = addWithIds({2165, 2105, 0}, 6);
    GetDxfExportOffers(m_db, offers);
    EXPECT_EQ(std::vector<BOOL>(offers, offers + DXF_EXPORT_ROWS), (std::vector<BOOL>{1, 0, 1, 1, 1, 1}));

    // A leftover member of the set is dropped; a path of both path rows is written once.
    pendingBarrier->AddToSet(SET_WORK);
    const BOOL checked[DXF_EXPORT_ROWS] = {1, 1, 0, 0, 1, 1};
    // Membership is rewritten, not just added to. pendingBarrier was put into SET_WORK by hand but
    // no checked row takes it, so it is removed.
    MarkDxfExportEntities(m_db, SET_WORK, checked);
    EXPECT_TRUE(slope->IsInSet(SET_WORK));
    EXPECT_FALSE(collector->IsInSet(SET_WORK));
    EXPECT_FALSE(pendingBarrier->IsInSet(SET_WORK));
    EXPECT_FALSE(seeder->IsInSet(SET_WORK));
    EXPECT_TRUE(selectedPath->IsInSet(SET_WORK));
    EXPECT_TRUE(otherPath->IsInSet(SET_WORK));

    CDxfDatabaseExport exporter(&m_db, SET_WORK);
    exporter.SetPathName(m_path.c_str());
    ASSERT_TRUE(exporter.Export());
    // The three marked lines come back in the order they were added, at y = 1, 5 and 6. Each path
    // line appears once even though two checked rows can take it.
    EXPECT_EQ(ReadBack().polylines, (std::vector<std::vector<CVector2D>>{{V(0, 1), V(1, 1)}, {V(0, 5), V(1, 5)}, {V(0, 6), V(1, 6)}}));
}

// With no path set, Export asks through a save dialog owned by the main window. The test therefore
// needs a CWinApp with a real window, and it replaces the dialog with FileDialogAnswer's hook.
TEST_F(ExportFixture, WithoutATargetTheSaveDialogAsksOverTheMainWindow)
{
    CWinApp app("DXF export test");
    CWnd mainWnd;
    mainWnd.Attach(::CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr));
    app.m_pMainWnd = &mainWnd;
    AfxCommonDialogHook previous = AfxSetCommonDialogHook(&FileDialogAnswer::Answer);
    AddLine(CVector2D(0, 0), CVector2D(1, 1));

    FileDialogAnswer::shown = 0;
    // An empty pick answers Cancel: Export returns false after showing the dialog once, and no
    // file appears.
    FileDialogAnswer::pick.clear();  // Cancel
    CDxfDatabaseExport cancelled(&m_db, SET_WORK);
    EXPECT_FALSE(cancelled.Export());
    EXPECT_EQ(FileDialogAnswer::shown, 1);
    EXPECT_EQ(GetFileAttributesA(m_path.c_str()), INVALID_FILE_ATTRIBUTES);

    FileDialogAnswer::pick = m_path;
    CDxfDatabaseExport exporter(&m_db, SET_WORK);
    EXPECT_TRUE(exporter.Export());
    EXPECT_EQ(FileDialogAnswer::shown, 2);
    EXPECT_EQ(FileDialogAnswer::defaultExtension, "dxf");
    EXPECT_EQ(FileDialogAnswer::initialName, "*.dxf");
    EXPECT_EQ(FileDialogAnswer::filter, "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*|");
    EXPECT_EQ(FileDialogAnswer::flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    // The chosen file becomes the exporter's path name.
    EXPECT_EQ(exporter.GetPathName(), m_path.c_str());
    EXPECT_EQ(ReadBack().polylines.size(), 1u);
    EXPECT_TRUE(g_messages.empty());

    // This undoes the setup above, so later tests again find no main window and the previous
    // dialog hook.
    AfxSetCommonDialogHook(previous);
    app.m_pMainWnd = nullptr;
    ::DestroyWindow(mainWnd.Detach());
}
