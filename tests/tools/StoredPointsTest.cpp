// A drawing keeps only points its tools file can hold. Every kind, made near
// the coordinate limit on either side, is storable exactly when the file
// written for it reads back: moved past the limit it is refused (the range
// message), moved back it is kept, and what it derives (a length
// dimension's line ends, a picture's far corner at its own size) counts as
// the file writes it. Placing with a held Shift, and typed values in the
// Format Tool dialog, keep the tool as it was when refused.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "framework/DataExchange.h"
#include "framework/Wnd.h"
#include "geometry/Constants.h"
#include "geometry/REGDatabase.h"
#include "res/dialogs-tools.h"
#include "support/OutOfRangeMessage.h"
#include "support/WhenShown.h"
#include "tests/framework/WindowTestSupport.h"
#include "tools/FormatToolDlg.h"
#include "tests/tools/DimensionFixtures.h"
#include "tools/ToolDimLength.h"
#include "tools/ToolFactory.h"
#include "tools/ToolImage.h"
#include "tools/ToolsFile.h"

namespace {

constexpr double L = COORDINATE_LIMIT;

std::string Picture(const char* name) { return std::string(CLASTOR_TEST_DATA) + "/images/" + name; }

// A point `inside` metres inside the limit on the side (+1 or -1) of x.
CVector2D Near(int side, double inside, double y) { return CVector2D(side * (L - inside), y); }

// A length dimension measuring v0 to v1 with its line through the pick.
std::unique_ptr<CToolDimLength> MakeDimension(CVector2D v0, CVector2D v1, CVector2D pick)
{
    auto tool = MakeLength(v0, v1, pick, 12101);
    tool->SetThirdPoint(pick);
    return tool;
}

// A picture as its tools file names it.
void LoadPicture(CToolImage& picture)
{
    EXPECT_TRUE(picture.LoadImageFile(true, Picture("quad.bmp").c_str()));
    picture.SetImageFileName("quad.bmp");
    picture.SetImagePathName(Picture("quad.bmp").c_str());
}

// Each kind as a tools file gives it, a few metres inside the limit.
std::unique_ptr<CMeasure> MakeNearLimit(int type, int side)
{
    std::unique_ptr<CMeasure> tool(CreateToolOfType(type));
    tool->SetStartPoint(Near(side, 3, 5));
    tool->SetEndPoint(Near(side, 8, 9));
    CVectorArray extra;
    switch (type) {
    case TOOL_TYPE_POLYLINE:
    case TOOL_TYPE_POLYGON:
    case TOOL_TYPE_PENCIL:
        extra.Add(Near(side, 6, 12));
        extra.Add(Near(side, 4, 2));
        tool->ApplyDimensionVertices(extra, false, false, 12101);
        break;
    case TOOL_TYPE_DIM_LENGTH:
        return MakeDimension(Near(side, 3, 5), Near(side, 8, 9), Near(side, 6, 4));
    case TOOL_TYPE_IMAGE:
        LoadPicture(*static_cast<CToolImage*>(tool.get()));
        break;
    default: break;   // an angle dimension keeps its second arm unplaced
    }
    return tool;
}

void Configure(CToolsFile& file)
{
    file.SetFilter("Clastor Tools File(*.clt)|*.clt|All Files (*.*)|*.*||");
    file.SetToolKindId(kToolKindId);
    file.SetRegistryBase(kToolRegistryBase);
}

// The tools file written for (a copy of) the tool.
std::string WrittenFor(const CMeasure& tool)
{
    CWnd view;
    CREGDatabase written;
    CMeasure* copy = CreateToolOfType(tool.GetType());
    copy->CopyFrom(tool);
    copy->SetOwnerView(&view);
    written.AddEntity(copy, false);
    CToolsFile out;
    Configure(out);
    out.SetDatabase(&written);
    return out.Write(&view);
}

// The messages reading the text gives, and how many drawings it reads.
int DrawingsRead(const std::string& text, std::vector<std::string>& messages)
{
    CWnd view;
    MessageBoxRecorder boxes;
    CREGDatabase read;
    CToolsFile in;
    Configure(in);
    in.SetDatabase(&read);
    CToolsTextReader reader(text);
    in.Read(reader, &view);
    messages = boxes.texts;
    return read.GetEntityCount();
}

// Whether the tools file written for the tool reads back with it, unasked.
bool ReadsBack(const CMeasure& tool)
{
    std::vector<std::string> messages;
    return DrawingsRead(WrittenFor(tool), messages) == 1 && messages.empty();
}

// What the user calls each kind in a message.
std::string Noun(int type)
{
    switch (type) {
    case TOOL_TYPE_MEASURE: return "measure";
    case TOOL_TYPE_ARROW: return "arrow";
    case TOOL_TYPE_TEXT_BOX: return "text box";
    case TOOL_TYPE_RECTANGLE: return "rectangle";
    case TOOL_TYPE_CIRCLE: return "circle";
    case TOOL_TYPE_LINE: return "line";
    case TOOL_TYPE_AXES: return "axes";
    case TOOL_TYPE_CONTOUR_LABELS: return "contour label";
    case TOOL_TYPE_IMAGE: return "picture";
    case TOOL_TYPE_DIM_LENGTH: return "length dimension";
    case TOOL_TYPE_DIM_ANGLE: return "angle dimension";
    case TOOL_TYPE_POLYLINE: return "polyline";
    case TOOL_TYPE_POLYGON: return "polygon";
    case TOOL_TYPE_PENCIL: return "pencil line";
    case TOOL_TYPE_WATER_LEVEL: return "water level";
    default: return "drawing";
    }
}

const int kKinds[] = {TOOL_TYPE_MEASURE, TOOL_TYPE_ARROW,    TOOL_TYPE_TEXT_BOX,       TOOL_TYPE_RECTANGLE,
                      TOOL_TYPE_CIRCLE,  TOOL_TYPE_LINE,     TOOL_TYPE_AXES,           TOOL_TYPE_CONTOUR_LABELS,
                      TOOL_TYPE_IMAGE,   TOOL_TYPE_DIM_LENGTH, TOOL_TYPE_DIM_ANGLE,    TOOL_TYPE_POLYLINE,
                      TOOL_TYPE_POLYGON, TOOL_TYPE_PENCIL,   TOOL_TYPE_WATER_LEVEL};

} // namespace

