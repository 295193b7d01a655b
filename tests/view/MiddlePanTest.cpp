// A middle-button pan hides no mode. Every editing mode a pan may interrupt
// is entered with its points following the mouse, the middle button pressed
// and the view panned, and then one of: a save, a close with Yes, another
// command, or the release. A save or a close writes only what was placed (the
// same file as the mode ended without a pan, and one that opens again); a
// command leaves the mode as it would without the pan; the release gives back
// the mode the pan interrupted. In every case the model at the end is the one
// that the same steps without the pan leave.
#include "tests/view/SlopeViewTestSupport.h"
#include "tests/support/DocumentFormatsInstalled.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "model/InteractionModes.h"
#include "res/resource.h"
#include "support/FileDialogAnswer.h"
#include "tests/support/InstalledTools.h"

class MiddlePanTest;

namespace {

std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "clastor-pan-" + name;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class PanEnd { Save, CloseWithYes, Command, Release };

struct ModeEntry {
    const char* name;
    int mode;  // the mode the steps leave the document in
    std::function<void(MiddlePanTest&)> enter;
};

// Failures name the mode.
void PrintTo(const ModeEntry& entry, std::ostream* os) { *os << entry.name; }
void PrintTo(PanEnd end, std::ostream* os) { *os << static_cast<int>(end); }

}  // namespace

class MiddlePanTest : public SlopeViewTest, public ::testing::WithParamInterface<std::tuple<ModeEntry, PanEnd>>
{
public:
    using SlopeViewTest::Click;
    using SlopeViewTest::doc;
    using SlopeViewTest::Drag;
    using SlopeViewTest::Key;
    using SlopeViewTest::Move;
    using SlopeViewTest::view;

    InstalledTools tools;  // before the document, which makes its marker through them
    InstalledPromptLine prompt;

    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // A slope (2, 40), (30, 20), (60, 18), (100, 18) and a collector at x = 80.
    void BuildScene()
    {
        // Named from the start: a save under another name would start the
        // window's drawings afresh.
        doc->SetPathName(TempPath("middle.cla").c_str(), FALSE);
        DrawSlope({{20, 400}, {300, 600}, {600, 620}, {1000, 620}});
        doc->OnAddDataCollector();
        Click(800, 500);
        Click(800, 640);
        doc->SetMode(MODE_IDLE);
    }

    // The document as it saves now, after the mode is ended as a user ends it.
    std::string EndedAndSaved(const std::string& name)
    {
        Key(VK_ESCAPE);
        doc->SetMode(MODE_IDLE);
        const std::string path = TempPath(name);
        EXPECT_TRUE(doc->OnSaveDocument(path.c_str()));
        std::string bytes = ReadBytes(path);
        ::DeleteFileA(path.c_str());
        return bytes;
    }

    // Pressed, dragged and brought back to where it was pressed: the world
    // window is as before, so the saved view is too.
    void PanWithMiddleButton()
    {
        view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, At(600, 300));
        view->SendMessage(WM_MOUSEMOVE, MK_MBUTTON, At(650, 340));
        view->SendMessage(WM_MOUSEMOVE, MK_MBUTTON, At(600, 300));
    }
    void ReleaseMiddleButton() { view->SendMessage(WM_MBUTTONUP, 0, At(600, 300)); }

    // Saves in the middle (Ctrl+S, or Ctrl+F4 answered Yes) and returns the file written.
    std::string SaveInTheMiddle(PanEnd end)
    {
        const std::string path = TempPath("middle.cla");
        ::DeleteFileA(path.c_str());
        doc->SetModifiedFlag();
        if (end == PanEnd::Save)
            EXPECT_TRUE(doc->DoFileSave());
        else
            EXPECT_TRUE(doc->SaveModified());
        return path;
    }
};

