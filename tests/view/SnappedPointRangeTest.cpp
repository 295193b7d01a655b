// The point stored is the point checked. With grid snap on (a grid of 0.7,
// ten pixels a metre), the cursor at x = 999,999,999.975 snaps to the grid
// node 1,000,000,000.3, past the coordinate limit: every mode that takes a
// snapped point refuses it, saying the clicked point's coordinate past the
// limit as the user would write it (nothing was typed, so it asks for no
// number), and stores nothing past the limit. Away from the limit the same
// steps store the snapped node itself.
#include "tests/view/SlopeViewTestSupport.h"

#include <cmath>
#include <functional>

#include "geometry/Constants.h"
#include "model/InteractionModes.h"
#include "model/SlopeViewServices.h"
#include "res/resource.h"
#include "tests/support/InstalledTools.h"
#include "tests/support/OutOfRangeMessage.h"
#include "tests/support/WhenShown.h"
#include "tools/Measure.h"

class SnappedPointRangeTest;

namespace {

// Define Initial Conditions answered with OK.
struct AcceptedSeeders : CSlopeViewServices {
    AcceptedSeeders() { previous = InstallSlopeViewServices(this); }
    ~AcceptedSeeders() override { InstallSlopeViewServices(previous); }
    INT_PTR RunInitialConditions(CInitialConditionsData& d) override
    {
        d.massMean = 100.0;
        return IDOK;
    }
    CSlopeViewServices* previous = nullptr;
};

struct SnappingMode {
    const char* name;
    // The steps, ending with the point taken at device x = `x` (y = 400).
    std::function<void(SnappedPointRangeTest&, int x)> take;
    // Every point the steps stored in the model or the drawings.
    std::function<std::vector<CVector2D>(SnappedPointRangeTest&)> stored;
};

void PrintTo(const SnappingMode& mode, std::ostream* os) { *os << mode.name; }

constexpr int kNearLimit = 1000;  // world x 999,999,999.975: its grid node lies past the limit
constexpr int kAway = 950;        // world x 999,999,994.975
constexpr int kRow = 400;

}  // namespace

