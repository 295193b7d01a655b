// The Format Tool dialog as a user works it: controls enabled by the tool's
// kind, the check boxes that clear each other, Apply, OK, Cancel (which puts
// everything back, the font included), Default and the limits of the values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "geometry/REGDatabase.h"
#include "res/dialogs-tools.h"
#include "support/WhenShown.h"
#include "tools/FormatToolDlg.h"
#include "tools/ToolRectangle.h"

namespace {

// Records each message box text and answers it with answer, IDYES unless a test changes it. The
// hook is a plain function, so its state is static and shared. Each constructor clears it and
// installs the hook, and the destructor puts back the hook that was there before.
struct Answers {
    static inline std::vector<std::string> texts;
    static inline int answer = IDYES;
    static int Hook(LPCSTR text, UINT)
    {
        texts.emplace_back(text != nullptr ? text : "");
        return answer;
    }
    Answers()
    {
        texts.clear();
        answer = IDYES;
        previous = AfxSetMessageBoxHook(&Hook);
    }
    ~Answers() { AfxSetMessageBoxHook(previous); }
    AfxMessageBoxHook previous = nullptr;
};

// Every helper finds the dialog by its title, so they work only while it shows. Otherwise Item
// gets a null window.
HWND Dialog() { return ::FindWindowA(nullptr, "Format Tool"); }
HWND Item(int id) { return ::GetDlgItem(Dialog(), id); }
bool Enabled(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }
bool Checked(int id) { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// BM_CLICK acts as a user's click, so the dialog's handlers run.
void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }
void Type(int id, const char* text) { ::SetWindowTextA(Item(id), text); }
// CB_SETCURSEL sends no CBN_SELCHANGE, so the choice counts only where the dialog reads the
// selection itself, as on Apply or OK.
void Choose(int id, int index) { ::SendMessageA(Item(id), CB_SETCURSEL, index, 0); }

// Runs the dialog on a tool; the action plays the user while it shows.
INT_PTR RunDialog(CMeasure& tool, std::function<void()> action)
{
    CREGDatabase db;
    CFormatToolDlg dialog;
    dialog.SetTool(&tool);
    dialog.SetDocument(nullptr, &db);
    WhenShown when(std::move(action));
    return dialog.DoModal();
}

} // namespace

TEST(FormatToolDlg, ControlsFollowTheKind)
{
    // seen proves the action ran on a shown dialog, not merely that its checks passed. Alpha
    // clears Transparent when clicked.
    CMeasure image;   // a kind with the image options and no line style
    image.SetCanImageOptions(true);
    image.SetCanLineWeight(false);
    image.SetCanLineColour(false);
    bool seen = false;
    RunDialog(image, [&] {
        seen = Dialog() != nullptr;
        EXPECT_FALSE(Enabled(IDC_FT_WEIGHT));
        EXPECT_FALSE(Enabled(IDC_FT_LINE_COLOUR));
        EXPECT_FALSE(Enabled(IDC_FT_LINE_GROUP));
        EXPECT_TRUE(Enabled(IDC_FT_IMAGE_GROUP));
        EXPECT_TRUE(Enabled(IDC_FT_TRANSPARENT));
        EXPECT_FALSE(Enabled(IDC_FT_TRANSPARENT_COLOUR)) << "until Transparent is checked";
        Click(IDC_FT_TRANSPARENT);
        EXPECT_TRUE(Enabled(IDC_FT_TRANSPARENT_COLOUR));
        Click(IDC_FT_ALPHA);
        EXPECT_FALSE(Checked(IDC_FT_TRANSPARENT));
        EXPECT_TRUE(Enabled(IDC_FT_ALPHA_PERCENT));
        Click(IDCANCEL);
    });
    EXPECT_TRUE(seen);

    CToolRectangle box;
    RunDialog(box, [&] {
        EXPECT_TRUE(Enabled(IDC_FT_WEIGHT));
        EXPECT_TRUE(Enabled(IDC_FT_FILL));
        EXPECT_FALSE(Enabled(IDC_FT_IMAGE_GROUP));
        EXPECT_FALSE(Enabled(IDC_FT_AT_HEAD)) << "a box has no arrows";
        EXPECT_FALSE(Enabled(IDC_FT_HATCH_LIST)) << "until Hatch is checked";
        EXPECT_FALSE(Enabled(IDC_FT_FONT));
        Click(IDCANCEL);
    });
}

