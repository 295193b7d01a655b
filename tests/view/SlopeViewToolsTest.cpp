// The slope view's drawing tools driven as a user does: the tool commands,
// clicks, drags, Shift, Escape, Delete and typed points; deleting, the tools
// file, the commands' states and each window's own annotations.
#include "tests/view/SlopeViewTestSupport.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "framework/FileDialog.h"
#include "support/BitmapFile.h"
#include "support/FileDialogAnswer.h"
#include "support/WhenShown.h"
#include "model/InteractionModes.h"
#include "res/resource.h"
#include "tools/ToolArrow.h"
#include "tools/ToolDimAngle.h"
#include "tools/ToolDimLength.h"
#include "tools/ToolLine.h"
#include "tools/ToolRectangle.h"
#include "tools/ToolServices.h"
#include "tools/ToolTextBox.h"
#include "tools/ToolWaterPt.h"
#include "view/SlopeViewRules.h"
#include "tests/support/InstalledTools.h"
#include "tests/tools/DrawingCanvas.h"
#include "model/SlopeViewServices.h"

namespace {

// Records what the view's update handler asks for instead of changing a menu. -1 means the handler
// never called Enable or SetCheck, so a test can tell "not set" from "off".
struct RecordedToolCmdUI : CCmdUI {
    int enabled = -1, checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

}  // namespace

// The members below are built with the fixture, before SlopeViewTest::SetUp makes the document,
// and are destroyed only after TearDown. The tools, prompt line and OK-answering message box hook
// therefore cover the whole life of the document and view.
class SlopeViewToolsTest : public SlopeViewTest
{
protected:
    InstalledTools tools;   // before the document, which makes its marker through them
    // Points pushed onto prompt.line.typed reach the view through GetTypedPoint, one per Enter, as
    // if typed in the prompt line.
    InstalledPromptLine prompt;
    // Every message box is answered OK and its text is kept in the static ViewMessageBoxes::texts.
    // A hook installed for a moment inside a test can write there too.
    ViewMessageBoxes boxes;

    // A menu choice: the id in the low word, notification code 0, and no control handle.
    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Runs the view's update handler for the id. With FALSE, an id the view has no handler for is
    // left alone, so enabled and checked stay -1 rather than reading as disabled.
    RecordedToolCmdUI StateOf(UINT id)
    {
        RecordedToolCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(view, FALSE);
        return ui;
    }
    // Scans every entity in the document's database and keeps the CMeasure ones in the group
    // ToolGroupOf gives for this owner. They come back in database order, which DrawTool and
    // several tests rely on when they take the last or first one.
    std::vector<CMeasure*> ToolsOf(CView* owner)
    {
        std::vector<CMeasure*> out;
        CREGDatabase* db = doc->GetDatabase();
        for (int i = 0; i < db->GetEntityCount(); ++i) {
            auto* t = dynamic_cast<CMeasure*>(db->GetEntityAt(i));
            if (t != nullptr && t->GetGroupId() == ToolGroupOf(owner))
                out.push_back(t);
        }
        return out;
    }
    // A two-point tool drawn with its command and two clicks.
    CMeasure* DrawTool(UINT command, int x0, int y0, int x1, int y1)
    {
        Command(command);
        Click(x0, y0);
        Move(x1, y1);
        Click(x1, y1);
        // Null when this view has no tool at all, for instance when the clicks did not finish one.
        auto all = ToolsOf(view);
        return all.empty() ? nullptr : all.back();
    }
    // World points come from pixel / 10.0 arithmetic, so exact equality would be brittle; 1e-9 is
    // far below a tenth of a millimetre.
    static void ExpectAt(const CVector2D& p, const CVector2D& q)
    {
        EXPECT_NEAR(p.x, q.x, 1e-9);
        EXPECT_NEAR(p.y, q.y, 1e-9);
    }
};

TEST_F(SlopeViewToolsTest, EachToolIsDrawnWithTwoClicks)
{
    // Each tool command and the code GetType reports for the tool it makes. With 10 pixels per
    // metre and world y 40 at the top, (100, 100) and (300, 250) become (10, 30) and (30, 15).
    struct Case {
        UINT command;
        int type;
    } cases[] = {
        {ID_TOOL_MEASURE, 12050}, {ID_TOOL_ARROW, 12051}, {ID_TOOL_RECTANGLE, 12053},
        {ID_TOOL_CIRCLE, 12054},  {ID_TOOL_LINE, 12055},  {ID_TOOL_AXIS, 12056},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const size_t before = ToolsOf(view).size();
        CMeasure* tool = DrawTool(c.command, 100, 100, 300, 250);
        ASSERT_EQ(ToolsOf(view).size(), before + 1);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetType(), c.type);
        ExpectAt(tool->GetStartPoint(), World(100, 100));
        ExpectAt(tool->GetEndPoint(), World(300, 250));
        EXPECT_TRUE(tool->IsSelectable());
        // A finished tool leaves the view idle with no tool in progress, so the next case's
        // command starts from scratch.
        EXPECT_EQ(doc->GetMode(), MODE_IDLE);
        EXPECT_EQ(doc->GetCurrentTool(), nullptr);
    }
}

