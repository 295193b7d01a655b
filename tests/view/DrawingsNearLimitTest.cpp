// Drawings placed, squared with Shift, typed, moved and scaled as a user
// does, a few metres from the coordinate limit on either side, with the view
// showing past it. Whatever is refused is refused with its message and
// leaves nothing behind; whatever is kept, Save Tools File writes and Open
// Tools File reads back whole, every drawing where it was, without a word.
#include "tests/view/SlopeViewTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "framework/DataExchange.h"
#include "geometry/Constants.h"
#include "model/InteractionModes.h"
#include "res/dialogs-view.h"
#include "res/resource.h"
#include "support/FileDialogAnswer.h"
#include "support/InstalledTools.h"
#include "support/OutOfRangeMessage.h"
#include "support/WhenShown.h"
#include "tools/ToolImage.h"

class DrawingsNearLimitTest;

namespace {

constexpr double L = COORDINATE_LIMIT;

std::string Picture(const char* name) { return std::string(CLASTOR_TEST_DATA) + "/images/" + name; }
struct Steps {
    const char* name;
    // The message the steps meet once (null: none): the out-of-range
    // message naming this kind of drawing, or a message given whole.
    std::function<std::string()> refusal;
    std::function<void(DrawingsNearLimitTest&)> run;
};

void PrintTo(const Steps& steps, std::ostream* os) { *os << steps.name; }

// A drawing's kind and corners, to every digit.
std::string Where(const CMeasure* t)
{
    char text[160];
    const CVector2D a = t->GetStartPoint(), b = t->GetEndPoint();
    snprintf(text, sizeof text, "%d %.17g %.17g %.17g %.17g", t->GetType(), a.x, a.y, b.x, b.y);
    return text;
}

}  // namespace

// The limit on the side (+1: x = 1e9, -1: x = -1e9) stands at device x
// `limitX`, 50 pixels inside the window's edge unless a row moves it; ten
// pixels a metre, world y = 42 at the window's top.
class DrawingsNearLimitTest : public SlopeViewTest, public ::testing::WithParamInterface<std::tuple<Steps, int>>
{
public:
    using SlopeViewTest::Click;
    using SlopeViewTest::doc;
    using SlopeViewTest::Key;
    using SlopeViewTest::Move;
    using SlopeViewTest::view;

    InstalledTools tools;  // before the document, which makes its marker through them
    InstalledPromptLine prompt;
    static constexpr double kTop = 42;
    int side = 1;
    int limitX = 0;
    CPoint centre;

    void SetUp() override
    {
        SlopeViewTest::SetUp();
        side = std::get<1>(GetParam());
        CRect client;
        view->GetClientRect(&client);
        centre = client.CenterPoint();
        PutLimitAt(side > 0 ? client.right - 50 : 50);
    }

    void PutLimitAt(int deviceX)
    {
        limitX = deviceX;
        view->GetViewContext()->SetWorldOrigin(side * L - deviceX / 10.0, kTop);
    }
    // Device x of the point `inside` metres inside the limit, device y of world y.
    int X(double inside) const { return static_cast<int>(limitX - side * 10 * inside); }
    int Y(double y) const { return static_cast<int>((kTop - y) * 10); }
    CVector2D At(double inside, double y) const { return CVector2D(side * (L - inside), y); }

    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    void Press(int x, int y) { view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, SlopeViewTest::At(x, y)); }
    void Release(int x, int y) { view->SendMessage(WM_LBUTTONUP, 0, SlopeViewTest::At(x, y)); }
    // A press at (x0, y0), the mouse carried to (x1, y1) and released there.
    void DragFrom(int x0, int y0, int x1, int y1)
    {
        Move(x0, y0);
        Press(x0, y0);
        for (int i = 1; i <= 4; ++i)
            view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, SlopeViewTest::At(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4));
        Release(x1, y1);
    }

    std::vector<CMeasure*> Drawings()
    {
        std::vector<CMeasure*> out;
        CREGDatabase* db = doc->GetDatabase();
        for (int i = 0; i < db->GetEntityCount(); ++i)
            if (auto* t = dynamic_cast<CMeasure*>(db->GetEntityAt(i)); t != nullptr && t->GetGroupId() == ToolGroupOf(view))
                out.push_back(t);
        return out;
    }
    CToolImage* PlacePicture()
    {
        AnsweredFileDialog answer(Picture("quad.bmp"));
        Command(ID_TOOL_PICTURE);
        return dynamic_cast<CToolImage*>(Drawings().empty() ? nullptr : Drawings().back());
    }
    // A two-point tool with both points picked.
    void Draw(UINT command, double in0, double y0, double in1, double y1)
    {
        Command(command);
        Click(X(in0), Y(y0));
        Move(X(in1), Y(y1));
        Click(X(in1), Y(y1));
    }
};