TEST_P(MiddlePanTest, HidesNoMode)
{
    const ModeEntry& entry = std::get<0>(GetParam());
    const PanEnd end = std::get<1>(GetParam());
    YesAnswers answers;
    const std::string drawings = TempPath("drawings.clt");
    AnsweredFileDialog drawingsFile(drawings);

    // The same steps without a pan, in a document of their own.
    std::string expected;
    {
        BuildScene();
        entry.enter(*this);
        ASSERT_EQ(doc->GetMode(), entry.mode);
        expected = EndedAndSaved("expected.cla");
        TearDown();
        SetUp();
    }
    BuildScene();
    entry.enter(*this);
    ASSERT_EQ(doc->GetMode(), entry.mode);
    const int previous = doc->GetPreviousMode();

    PanWithMiddleButton();
    ASSERT_EQ(doc->GetMode(), MODE_PAN);
    answers.texts.clear();
    switch (end) {
    case PanEnd::Save:
    case PanEnd::CloseWithYes: {
        const std::string path = SaveInTheMiddle(end);
        EXPECT_EQ(doc->GetMode(), MODE_IDLE);
        EXPECT_TRUE(ReadBytes(path) == expected) << "the save in the middle of the pan wrote what was not placed";
        CTalusimDoc reopened;
        EXPECT_TRUE(reopened.OnOpenDocument(path.c_str()));
        ::DeleteFileA(path.c_str());
        for (const std::string& text : answers.texts)
            EXPECT_EQ(text.find("drawings"), std::string::npos) << "asked about a drawing not placed: " << text;
        ReleaseMiddleButton();
        EXPECT_EQ(doc->GetMode(), MODE_IDLE);
        break;
    }
    case PanEnd::Command: {
        // As without the pan: the command of the running mode switches it off.
        const int after = entry.mode == MODE_ADD_POINT_SEEDER ? MODE_IDLE : MODE_ADD_POINT_SEEDER;
        Command(ID_ADD_POINT_SEEDER);
        EXPECT_EQ(doc->GetMode(), after);
        EXPECT_FALSE(doc->HasTransientMode());
        ReleaseMiddleButton();
        EXPECT_EQ(doc->GetMode(), after);
        break;
    }
    case PanEnd::Release:
        ReleaseMiddleButton();
        EXPECT_EQ(doc->GetMode(), entry.mode);
        EXPECT_EQ(doc->GetPreviousMode(), previous);
        break;
    }
    EXPECT_FALSE(doc->HasTransientMode());
    EXPECT_TRUE(EndedAndSaved("after.cla") == expected) << "the model after the pan is not the one without it";
    ::DeleteFileA(drawings.c_str());
}