// Typed points are world coordinates taken as they are, not converted through World.
TEST_F(SlopeViewToolsTest, TypedPointsDrawALine)
{
    Command(ID_TOOL_LINE);
    prompt.line.typed.push_back(CVector2D(1.5, 2.25));
    Key(VK_RETURN);
    // The first Enter consumes the queued point as the start and waits for the end point.
    EXPECT_EQ(doc->GetMode(), MODE_LINE_TOOL_NEXT);
    // GetTypedPoint returns false on an empty queue, so this Enter must not finish or cancel the
    // line.
    Key(VK_RETURN);   // nothing typed: nothing happens
    EXPECT_EQ(doc->GetMode(), MODE_LINE_TOOL_NEXT);
    prompt.line.typed.push_back(CVector2D(-4, 7));
    Key(VK_RETURN);
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 1u);
    ExpectAt(all[0]->GetStartPoint(), CVector2D(1.5, 2.25));
    ExpectAt(all[0]->GetEndPoint(), CVector2D(-4, 7));
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
}

// HeldShift changes the thread's keyboard state, which GetKeyState reads, so the tool sees Shift
// without a key message.
TEST_F(SlopeViewToolsTest, ShiftSquaresTheRectangleWhileItIsDragged)
{
    Command(ID_TOOL_RECTANGLE);
    Click(100, 100);
    {
        HeldShift shift;
        Move(300, 150);
        auto* box = dynamic_cast<CToolRectangle*>(doc->GetCurrentTool());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetShiftConstrain());
        // From (100, 100) to (300, 150) the offsets are 200 and 50 pixels. The squared corner
        // (300, 300) takes the larger offset on both axes.
        ExpectAt(box->GetConstrainedCorner(), World(300, 300));
    }
    // Shift is released, so the same move gives an unconstrained corner again.
    Move(300, 150);
    auto* box = dynamic_cast<CToolRectangle*>(doc->GetCurrentTool());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetShiftConstrain());
    {
        HeldShift shift;
        // The finishing click happens with Shift held. The stored end point is the squared corner,
        // but the saved tool does not keep the Shift flag.
        Click(300, 150);
    }
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 1u);
    ExpectAt(all[0]->GetEndPoint(), World(300, 300));
    EXPECT_FALSE(all[0]->GetShiftConstrain());
}

// Escape during the second stage throws the half-drawn arrow away. Nothing is added to the
// database.
TEST_F(SlopeViewToolsTest, EscapeLeavesNoUnfinishedTool)
{
    Command(ID_TOOL_ARROW);
    Click(100, 100);
    Move(200, 200);
    ASSERT_NE(doc->GetCurrentTool(), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    EXPECT_EQ(doc->GetCurrentTool(), nullptr);
    EXPECT_TRUE(ToolsOf(view).empty());
}

TEST_F(SlopeViewToolsTest, HandlesAreDraggedAndEscapeRestoresTheTool)
{
    CMeasure* line = DrawTool(ID_TOOL_LINE, 100, 100, 300, 100);
    ASSERT_NE(line, nullptr);
    // (200, 100) is the middle of the line from (100, 100) to (300, 100).
    Click(200, 100);   // on the line: it is picked for editing
    EXPECT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT);
    EXPECT_TRUE(line->IsEditing());
    EXPECT_EQ(doc->GetCurrentEntity(), line);

    // The press lands on the end handle, so only the end point moves and the start stays put.
    Drag(300, 100, 400, 200);   // the end handle
    ExpectAt(line->GetEndPoint(), World(400, 200));
    ExpectAt(line->GetStartPoint(), World(100, 100));
    EXPECT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT) << "the tool stays selected for more drags";

    // The whole tool, grabbed on its line; Escape during the drag puts it back.
    Move(250, 150);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(250, 150));
    EXPECT_EQ(doc->GetMode(), MODE_EDIT_TOOL_MOVE);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(270, 190));
    // The cursor moved by (20, 40) pixels, and the whole line follows: its start goes from (100,
    // 100) to (120, 140).
    ExpectAt(line->GetStartPoint(), World(120, 140));
    Key(VK_ESCAPE);
    // Escape restores both ends to where they were when the press began and ends editing. The
    // button's release arrives later, with the view already idle.
    ExpectAt(line->GetStartPoint(), World(100, 100));
    ExpectAt(line->GetEndPoint(), World(400, 200));
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    EXPECT_FALSE(line->IsEditing());
    view->SendMessage(WM_LBUTTONUP, 0, At(270, 190));

    // A click on empty space ends editing.
    Click(200, 100);
    // A point far from every tool.
    Click(600, 600);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    EXPECT_FALSE(line->IsEditing());
}