TEST(StoredPoints, EveryKindIsKeptExactlyWhenItsFileReadsBack)
{
    for (int side : {1, -1}) {
        for (int type : kKinds) {
            SCOPED_TRACE(std::string(CMeasure::KindWord(type)) + (side > 0 ? " near +1e9" : " near -1e9"));
            struct Move {
                double dx;
                bool kept;
            } moves[] = {{0, true}, {side * 5.0, false}, {-side * 5.0, true}};
            for (const Move& m : moves) {
                std::unique_ptr<CMeasure> tool = MakeNearLimit(type, side);
                tool->MoveBy(m.dx, 0);
                MessageBoxRecorder boxes;
                EXPECT_EQ(tool->HoldsStorablePoints(), m.kept) << "moved by " << m.dx;
                if (m.kept)
                    EXPECT_TRUE(boxes.texts.empty());
                else {
                    EXPECT_EQ(boxes.texts.size(), 1u);
                    if (!boxes.texts.empty()) {
                        EXPECT_TRUE(NamesAPointOutOfRange(boxes.texts[0], Noun(type)));
                    }
                }
                EXPECT_EQ(ReadsBack(*tool), m.kept) << "moved by " << m.dx;
            }
        }
    }
}

// Points a kind derives from placed ones count as the file writes them: a
// length dimension's line end beside a measured point just inside the
// limit lies past it, and that file would be refused.
TEST(StoredPoints, DerivedPointsCountAsTheFileWritesThem)
{
    // Measured from 1.5 m inside the limit, its line 3 m off towards it.
    auto dimension = MakeDimension(CVector2D(L - 1.5, 0), CVector2D(L - 11, 20), CVector2D(L - 3, 10));
    for (int i : {0, 1, 3})
        ASSERT_LE(dimension->GetVertexPoint(i).x, L) << i;
    MessageBoxRecorder boxes;
    EXPECT_FALSE(dimension->HoldsStorablePoints());
    EXPECT_FALSE(ReadsBack(*dimension));
    // A file that gives that line end inside the limit all the same (written
    // by hand, or by another program) is refused too: the next paint would
    // put the end past the limit, and the next save would write it there.
    std::string text = WrittenFor(*dimension);
    const std::string past = FormatToolNumber(dimension->GetVertexPoint(4).x);
    ASSERT_NE(text.find(past), std::string::npos);
    text.replace(text.find(past), past.size(), "999999999");
    std::vector<std::string> messages;
    EXPECT_EQ(DrawingsRead(text, messages), 0);
    EXPECT_EQ(messages, std::vector<std::string>{CToolsFile::kMessageVersion});

    // A picture at its own size: its far corner follows the zoom and may lie
    // past the limit while the picture itself does not. It is kept at the
    // limit and the file reads back.
    CToolImage picture;
    LoadPicture(picture);
    picture.SetImageScaleStyle(CToolImage::kNaturalSize);
    picture.SetStartPoint(CVector2D(L - 2, -L + 3));
    picture.SetEndPoint(CVector2D(L + 14, -L - 13));
    EXPECT_TRUE(picture.HoldsStorablePoints());
    EXPECT_EQ(picture.GetEndPoint().x, L);
    EXPECT_EQ(picture.GetEndPoint().y, -L);
    EXPECT_TRUE(ReadsBack(picture));
    // Stretched, the corner is the picture's own: past the limit it is refused.
    picture.SetImageScaleStyle(CToolImage::kStretched);
    picture.SetEndPoint(CVector2D(L + 14, -L - 13));
    EXPECT_FALSE(picture.HoldsStorablePoints());
}

