// A point clicked past the coordinate limit is refused with a message that
// names the clicked coordinate past the limit, as the user would write it,
// in every mode that takes a click; nothing was typed, so it asks for no
// number. A corner worked out from the user's points (a square's) is said
// with the digits of those points, not to its last binary digit.
#include "tests/view/SlopeViewTestSupport.h"

#include <functional>
#include <string>

#include "geometry/Constants.h"
#include "model/InteractionModes.h"
#include "model/SlopeViewServices.h"
#include "res/resource.h"
#include "tests/support/InstalledTools.h"
#include "tools/Measure.h"

namespace {

constexpr double L = COORDINATE_LIMIT;

// Define Initial Conditions answered with OK, should a seeder get that far.
struct AcceptedSeeders : CSlopeViewServices {
    AcceptedSeeders() { previous = InstallSlopeViewServices(this); }
    ~AcceptedSeeders() override { InstallSlopeViewServices(previous); }
    INT_PTR RunInitialConditions(CInitialConditionsData&) override { return IDOK; }
    CSlopeViewServices* previous = nullptr;
};

}  // namespace

class ClickedPointMessageTest : public SlopeViewTest
{
protected:
    InstalledTools tools;  // before the document, which makes its marker through them
    InstalledPromptLine prompt;
    AcceptedSeeders seeders;

    void Command(UINT id) { view->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Maps the view so that device (600, 400) shows the world point p.
    void ShowAt(const CVector2D& p) { view->GetViewContext()->SetWorldOrigin(p.x - 60, p.y + 40); }
};

TEST_F(ClickedPointMessageTest, NamesTheClickedCoordinatePastTheLimitInEveryMode)
{
    const struct {
        CVector2D clicked;
        const char* where;
    } points[] = {
        {{L + 0.5, 20}, "x = 1000000000.5"},
        {{-L - 0.25, -20}, "x = -1000000000.25"},
        {{30, L + 0.125}, "y = 1000000000.125"},
        {{L + 2, -L - 7.5}, "x = 1000000002, y = -1000000007.5"},
    };
    const struct {
        const char* mode;
        std::function<void()> enter;
    } modes[] = {
        {"slope vertex", [this] { doc->BeginDefineSlope(); }},
        {"point seeder", [this] { Command(ID_ADD_POINT_SEEDER); }},
        {"line seeder", [this] { Command(ID_ADD_LINE_SEEDER); }},
        {"collector", [this] { Command(ID_ADD_DATA_COLLECTOR); }},
        {"rectangle", [this] { Command(ID_TOOL_RECTANGLE); }},
        {"circle", [this] { Command(ID_TOOL_CIRCLE); }},
        {"line", [this] { Command(ID_TOOL_LINE); }},
        {"measure", [this] { Command(ID_TOOL_MEASURE); }},
        {"arrow", [this] { Command(ID_TOOL_ARROW); }},
        {"axes", [this] { Command(ID_TOOL_AXIS); }},
        {"text box", [this] { Command(ID_TOOL_TEXT_BOX); }},
    };
    for (const auto& m : modes)
        for (const auto& p : points) {
            ShowAt(p.clicked);
            m.enter();
            const int mode = doc->GetMode();
            ViewMessageBoxes boxes;
            Click(600, 400);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{std::string("The point clicked lies past the limit at ") +
                                                            p.where +
                                                            ": points must lie from -1000000000 to 1000000000 in x "
                                                            "and y."})
                << m.mode << " at " << p.where;
            EXPECT_EQ(doc->GetMode(), mode) << m.mode << ": the point is to be picked again";
            Key(VK_ESCAPE);
            doc->SetMode(MODE_IDLE);
        }
}

// The corners typed, (L - 5, 2.3) and (L - 4, 15.926): Shift squares the box
// to 13.626 m, its corner at x = 1000000008.626, past the limit, and at
// y = 2.3 + (15.926 - 2.3), which is 15.926000000000002 in binary.
TEST_F(ClickedPointMessageTest, ASquaredCornerIsSaidWithTheDigitsOfThePointsGiven)
{
    ShowAt({L - 10, 20});
    Command(ID_TOOL_RECTANGLE);
    prompt.line.typed.push_back(CVector2D(L - 5, 2.3));
    Key(VK_RETURN);
    ViewMessageBoxes boxes;
    {
        HeldShift shift;
        prompt.line.typed.push_back(CVector2D(L - 4, 15.926));
        Key(VK_RETURN);
    }
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"The rectangle would reach x = 1000000008.626, y = 15.926: a "
                                                    "drawing's points must lie from -1000000000 to 1000000000 in x "
                                                    "and y, so it is not put there."});
    EXPECT_EQ(doc->GetMode(), MODE_RECTANGLE_SECOND);
}