// A handle being dragged is not put down: closing the window meanwhile
// neither counts it as a change nor writes it. Yes to a change made before
// writes the tool where it stood when the drag began, as Escape puts it back.
TEST_F(SlopeViewToolsTest, AHandleDraggedWhenTheWindowClosesIsPutBack)
{
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    // The tools file the Yes answer writes and the final open reads. The document gets a path so
    // that SaveModified has a name to save under.
    const std::string path = std::string(folder) + "slope-view-dragged.clt";
    const std::string documentPath = std::string(folder) + "slope-view-dragged.cla";
    doc->SetPathName(documentPath.c_str(), FALSE);
    AnsweredFileDialog answer(path);
    // Picks the line at its middle and presses on its end handle at (300, 100), which starts a
    // move. It then drags to (450, 160) without releasing, and the end point follows during the
    // drag.
    auto dragEndHandle = [this](CMeasure* line) {
        Click(200, 100);  // picked for editing
        Move(300, 100);
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(300, 100));
        ASSERT_EQ(doc->GetMode(), MODE_EDIT_TOOL_MOVE);
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(450, 160));
        ExpectAt(line->GetEndPoint(), World(450, 160));
    };

    CMeasure* line = DrawTool(ID_TOOL_LINE, 100, 100, 300, 100);
    ASSERT_NE(line, nullptr);
    // Writes the single line, so the drag that follows is the only difference from the saved
    // state.
    doc->OnSaveToolsFile(view);
    {
        // Saved, then dragged: nothing placed has changed, nothing is asked.
        YesAnswers yes;
        dragEndHandle(line);
        // The drag in progress does not count as a change: SaveModified goes on without asking
        // anything.
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_TRUE(yes.texts.empty()) << yes.texts.front();
        // The release puts the end point down at (450, 160). The mode is then reset by hand to
        // leave editing.
        view->SendMessage(WM_LBUTTONUP, 0, At(450, 160));
        doc->SetMode(MODE_IDLE);
    }
    // A change placed before the drag (a second line) is asked about, and Yes
    // writes the dragged line where it stood.
    DrawTool(ID_TOOL_LINE, 100, 300, 300, 300);
    line = ToolsOf(view).front();
    ExpectAt(line->GetEndPoint(), World(450, 160));
    {
        YesAnswers yes;
        // The line from (100, 100) to (450, 160) rises 60 pixels over 350. At x = 275 that gives y
        // = 100 + 175 * 60 / 350 = 130, which is on the line.
        Click(275, 130);  // on the first line, which now ends at (450, 160)
        Move(450, 160);
        view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(450, 160));
        ASSERT_EQ(doc->GetMode(), MODE_EDIT_TOOL_MOVE);
        view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(547, 229));
        // Yes is the only answer the YesAnswers hook gives to "Save changes?". The one question
        // asked is answered Yes, and the save ends the drag, leaving the view idle.
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_EQ(yes.texts.size(), 1u);
        EXPECT_EQ(doc->GetMode(), MODE_IDLE);
        view->SendMessage(WM_LBUTTONUP, 0, At(547, 229));
    }
    // The dragged end is back where the drag began, not at (547, 229), just as Escape would leave
    // it.
    ExpectAt(line->GetEndPoint(), World(450, 160));
    // Clears this view's tools (the boxes hook answers OK), so the open below shows only what was
    // written.
    Command(ID_TOOL_DELETE_ALL_DRAWINGS);
    ASSERT_TRUE(ToolsOf(view).empty());
    Command(ID_TOOLS_FILE_OPEN);
    const auto read = ToolsOf(view);
    ASSERT_EQ(read.size(), 2u);
    ExpectAt(read[0]->GetStartPoint(), World(100, 100));
    ExpectAt(read[0]->GetEndPoint(), World(450, 160));
    ::DeleteFileA(path.c_str());
    ::DeleteFileA(documentPath.c_str());
}

TEST_F(SlopeViewToolsTest, DeleteKeyRemovesTheEditedTool)
{
    CMeasure* kept = DrawTool(ID_TOOL_LINE, 100, 400, 300, 400);
    CMeasure* box = DrawTool(ID_TOOL_RECTANGLE, 100, 100, 300, 200);
    ASSERT_NE(box, nullptr);
    // The rectangle runs from (100, 100) to (300, 200), so (100, 150) is halfway down its left
    // edge.
    Click(100, 150);   // on the box's left edge
    ASSERT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT);
    // Delete removes only the tool being edited. The line drawn first stays, and the document
    // forgets the removed tool as its current entity.
    Key(VK_DELETE);
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], kept);
    EXPECT_EQ(doc->GetCurrentEntity(), nullptr);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
}