namespace {

using T = MiddlePanTest;

void DrawLineTool(T& t)
{
    t.Command(ID_TOOL_LINE);
    t.Click(100, 100);
    t.Click(300, 100);
}

const ModeEntry kModes[] = {
    {"AddCollectorFirst", MODE_ADD_COLLECTOR_FIRST, [](T& t) {
         t.Command(ID_ADD_DATA_COLLECTOR);
         t.Move(700, 500);
     }},
    {"AddCollectorSecond", MODE_ADD_COLLECTOR_SECOND, [](T& t) {
         t.Command(ID_ADD_DATA_COLLECTOR);
         t.Click(700, 500);
         t.Move(700, 640);
     }},
    {"DeleteCollectors", MODE_DELETE_COLLECTORS, [](T& t) {
         t.Command(ID_DELETE_DATA_COLLECTOR);
         t.Click(800, 560);
     }},
    {"MoveVerticesSelect", MODE_MOVE_VERTICES_SELECT, [](T& t) {
         t.Command(ID_MOVE_VERTICES);
         t.Drag(590, 610, 610, 630);
     }},
    {"MoveVerticesBase", MODE_MOVE_VERTICES_BASE, [](T& t) {
         t.Command(ID_MOVE_VERTICES);
         t.Drag(590, 610, 610, 630);
         t.Key(VK_RETURN);
         t.Move(600, 620);
     }},
    {"MoveVerticesTarget", MODE_MOVE_VERTICES_TARGET, [](T& t) {
         t.Command(ID_MOVE_VERTICES);
         t.Drag(590, 610, 610, 630);
         t.Key(VK_RETURN);
         t.Click(600, 620);
         t.Move(620, 480);
     }},
    {"DeleteVertices", MODE_DELETE_VERTICES, [](T& t) {
         t.Command(ID_DELETE_VERTICES);
         t.Drag(590, 610, 610, 630);
     }},
    {"InsertVertex", MODE_INSERT_VERTEX, [](T& t) {
         t.Command(ID_INSERT_VERTEX);
         t.Move(450, 610);
     }},
    {"DefineSlope", MODE_DEFINE_SLOPE, [](T& t) {
         t.doc->BeginDefineSlope();
         t.Move(1100, 640);
     }},
    {"MoveCollectorsSelect", MODE_MOVE_COLLECTORS_SELECT, [](T& t) {
         t.Command(ID_MOVE_DATA_COLLECTOR);
         t.Click(800, 560);
     }},
    {"MoveCollectorsBase", MODE_MOVE_COLLECTORS_BASE, [](T& t) {
         t.Command(ID_MOVE_DATA_COLLECTOR);
         t.Click(800, 560);
         t.Key(VK_RETURN);
         t.Move(800, 560);
     }},
    {"MoveCollectorsTarget", MODE_MOVE_COLLECTORS_TARGET, [](T& t) {
         t.Command(ID_MOVE_DATA_COLLECTOR);
         t.Click(800, 560);
         t.Key(VK_RETURN);
         t.Click(800, 560);
         t.Move(700, 560);
     }},
    {"AddPointSeeder", MODE_ADD_POINT_SEEDER, [](T& t) {
         t.Command(ID_ADD_POINT_SEEDER);
         t.Move(250, 300);
     }},
    {"AddLineSeederFirst", MODE_ADD_LINE_SEEDER_FIRST, [](T& t) {
         t.Command(ID_ADD_LINE_SEEDER);
         t.Move(200, 300);
     }},
    {"AddLineSeederNext", MODE_ADD_LINE_SEEDER_NEXT, [](T& t) {
         t.Command(ID_ADD_LINE_SEEDER);
         t.Click(200, 300);
         t.Click(260, 300);
         t.Move(300, 320);
     }},
    {"DeleteSeeders", MODE_DELETE_SEEDERS, [](T& t) { t.doc->SetMode(MODE_DELETE_SEEDERS); }},
    {"AddBarrierFirst", MODE_ADD_BARRIER_FIRST, [](T& t) {
         t.Command(ID_ADD_BARRIER);
         t.Move(350, 580);
     }},
    // The first end puts a vertex into the slope: that one is placed.
    {"AddBarrierSecond", MODE_ADD_BARRIER_SECOND, [](T& t) {
         t.Command(ID_ADD_BARRIER);
         t.Click(350, 605);
         t.Move(350, 560);
     }},
    {"DeleteBarriers", MODE_DELETE_BARRIERS, [](T& t) { t.doc->SetMode(MODE_DELETE_BARRIERS); }},
    {"AssignMaterial", MODE_ASSIGN_MATERIAL, [](T& t) {
         t.Command(ID_ASSIGN_MATERIAL);
         t.Move(450, 610);
     }},
    {"MeasureFrom", MODE_MEASURE_FROM, [](T& t) {
         t.Command(ID_TOOL_MEASURE);
         t.Move(100, 100);
     }},
    {"MeasureTo", MODE_MEASURE_TO, [](T& t) {
         t.Command(ID_TOOL_MEASURE);
         t.Click(100, 100);
         t.Move(300, 200);
     }},
    {"TextTool", MODE_TEXT_TOOL, [](T& t) {
         t.Command(ID_TOOL_TEXT_BOX);
         t.Move(100, 100);
     }},
    {"ArrowHead", MODE_ARROW_HEAD, [](T& t) { t.Command(ID_TOOL_ARROW); }},
    {"ArrowTail", MODE_ARROW_TAIL, [](T& t) {
         t.Command(ID_TOOL_ARROW);
         t.Click(100, 100);
         t.Move(300, 200);
     }},
    {"DeleteTools", MODE_DELETE_TOOLS, [](T& t) { t.doc->SetMode(MODE_DELETE_TOOLS); }},
    {"EllipseFirst", MODE_ELLIPSE_FIRST, [](T& t) { t.Command(ID_TOOL_CIRCLE); }},
    {"EllipseSecond", MODE_ELLIPSE_SECOND, [](T& t) {
         t.Command(ID_TOOL_CIRCLE);
         t.Click(200, 200);
         t.Move(260, 240);
     }},
    {"RectangleFirst", MODE_RECTANGLE_FIRST, [](T& t) { t.Command(ID_TOOL_RECTANGLE); }},
    {"RectangleSecond", MODE_RECTANGLE_SECOND, [](T& t) {
         t.Command(ID_TOOL_RECTANGLE);
         t.Click(200, 200);
         t.Move(260, 240);
     }},
    {"LineToolFirst", MODE_LINE_TOOL_FIRST, [](T& t) { t.Command(ID_TOOL_LINE); }},
    {"LineToolNext", MODE_LINE_TOOL_NEXT, [](T& t) {
         t.Command(ID_TOOL_LINE);
         t.Click(200, 200);
         t.Move(260, 240);
     }},
    {"AxesFirst", MODE_AXES_FIRST, [](T& t) { t.Command(ID_TOOL_AXIS); }},
    {"AxesSecond", MODE_AXES_SECOND, [](T& t) {
         t.Command(ID_TOOL_AXIS);
         t.Click(200, 200);
         t.Move(260, 240);
     }},
    // A drawing placed and saved with its window, then picked for editing.
    {"EditToolSelect", MODE_EDIT_TOOL_SELECT, [](T& t) {
         DrawLineTool(t);
         t.doc->OnSaveToolsFile(t.view);
         t.Click(200, 100);
     }},
    {"PickPaths", MODE_PICK_PATHS, [](T& t) { t.doc->SetMode(MODE_PICK_PATHS); }},
};

}  // namespace

