// The view's import commands: the open dialog as the user answers it, and the
// document's slope afterwards.
#include "tests/view/SlopeViewTestSupport.h"

#include <cstring>
#include "tests/support/FileDialogAnswer.h"
#include "tests/support/LongNames.h"
#include "tests/support/WhenShown.h"
#include "framework/WinApp.h"
#include "model/TalusimRaker.h"
#include "res/resource.h"

namespace {

std::string Fixture(const char* name) { return std::string(CLASTOR_TEST_DATA) + "/" + name; }

}  // namespace

TEST_F(SlopeViewTest, ImportCommandsReplaceTheSlopeFromTheChosenFile)
{
    ViewMessageBoxes boxes;
    AfxCommonDialogHook previous = AfxSetCommonDialogHook(&FileDialogAnswer::Answer);
    struct Case { UINT command; const char* file; const char* filter; };
    const Case cases[] = {
        {ID_IMPORT_CRSP, "crsp/three-cells-metric.csp",
         "CRSP Files (*.csp)|*.csp|CRSP Files (*.dat)|*.dat|All Files (*.*)|*.*|"},
        {ID_IMPORT_DXF, "dxf/library_slope.dxf", "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Import is offered only while there is no slope.
        doc->DeleteSlope();
        doc->SetModifiedFlag(FALSE);
        // Cancel leaves the document alone.
        FileDialogAnswer::pick.clear();
        view->SendMessageA(WM_COMMAND, c.command, 0);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(FileDialogAnswer::filter, c.filter);
        EXPECT_TRUE(FileDialogAnswer::flags & OFN_FILEMUSTEXIST);

        // The view looks far away; the import brings the new slope into view.
        view->GetViewContext()->SetWorldOrigin(1000, 1000);
        FileDialogAnswer::pick = Fixture(c.file);
        view->SendMessageA(WM_COMMAND, c.command, 0);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_NE(doc->GetSlope(), nullptr);
        const CTalusimSlope& slope = *doc->GetSlope();
        ASSERT_GE(slope.GetVertexCount(), 2);
        CRect client;
        view->GetClientRect(&client);
        client.InflateRect(1, 1);
        for (int i : {0, slope.GetVertexCount() - 1}) {
            const CPolyVertex v = slope.GetVertex(i);
            EXPECT_TRUE(client.PtInRect(view->GetViewContext()->WorldToDevice(v.x, v.y))) << "vertex " << i;
        }
    }
    EXPECT_TRUE(boxes.texts.empty());
    AfxSetCommonDialogHook(previous);
}


// A drawing written with the export's default rows (the slope first, the
// seeders' strokes after it) comes back with its own slope, not a stroke.
// Every import refuses at once a name that is no file on a disk (a device,
// under any case and extension, or the system's endless device) and a name
// too long, saying why; the slope stays as it was, and the file that a cut
// name gives is never read.
TEST_F(SlopeViewTest, ImportsRefuseDevicesAndNamesTooLongWithTheReason)
{
    LongNameFolder folder("imports");
    const std::string cells = "Metric,1\n0.1,0.8,0.3,0,30,10,25\n";
    std::vector<std::pair<std::string, const char*>> names = {
        {"aux.csp", "device"}, {folder.Folder() + "COM1.dxf", "device"}, {"nul.dat", "device"},
        {folder.Name(260, ".csp"), "too long"}, {folder.Name(300, ".dxf"), "too long"}};
    for (const std::string& device : CharacterDevices())
        names.push_back({device, "device"});
    AfxCommonDialogHook previous = AfxSetCommonDialogHook(&FileDialogAnswer::Answer);
    for (const UINT command : {ID_IMPORT_CRSP, ID_IMPORT_DXF}) {
        for (const auto& [name, reason] : names) {
            SCOPED_TRACE(name.substr(name.size() > 12 ? name.size() - 12 : 0) + (command == ID_IMPORT_CRSP ? " CRSP" : " DXF"));
            doc->DeleteSlope();
            doc->SetModifiedFlag(FALSE);
            const std::string lookAlike = LongNameFolder::Cut(name);
            if (lookAlike != name)
                LongNameFolder::Plant(lookAlike, cells);
            ViewMessageBoxes boxes;
            FileDialogAnswer::pick = name;
            view->SendMessageA(WM_COMMAND, command, 0);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(name), std::string::npos) << boxes.texts[0];
            EXPECT_NE(boxes.texts[0].find(reason), std::string::npos) << boxes.texts[0];
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(doc->GetSlope()->GetVertexCount(), 0);
            if (lookAlike != name)
                LongNameFolder::Remove(lookAlike);
        }
    }
    AfxSetCommonDialogHook(previous);
}

TEST_F(SlopeViewTest, ADrawingExportedWithTheDefaultRowsImportsBackWithItsSlope)
{
    ViewMessageBoxes boxes;
    DrawSlope({{100, 100}, {300, 300}, {500, 250}});
    const std::vector<CVector2D> drawn = SlopeVertices();
    ASSERT_EQ(drawn.size(), 3u);
    CREGDatabase& db = *doc->GetDatabase();
    auto* point = new CTalusimRaker;
    point->AddVertex(CPolyVertex(3, 35));
    point->SetGroupId(CTalusimRaker::kGroupPointSeeder);
    point->SetCategoryId(CAT_PLACED);
    point->RecalcExtents();
    db.AddEntity(point, false);
    auto* line = new CTalusimRaker;
    line->AddVertex(CPolyVertex(5, 36));
    line->AddVertex(CPolyVertex(15, 34));
    line->SetGroupId(CTalusimRaker::kGroupLineSeeder);
    line->SetCategoryId(CAT_PLACED);
    line->RecalcExtents();
    db.AddEntity(line, false);

    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "clastor_view_roundtrip.dxf";
    ::DeleteFileA(path.c_str());
    // The export's file dialog belongs to the program's main window.
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    CWnd* mainWindow = app->m_pMainWnd;
    app->m_pMainWnd = frame;
    bool shown = false;
    {
        AnsweredFileDialog file(path);
        WhenShown selectFile([&] {
            HWND dialog = ::FindWindowA(nullptr, "DXF Export");
            ASSERT_NE(dialog, nullptr);
            shown = true;
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        });
        view->SendMessageA(WM_COMMAND, ID_EXPORT_DXF, 0);
    }
    app->m_pMainWnd = mainWindow;
    ASSERT_TRUE(shown);
    ASSERT_NE(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    doc->DeleteSlope();
    {
        AnsweredFileDialog file(path);
        view->SendMessageA(WM_COMMAND, ID_IMPORT_DXF, 0);
    }
    EXPECT_EQ(SlopeVertices(), drawn);
    EXPECT_TRUE(boxes.texts.empty());
    ::DeleteFileA(path.c_str());
}