TEST_F(SlopeViewToolsTest, DeleteDrawingsByWindowClickAndAll)
{
    DrawTool(ID_TOOL_LINE, 100, 100, 200, 100);
    DrawTool(ID_TOOL_LINE, 100, 300, 200, 300);
    CMeasure* distant = DrawTool(ID_TOOL_ARROW, 600, 500, 700, 500);
    // The command is enabled only while this view has tools.
    EXPECT_EQ(StateOf(ID_TOOL_DELETE_DRAWINGS).enabled, 1);
    Command(ID_TOOL_DELETE_DRAWINGS);
    EXPECT_EQ(doc->GetMode(), MODE_DELETE_TOOLS);
    EXPECT_EQ(StateOf(ID_TOOL_DELETE_DRAWINGS).checked, 1);
    // The window from (50, 50) to (250, 350) holds both lines, which lie at x 100 to 200 and y 100
    // and 300. The arrow at x 600 to 700, y 500 is outside it.
    Drag(50, 50, 250, 350);   // a window over the two lines
    Key(VK_RETURN);
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], distant);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);

    // Delete All asks first; Cancel keeps everything and the mode.
    struct Cancel {
        static int Hook(LPCSTR text, UINT) {
            ViewMessageBoxes::texts.emplace_back(text);
            return IDCANCEL;
        }
    };
    AfxMessageBoxHook previous = AfxSetMessageBoxHook(&Cancel::Hook);
    Command(ID_TOOL_DELETE_ALL_DRAWINGS);
    AfxSetMessageBoxHook(previous);
    EXPECT_EQ(ToolsOf(view).size(), 1u);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(),
              "This will delete all of the arrows, text and measurements\nyou have added to this window");
    // The fixture's hook is back in place, so this time the question is answered OK.
    Command(ID_TOOL_DELETE_ALL_DRAWINGS);   // answered OK
    EXPECT_TRUE(ToolsOf(view).empty());
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    // With no tools left in this view, deleting and saving tools are all disabled.
    EXPECT_EQ(StateOf(ID_TOOL_DELETE_DRAWINGS).enabled, 0);
    EXPECT_EQ(StateOf(ID_TOOL_DELETE_ALL_DRAWINGS).enabled, 0);
    EXPECT_EQ(StateOf(ID_TOOLS_FILE_SAVE).enabled, 0);
}

TEST_F(SlopeViewToolsTest, SelectAllNeverDeletesTheToolBeingDrawn)
{
    DrawTool(ID_TOOL_LINE, 100, 100, 200, 100);
    Command(ID_TOOL_ARROW);
    // One click starts the arrow. It is already in the database and counted by ToolsOf below, but
    // it is not finished.
    Click(300, 300);
    CEntity* drawing = doc->GetCurrentTool();
    ASSERT_NE(drawing, nullptr);
    // The handler of the deleting mode, as the Delete All command runs it.
    CClientDC dc(view);
    // Runs the deleting mode's select-all step directly, the step the Delete All command goes
    // through, without the question box.
    view->process_DELETE_DRAWINGS(EVENT_SELECT_ALL, &dc, 0, 0);
    EXPECT_FALSE(drawing->IsInSet(SET_SELECTION));
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->IsInSet(SET_SELECTION)) << "the finished line is taken";
}

TEST_F(SlopeViewToolsTest, EachWindowKeepsItsOwnAnnotations)
{
    CMeasure* mine = DrawTool(ID_TOOL_LINE, 100, 100, 300, 100);
    ASSERT_NE(mine, nullptr);
    // A second window on the same document, with the same mapping.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTalusimView);
    context.m_pCurrentDoc = doc;
    auto* frame2 = new CFrameWnd;
    ASSERT_TRUE(frame2->Create(nullptr, "Slope 2", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr, nullptr, 0,
                               &context));
    frame2->InitialUpdateFrame(doc, TRUE);
    auto* other = dynamic_cast<CTalusimView*>(frame2->GetActiveView());
    ASSERT_NE(other, nullptr);
    CViewContext* vc = other->GetViewContext();
    *vc = *view->GetViewContext();
    vc->SetOwnerView(other);
    // (200, 100) lies on the first view's line in device terms, yet this view does not pick
    // another view's tool.
    other->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(200, 100));
    other->SendMessage(WM_LBUTTONUP, 0, At(200, 100));
    EXPECT_EQ(doc->GetMode(), MODE_IDLE) << "another window's tool is not picked";
    EXPECT_FALSE(mine->IsEditing());
    EXPECT_FALSE(mine->QueryOption(nullptr, vc, 112));
    RecordedToolCmdUI ui;
    ui.m_nID = ID_TOOL_DELETE_DRAWINGS;
    ui.DoUpdate(other, FALSE);
    // The second view has no tools of its own, so deleting drawings is disabled there.
    EXPECT_EQ(ui.enabled, 0);
    frame2->DestroyWindow();
}

TEST_F(SlopeViewToolsTest, ToolsFileSavedAndOpenedFromTheView)
{
    DrawTool(ID_TOOL_MEASURE, 100, 100, 300, 250);
    DrawTool(ID_TOOL_CIRCLE, 400, 100, 500, 200);
    // Static, so that the captureless lambda, which must convert to a plain function pointer for
    // the hook, can read it.
    static std::string path;
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    path = std::string(folder) + "slope-view-tools.clt";
    // Every common dialog opened until the hook is cleared gets this path and returns OK, both for
    // the save and for the open.
    AfxSetCommonDialogHook([](CCommonDialog* dialog) -> INT_PTR {
        static_cast<CFileDialog*>(dialog)->SetPathName(path.c_str());
        return IDOK;
    });
    Command(ID_TOOLS_FILE_SAVE);
    Command(ID_TOOL_DELETE_ALL_DRAWINGS);
    ASSERT_TRUE(ToolsOf(view).empty());
    EXPECT_EQ(StateOf(ID_TOOLS_FILE_OPEN).enabled, 1);
    Command(ID_TOOLS_FILE_OPEN);
    AfxSetCommonDialogHook(nullptr);
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 2u);
    // The tools come back in the order they were saved: the measure first, then the circle.
    EXPECT_EQ(all[0]->GetType(), 12050);
    ExpectAt(all[0]->GetEndPoint(), World(300, 250));
    EXPECT_EQ(all[1]->GetType(), 12054);
    ::DeleteFileA(path.c_str());
}