// A held Shift squares the box on its larger side: placed so near the limit
// that the square's corner lies past it, the tool is refused with the range
// message, which names the corner, and left as it was (still following the
// mouse, Shift held).
TEST(StoredPoints, ASquareCornerPastTheLimitIsNotPlaced)
{
    for (int type : {TOOL_TYPE_RECTANGLE, TOOL_TYPE_CIRCLE, TOOL_TYPE_AXES}) {
        SCOPED_TRACE(CMeasure::KindWord(type));
        std::unique_ptr<CMeasure> tool(CreateToolOfType(type));
        tool->SetStartPoint(CVector2D(999999990, 10));
        tool->SetEndPoint(CVector2D(999999995, 40));
        tool->SetShiftConstrain(true);
        tool->SetIsCircle(true);
        {
            MessageBoxRecorder boxes;
            EXPECT_FALSE(tool->Place());
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_TRUE(NamesAPointOutOfRange(boxes.texts[0], Noun(type)));
            EXPECT_NE(boxes.texts[0].find("x = 1000000020"), std::string::npos) << boxes.texts[0];
        }
        EXPECT_EQ(tool->GetEndPoint(), CVector2D(999999995, 40));
        EXPECT_EQ(tool->GetVertexPoint(3), CVector2D(999999995, 10));
        EXPECT_TRUE(tool->GetShiftConstrain());
        EXPECT_TRUE(tool->GetIsCircle());

        // Moved to where the square fits, it is placed square.
        tool->SetEndPoint(CVector2D(999999993, 13));
        MessageBoxRecorder boxes;
        EXPECT_TRUE(tool->Place());
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(tool->GetEndPoint(), CVector2D(999999993, 13));
        EXPECT_FALSE(tool->GetShiftConstrain());
        EXPECT_TRUE(ReadsBack(*tool));
    }
}

// A Head typed within the limit can carry a point the tool derives past
// it: OK and Apply refuse, naming the point, the dialog stays, and
// the tool keeps what it had.
TEST(StoredPoints, TypedValuesThatCarryAPointPastTheLimitAreRefused)
{
    // Measured along x = L - 11, its line 8 m off towards the limit.
    auto dimension = MakeDimension(CVector2D(L - 11, 0), CVector2D(L - 11, 20), CVector2D(L - 3, 10));
    ASSERT_TRUE(dimension->HoldsStorablePoints(false));
    CVectorArray before;
    dimension->GetPointArray(before);

    CREGDatabase db;
    CFormatToolDlg dialog;
    dialog.SetTool(dimension.get());
    dialog.SetDocument(nullptr, &db);
    MessageBoxRecorder boxes;
    bool stayed = false;
    WhenShown when([&] {
        HWND d = ::FindWindowA(nullptr, "Format Tool");
        // The first measured point 1.5 m inside the limit: the line's end
        // beside it lies past.
        ::SetDlgItemTextA(d, IDC_FT_HEAD_X, "999999998.5");
        ::SendMessageA(::GetDlgItem(d, IDC_FT_APPLY), BM_CLICK, 0, 0);
        ::SendMessageA(::GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
        stayed = ::IsWindow(d) && ::IsWindowVisible(d);
        ::SendMessageA(::GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(boxes.texts.size(), 2u);
    for (const std::string& text : boxes.texts)
        EXPECT_TRUE(NamesAPointOutOfRange(text, "length dimension"));
    for (int i = 0; i < dimension->GetVertexCount(); ++i)
        EXPECT_EQ(dimension->GetVertexPoint(i), before[i]) << i;
}