TEST(FormatToolDlg, CheckBoxesClearEachOther)
{
    CToolCircle circle;
    RunDialog(circle, [&] {
        // Fill, Hatch and Arc clear each other, and each greys the controls of the others. OK
        // applies only Arc.
        Click(IDC_FT_FILL);
        EXPECT_TRUE(Enabled(IDC_FT_FILL_COLOUR));
        Click(IDC_FT_HATCH);
        EXPECT_FALSE(Checked(IDC_FT_FILL));
        EXPECT_TRUE(Checked(IDC_FT_HATCH));
        EXPECT_TRUE(Enabled(IDC_FT_HATCH_LIST));
        Click(IDC_FT_ARC);
        EXPECT_FALSE(Checked(IDC_FT_FILL));
        EXPECT_FALSE(Checked(IDC_FT_HATCH));
        EXPECT_FALSE(Enabled(IDC_FT_FILL_COLOUR));
        EXPECT_FALSE(Enabled(IDC_FT_HATCH_LIST));
        EXPECT_TRUE(Enabled(IDC_FT_ARC_FROM));
        Click(IDOK);
    });
    EXPECT_TRUE(circle.GetIsArc());
    EXPECT_FALSE(circle.GetIsFilled());
    EXPECT_FALSE(circle.GetIsHatchedInterior());
}

