// Default styles of the tool kinds in the registry, under a key of the tests'
// own that is removed before and after each test.
#include <gtest/gtest.h>

#include <windows.h>
#include "framework/RegistryAccess.h"
#include "tools/ToolArrow.h"
#include "tools/ToolLine.h"
#include "tools/ToolRectangle.h"
#include "tools/ToolTextBox.h"
#include <cmath>
#include <string>

namespace {

// Base path ending in a separator. A kind's key is this base plus the kind word, as KeyOf and
// KeyExists build it, and SetRegistryBase is given the same string.
const char* const kBase = "Software\\Brevantics\\ClastorTests\\EditTools\\";

// SetUp and TearDown delete the tests' whole tree under HKEY_CURRENT_USER, so every test starts
// with no key and leaves none. The return code of the delete is ignored, so a tree that is already
// gone does no harm.
class ToolRegistry : public ::testing::Test
{
protected:
    void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Brevantics\\ClastorTests"); }
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Brevantics\\ClastorTests"); }

    // The registry helper on a kind's key, created.
    static CRegistryAccess KeyOf(const char* kind)
    {
        CRegistryAccess reg;
        // TRUE asks the helper to create the kind's key, so a test can write values into a key
        // that no tool has saved yet.
        reg.SetKey(CString(kBase) + kind, TRUE, KEY_ALL_ACCESS);
        return reg;
    }
    static bool KeyExists(const char* kind)
    {
        HKEY key = nullptr;
        // The key is only opened for reading, never created, so a test can tell whether any code
        // made it. The handle is closed at once.
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, CString(kBase) + kind, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }
};

} // namespace

TEST_F(ToolRegistry, SavedStyleIsTheDefaultOfNewToolsOfTheKind)
{
    CToolRectangle styled;
    styled.SetRegistryBase(kBase);
    styled.SetLineWeight(6);
    styled.SetColour(RGB(1, 2, 3));
    styled.SetIsFilled(true);
    styled.SetFillColor(RGB(200, 100, 50));
    styled.SetHatchStyleIndex(5);
    styled.SetIsExteriorLine(false);
    styled.SetMoveLocked(true);
    styled.SetAxisSpacing(2.5, 0.5);
    styled.SetArcAngles(10, 20);
    styled.SetPenLineStyle(PS_DASH);
    // Writes every style value set above into the key of the rectangle's kind.
    styled.SaveStyleToRegistry();

    CToolRectangle fresh;
    fresh.SetRegistryBase(kBase);
    // A second rectangle on the same base reads the key written above and must get every value
    // back.
    fresh.LoadStyleFromRegistry();
    EXPECT_EQ(fresh.GetLineWeight(), 6);
    EXPECT_EQ(fresh.GetColour(), RGB(1, 2, 3));
    EXPECT_TRUE(fresh.GetIsFilled());
    EXPECT_EQ(fresh.GetFillColor(), RGB(200, 100, 50));
    EXPECT_EQ(fresh.GetHatchStyleIndex(), 5);
    EXPECT_FALSE(fresh.GetIsExteriorLine());
    EXPECT_TRUE(fresh.GetMoveLocked());
    double x = 0, y = 0;
    fresh.GetAxisSpacing(x, y);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 0.5);
    EXPECT_EQ(fresh.GetPenLineStyle(), PS_DASH);
    // Another kind has its own key and keeps its constructor's style.
    CToolCircle circle;
    circle.SetRegistryBase(kBase);
    // The circle's key was never written, so loading finds nothing.
    circle.LoadStyleFromRegistry();
    // The constructor's weight of 1 is left in place, and loading did not create the key.
    EXPECT_EQ(circle.GetLineWeight(), 1);
    EXPECT_FALSE(KeyExists("Circle"));
}

TEST_F(ToolRegistry, NoKeyNameOrBaseTouchesNothing)
{
    // A CMeasure has no kind word, so the base alone names no key and the save writes nothing.
    CMeasure unnamed;   // the base has no kind name
    unnamed.SetRegistryBase(kBase);
    unnamed.SaveStyleToRegistry();
    CToolLine line;     // a kind without a base path
    // A line with no base saves nothing, and its load leaves the weight just set, 4, in place.
    line.SaveStyleToRegistry();
    line.SetLineWeight(4);
    line.LoadStyleFromRegistry();
    EXPECT_EQ(line.GetLineWeight(), 4);
    HKEY key = nullptr;
    // The tests' root key was deleted in SetUp and is still absent, so neither save created
    // anything.
    EXPECT_NE(::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Brevantics\\ClastorTests", 0, KEY_READ, &key),
              ERROR_SUCCESS);
}

TEST_F(ToolRegistry, StoredValuesGoThroughTheCheckedSetters)
{
    {
        // The braces end reg's scope before the tool reads the key.
        CRegistryAccess reg = KeyOf("Line");
        // Each value is one the setters turn down or reshape. The expectations below show what the
        // line keeps: weight 0 becomes 1, hatch index 9 becomes 2, flag 5 becomes 12231, pen style
        // 77 becomes PS_SOLID, -4 decimals become 0 and an x spacing of 0 becomes 0.001.
        reg.WriteInt("line_weight", 0);
        reg.WriteInt("hatch_style_index", 9);
        reg.WriteInt("dim_text_flag", 5);
        reg.WriteInt("pen_line_style", 77);
        reg.WriteInt("num_decimal_places", -4);
        reg.WriteDouble("x_axis_spacing", 0.0);
        reg.WriteInt("is_filled", 1);
        reg.WriteInt("arrow_at_tail", 3);
        // Scaled to tenths of a degree, the largest int overflowed: whole turns go first.
        reg.WriteInt("rotation_degrees_ccw", 2147483647);
    }
    CToolLine line;
    line.SetRegistryBase(kBase);
    line.LoadStyleFromRegistry();
    EXPECT_EQ(line.GetLineWeight(), 1);
    EXPECT_EQ(line.GetHatchStyleIndex(), 2);
    EXPECT_EQ(line.GetDimTextFlag(), 12231);
    EXPECT_EQ(line.GetPenLineStyle(), PS_SOLID);
    EXPECT_EQ(line.GetNumDecimalPlaces(), 0);
    double x = 0, y = 0;
    line.GetAxisSpacing(x, y);
    EXPECT_EQ(x, 0.001);
    EXPECT_FALSE(line.GetIsFilled()) << "a line cannot fill";
    EXPECT_TRUE(line.GetArrowAtTail()) << "any number above 0 is set";
    // 2147483647 is 5965232 whole turns of 360 plus 127, so only 127 degrees are kept.
    EXPECT_EQ(line.GetRotationDegreesCcw(), 127);
}