TEST_P(DrawingsNearLimitTest, WhatIsKeptIsWrittenAndReadBackWhole)
{
    const Steps& steps = std::get<0>(GetParam());
    char folder[MAX_PATH];
    ::GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "drawings-near-limit.clt";
    // A line well inside: there is always a drawing to write.
    Draw(ID_TOOL_LINE, 40, 38, 30, 38);
    {
        ViewMessageBoxes boxes;
        steps.run(*this);
        Key(VK_ESCAPE);
        doc->SetMode(MODE_IDLE);
        EXPECT_EQ(boxes.texts.size(), steps.refusal ? 1u : 0u) << (boxes.texts.empty() ? "" : boxes.texts.front());
        if (steps.refusal && boxes.texts.size() == 1) {
            const std::string expected = steps.refusal();
            if (expected.rfind("noun:", 0) == 0)
                EXPECT_TRUE(NamesAPointOutOfRange(boxes.texts[0], expected.substr(5)));
            else
                EXPECT_EQ(boxes.texts[0], expected);
        }
    }
    EXPECT_EQ(doc->GetCurrentTool(), nullptr) << "an unfinished drawing stayed";
    const std::vector<CMeasure*> kept = Drawings();
    std::vector<std::string> written;
    for (CMeasure* t : kept) {
        EXPECT_TRUE(t->HoldsStorablePoints(false)) << CMeasure::KindWord(t->GetType());
        written.push_back(Where(t));
    }

    ViewMessageBoxes boxes;
    {
        AnsweredFileDialog answer(path);
        doc->OnSaveToolsFile(view);
    }
    for (CMeasure* t : kept)
        doc->GetDatabase()->DeleteEntity(t, true);
    {
        AnsweredFileDialog answer(path);
        Command(ID_TOOLS_FILE_OPEN);
    }
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    std::vector<std::string> read;
    for (CMeasure* t : Drawings())
        read.push_back(Where(t));
    std::sort(written.begin(), written.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, written) << "the file did not open with every drawing where it was";
    ::DeleteFileA(path.c_str());
}