TEST_F(SlopeViewToolsTest, CommandStatesAndChecks)
{
    // While the view is idle, every tool command is enabled.
    for (UINT id : {ID_TOOL_MEASURE, ID_TOOL_ARROW, ID_TOOL_RECTANGLE, ID_TOOL_CIRCLE, ID_TOOL_LINE, ID_TOOL_AXIS,
                    ID_TOOL_TEXT_BOX})
        EXPECT_EQ(StateOf(id).enabled, 1) << id;
    Command(ID_TOOL_CIRCLE);
    EXPECT_EQ(StateOf(ID_TOOL_CIRCLE).checked, 1);
    EXPECT_EQ(StateOf(ID_TOOL_LINE).checked, 0);
    // Choosing the command of the running mode again ends that mode.
    Command(ID_TOOL_CIRCLE);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE) << "the command of the running mode ends it";
    Command(ID_TOOL_MEASURE);
    Click(100, 100);
    EXPECT_EQ(StateOf(ID_TOOL_MEASURE).checked, 1) << "the second stage is still the command's mode";
    Key(VK_ESCAPE);
    // No tool was finished, so there is nothing to delete or save.
    EXPECT_EQ(StateOf(ID_TOOL_DELETE_DRAWINGS).enabled, 0);
    EXPECT_EQ(StateOf(ID_TOOLS_FILE_SAVE).enabled, 0);
    Command(ID_TOOL_TEXT_BOX);
    EXPECT_EQ(doc->GetMode(), MODE_TEXT_TOOL);
    EXPECT_EQ(StateOf(ID_TOOL_TEXT_BOX).checked, 1);
    Key(VK_ESCAPE);
    EXPECT_EQ(doc->GetMode(), MODE_IDLE);
}

TEST_F(SlopeViewToolsTest, ToolsAppearInTheExportedImage)
{
    // The image is sampled at client pixels, so the export keeps the view's mapping. The
    // rectangle's left edge is at x 200, its bottom at y 300, and (300, 250) is inside it.
    DrawTool(ID_TOOL_RECTANGLE, 200, 200, 400, 300);
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string bmp = std::string(folder) + "slope-view-tools.bmp";
    {
        AnsweredFileDialog answer(bmp);
        view->SendMessageA(WM_COMMAND, ID_EXPORT_IMAGE, 0);
    }
    BitmapFile picture;
    ASSERT_TRUE(picture.Read(bmp));
    EXPECT_FALSE(picture.White(200, 250)) << "the box's left edge";
    EXPECT_FALSE(picture.White(300, 300)) << "its bottom edge";
    EXPECT_TRUE(picture.White(300, 250)) << "its empty inside";
    ::DeleteFileA(bmp.c_str());
}

TEST_F(SlopeViewToolsTest, AxisCommandDrawsAGraduatedFrame)
{
    CMeasure* axes = DrawTool(ID_TOOL_AXIS, 200, 200, 500, 350);
    ASSERT_NE(axes, nullptr);
    EXPECT_EQ(axes->GetType(), 12056);
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string bmp = std::string(folder) + "slope-view-axes.bmp";
    {
        AnsweredFileDialog answer(bmp);
        view->SendMessageA(WM_COMMAND, ID_EXPORT_IMAGE, 0);
    }
    BitmapFile picture;
    ASSERT_TRUE(picture.Read(bmp));
    EXPECT_FALSE(picture.White(200, 275)) << "the left side";
    EXPECT_FALSE(picture.White(350, 350)) << "the bottom side";
    EXPECT_TRUE(picture.White(350, 275)) << "the frame's inside";
    // A band 6 to 30 pixels below the frame's bottom at y 350, and a little wider than its x 200
    // to 500. More than 20 non-white pixels there means numbers were drawn.
    int numbers = 0;   // the bottom scale's numbers, below its line
    for (int y = 356; y < 380; ++y)
        for (int x = 190; x <= 510; ++x)
            numbers += picture.White(x, y) ? 0 : 1;
    EXPECT_GT(numbers, 20);
    ::DeleteFileA(bmp.c_str());
}