class SnappedPointRangeTest : public SlopeViewTest, public ::testing::WithParamInterface<SnappingMode>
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
    AcceptedSeeders seeders;

    void SetUp() override
    {
        SlopeViewTest::SetUp();
        // Device x 1000 is world x 999,999,999.975.
        CViewContext* vc = view->GetViewContext();
        vc->SetWorldOrigin(COORDINATE_LIMIT - 100.025, worldTop);
        CREGDatabase* db = doc->GetDatabase();
        db->SetGridSpacing(0.7, 0.7);
        db->SetGridState(GRID_SHOW);
        db->SetSnapMode(SNAP_GRID);
    }

    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    CVector2D Snapped(int x, int y) { return doc->GetDatabase()->SnapToGrid(x, y, view->GetViewContext()); }

    std::vector<CVector2D> Vertices(CEntity* e)
    {
        std::vector<CVector2D> out;
        if (auto* line = dynamic_cast<CPolyLine*>(e))
            for (int i = 0; i < line->GetVertexCount(); ++i)
                out.push_back(line->GetVertexPoint(i));
        if (auto* line = dynamic_cast<CTalusimBarrier*>(e))
            out = {line->GetStartPoint(), line->GetEndPoint()};
        return out;
    }
    std::vector<CVector2D> VerticesOfKind(int kind, int category)
    {
        std::vector<CVector2D> out;
        for (CEntity* e : CollectEntities(*doc->GetDatabase(), category, kind, ID_ANY_GROUP)) {
            const std::vector<CVector2D> v = Vertices(e);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    std::vector<CVector2D> Drawings()
    {
        std::vector<CVector2D> out;
        CREGDatabase* db = doc->GetDatabase();
        for (int i = 0; i < db->GetEntityCount(); ++i)
            if (auto* tool = dynamic_cast<CMeasure*>(db->GetEntityAt(i)); tool != nullptr && tool->GetGroupId() != 0) {
                const std::vector<CVector2D> v = Vertices(tool);
                out.insert(out.end(), v.begin(), v.end());
            }
        return out;
    }
};

TEST_P(SnappedPointRangeTest, StoresOnlyTheCheckedSnappedPoint)
{
    const SnappingMode& mode = GetParam();
    ASSERT_GT(Snapped(kNearLimit, kRow).x, COORDINATE_LIMIT) << "the fixture's node is not past the limit";
    ASSERT_LE(view->GetViewContext()->DeviceToWorld(kNearLimit, kRow).x, COORDINATE_LIMIT);
    {
        ViewMessageBoxes boxes;
        mode.take(*this, kNearLimit);
        ASSERT_FALSE(boxes.texts.empty()) << "refused without a word";
        // A clicked point names its x past the limit (its y, 400 pixels
        // down, is in range); a drawing dragged past the limit names its point.
        if (std::string(mode.name) == "DragToolHandle")
            EXPECT_TRUE(NamesAPointOutOfRange(boxes.texts.back(), "line"));
        else
            EXPECT_EQ(boxes.texts.back(), "The point clicked lies past the limit at x = 1000000000.3: points must "
                                          "lie from -1000000000 to 1000000000 in x and y.");
        // What the mode leaves behind once it is over.
        Key(VK_ESCAPE);
        doc->SetMode(MODE_IDLE);
        for (const CVector2D& p : mode.stored(*this)) {
            EXPECT_LE(std::fabs(p.x), COORDINATE_LIMIT) << "stored past the limit";
            EXPECT_LE(std::fabs(p.y), COORDINATE_LIMIT);
        }
    }
    TearDown();
    SetUp();

    ViewMessageBoxes boxes;
    mode.take(*this, kAway);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    Key(VK_ESCAPE);
    doc->SetMode(MODE_IDLE);
    const CVector2D node = Snapped(kAway, kRow);
    bool found = false;
    for (const CVector2D& p : mode.stored(*this))
        found = found || (p.x == node.x && p.y == node.y);
    EXPECT_TRUE(found) << "the snapped node (" << node.x << ", " << node.y << ") is not what was stored";
}

namespace {

using T = SnappedPointRangeTest;

std::vector<CVector2D> SlopeVertices(T& t) { return t.Vertices(t.doc->GetSlope()); }
std::vector<CVector2D> PlacedSeeders(T& t) { return t.VerticesOfKind(KIND_SEEDER, CAT_PLACED); }
std::vector<CVector2D> PlacedLines(T& t) { return t.VerticesOfKind(KIND_BARRIER, CAT_PLACED); }
std::vector<CVector2D> Drawings(T& t) { return t.Drawings(); }

// A two-point tool's first point taken at x, then its second inside.
std::function<void(T&, int)> FirstPointOf(UINT command)
{
    return [command](T& t, int x) {
        t.Command(command);
        t.Click(x, kRow);
        t.Click(900, 300);
    };
}
// A two-point tool's first point taken inside, then its second at x.
std::function<void(T&, int)> SecondPointOf(UINT command)
{
    return [command](T& t, int x) {
        t.Command(command);
        t.Click(900, 300);
        t.Click(x, kRow);
    };
}

const SnappingMode kModes[] = {
    {"DefineSlope", [](T& t, int x) {
         t.doc->BeginDefineSlope();
         t.Click(900, 300);
         t.Click(x, kRow);
         t.Key(VK_RETURN);
     }, SlopeVertices},
    {"MoveSlopeVertex", [](T& t, int x) {
         t.doc->BeginDefineSlope();
         t.Click(900, 300);
         t.Click(920, kRow);
         t.Key(VK_RETURN);
         t.Command(ID_MOVE_VERTICES);
         t.Drag(910, 390, 930, 410);
         t.Key(VK_RETURN);
         t.Click(920, kRow);
         t.Click(x, kRow);
     }, SlopeVertices},
    {"AddPointSeeder", [](T& t, int x) {
         t.Command(ID_ADD_POINT_SEEDER);
         t.Click(x, kRow);
     }, PlacedSeeders},
    {"AddLineSeeder", [](T& t, int x) {
         t.Command(ID_ADD_LINE_SEEDER);
         t.Click(900, 300);
         t.Click(x, kRow);
         t.Key(VK_RETURN);
     }, PlacedSeeders},
    {"AddCollector", [](T& t, int x) {
         t.Command(ID_ADD_DATA_COLLECTOR);
         t.Click(900, 300);
         t.Click(x, kRow);
     }, PlacedLines},
    {"MoveCollector", [](T& t, int x) {
         t.Command(ID_ADD_DATA_COLLECTOR);
         t.Click(900, kRow);
         t.Click(900, 500);
         t.Command(ID_MOVE_DATA_COLLECTOR);
         t.Click(900, 450);
         t.Key(VK_RETURN);
         t.Click(900, kRow);
         t.Click(x, kRow);
     }, PlacedLines},
    {"LineFirstPoint", FirstPointOf(ID_TOOL_LINE), Drawings},
    {"RectangleFirstCorner", FirstPointOf(ID_TOOL_RECTANGLE), Drawings},
    {"CircleFirstPoint", FirstPointOf(ID_TOOL_CIRCLE), Drawings},
    {"MeasureFirstPoint", FirstPointOf(ID_TOOL_MEASURE), Drawings},
    {"ArrowSecondPoint", SecondPointOf(ID_TOOL_ARROW), Drawings},
    {"AxesSecondPoint", SecondPointOf(ID_TOOL_AXIS), Drawings},
    {"RectangleSecondCorner", SecondPointOf(ID_TOOL_RECTANGLE), Drawings},
    // Refused before the text is asked for; inside, the text goes in.
    {"TextBox", [](T& t, int x) {
         t.Command(ID_TOOL_TEXT_BOX);
         WhenShown answer([] {
             HWND dialog = ::FindWindowA(nullptr, "Add Text");
             ::SetWindowTextA(::GetDlgItem(dialog, 16145), "Crest");
             ::SendMessageA(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
         });
         t.Click(x, kRow);
     }, Drawings},
    // A line from (900, 400) to (940, 400), picked, its end handle dragged.
    {"DragToolHandle", [](T& t, int x) {
         t.Command(ID_TOOL_LINE);
         t.Click(900, kRow);
         t.Click(940, kRow);
         t.Click(920, kRow);
         t.Drag(940, kRow, x, kRow);
     }, Drawings},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EverySnappingMode, SnappedPointRangeTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<SnappingMode>& info) { return info.param.name; });