std::string CaseName(const ::testing::TestParamInfo<MiddlePanTest::ParamType>& info)
{
    static const char* const kEnds[] = {"Save", "CloseWithYes", "Command", "Release"};
    return std::string(std::get<0>(info.param).name) + "_" + kEnds[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryInterruptedMode, MiddlePanTest,
                         ::testing::Combine(::testing::ValuesIn(kModes),
                                            ::testing::Values(PanEnd::Save, PanEnd::CloseWithYes, PanEnd::Command,
                                                              PanEnd::Release)),
                         CaseName);

// A pan begun from idle goes through the Pan mode itself; the release leaves
// it, so the next left drag selects rather than pans. The Pan command's own
// mode stays after a middle-button pan, until Escape.
TEST_F(SlopeViewTest, MiddlePanFromIdleReturnsToIdle)
{
    ASSERT_EQ(doc->GetMode(), MODE_IDLE);
    view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, At(600, 300));
    EXPECT_EQ(doc->GetMode(), MODE_PAN);
    view->SendMessage(WM_MOUSEMOVE, MK_MBUTTON, At(650, 340));
    view->SendMessage(WM_MBUTTONUP, 0, At(650, 340));
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    EXPECT_EQ(::GetCapture(), nullptr);

    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_PAN, 0), 0);
    ASSERT_EQ(doc->GetMode(), MODE_PAN);
    view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, At(600, 300));
    view->SendMessage(WM_MBUTTONUP, 0, At(650, 340));
    EXPECT_EQ(doc->GetMode(), MODE_PAN);
    Key(VK_ESCAPE);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
}