TEST(FormatToolDlg, OkTakesTheValues)
{
    CToolRectangle box;
    box.SetStartPoint(CVector2D(1, 2));
    box.SetEndPoint(CVector2D(3, 4));
    box.SetIsAxisSpacing(true);   // the coordinate radios go with custom spacing
    const INT_PTR result = RunDialog(box, [&] {
        Type(IDC_FT_HEAD_X, "-7.25");
        Type(IDC_FT_TAIL_Y, "12");
        // Index 9 gives weight 10, so the list starts at weight 1.
        Choose(IDC_FT_WEIGHT, 9);   // "10"
        Click(IDC_FT_HATCH);
        Choose(IDC_FT_HATCH_LIST, 4);
        Click(IDC_FT_LOCAL);
        Click(IDC_FT_LOCK);
        Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(box.GetStartPoint().x, -7.25);
    EXPECT_EQ(box.GetEndPoint().y, 12.0);
    EXPECT_EQ(box.GetLineWeight(), 10);
    EXPECT_TRUE(box.GetIsHatchedInterior());
    EXPECT_EQ(box.GetHatchStyleIndex(), 4);
    EXPECT_FALSE(box.GetAxisGlobalCoords());
    EXPECT_TRUE(box.GetMoveLocked());
    // A second run on the same tool switches to global coordinates, and OK keeps the switch.
    RunDialog(box, [&] {
        Click(IDC_FT_GLOBAL);
        Click(IDOK);
    });
    EXPECT_TRUE(box.GetAxisGlobalCoords());
}

TEST(FormatToolDlg, CancelAfterApplyAndFontPutsEverythingBack)
{
    CToolRectangle box;
    box.SetStartPoint(CVector2D(1, 2));
    box.SetEndPoint(CVector2D(3, 4));
    box.SetCanFont(true);
    // The hook answers the font dialog with Courier New, bold, at 240. iPointSize is in tenths of
    // a point, so the tool reads size 24.
    AfxSetCommonDialogHook([](CCommonDialog* dialog) -> INT_PTR {
        auto* font = static_cast<CFontDialog*>(dialog);
        strcpy(font->m_lf.lfFaceName, "Courier New");
        font->m_lf.lfWeight = FW_BOLD;
        font->m_cf.iPointSize = 240;
        return IDOK;
    });
    RunDialog(box, [&] {
        Type(IDC_FT_HEAD_X, "50");
        Type(IDC_FT_TAIL_X, "60");
        Choose(IDC_FT_WEIGHT, 4);
        Click(IDC_FT_FILL);
        // Apply writes to the tool at once, index 4 giving weight 5. Cancel must then restore the
        // points, weight 1, no fill, and the font of size 10 in Arial.
        Click(IDC_FT_APPLY);
        EXPECT_EQ(box.GetStartPoint().x, 50.0);
        EXPECT_EQ(box.GetLineWeight(), 5);
        EXPECT_TRUE(box.GetIsFilled());
        Click(IDC_FT_FONT);
        int size = 0;
        LOGFONTA font{};
        box.GetFont(size, font);
        EXPECT_EQ(size, 24);
        Click(IDCANCEL);
    });
    // Cleared so that later tests get no answered font dialog.
    AfxSetCommonDialogHook(nullptr);
    EXPECT_EQ(box.GetStartPoint().x, 1.0);
    EXPECT_EQ(box.GetEndPoint().x, 3.0);
    EXPECT_EQ(box.GetLineWeight(), 1);
    EXPECT_FALSE(box.GetIsFilled());
    int size = 0;
    LOGFONTA font{};
    box.GetFont(size, font);
    EXPECT_EQ(size, 10);
    EXPECT_STREQ(font.lfFaceName, "Arial");
}

TEST(FormatToolDlg, ValuesOutsideTheirLimitsAreRefused)
{
    Answers answers;
    CToolCircle circle;
    RunDialog(circle, [&] {
        // 400 is refused with one message on Apply, and nothing reaches the tool. OK with the same
        // value is refused too and leaves the dialog open. Only 270 lets OK close it.
        Click(IDC_FT_ARC);
        Type(IDC_FT_ARC_TO, "400");
        Click(IDC_FT_APPLY);
        EXPECT_EQ(answers.texts.size(), 1u);
        EXPECT_FALSE(circle.GetIsArc()) << "nothing is applied";
        Click(IDOK);
        EXPECT_NE(Dialog(), nullptr) << "OK keeps the dialog open";
        Type(IDC_FT_ARC_TO, "270");
        Click(IDOK);
    });
    double from = 0, to = 0;
    circle.GetArcAngles(from, to);
    EXPECT_EQ(to, 270.0);
    EXPECT_TRUE(circle.GetIsArc());
}

TEST(FormatToolDlg, GreyedValuesFromAFileDoNotStopTheRestBeingApplied)
{
    // Values the edits' limits refuse, as a tools file or the registry may
    // hold them, in edits the user cannot reach: OK applies the rest and
    // keeps them as they came. (Arc angles are held to the edits' range on
    // their way into the tool: greyed, they stay as they were.)
    Answers answers;
    CToolCircle circle;  // arc off: the angle edits are greyed
    circle.SetArcAngles(10.0, 20.0);
    CMeasure image;      // alpha-blend off: the percent edit is greyed
    image.SetCanImageOptions(true);
    image.SetAlphaPercent(100);
    // Each case checks that the named edit is greyed, then changes only the lock. OK must apply it
    // without a message and leave the greyed values as they were.
    struct Case {
        CMeasure* tool;
        int greyed;
    } cases[] = {{&circle, IDC_FT_ARC_TO}, {&image, IDC_FT_ALPHA_PERCENT}};
    for (const Case& c : cases) {
        bool greyed = false;
        const INT_PTR result = RunDialog(*c.tool, [&] {
            greyed = !Enabled(c.greyed);
            Click(IDC_FT_LOCK);
            Click(IDOK);
        });
        EXPECT_TRUE(greyed);
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(c.tool->GetMoveLocked());
    }
    EXPECT_TRUE(answers.texts.empty());
    double from = 0, to = 0;
    circle.GetArcAngles(from, to);
    EXPECT_EQ(from, 10.0);
    EXPECT_EQ(to, 20.0);
    EXPECT_FALSE(circle.GetIsArc());
    EXPECT_EQ(image.GetAlphaPercent(), 100);
}

TEST(FormatToolDlg, DefaultKeepsTheStyleForNewToolsOfTheKind)
{
    // The test key is removed before and after, so each run starts with no stored style.
    const char* base = "Software\\Brevantics\\ClastorTests\\FormatTool\\";
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Brevantics\\ClastorTests");
    Answers answers;
    CToolRectangle box;
    box.SetRegistryBase(base);
    RunDialog(box, [&] {
        // Index 6 gives weight 7. Default asks once, answered IDYES, and stores the style under
        // base, where a fresh rectangle reads it back.
        Choose(IDC_FT_WEIGHT, 6);
        Click(IDC_FT_DEFAULT);
        Click(IDOK);
    });
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "Apply the current style to all new Rectangles ?");
    CToolRectangle fresh;
    fresh.SetRegistryBase(base);
    fresh.LoadStyleFromRegistry();
    EXPECT_EQ(fresh.GetLineWeight(), 7);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Brevantics\\ClastorTests");

    // PluralOf must give each question's text exactly, including whether a space comes before the
    // question mark. Two types give an empty string.
    struct Case {
        int type;
        const char* plural;
    } cases[] = {{12050, "Measures?"}, {12051, "Arrows ?"},        {12052, "Text Boxes?"},
                 {12053, "Rectangles ?"}, {12054, "Circles ?"},     {12055, "Lines ?"},
                 {12056, "Axes ?"},     {12057, "Contour Labels ?"}, {12058, "Images ?"},
                 {12060, ""},           {12063, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(CFormatToolDlg::PluralOf(c.type), c.plural) << c.type;
}

// What the dialog shows reads back as exactly what the tool holds: OK on an
// untouched tool leaves every coordinate and real as it was, to the bit.
TEST(FormatToolDlg, OkOnAnUntouchedToolChangesNoBit)
{
    Answers answers;
    CToolCircle circle;
    // 0.1 + 0.2 is shown with 17 significant digits, enough to read back any double unchanged.
    // 359.99999999999994 is the largest double below 360.
    const CVector2D head(512345.6789012345, 0.1 + 0.2), tail(1.0 / 3.0, -2.0 / 7.0);
    circle.SetStartPoint(head);
    circle.SetEndPoint(tail);
    circle.SetIsArc(true);
    circle.SetArcAngles(1.0 / 7.0, 359.99999999999994);
    circle.SetIsAxisSpacing(true);
    circle.SetAxisSpacing(0.1 + 0.7, 2.0 / 3.0);
    std::string shown;
    const INT_PTR result = RunDialog(circle, [&] {
        char text[64] = {};
        ::GetWindowTextA(Item(IDC_FT_HEAD_Y), text, sizeof text);
        shown = text;
        Click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, "0.30000000000000004");
    EXPECT_EQ(circle.GetStartPoint().x, head.x);
    EXPECT_EQ(circle.GetStartPoint().y, head.y);
    EXPECT_EQ(circle.GetEndPoint().x, tail.x);
    EXPECT_EQ(circle.GetEndPoint().y, tail.y);
    double from = 0, to = 0, x = 0, y = 0;
    circle.GetArcAngles(from, to);
    EXPECT_EQ(from, 1.0 / 7.0);
    EXPECT_EQ(to, 359.99999999999994);
    circle.GetAxisSpacing(x, y);
    EXPECT_EQ(x, 0.1 + 0.7);
    EXPECT_EQ(y, 2.0 / 3.0);
    EXPECT_TRUE(answers.texts.empty());
}

// Head and tail are points of the drawing: beyond the coordinates a typed
// point may have (±1e9), they are refused and the tool keeps its points.
TEST(FormatToolDlg, HeadAndTailKeepTheCoordinateLimit)
{
    // Each value lies beyond ±1e9 and is refused on Apply with one message. After Cancel, the tail
    // keeps x 3.
    for (const char* typed : {"1e308", "-1000000000.5", "2e9"}) {
        SCOPED_TRACE(typed);
        Answers answers;
        CToolRectangle box;
        box.SetStartPoint(CVector2D(1, 2));
        box.SetEndPoint(CVector2D(3, 4));
        RunDialog(box, [&] {
            Type(IDC_FT_TAIL_X, typed);
            Click(IDC_FT_APPLY);
            EXPECT_EQ(answers.texts.size(), 1u);
            Click(IDCANCEL);
        });
        EXPECT_EQ(box.GetEndPoint().x, 3.0);
    }
    // Exactly -1e9 and 1e9 are accepted with no message.
    Answers answers;
    CToolRectangle box;
    RunDialog(box, [&] {
        Type(IDC_FT_HEAD_X, "-1e9");
        Type(IDC_FT_TAIL_Y, "1000000000");
        Click(IDOK);
    });
    EXPECT_EQ(box.GetStartPoint().x, -1e9);
    EXPECT_EQ(box.GetEndPoint().y, 1e9);
    EXPECT_TRUE(answers.texts.empty());
}