namespace {

// Found by caption and looked up again on each call, so the helpers work on whichever Add Text
// dialog is open.
HWND AddTextDialog() { return ::FindWindowA(nullptr, "Add Text"); }
HWND AddTextItem(int id) { return ::GetDlgItem(AddTextDialog(), id); }
// Replaces the whole text as typing over it does.
void TypeText(const char* text)
{
    ::SendMessageA(AddTextItem(16145), EM_SETSEL, 0, -1);
    ::SendMessageA(AddTextItem(16145), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}
// BM_CLICK presses the button as a click would, and the dialog then handles the command.
void Press(int id) { ::SendMessageA(AddTextItem(id), BM_CLICK, 0, 0); }
// Reads at most 4095 characters; a longer text is cut off.
std::string TextInDialog()
{
    char buffer[4096] = "";
    ::GetWindowTextA(AddTextItem(16145), buffer, sizeof(buffer));
    return buffer;
}

}  // namespace

TEST_F(SlopeViewToolsTest, TextBoxPlacedThroughTheAddTextDialog)
{
    // The answer runs when the dialog appears. The input, a click or Enter, is what opens it. In
    // every case the view must be idle again afterwards.
    auto place = [&](std::function<void()> answer, auto&& input) {
        Command(ID_TOOL_TEXT_BOX);
        WhenShown when(std::move(answer));
        input();
        EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    };
    // Cancel, and OK on a text typed and deleted again, place nothing.
    place([] { Press(IDCANCEL); }, [&] { Click(150, 120); });
    // Text typed and then deleted again: OK on the empty text places nothing.
    place([] {
        TypeText("x");
        TypeText("");
        Press(IDOK);
    }, [&] { Click(150, 120); });
    EXPECT_TRUE(ToolsOf(view).empty());

    place([] {
        TypeText("Crest");
        Press(IDOK);
    }, [&] { Click(150, 120); });
    // The queued point is read by the Enter in the fourth call and becomes the text's anchor.
    prompt.line.typed.push_back(CVector2D(3, 4));
    place([] {
        TypeText("Typed");
        Press(IDOK);
    }, [&] { Key(VK_RETURN); });
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetType(), 12052);
    EXPECT_EQ(std::string(all[0]->GetText()), "Crest");
    ExpectAt(all[0]->GetStartPoint(), World(150, 120));
    EXPECT_TRUE(all[0]->IsSelectable());
    EXPECT_EQ(std::string(all[1]->GetText()), "Typed");
    ExpectAt(all[1]->GetStartPoint(), CVector2D(3, 4));

    // The text is seen where it was placed, and picked there.
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string bmp = std::string(folder) + "slope-view-text.bmp";
    {
        AnsweredFileDialog answer(bmp);
        view->SendMessageA(WM_COMMAND, ID_EXPORT_IMAGE, 0);
    }
    BitmapFile picture;
    ASSERT_TRUE(picture.Read(bmp));
    int ink = 0;
    // A band just below and right of the anchor at (150, 120), where the first letters of "Crest"
    // fall.
    for (int y = 120; y < 140; ++y)
        for (int x = 150; x < 200; ++x)
            ink += picture.White(x, y) ? 0 : 1;
    EXPECT_GT(ink, 10) << "the text's letters";
    ::DeleteFileA(bmp.c_str());
    // A point inside the text's letters picks the box for editing.
    Click(160, 126);
    EXPECT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT);
    EXPECT_EQ(doc->GetCurrentEntity(), all[0]);
    Key(VK_ESCAPE);
}

TEST_F(SlopeViewToolsTest, AddTextOffersTheAnalysisReportAsAutoText)
{
    Command(ID_TOOL_TEXT_BOX);
    std::vector<std::string> roots;
    std::string expected;
    WhenShown when([&] {
        // The tree is walked through TVM_GETNEXTITEM. TVGN_ROOT and TVGN_NEXT give the top-level
        // sections in order, and TVGN_CHILD gives a section's first line.
        HWND tree = AddTextItem(16248);
        auto next = [&](HTREEITEM item, UINT code) {
            return reinterpret_cast<HTREEITEM>(
                ::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
        };
        auto textOf = [&](HTREEITEM item) {
            char buffer[512] = "";
            TVITEMA tv{};
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = buffer;
            tv.cchTextMax = sizeof(buffer);
            ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            return std::string(buffer);
        };
        HTREEITEM settings = nullptr;
        for (HTREEITEM root = next(nullptr, TVGN_ROOT); root != nullptr; root = next(root, TVGN_NEXT)) {
            roots.push_back(textOf(root));
            if (roots.back() == "Project Settings")
                settings = root;
        }
        // Without the section, Cancel closes the dialog so Click returns, and the checks on roots
        // below report why.
        if (settings == nullptr) {
            Press(IDCANCEL);
            return;
        }
        // The section and its lines, as a tick on the section takes them.
        expected = "Project Settings\r\n";
        for (HTREEITEM line = next(settings, TVGN_CHILD); line != nullptr; line = next(line, TVGN_NEXT))
            expected += textOf(line) + "\r\n";
        // A click on the section's label ticks it and its lines. The button's
        // release waits in the queue: the tree watches for a drag until it comes.
        RECT rect{};
        // TVM_GETITEMRECT takes the item handle in the first bytes of the RECT and writes the
        // rectangle over it. TRUE asks for the label's rectangle only.
        std::memcpy(&rect, &settings, sizeof(settings));   // the item goes in, its rectangle comes out
        ::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        // The label's centre, in the tree's client coordinates.
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        ::PostMessageA(tree, WM_LBUTTONUP, 0, at);
        ::SendMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
        // The OK below then places the ticked section as the text.
        Press(16245);
        Press(IDOK);
    });
    Click(150, 120);
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0], "Document Name");
    EXPECT_EQ(roots[1], "Project Settings");
    // The metric document's settings are expected to list its units.
    EXPECT_NE(expected.find("Units: Metric\r\n"), std::string::npos) << expected;
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 1u);
    // The placed text is the section heading and each of its lines, every one ended with CRLF.
    EXPECT_EQ(std::string(all[0]->GetText()), expected);
}