namespace {

using T = DrawingsNearLimitTest;

// The refusal that names a point of this kind of drawing past the limit.
std::function<std::string()> OutOfRange(const char* noun)
{
    return [noun] { return std::string("noun:") + noun; };
}

std::string NoMessage() { return std::string(); }

// Two points picked 10 and 5 m inside the limit, the second 30 m higher:
// held Shift squares the box to 30 m, its corner 20 m past the limit. The
// corner is refused and picked again without Shift.
Steps Squared(const char* name, UINT command, const char* noun)
{
    return {name, OutOfRange(noun), [command](T& t) {
                t.Command(command);
                t.Click(t.X(10), t.Y(5));
                {
                    HeldShift shift;
                    t.Move(t.X(5), t.Y(35));
                    t.Click(t.X(5), t.Y(35));
                }
                EXPECT_NE(t.doc->GetCurrentTool(), nullptr) << "the corner is picked again";
                t.Move(t.X(5), t.Y(35));
                t.Click(t.X(5), t.Y(35));
                EXPECT_EQ(t.doc->GetMode(), MODE_IDLE);
                ASSERT_EQ(t.Drawings().size(), 2u);
            }};
}

// A drawing from 20 m inside the limit (at y0) to 10 m inside (at y = 30
// for a box, y0 for a line), picked at (grab, grabY) and dragged whole 15 m
// towards the limit: refused and put back. Dragged 5 m, it is moved.
Steps MovedWhole(const char* name, UINT command, const char* noun, double y0, double grab, double grabY)
{
    return {name, OutOfRange(noun), [=](T& t) {
                const double y1 = command == ID_TOOL_RECTANGLE ? 30 : y0;
                t.Draw(command, 20, y0, 10, y1);
                CMeasure* drawing = t.Drawings().back();
                t.Click(t.X(grab), t.Y(grabY));
                ASSERT_EQ(t.doc->GetMode(), MODE_EDIT_TOOL_SELECT);
                t.DragFrom(t.X(grab), t.Y(grabY), t.X(grab - 15), t.Y(grabY));
                EXPECT_EQ(drawing->GetEndPoint(), t.At(10, y1)) << "put back";
                t.DragFrom(t.X(grab), t.Y(grabY), t.X(grab - 5), t.Y(grabY));
                EXPECT_EQ(drawing->GetEndPoint(), t.At(5, y1));
            }};
}

Steps Placed(const char* name, UINT command)
{
    return {name, nullptr, [command](T& t) {
                t.Draw(command, 10, 5, 0.5, 35);
                EXPECT_EQ(t.Drawings().size(), 2u);
            }};
}

const Steps kSteps[] = {
    Placed("MeasurePlaced", ID_TOOL_MEASURE),
    Placed("ArrowPlaced", ID_TOOL_ARROW),
    Placed("LinePlaced", ID_TOOL_LINE),
    Placed("RectanglePlaced", ID_TOOL_RECTANGLE),
    Placed("CirclePlaced", ID_TOOL_CIRCLE),
    Placed("AxesPlaced", ID_TOOL_AXIS),
    {"TextBoxPlaced", nullptr, [](T& t) {
         t.Command(ID_TOOL_TEXT_BOX);
         WhenShown answer([] {
             HWND dialog = ::FindWindowA(nullptr, "Add Text");
             ::SetWindowTextA(::GetDlgItem(dialog, 16145), "Crest");
             ::SendMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
         });
         t.Click(t.X(0.5), t.Y(10));
         EXPECT_EQ(t.Drawings().size(), 2u);
     }},
    Squared("RectangleSquared", ID_TOOL_RECTANGLE, "rectangle"),
    Squared("CircleSquared", ID_TOOL_CIRCLE, "circle"),
    Squared("AxesSquared", ID_TOOL_AXIS, "axes"),
    // The same corners typed in the prompt line (or pasted there).
    {"RectangleTypedAndSquared", OutOfRange("rectangle"), [](T& t) {
         t.Command(ID_TOOL_RECTANGLE);
         t.prompt.line.typed.push_back(t.At(10, 5));
         t.Key(VK_RETURN);
         {
             HeldShift shift;
             t.prompt.line.typed.push_back(t.At(5, 35));
             t.Key(VK_RETURN);
         }
         EXPECT_EQ(t.doc->GetMode(), MODE_RECTANGLE_SECOND);
         t.prompt.line.typed.push_back(t.At(5, 35));
         t.Key(VK_RETURN);   // the same corner, unsquared
         EXPECT_EQ(t.doc->GetMode(), MODE_IDLE);
         ASSERT_EQ(t.Drawings().size(), 2u);
         EXPECT_EQ(t.Drawings().back()->GetEndPoint(), t.At(5, 35));
     }},
    // The view's centre 10 m past the limit: the picture would be placed there.
    {"PictureAtACentrePastTheLimit", OutOfRange("picture"), [](T& t) {
         t.PutLimitAt(t.centre.x - t.side * 100);
         EXPECT_EQ(t.PlacePicture(), nullptr);
         EXPECT_EQ(t.Drawings().size(), 1u);
     }},
    // At its own size, the picture's far corner follows the zoom: zoomed out,
    // it lies past the limit while the picture's anchor does not.
    {"PictureAtItsOwnSizeZoomedOut", nullptr, [](T& t) {
         t.PutLimitAt(t.centre.x + t.side * 60);
         CToolImage* picture = t.PlacePicture();
         ASSERT_NE(picture, nullptr);
         picture->SetImageScaleStyle(CToolImage::kNaturalSize);
         CViewContext* vc = t.view->GetViewContext();
         const CVector2D extent = vc->GetWorldExtent();
         vc->SetWorldExtent(extent.x * 20, extent.y * 20);
         t.view->Invalidate(FALSE);
         t.view->UpdateWindow();
         const CPoint d0 = vc->WorldToDevice(picture->GetStartPoint());
         if (t.side > 0)
             EXPECT_GT(vc->DeviceToWorld(d0.x + 16, d0.y + 16).x, L) << "the zoom does not carry the corner past";
     }},
    MovedWhole("LineMovedPastTheLimit", ID_TOOL_LINE, "line", 20, 15, 20),
    MovedWhole("RectangleMovedPastTheLimit", ID_TOOL_RECTANGLE, "rectangle", 10, 20, 15),
    // Scale Picture with old B 8 pixels into the picture: the new points
    // put the picture's far corner past the limit.
    {"PictureScaledPastTheLimit", [] { return std::string(CToolImage::kScaledTooFar); }, [](T& t) {
         t.PutLimitAt(t.centre.x + t.side * 250);
         CToolImage* picture = t.PlacePicture();
         ASSERT_NE(picture, nullptr);
         t.view->UpdateWindow();
         const CPoint d0 = t.view->GetViewContext()->WorldToDevice(picture->GetStartPoint());
         const CVector2D p0 = picture->GetStartPoint(), p1 = picture->GetEndPoint();
         t.Click(d0.x + 8, d0.y + 8);
         ASSERT_EQ(t.doc->GetCurrentEntity(), picture);
         t.Command(ID_TOOL_SCALE_PICTURE);
         t.Click(d0.x + 2, d0.y + 2);
         t.Click(d0.x + 8, d0.y + 8);
         t.Click(d0.x + 2, d0.y + 2);
         const std::string ax = std::to_string(t.side > 0 ? L - 1 : -L + 0.1);
         const std::string bx = std::to_string(t.side > 0 ? L - 0.5 : -L + 0.6);
         WhenShown answer([&] {
             HWND dialog = ::FindWindowA(nullptr, "Scale Image");
             ::SetDlgItemTextA(dialog, IDC_SCALE_A_X, ax.c_str());
             ::SetDlgItemTextA(dialog, IDC_SCALE_A_Y, "10");
             ::SetDlgItemTextA(dialog, IDC_SCALE_B_X, bx.c_str());
             ::SetDlgItemTextA(dialog, IDC_SCALE_B_Y, "9.5");
             ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
         });
         t.Click(d0.x + 8, d0.y + 8);
         EXPECT_EQ(picture->GetStartPoint(), p0);
         EXPECT_EQ(picture->GetEndPoint(), p1);
     }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryWayADrawingIsStored, DrawingsNearLimitTest,
                         ::testing::Combine(::testing::ValuesIn(kSteps), ::testing::Values(1, -1)),
                         [](const ::testing::TestParamInfo<DrawingsNearLimitTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) > 0 ? "_NearPlus" : "_NearMinus");
                         });