TEST_F(ToolRegistry, AKeyWithOnlyTheWeightChangesOnlyTheWeight)
{
    // Only line_weight is written. The comparisons with a plain arrow show that values missing
    // from the key leave the constructor's values as they are.
    KeyOf("Arrow").WriteInt("line_weight", 8);
    CToolArrow arrow, plain;
    arrow.SetRegistryBase(kBase);
    arrow.LoadStyleFromRegistry();
    EXPECT_EQ(arrow.GetLineWeight(), 8);
    EXPECT_EQ(arrow.GetColour(), plain.GetColour());
    EXPECT_EQ(arrow.GetArrowAtHead(), plain.GetArrowAtHead());
    EXPECT_EQ(arrow.GetFillColor(), plain.GetFillColor());
}

TEST_F(ToolRegistry, FontsAreStoredOnlyForTextKindsButAlwaysRead)
{
    CToolArrow arrow;
    arrow.SetRegistryBase(kBase);
    arrow.SetFontFrom(20, FW_BOLD, false, "Arial");
    // Saving an arrow writes its line values but neither of the two font values checked next.
    arrow.SaveStyleToRegistry();
    CRegistryAccess reg = KeyOf("Arrow");
    EXPECT_FALSE(reg.ValueExists("font_pt_size"));
    EXPECT_FALSE(reg.ValueExists("arrow_head_font"));
    EXPECT_TRUE(reg.ValueExists("line_weight"));

    // A font found in the key is read, its point size through a point font.
    LOGFONTA stored{};
    // This height is not what is read back. The stored point size of 14 decides the height, as the
    // comparison at the end shows.
    stored.lfHeight = -30;
    stored.lfWeight = FW_BOLD;
    strcpy(stored.lfFaceName, "Courier New");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&stored));
    reg.WriteFont("arrow_head_font", &font);
    reg.WriteInt("font_pt_size", 14);
    CToolArrow reader;
    reader.SetRegistryBase(kBase);
    reader.LoadStyleFromRegistry();
    int size = 0;
    LOGFONTA read{};
    ASSERT_TRUE(reader.GetFont(size, read));
    EXPECT_EQ(size, 14);
    EXPECT_EQ(read.lfWeight, FW_BOLD);
    EXPECT_STREQ(read.lfFaceName, "Courier New");
    CFont expected;
    // The expected height is that of a point font of 140 tenths of a point, which is the stored 14
    // times ten, built from the same record.
    LOGFONTA tenths = stored;
    tenths.lfHeight = 140;
    ASSERT_TRUE(expected.CreatePointFontIndirect(&tenths));
    LOGFONTA expectedFont{};
    expected.GetLogFont(&expectedFont);
    EXPECT_EQ(read.lfHeight, expectedFont.lfHeight);
}

// A damaged key: a font record whose weight no font has, and arc angles that
// are no number or outside the Format Tool dialog's range. The tool keeps a
// weight it can draw with, and that is what a tools file gets.
TEST_F(ToolRegistry, ADamagedFontWeightAndArcAnglesAreHeld)
{
    // plain's font is the text box's own, the one that a damaged weight must fall back to.
    CToolTextBox plain;
    int size = 0;
    LOGFONTA own{};
    plain.GetFont(size, own);
    {
        CRegistryAccess reg = KeyOf("TextBox");
        // A NaN begin angle reads as 0, and -30 is turned by one whole turn to 330.
        reg.WriteDouble("arc_begin", std::nan(""));
        reg.WriteDouble("arc_end", -30);
    }
    LOGFONTA damaged{};
    damaged.lfHeight = -16;
    damaged.lfWeight = 123456;
    strcpy(damaged.lfFaceName, "Arial");
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(kBase) + "TextBox").c_str(), 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // The LOGFONTA bytes are written straight into the key, sizeof damaged of them, so that the
    // weight 123456 reaches the key without passing through a CFont.
    ASSERT_EQ(::RegSetValueExA(key, "arrow_head_font", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&damaged),
                               sizeof damaged),
              ERROR_SUCCESS);
    ::RegCloseKey(key);

    CToolTextBox box;
    box.SetRegistryBase(kBase);
    box.LoadStyleFromRegistry();
    LOGFONTA read{};
    ASSERT_TRUE(box.GetFont(size, read));
    EXPECT_EQ(read.lfWeight, own.lfWeight);
    double begin = -1, end = -1;
    box.GetArcAngles(begin, end);
    EXPECT_EQ(begin, 0);
    EXPECT_EQ(end, 330);
    std::string text;
    box.SetText("Crest");
    // The file text of the loaded box carries the weight it holds, not the damaged one.
    box.WriteEntity(text, 7);
    EXPECT_NE(text.find("* font_weight\n" + std::to_string(own.lfWeight) + "\n"), std::string::npos) << text;
}