TEST_F(SlopeViewToolsTest, EditTextChangesTheTextOfTheRightClickedBox)
{
    Command(ID_TOOL_TEXT_BOX);
    {
        WhenShown when([] {
            TypeText("Crest");
            Press(IDOK);
        });
        Click(150, 120);
    }
    auto all = ToolsOf(view);
    ASSERT_EQ(all.size(), 1u);
    CMeasure* box = all[0];
    // What a right click on the box leaves for the commands of its menu.
    CREGDatabase* db = doc->GetDatabase();
    // Leaves only the box in SET_WORK, as a right click on it does, for the context commands to
    // act on.
    db->ClearSet(SET_WORK);
    box->AddToSet(SET_WORK);
    std::string shown;
    {
        WhenShown when([&] {
            shown = TextInDialog();
            TypeText("Toe");
            Press(IDOK);
        });
        Command(ID_CONTEXT_EDIT_TEXT);
    }
    // The dialog opens holding the box's current text.
    EXPECT_EQ(shown, "Crest");
    EXPECT_EQ(std::string(box->GetText()), "Toe");

    // Emptied and OK: the box takes the empty text (it used to keep the old
    // one without a word), is saved with the empty text's mark, and is still
    // picked at its anchor.
    db->ClearSet(SET_WORK);
    box->AddToSet(SET_WORK);
    {
        WhenShown when([] {
            TypeText("");
            Press(IDOK);
        });
        Command(ID_CONTEXT_EDIT_TEXT);
    }
    // OK on an emptied text empties the box.
    EXPECT_EQ(std::string(box->GetText()), "");
    // The tools file text marks an empty text with a line of its own.
    EXPECT_NE(DrawingToolServices().ToolsFileText(view, db, true).find("\nNO TEXT\n"), std::string::npos);
    // The anchor in device pixels. Even with no letters drawn there, a click at it picks the box.
    const CPoint anchor = view->GetViewContext()->WorldToDevice(box->GetStartPoint());
    Click(anchor.x, anchor.y);
    EXPECT_EQ(doc->GetCurrentEntity(), box);
    Key(VK_ESCAPE);

    db->ClearSet(SET_WORK);
    box->AddToSet(SET_WORK);
    // Deleting the text through the context menu removes the whole box.
    Command(ID_CONTEXT_DELETE_TEXT);
    EXPECT_TRUE(ToolsOf(view).empty());
}

// A length dimension writes the document's unit, as the polygon's data tip
// does, and follows a switch of Units at once: it asked the view for a unit
// nobody set and read "m" in a document in feet.
TEST_F(SlopeViewToolsTest, ADimensionLabelIsInTheDocumentsUnits)
{
    // Answers the Units dialog without showing it: OK, with the chosen system.
    struct Units : CSlopeViewServices {
        bool metric = true;
        INT_PTR RunUnits(bool& m) override
        {
            m = metric;
            return IDOK;
        }
    } units;
    // Installs the stub only for the one OnUnits call and puts the previous services back.
    auto switchTo = [&](bool metric) {
        units.metric = metric;
        CSlopeViewServices* previous = InstallSlopeViewServices(&units);
        doc->OnUnits();
        InstallSlopeViewServices(previous);
    };
    CToolDimLength* dimension = nullptr;
    // The tool as the view draws it (a metafile shows its texts).
    auto labels = [&] {
        std::vector<std::string> found;
        auto draw = [&](CDC* dc) { dimension->Draw(dc, view->GetViewContext()); };
        for (const std::string& t : tooltest::RecordMetafile(draw).texts)
            if (t.rfind("20.00", 0) == 0)
                found.push_back(t);
        return found;
    };
    switchTo(false);
    doc->CreateTool(TOOL_TYPE_DIM_LENGTH);
    dimension = dynamic_cast<CToolDimLength*>(doc->GetCurrentTool());
    ASSERT_NE(dimension, nullptr);
    // 200 pixels at 10 pixels per unit is a length of 20.
    dimension->SetStartPoint(World(100, 300));
    dimension->SetEndPoint(World(300, 300));
    CVectorArray vertices;
    vertices.Add(World(300, 250));
    vertices.Add(World(200, 250));
    vertices.Add(World(100, 250));
    dimension->ApplyDimensionVertices(vertices, true, true, 12101);
    dimension->ApplyDimensionFormat(0, false, 2, true);
    dimension->SetIsDimensionUnits(true);
    // The tool belongs to this view and can be picked, as a tool drawn with the mouse would.
    doc->SetToolOwner(view);
    doc->SetToolSelectable(true);
    ASSERT_TRUE(doc->FinishCurrentTool());

    // The document is in feet, so the label says ft. Each later switch of Units changes the label
    // at once, without redrawing the tool.
    EXPECT_EQ(labels(), std::vector<std::string>{"20.00 ft"});
    switchTo(true);
    EXPECT_EQ(labels(), std::vector<std::string>{"20.00 m"});
    switchTo(false);
    EXPECT_EQ(labels(), std::vector<std::string>{"20.00 ft"});
}

