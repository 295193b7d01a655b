// A selected drawing pressed and released without moving the mouse, on its
// body or on a handle, stays where it was to the last bit, and Save Tools
// File writes it so; a real drag moves it by what the snapped cursor moved.
// The window's scale puts the cursor on no round number, as a user's zoom does.
#include "tests/view/SlopeViewTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/InteractionModes.h"
#include "res/resource.h"
#include "support/FileDialogAnswer.h"
#include "support/InstalledTools.h"
#include "tools/ToolImage.h"

namespace {

// A drawing's kind and every point it keeps, to every digit.
std::string Where(const CMeasure* t)
{
    std::string text = std::to_string(t->GetType());
    for (int i = 0; i < t->GetVertexCount(); ++i) {
        char point[64];
        const CVector2D p = t->GetVertexPoint(i);
        snprintf(point, sizeof point, " %.17g %.17g", p.x, p.y);
        text += point;
    }
    return text;
}

}  // namespace

class ClickedDrawingsTest : public SlopeViewTest
{
protected:
    InstalledTools tools;   // before the document, which makes its marker through them
    InstalledPromptLine prompt;
    ViewMessageBoxes boxes;

    void SetUp() override
    {
        SlopeViewTest::SetUp();
        // 10.6 pixels a metre from an origin off the grid: no cursor position
        // is a round number of metres.
        CRect client;
        view->GetClientRect(&client);
        CViewContext* vc = view->GetViewContext();
        vc->SetWorldOrigin(0.123456789, client.Height() / 10.6 + 0.0987654321);
        vc->SetWorldExtent(client.Width() / 10.6, client.Height() / 10.6);
    }

    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    CPoint Device(const CVector2D& p) { return view->GetViewContext()->WorldToDevice(p); }
    std::vector<CMeasure*> Drawings()
    {
        std::vector<CMeasure*> out;
        CREGDatabase* db = doc->GetDatabase();
        for (int i = 0; i < db->GetEntityCount(); ++i)
            if (auto* t = dynamic_cast<CMeasure*>(db->GetEntityAt(i)); t != nullptr && t->GetGroupId() == ToolGroupOf(view))
                out.push_back(t);
        return out;
    }
    std::vector<std::string> Places()
    {
        std::vector<std::string> out;
        for (CMeasure* t : Drawings())
            out.push_back(Where(t));
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ClickedDrawingsTest, APressWithoutMotionLeavesEveryPointAndADragMovesByTheSnappedCursor)
{
    // A line and a rectangle with points as a file or an earlier zoom left
    // them, and a picture as placed in this window.
    Command(ID_TOOL_LINE);
    Click(100, 100);
    Click(300, 120);
    Command(ID_TOOL_RECTANGLE);
    Click(400, 300);
    Click(600, 450);
    {
        AnsweredFileDialog answer(std::string(CLASTOR_TEST_DATA) + "/images/quad.bmp");
        Command(ID_TOOL_PICTURE);
    }
    std::vector<CMeasure*> drawings = Drawings();
    ASSERT_EQ(drawings.size(), 3u);
    CMeasure* line = drawings[0];
    CMeasure* box = drawings[1];
    auto* picture = dynamic_cast<CToolImage*>(drawings[2]);
    ASSERT_NE(picture, nullptr);
    line->SetStartPoint(CVector2D(44.472, 22.435));
    line->SetEndPoint(CVector2D(73.043, 25.732));
    box->SetStartPoint(CVector2D(50.12345678901, 40.98765432109));
    box->SetEndPoint(CVector2D(61.5, 30.25));
    view->Invalidate(FALSE);
    view->UpdateWindow();

    // Where each is grabbed whole, and one of its handles.
    const auto midway = [](const CVector2D& a, const CVector2D& b) {
        return CVector2D((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    const struct Grab {
        const char* name;
        CMeasure* drawing;
        CPoint body, handle;
    } grabs[] = {
        {"line", line, Device(midway(line->GetStartPoint(), line->GetEndPoint())), Device(line->GetEndPoint())},
        {"rectangle", box,
         Device(midway(box->GetStartPoint(),
                       midway(box->GetStartPoint(), CVector2D(box->GetEndPoint().x, box->GetStartPoint().y)))),
         Device(box->GetEndPoint())},
        {"picture", picture, Device(midway(picture->GetStartPoint(), picture->GetEndPoint())),
         Device(picture->GetStartPoint())},
    };

    const std::vector<std::string> before = Places();
    for (const Grab& g : grabs) {
        SCOPED_TRACE(g.name);
        Click(g.body.x, g.body.y);
        ASSERT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT);
        ASSERT_EQ(doc->GetCurrentEntity(), g.drawing);
        for (int i = 0; i < 3; ++i) {
            Click(g.body.x, g.body.y);
            Click(g.handle.x, g.handle.y);
        }
        EXPECT_EQ(doc->GetMode(), MODE_EDIT_TOOL_SELECT);
        Key(VK_ESCAPE);
        EXPECT_EQ(Places(), before);
    }

    // Written and read back as they were.
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "clicked-drawings.clt";
    {
        AnsweredFileDialog answer(path);
        Command(ID_TOOLS_FILE_SAVE);
    }
    for (CMeasure* t : Drawings())
        doc->GetDatabase()->DeleteEntity(t, true);
    ASSERT_TRUE(Drawings().empty());
    {
        AnsweredFileDialog answer(path);
        Command(ID_TOOLS_FILE_OPEN);
    }
    EXPECT_EQ(Places(), before);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    ::DeleteFileA(path.c_str());

    // A drag of each, whole, by 37 and 23 pixels: every point moves by the
    // snapped cursor's move, whether the grid snaps it or not.
    for (const int snap : {SNAP_NONE, SNAP_GRID}) {
        doc->GetDatabase()->SetSnapMode(snap);
        drawings = Drawings();
        ASSERT_EQ(drawings.size(), 3u);
        for (CMeasure* t : drawings) {
            SCOPED_TRACE(std::string(CMeasure::KindWord(t->GetType())) + (snap == SNAP_GRID ? ", grid" : ""));
            const CVector2D a = t->GetStartPoint(), b = t->GetEndPoint();
            // A rectangle's edge, a quarter along (its middle is a handle).
            const CPoint from = t->GetType() == TOOL_TYPE_RECTANGLE
                                    ? Device(midway(a, midway(a, CVector2D(b.x, a.y))))
                                    : Device(midway(a, b));
            const CPoint to(from.x + 37, from.y + 23);
            Click(from.x, from.y);
            ASSERT_EQ(doc->GetCurrentEntity(), t);
            // The points the editing mode takes at the press and the release.
            const CVector2D start = view->SnapPoint(from.x, from.y, true);
            const CVector2D end = view->SnapPoint(to.x, to.y, true);
            std::vector<CVector2D> expected;
            for (int i = 0; i < t->GetVertexCount(); ++i) {
                const CVector2D p = t->GetVertexPoint(i);
                expected.emplace_back(p.x + (end.x - start.x), p.y + (end.y - start.y));
            }
            Drag(from.x, from.y, to.x, to.y);
            Key(VK_ESCAPE);
            ASSERT_EQ(t->GetVertexCount(), static_cast<int>(expected.size()));
            for (int i = 0; i < t->GetVertexCount(); ++i) {
                EXPECT_EQ(t->GetVertexPoint(i).x, expected[static_cast<size_t>(i)].x) << i;
                EXPECT_EQ(t->GetVertexPoint(i).y, expected[static_cast<size_t>(i)].y) << i;
            }
        }
    }
}