// The kinds no command makes come from a tools file; in the view they are
// drawn, picked with a click and dragged like any other.
TEST_F(SlopeViewToolsTest, ToolsFileOnlyKindsArePickedAndDraggedInTheView)
{
    CREGDatabase* db = doc->GetDatabase();
    // These kinds are built directly, owned by the view and added to the database. They then go
    // through the tools file to show they survive it.
    auto* length = new CToolDimLength;
    length->SetStartPoint(World(50, 300));
    length->SetEndPoint(World(250, 300));
    CVectorArray lengthVertices;
    lengthVertices.Add(World(250, 250));
    lengthVertices.Add(World(150, 250));
    lengthVertices.Add(World(50, 250));
    length->ApplyDimensionVertices(lengthVertices, true, true, 12101);
    auto* angle = new CToolDimAngle;
    angle->SetStartPoint(World(400, 150));
    angle->SetEndPoint(World(300, 250));
    CVectorArray arm;
    arm.Add(World(450, 250));
    angle->ApplyDimensionVertices(arm, false, true, 0);
    auto* water = new CToolWaterPt;
    water->SetStartPoint(World(500, 330));
    auto* contour = new CToolContourLabels;
    contour->SetStartPoint(World(450, 50));
    contour->SetEndPoint(World(450, 50));
    contour->SetText("120 m");
    for (CMeasure* t : std::initializer_list<CMeasure*>{length, angle, water, contour}) {
        t->SetOwner(view);
        db->AddEntity(t, false);
    }
    // Through the tools file and back.
    static std::string path;
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    path = std::string(folder) + "slope-view-file-kinds.clt";
    AfxSetCommonDialogHook([](CCommonDialog* dialog) -> INT_PTR {
        static_cast<CFileDialog*>(dialog)->SetPathName(path.c_str());
        return IDOK;
    });
    Command(ID_TOOLS_FILE_SAVE);
    Command(ID_TOOL_DELETE_ALL_DRAWINGS);
    ASSERT_TRUE(ToolsOf(view).empty());
    Command(ID_TOOLS_FILE_OPEN);
    AfxSetCommonDialogHook(nullptr);
    ::DeleteFileA(path.c_str());
    // The water level's symbol rectangle depends on drawing, so the view is painted before the
    // rectangle is asked for.
    view->UpdateWindow();   // the symbol's size is known once it is drawn
    std::map<int, CMeasure*> byType;
    for (CMeasure* t : ToolsOf(view))
        byType[t->GetType()] = t;
    // Four distinct type codes, one per kind; a duplicate or a missing kind would shrink the map.
    ASSERT_EQ(byType.size(), 4u);
    ASSERT_GT(byType[12066]->GetTextStyle().GetWaterLevelRect(World(500, 330), view->GetViewContext()).Width(), 4);

    const CRect symbol = byType[12066]->GetTextStyle().GetWaterLevelRect(World(500, 330), view->GetViewContext());
    // The dimension line lies at y 250 between 50 and 250, and the angle's arm runs from (300,
    // 250) to (450, 250). The contour label's text starts at (450, 50).
    struct Case {
        int type;
        CPoint at;   // a point on the tool
    } cases[] = {
        {12060, CPoint(100, 250)},   // the dimension line
        {12061, CPoint(420, 250)},   // an arm
        {12066, symbol.CenterPoint()},   // the symbol
        {12057, CPoint(456, 56)},   // the label's text
    };
    // Each click must pick exactly its own tool. Escape returns to idle before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Click(c.at.x, c.at.y);
        EXPECT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT);
        EXPECT_EQ(doc->GetCurrentEntity(), byType[c.type]);
        Key(VK_ESCAPE);
        EXPECT_EQ(doc->GetMode(), MODE_IDLE);
    }
    // The water level moves whole, grabbed anywhere in its symbol.
    const CPoint from = symbol.CenterPoint();
    Click(from.x, from.y);
    // The first click picks the symbol. The drag then moves the whole tool by (50, 20) pixels,
    // from World(500, 330) to World(550, 350).
    Drag(from.x, from.y, from.x + 50, from.y + 20);
    // (the drag's points are rounded to thousandths)
    EXPECT_NEAR(byType[12066]->GetStartPoint().x, World(550, 350).x, 2e-3);
    EXPECT_NEAR(byType[12066]->GetStartPoint().y, World(550, 350).y, 2e-3);
}
