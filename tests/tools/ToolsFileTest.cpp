// The drawing-tools file: hand-written fixtures of every version read, the
// version-7 writer's exact text, round trips, and damaged files refused with
// the file's messages while the tools read before stay.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/Wnd.h"
#include "geometry/REGDatabase.h"
#include "tools/ToolArrow.h"
#include "tools/ToolAxes.h"
#include "tools/ToolDimAngle.h"
#include "tools/ToolDimLength.h"
#include "tools/ToolLine.h"
#include "tools/ToolRectangle.h"
#include "tools/ToolTextBox.h"
#include "tools/ToolWaterPt.h"
#include "tools/ToolsFile.h"
#include "tests/framework/WindowTestSupport.h"
#include "tests/support/DiskFull.h"

namespace {

// Full path of a named fixture in the tools folder under CLASTOR_TEST_DATA.
std::string Fixture(const char* name) { return std::string(CLASTOR_TEST_DATA) + "/tools/" + name; }

// Sets up a tools file the way every test here uses it. metric goes to SetOption, and the registry
// base given here is the one each tool read from a file gets, as the version test checks.
void Configure(CToolsFile& file, bool metric = true)
{
    file.SetFilter("Clastor Tools File(*.clt)|*.clt|All Files (*.*)|*.*||");
    file.SetOption(metric);
    file.SetToolKindId(2181);
    file.SetRegistryBase("Software\\Brevantics\\Clastor\\EditTools\\");
}

// Returns every entity that is a CMeasure, in the database's own order, so tools[0] is the first
// block read. Other entities are skipped.
std::vector<CMeasure*> Tools(CREGDatabase& db)
{
    std::vector<CMeasure*> out;
    for (int i = 0; i < db.GetEntityCount(); ++i)
        if (auto* t = dynamic_cast<CMeasure*>(db.GetEntityAt(i)))
            out.push_back(t);
    return out;
}

// Returns the text that Write builds for one view's tools, through a fresh file configured like
// all the others.
std::string WriteOf(CREGDatabase& db, CWnd* view)
{
    CToolsFile file;
    Configure(file);
    file.SetDatabase(&db);
    return file.Write(view);
}

// Writes the text to one fixed relative path and loads it from there, so each call overwrites the
// file of the last one. A failed write counts as a failed read.
bool ReadText(CREGDatabase& db, CWnd* view, const std::string& text)
{
    CToolsFile file;
    Configure(file);
    const std::string path = "tools-file-test.clt";
    if (!CToolsFile::WriteFileText(path.c_str(), text))
        return false;
    return file.LoadFromPath(view, &db, path.c_str());
}

// Each coordinate is compared within the few units in the last place that EXPECT_DOUBLE_EQ allows.
void ExpectPoint(const CVector2D& p, double x, double y)
{
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
}

} // namespace

// The fixtures version1 to version7 all hold a rectangle, a polygon and an arrow with the same
// values. In older files, groups that later versions added take the defaults expected below.
TEST(ToolsFile, EveryVersionIsReadWithTheDefaultsOfItsMissingGroups)
{
    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        MessageBoxRecorder messages;
        CREGDatabase db;
        CWnd view;
        CToolsFile file;
        // metric is false here; every other test uses the default, true.
        Configure(file, false);
        const std::string path = Fixture(("version" + std::to_string(version) + ".clt").c_str());
        ASSERT_TRUE(file.LoadFromPath(&view, &db, path.c_str()));
        // A good file of any version raises no message.
        EXPECT_TRUE(messages.texts.empty());
        const std::vector<CMeasure*> tools = Tools(db);
        ASSERT_EQ(tools.size(), 3u);
        for (CMeasure* t : tools) {
            EXPECT_EQ(t->GetGroupId(), ToolGroupOf(&view));
            EXPECT_FALSE(t->GetDocumentOption());
            EXPECT_STREQ(t->GetRegistryBase(), "Software\\Brevantics\\Clastor\\EditTools\\");
            // Move lock is read from version 3 on, and pen style and text colour from version 7
            // on. Before that they are PS_SOLID and 0.
            EXPECT_EQ(t->GetMoveLocked(), version >= 3);
            EXPECT_EQ(t->GetPenLineStyle(), version >= 7 ? PS_DOT : PS_SOLID);
            EXPECT_EQ(t->GetColorOfText(), version >= 7 ? RGB(10, 20, 30) : 0u);
            // Files older than a group read the format's values for it: off.
            EXPECT_EQ(t->GetTextOutline(), version >= 7);
            EXPECT_TRUE(t->GetImageFileName().IsEmpty()) << "the sentinel reads back as no file";
            EXPECT_TRUE(t->GetImagePathName().IsEmpty());
        }

        auto* box = dynamic_cast<CToolRectangle*>(tools[0]);
        ASSERT_NE(box, nullptr);
        ExpectPoint(box->GetStartPoint(), 1, 2);
        ExpectPoint(box->GetEndPoint(), 5, 7);
        EXPECT_TRUE(box->GetIsFilled());
        EXPECT_FALSE(box->GetIsHatchedInterior());
        EXPECT_EQ(box->GetHatchStyleIndex(), 4);
        EXPECT_EQ(box->GetLineWeight(), 3);
        EXPECT_EQ(box->GetFillColor(), RGB(0, 255, 0));
        EXPECT_EQ(box->GetColour(), RGB(255, 0, 128));
        EXPECT_EQ(box->GetIsExteriorLine(), version >= 6) << "older files give no outline";

        auto* polygon = dynamic_cast<CToolPolyGon*>(tools[1]);
        ASSERT_NE(polygon, nullptr);
        // Version 4 files and later carry all four vertices; older ones yield only two.
        ASSERT_EQ(polygon->GetVertexCount(), version >= 4 ? 4 : 2);
        if (version >= 4) {
            ExpectPoint(polygon->GetVertexPoint(2), 6, 1);
            ExpectPoint(polygon->GetVertexPoint(3), 4.5, -2);
        }
        EXPECT_TRUE(polygon->GetIsHatchedInterior());
        EXPECT_EQ(polygon->GetFillColor(), RGB(0, 255, 0)) << "a polygon's fill colour as written";
        EXPECT_EQ(polygon->GetIsExteriorLine(), version >= 6);

        auto* arrow = dynamic_cast<CToolArrow*>(tools[2]);
        ASSERT_NE(arrow, nullptr);
        ExpectPoint(arrow->GetStartPoint(), -1.5, 2);
        ExpectPoint(arrow->GetEndPoint(), 8, 9);
        EXPECT_TRUE(arrow->GetArrowAtHead());
        EXPECT_TRUE(arrow->GetArrowAtTail());
        // The empty middle line and the leading * of the third line survive. The writer puts a
        // line count before the text, so the reader takes those lines as text, not as comments.
        EXPECT_STREQ(arrow->GetText(), "first line\r\n\r\n*third");
        // The flag is 12232 from version 6 on and 0 before it.
        EXPECT_EQ(arrow->GetDimTextFlag(), version >= 6 ? 12232 : 0);
        int size = 0;
        LOGFONTA font{};
        arrow->GetFont(size, font);
        EXPECT_EQ(size, 14);
        EXPECT_EQ(font.lfWeight, 700);
        EXPECT_TRUE(font.lfItalic);
        EXPECT_STREQ(font.lfFaceName, "Courier New");
    }
}

TEST(ToolsFile, WriterTextIsExact)
{
    CREGDatabase db;
    CWnd view, other;
    auto* line = new CToolLine;
    // 0.1+0.2 is not 0.3 in double arithmetic. The expected text shows it written with the 17
    // digits that read back to the same value.
    line->SetStartPoint(CVector2D(512345.67, 0.1 + 0.2));
    line->SetEndPoint(CVector2D(-3, 4.5));
    line->SetArrowAtTail(true);
    line->SetText("one\r\n\r\n*three");
    line->SetOwnerView(&view);
    db.AddEntity(line, false);
    auto* elsewhere = new CToolArrow;   // another view's drawing is not written
    elsewhere->SetOwnerView(&other);
    db.AddEntity(elsewhere, false);
    // Only the tool owned by the view passed to Write is written, which is why the expected header
    // says 1 entity although three were added.
    db.AddEntity(new CToolMeasure, false);   // nor the document's marker of no view

    const std::string text = WriteOf(db, &view);
    // Every value sits on its own line after a line holding its * label. The entity count comes
    // before the blocks, and the text ends at *END FILE with no line break after it.
    const std::string expected =
        "*****************TOOLS FILE*****************\n"
        "* All lines beginning with an * are treated as comments\n"
        "* File Version\n7\n* Number of Entities\n1\n*\n"
        "*START ENTITY\nLine\n"
        "* pen_line_style\n0\n* text_outline\n1\n* text_color\n0 0 0\n"
        "* rotation_degrees_ccw\n0\n* dim_text_flag\n12231\n* is_dimension_units\n0\n* is_exterior_line\n1\n"
        "* convert_to_inches\n0\n* swap_arrows\n0\n* num_decimal_places\n1\n* is_behind_text_line\n0\n"
        "* is_extension_line\n0\n* is_dimension_primary_line\n0\n* dimension_style\n12101\n"
        "* current_num_vertices\n2\n"
        "* image_behind_geometry\n0\n*file_name\nNO_FILE_LOADED\n*path_name\nNO_PATH_LOADED\n"
        "* fill_color\n255 255 255\n* image_scale_style\n12201\n* move_locked\n0\n* transparent\n0\n"
        "* alpha\n0\n* alpha_percent\n20\n"
        "* x_axis_spacing\n1\n* y_axis_spacing\n1\n* is_axis_spacing\n0\n"
        "* arc_begin\n0\n* arc_end\n360\n* is_arc\n0\n* is_circle\n0\n* arrow_at_head\n0\n* arrow_at_tail\n1\n"
        "* axis_left\n0\n* axis_right\n0\n* axis_top\n0\n* axis_bottom\n0\n* axis_global_coords\n1\n"
        "* is_hatched_interior\n0\n* hatch_style_index\n2\n* is_filled\n0\n* line_weight\n1\n"
        "* fill_color\n0 0 255\n* entity_color\n0 0 128\n"
        "* start\n512345.67 0.30000000000000004\n* end\n-3 4.5\n"
        "* font_size\n12\n* font_weight\n400\n* font_italic\n0\n* font_name\nArial\n"
        "*number of lines in entity_text\n3\none\n\n*three\n"
        "*END ENTITY\n*\n*END FILE";
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(line->GetImageFileName().IsEmpty()) << "writing leaves the tool's names alone";
    // Writing puts the written tool in SET_WORK and leaves the other view's tool out of it.
    EXPECT_TRUE(line->IsInSet(SET_WORK));
    EXPECT_FALSE(elsewhere->IsInSet(SET_WORK));
}

TEST(ToolsFile, WrittenFileReadsBackIdentical)
{
    MessageBoxRecorder messages;
    CREGDatabase first;
    CWnd view;
    CToolsFile file;
    Configure(file);
    ASSERT_TRUE(file.LoadFromPath(&view, &first, Fixture("version7.clt").c_str()));
    auto* extra = new CToolCircle;
    // Awkward values: a third has no exact decimal form, -2e-9 is tiny and the end x is large. All
    // must come back equal after one writing and one reading.
    extra->SetStartPoint(CVector2D(1.0 / 3.0, -2e-9));
    extra->SetEndPoint(CVector2D(123456789.123, 7));
    extra->SetIsArc(true);
    extra->SetArcAngles(12.5, 300);
    extra->SetOwnerView(&view);
    first.AddEntity(extra, false);
    const std::string written = WriteOf(first, &view);

    CREGDatabase second;
    ASSERT_TRUE(ReadText(second, &view, written));
    // Writing the text that was read back gives the same text again, so nothing was lost or
    // reshaped on the way.
    EXPECT_EQ(WriteOf(second, &view), written);
    const std::vector<CMeasure*> tools = Tools(second);
    ASSERT_EQ(tools.size(), 4u);
    ExpectPoint(tools[3]->GetStartPoint(), 1.0 / 3.0, -2e-9);
    ExpectPoint(tools[3]->GetEndPoint(), 123456789.123, 7);
    EXPECT_TRUE(messages.texts.empty());
}

TEST(ToolsFile, DamagedFilesAreRefusedWithTheirMessage)
{
    // toolsKept counts the tools read before the damage. They stay in the database even though the
    // load fails.
    struct Case {
        const char* file;
        const char* message;
        size_t toolsKept;
    } cases[] = {
        {"bad-version-8.clt", CToolsFile::kMessageVersion, 0},
        {"bad-version-0.clt", CToolsFile::kMessageVersion, 0},
        {"empty-line-before-version.clt", CToolsFile::kMessageVersion, 0},
        {"zero-count.clt", CToolsFile::kMessageVersion, 0},
        {"truncated-header.clt", CToolsFile::kMessageEnd, 0},
        {"registry-word.clt", CToolsFile::kMessageVersion, 1},
        {"cut-in-text.clt", CToolsFile::kMessageVersion, 1},
        {"cut-at-kind.clt", CToolsFile::kMessageEnd, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MessageBoxRecorder messages;
        CREGDatabase db;
        CWnd view;
        CToolsFile file;
        Configure(file);
        // Each damaged file fails the load with exactly one message, either kMessageVersion or
        // kMessageEnd as the table gives.
        EXPECT_FALSE(file.LoadFromPath(&view, &db, Fixture(c.file).c_str()));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], c.message);
        EXPECT_EQ(Tools(db).size(), c.toolsKept);
    }
}

// In the place of a document's drawings file may stand another file (a
// document saved as "site.clt" beside "site.cla"): it is said to be no tools
// file, not taken for one of a newer version, and nothing is read from it.
TEST(ToolsFile, AFileThatIsNoToolsFileIsSaidToBeNone)
{
    // Three texts that do not begin a tools file: a document's text, raw bytes and nothing at all.
    // Each is refused with the message that names the file, and no tools are read.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a document", "[START SECTION] 01 SEEDERS\r\n* Seeders\r\n0\r\n[END SECTION]\r\n"},
        {"an older archive", std::string("\x0a\x14\x1e\0\0\0\0\0\0\xf0\x3f", 11)},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "not-a-tools-file.clt";
        ASSERT_TRUE(CToolsFile::WriteFileText(path.c_str(), c.text));
        MessageBoxRecorder messages;
        CREGDatabase db;
        CWnd view;
        CToolsFile file;
        Configure(file);
        EXPECT_FALSE(file.LoadFromPath(&view, &db, path.c_str()));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], std::string(CToolsFile::NotToolsFileMessage(path.c_str())));
        // The message says the file is not a tools file, rather than treating it as one of a newer
        // version.
        EXPECT_NE(messages.texts[0].find("is not a tools file"), std::string::npos);
        EXPECT_TRUE(Tools(db).empty());
        ::DeleteFileA(path.c_str());
    }
}

// A real that is not a finite number, or a point past the coordinate limit
// that every other reader holds to (where the view's extents stop mapping to
// the screen), damages the block it stands in, wherever it stands: the tools
// before it stay, the block and the rest are not read.
TEST(ToolsFile, NonFiniteNumbersAndPointsPastTheLimitAreDamage)
{
    std::string good;
    // The version 1 fixture gives a valid text to damage in one place.
    ASSERT_TRUE(CToolsFile::ReadFileText(Fixture("version1.clt").c_str(), good));
    // The second block starts at its kind word. Labels are searched from there, so each case
    // changes only the second block, and the first block's tool must survive.
    const size_t second = good.find("PolyGon");
    ASSERT_NE(second, std::string::npos);
    struct Case {
        const char* label;  // the value line after this label in the second block
        const char* value;
    } cases[] = {
        {"* start\n", "nan 0"},      {"* start\n", "-inf 0"},   {"* end\n", "6 inf"},
        {"* end\n", "6 1e999"},      {"* arc_begin\n", "nan"},  {"* arc_end\n", "1e999"},
        {"* arc_end\n", "-1e999"},   {"* arc_begin\n", "INF"},
        {"* start\n", "1e308 -1e308"}, {"* end\n", "-0 1e308"}, {"* start\n", "1000000000.3 0"},
        {"* end\n", "0 -1000000000.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + c.value);
        std::string text = good;
        const size_t label = text.find(c.label, second);
        ASSERT_NE(label, std::string::npos);
        const size_t value = label + strlen(c.label);
        // Replaces the whole value line up to, but not including, its line break.
        text.replace(value, text.find('\n', value) - value, c.value);
        MessageBoxRecorder messages;
        CREGDatabase db;
        CWnd view;
        EXPECT_FALSE(ReadText(db, &view, text));
        ASSERT_EQ(messages.texts.size(), 1u);
        // Damage inside a block reports kMessageVersion, as the damaged-file table also shows for
        // a cut in the text.
        EXPECT_EQ(messages.texts[0], CToolsFile::kMessageVersion);
        // Only the first block's tool is kept.
        ASSERT_EQ(Tools(db).size(), 1u);
        EXPECT_EQ(Tools(db)[0]->GetType(), 12053);
    }
}

// The limit itself is a coordinate like any other.
TEST(ToolsFile, PointsAtTheLimitAreRead)
{
    std::string text;
    ASSERT_TRUE(CToolsFile::ReadFileText(Fixture("version1.clt").c_str(), text));
    CREGDatabase unchanged;
    CWnd view;
    // unchanged reads the intact text first, to give the tool count that the edited text must
    // match.
    ASSERT_TRUE(ReadText(unchanged, &view, text));
    const size_t second = text.find("PolyGon");
    ASSERT_NE(second, std::string::npos);
    for (const char* label : {"* start\n", "* end\n"}) {
        const size_t value = text.find(label, second) + strlen(label);
        // The second block's start and end points become exactly 1e9 and -1e9.
        text.replace(value, text.find('\n', value) - value, "1e9 -1e9");
    }
    MessageBoxRecorder messages;
    CREGDatabase db;
    EXPECT_TRUE(ReadText(db, &view, text));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(Tools(db).size(), Tools(unchanged).size());
}

TEST(ToolsFile, APictureThatCannotBeLoadedIsLeftOut)
{
    MessageBoxRecorder messages;
    CREGDatabase db;
    CWnd view;
    CToolsFile file;
    Configure(file);
    // The load succeeds even though one block names a picture that cannot be loaded. That block
    // adds no tool, while the blocks around it do.
    EXPECT_TRUE(file.LoadFromPath(&view, &db, Fixture("picture-not-found.clt").c_str()));
    const std::vector<CMeasure*> tools = Tools(db);
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]->GetType(), 12055);
    EXPECT_EQ(tools[1]->GetType(), 12054);
    // The picture block names no file: it is reported and the tools after it still come.
    ASSERT_EQ(messages.texts.size(), 1u);
    // rfind from position 0 that matches at 0 is a starts-with test on the message.
    EXPECT_EQ(messages.texts[0].rfind("Unable to load image file: ", 0), 0u);
}

TEST(ToolsFile, FilesThatCannotBeOpenedOrWritten)
{
    MessageBoxRecorder messages;
    CREGDatabase db;
    CWnd view;
    CToolsFile file;
    Configure(file);
    // The companion file of a document need not exist: nothing is said.
    EXPECT_FALSE(file.LoadFromPath(&view, &db, "no-such-folder\\missing.clt"));
    EXPECT_TRUE(messages.texts.empty());
    // A file cannot be written into a folder that does not exist.
    EXPECT_FALSE(CToolsFile::WriteFileText("no-such-folder\\tools.clt", "*END FILE"));
    // A file that is written replaces the old one as a whole.
    ASSERT_TRUE(CToolsFile::WriteFileText("replaced.clt", "old"));
    ASSERT_TRUE(CToolsFile::WriteFileText("replaced.clt", "new text"));
    std::string text;
    ASSERT_TRUE(CToolsFile::ReadFileText("replaced.clt", text));
    EXPECT_EQ(text, "new text");
    // A file chosen where none can be written is reported.
    auto* drawn = new CToolLine;
    drawn->SetOwnerView(&view);
    db.AddEntity(drawn, false);
    // The hook answers the file dialog in the user's place: it sets the path and returns IDOK.
    AfxSetCommonDialogHook([](CCommonDialog* dialog) -> INT_PTR {
        static_cast<CFileDialog*>(dialog)->SetPathName("no-such-folder\\tools.clt");
        return IDOK;
    });
    // true makes SaveOrLoad save. The save fails with one message giving the path and the reason.
    EXPECT_FALSE(file.SaveOrLoad(&view, &db, true));
    // The hook is cleared so that it answers no later dialog.
    AfxSetCommonDialogHook(nullptr);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Unable to write the tools file\nno-such-folder\\tools.clt\nIts folder does not exist.");
    // An unconfigured file does nothing at all.
    CToolsFile bare;
    // bare was never configured. Both calls fail with no new message and add no tool, so db still
    // holds only the one line.
    EXPECT_FALSE(bare.LoadFromPath(&view, &db, Fixture("version7.clt").c_str()));
    EXPECT_FALSE(bare.SaveOrLoad(&view, &db, true));
    EXPECT_EQ(Tools(db).size(), 1u);
}

// Open Tools File and Save Tools File refuse a device's name at once, with
// the reason: the reader would wait for ever for its end.
TEST(ToolsFile, DevicesAreRefusedWithTheReason)
{
    MessageBoxRecorder messages;
    CREGDatabase db;
    CWnd view;
    CToolsFile file;
    Configure(file);
    auto* drawn = new CToolLine;
    drawn->SetOwnerView(&view);
    db.AddEntity(drawn, false);
    // The hook's lambda captures nothing, so it can only reach the chosen path through a variable
    // with static storage.
    static std::string chosen;
    AfxSetCommonDialogHook([](CCommonDialog* dialog) -> INT_PTR {
        static_cast<CFileDialog*>(dialog)->SetPathName(chosen.c_str());
        return IDOK;
    });
    // Device names are tried with and without an extension, each for both opening and saving.
    for (const char* name : {"aux.clt", "COM1.clt", "nul"}) {
        for (const bool save : {false, true}) {
            SCOPED_TRACE(std::string(name) + (save ? " save" : " open"));
            chosen = name;
            // Cleared for each case so that every case is checked for its own single message.
            messages.texts.clear();
            EXPECT_FALSE(file.SaveOrLoad(&view, &db, save));
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0].rfind(std::string(save ? "Unable to write the tools file\n"
                                                               : "Unable to open the tools file\n") +
                                                  name + "\nIt is a device",
                                              0),
                      0u)
                << messages.texts[0];
        }
    }
    AfxSetCommonDialogHook(nullptr);
    // The failed opens added no tools.
    EXPECT_EQ(Tools(db).size(), 1u);
}

// The drawings saved onto a disk that fills up part way: the file the user
// chose stays as it was and the user is told; with room it is replaced.
TEST(ToolsFile, ASaveThatFailsPartWayLeavesTheOldFile)
{
    MessageBoxRecorder messages;
    CREGDatabase db;
    CWnd view;
    CToolsFile file;
    Configure(file);
    // Twenty lines give a text of more than 512 characters, which the check at the end relies on.
    for (int i = 0; i < 20; ++i) {
        auto* drawn = new CToolLine;
        drawn->SetOwnerView(&view);
        db.AddEntity(drawn, false);
    }
    // Static for the same reason as in the device test: the hook's lambda cannot capture.
    static OldFileInFolder* chosen = nullptr;
    OldFileInFolder old("drawings.clt");
    chosen = &old;
    AfxSetCommonDialogHook([](CCommonDialog* dialog) -> INT_PTR {
        static_cast<CFileDialog*>(dialog)->SetPathName(chosen->c_str());
        return IDOK;
    });
    {
        // Writing runs out of room only inside this scope. The save fails, and the old file must
        // be as it was.
        DiskFullAfter full;
        EXPECT_FALSE(file.SaveOrLoad(&view, &db, true));
    }
    EXPECT_TRUE(old.Untouched());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Unable to write the tools file\n" + old.Path() + "\nThe disk is full.");
    // Outside that scope the same save succeeds and replaces the file, and adds no new message.
    EXPECT_TRUE(file.SaveOrLoad(&view, &db, true));
    AfxSetCommonDialogHook(nullptr);
    EXPECT_EQ(messages.texts.size(), 1u);
    std::string text;
    ASSERT_TRUE(CToolsFile::ReadFileText(old.c_str(), text));
    EXPECT_GT(text.size(), 512u);
    // The end marker shows that the whole text reached the file.
    EXPECT_NE(text.find("*END FILE"), std::string::npos);
    EXPECT_EQ(old.Names().size(), 1u);
}

TEST(ToolsFile, AFontSizeOutOfRangeKeepsTheToolsOwn)
{
    MessageBoxRecorder messages;
    CREGDatabase db;
    CWnd view;
    auto* box = new CToolTextBox;
    box->SetText("Crest");
    box->SetOwnerView(&view);
    db.AddEntity(box, false);
    int own = 0;
    LOGFONTA font{};
    // A default text box gives the size that a rejected value falls back to.
    CToolTextBox().GetFont(own, font);
    const std::string written = WriteOf(db, &view);
    const std::string label = "* font_size\n";
    const size_t value = written.find(label) + label.size();
    const size_t end = written.find('\n', value);
    ASSERT_NE(end, std::string::npos);

    // 0 would draw the text at no size, a huge size larger than any page (or
    // past the int the font's height is held in).
    const struct { const char* size; int expected; } cases[] = {
        {"0", own}, {"-12", own}, {"1001", own}, {"100000", own}, {"99999999999", own},
        {"1", 1}, {"14", 14}, {"1000", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string text = written;
        text.replace(value, end - value, c.size);
        CREGDatabase back;
        ASSERT_TRUE(ReadText(back, &view, text));
        const std::vector<CMeasure*> tools = Tools(back);
        ASSERT_EQ(tools.size(), 1u);
        int size = 0;
        tools[0]->GetFont(size, font);
        EXPECT_EQ(size, c.expected);
        EXPECT_NE(font.lfHeight, 0);
        // The height is never 0 and never larger than 1000*96/72+1, which is 1334 in int
        // arithmetic.
        EXPECT_LE(std::abs(font.lfHeight), 1000 * 96 / 72 + 1);
    }
    EXPECT_TRUE(messages.texts.empty());
}

namespace {

// The style values a tool can be drawn with, one bit each.
enum DrawnValue : unsigned {
    PEN = 1u << 0, OUTLINE = 1u << 1, TEXT_COLOUR = 1u << 2, ROTATION = 1u << 3, DIM_FLAG = 1u << 4,
    UNITS = 1u << 5, EXTERIOR = 1u << 6, DECIMALS = 1u << 7, SWAP = 1u << 8, BEHIND_TEXT = 1u << 9,
    EXTENSION = 1u << 10, PRIMARY = 1u << 11, DIM_STYLE = 1u << 12, SPACING = 1u << 13, ARC = 1u << 14,
    HEAD = 1u << 15, TAIL = 1u << 16, AXES = 1u << 17, HATCH = 1u << 18, FILLED = 1u << 19,
    WEIGHT = 1u << 20, FILL_COLOUR = 1u << 21, LINE_COLOUR = 1u << 22, TEXT = 1u << 23, FONT = 1u << 24,
    VERTICES = 1u << 25,
};

// Every value of the mask set away from the kind's own default.
void SetDrawnValues(CMeasure& t, unsigned mask)
{
    // Both end points are set for every kind. 0.1+0.2 puts a value that needs 17 digits into every
    // file.
    t.SetStartPoint(CVector2D(1.25, -3.5));
    t.SetEndPoint(CVector2D(512345.67, 0.1 + 0.2));
    // Two points are added after the start and end.
    if (mask & VERTICES) {
        t.AddPoint(7, 8);
        t.AddPoint(9.5, -1);
    }
    if (mask & PEN) t.SetPenLineStyle(PS_DASHDOT);
    // Booleans are flipped from the kind's default, so they differ from it whatever that default
    // is.
    if (mask & OUTLINE) t.SetTextOutline(!t.GetTextOutline());
    if (mask & TEXT_COLOUR) t.SetColorOfText(RGB(1, 2, 3));
    if (mask & ROTATION) t.SetRotationDegreesCcw(45);
    if (mask & DIM_FLAG) t.SetDimTextFlag(12233);
    if (mask & UNITS) t.SetIsDimensionUnits(!t.GetIsDimensionUnits());
    if (mask & EXTERIOR) t.SetIsExteriorLine(!t.GetIsExteriorLine());
    if (mask & DECIMALS) t.SetNumDecimalPlaces(4);
    if (mask & SWAP) t.SetSwapArrows(!t.GetSwapArrows());
    if (mask & BEHIND_TEXT) t.SetIsBehindTextLine(!t.GetIsBehindTextLine());
    if (mask & EXTENSION) t.SetIsExtensionLine(!t.GetIsExtensionLine());
    if (mask & PRIMARY) t.SetIsDimensionPrimaryLine(!t.GetIsDimensionPrimaryLine());
    if (mask & DIM_STYLE) t.SetDimensionStyle(12102);
    if (mask & SPACING) {
        t.SetAxisSpacing(2.5, 0.75);
        t.SetIsAxisSpacing(!t.GetIsAxisSpacing());
    }
    if (mask & ARC) {
        t.SetArcAngles(10, 200);
        t.SetIsArc(!t.GetIsArc());
        t.SetIsCircle(!t.GetIsCircle());
    }
    if (mask & HEAD) t.SetArrowAtHead(!t.GetArrowAtHead());
    if (mask & TAIL) t.SetArrowAtTail(!t.GetArrowAtTail());
    if (mask & AXES) {
        t.SetAxisLeft(!t.GetAxisLeft());
        t.SetAxisTop(!t.GetAxisTop());
        t.SetAxisGlobalCoords(!t.GetAxisGlobalCoords());
    }
    if (mask & HATCH) {
        t.SetIsHatchedInterior(!t.GetIsHatchedInterior());
        t.SetHatchStyleIndex(5);
    }
    if (mask & FILLED) t.SetIsFilled(!t.GetIsFilled());
    if (mask & WEIGHT) t.SetLineWeight(7);
    if (mask & FILL_COLOUR) t.SetFillColor(RGB(9, 8, 7));
    if (mask & LINE_COLOUR) t.SetColour(RGB(4, 5, 6));
    if (mask & TEXT) t.SetText("Height <<h>>\r\nsecond line");
    if (mask & FONT) {
        LOGFONTA font{};
        font.lfHeight = 170;
        font.lfWeight = FW_BOLD;
        font.lfItalic = 1;
        strcpy(font.lfFaceName, "Courier New");
        t.SetFont(17, font);
    }
}

} // namespace

// Whatever a kind draws with comes back from its file as it was written: the
// second writing of what was read is the first, value for value (values a
// kind does not draw with stay at its defaults on both sides).
TEST(ToolsFile, EveryValueAKindDrawsWithReadsBackAsWritten)
{
    // lines, shapes and labels are the value groups that several kinds share. Each case adds what
    // that kind also draws with.
    const unsigned lines = PEN | WEIGHT | LINE_COLOUR;
    const unsigned shapes = lines | EXTERIOR | FILLED | HATCH | FILL_COLOUR;
    const unsigned labels = PEN | WEIGHT | LINE_COLOUR | OUTLINE | TEXT_COLOUR | FILLED | FILL_COLOUR | TEXT | FONT;
    struct Case {
        const char* kind;
        CMeasure* (*make)();
        unsigned drawn;
    } cases[] = {
        {"line", [] { return (CMeasure*)new CToolLine; }, lines | HEAD | TAIL},
        {"arrow", [] { return (CMeasure*)new CToolArrow; }, lines | HEAD | TAIL},
        {"polyline", [] { return (CMeasure*)new CToolPolyLine; }, lines | EXTERIOR | VERTICES},
        {"pencil", [] { return (CMeasure*)new CToolPencil; }, lines | EXTERIOR | VERTICES},
        {"polygon", [] { return (CMeasure*)new CToolPolyGon; }, shapes | VERTICES},
        {"rectangle", [] { return (CMeasure*)new CToolRectangle; }, shapes},
        {"circle", [] { return (CMeasure*)new CToolCircle; }, shapes | ARC},
        {"text box", [] { return (CMeasure*)new CToolTextBox; }, labels | ROTATION | EXTERIOR | HEAD},
        {"contour label", [] { return (CMeasure*)new CToolContourLabels; }, labels | ROTATION | EXTERIOR | HEAD},
        {"axes", [] { return (CMeasure*)new CToolAxes; }, lines | TEXT_COLOUR | AXES | SPACING},
        {"length dimension", [] { return (CMeasure*)new CToolDimLength; },
         labels | HEAD | TAIL | DIM_FLAG | UNITS | DECIMALS | BEHIND_TEXT | EXTENSION | PRIMARY | DIM_STYLE | VERTICES},
        {"angle dimension", [] { return (CMeasure*)new CToolDimAngle; },
         labels | HEAD | TAIL | DIM_FLAG | UNITS | DECIMALS | SWAP | BEHIND_TEXT | PRIMARY | EXTERIOR},
        {"water level", [] { return (CMeasure*)new CToolWaterPt; }, LINE_COLOUR | ROTATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MessageBoxRecorder messages;
        CREGDatabase db;
        CWnd view;
        CMeasure* tool = c.make();
        // The text that a default tool of the kind writes, made in its own database, so the test
        // can show that the values set below changed the writing.
        const std::string untouched = [&] {
            CREGDatabase plain;
            CMeasure* fresh = c.make();
            fresh->SetOwnerView(&view);
            plain.AddEntity(fresh, false);
            return WriteOf(plain, &view);
        }();
        SetDrawnValues(*tool, c.drawn);
        tool->SetOwnerView(&view);
        db.AddEntity(tool, false);
        const std::string written = WriteOf(db, &view);

        CREGDatabase back;
        ASSERT_TRUE(ReadText(back, &view, written));
        ASSERT_EQ(Tools(back).size(), 1u);
        // The tool read back writes the same text, so every value written survived the reading.
        EXPECT_EQ(WriteOf(back, &view), written);
        // If the texts were equal, the set values would have changed nothing, and the round trip
        // would prove nothing.
        EXPECT_NE(written, untouched);
        EXPECT_TRUE(messages.texts.empty());
    }
}

// The face name is a value line like any other: written empty, it was
// skipped by the reader and every later value, and every later tool, slid.
TEST(ToolsFile, AnEmptyFontFaceIsWrittenAsAMarkAndTheToolsAfterItStay)
{
    MessageBoxRecorder messages;
    CREGDatabase db;
    CWnd view;
    auto* label = new CToolTextBox;
    LOGFONTA font{};
    font.lfHeight = 120;
    font.lfWeight = FW_NORMAL;
    label->SetFont(12, font);
    label->SetText("no face");
    label->SetOwnerView(&view);
    db.AddEntity(label, false);
    auto* after = new CToolRectangle;
    after->SetStartPoint(CVector2D(3, 4));
    after->SetEndPoint(CVector2D(5, 1));
    after->SetOwnerView(&view);
    db.AddEntity(after, false);
    const std::string written = WriteOf(db, &view);
    // The writer never leaves the font_name value line empty.
    EXPECT_EQ(written.find("* font_name\n\n"), std::string::npos);

    CREGDatabase back;
    ASSERT_TRUE(ReadText(back, &view, written));
    const std::vector<CMeasure*> tools = Tools(back);
    ASSERT_EQ(tools.size(), 2u);
    int size = 0;
    LOGFONTA read{};
    tools[0]->GetFont(size, read);
    // Read back, the mark gives the empty face again, and the rectangle after it keeps its own
    // points.
    EXPECT_STREQ(read.lfFaceName, "");
    EXPECT_STREQ(tools[0]->GetText(), "no face");
    ExpectPoint(tools[1]->GetStartPoint(), 3, 4);
    ExpectPoint(tools[1]->GetEndPoint(), 5, 1);
    EXPECT_EQ(WriteOf(back, &view), written);
    EXPECT_TRUE(messages.texts.empty());
}

// A rotation from a file is held to less than a whole turn before it is
// scaled to tenths of a degree (which overflowed an int), and is drawn the same.
TEST(ToolsFile, ARotationIsHeldWithinAWholeTurn)
{
    CREGDatabase db;
    CWnd view;
    // The two kinds both carry a rotation, so every case is checked on each of them.
    for (auto* t : {(CMeasure*)new CToolTextBox, (CMeasure*)new CToolWaterPt}) {
        t->SetOwnerView(&view);
        db.AddEntity(t, false);
    }
    const std::string written = WriteOf(db, &view);
    // 2147483647 is 5965232*360+127 and -2147483648 is -(5965232*360+128), so the two huge lines
    // give the same results as the int limits. 405 loses one turn and becomes 45, 720 loses two
    // and becomes 0, and -90 keeps its sign.
    const struct { const char* line; int expected; } cases[] = {
        {"999999999999", 127}, {"-999999999999", -128}, {"405", 45},
        {"-90", -90}, {"720", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = written;
        // Every rotation line in the text is replaced, one per tool.
        for (size_t at = 0; (at = text.find("* rotation_degrees_ccw\n", at)) != std::string::npos;) {
            at += strlen("* rotation_degrees_ccw\n");
            text.replace(at, text.find('\n', at) - at, c.line);
        }
        MessageBoxRecorder messages;
        CREGDatabase back;
        ASSERT_TRUE(ReadText(back, &view, text));
        ASSERT_EQ(Tools(back).size(), 2u);
        for (CMeasure* t : Tools(back))
            EXPECT_EQ(t->GetRotationDegreesCcw(), c.expected);
    }
}

// Values the Format Tool dialog would refuse, from a file written by hand or
// damaged: an arc angle is turned by whole turns into 0 to 360 degrees (the
// same ray), a font weight outside 0 to 1000 keeps the tool's own, and the
// next save writes what is held.
TEST(ToolsFile, ArcAnglesAndFontWeightsAreHeldToTheirRanges)
{
    CREGDatabase db;
    CWnd view;
    auto* circle = new CToolCircle;
    circle->SetIsArc(true);
    // Only the begin angle is edited below, so the end angle of 20 is the control.
    circle->SetArcAngles(10, 20);
    auto* box = new CToolTextBox;
    box->SetText("Crest");
    for (CMeasure* t : {(CMeasure*)circle, (CMeasure*)box}) {
        t->SetOwnerView(&view);
        db.AddEntity(t, false);
    }
    int ownSize = 0;
    LOGFONTA own{};
    CToolTextBox().GetFont(ownSize, own);
    const std::string written = WriteOf(db, &view);
    // The value after a label in the block of the kind word given.
    auto valueAt = [](const std::string& text, const char* kind, const char* label) {
        // The label is searched for only after the kind word, so a label that both blocks share is
        // taken from the right block.
        const size_t at = text.find(label, text.find(kind)) + strlen(label);
        return std::make_pair(at, text.find('\n', at) - at);
    };
    const struct {
        const char* kind;
        const char* label;
        const char* value;
        double expected;
    } cases[] = {
        {"Circle\n", "* arc_begin\n", "-90", 270},        {"Circle\n", "* arc_begin\n", "720", 0},
        {"Circle\n", "* arc_begin\n", "400.5", 40.5},     {"Circle\n", "* arc_begin\n", "360", 360},
        {"Circle\n", "* arc_begin\n", "-720", 0},         {"Circle\n", "* arc_begin\n", "3600000000.25", 0.25},
        {"Text Box\n", "* font_weight\n", "5000", (double)own.lfWeight},
        {"Text Box\n", "* font_weight\n", "-1", (double)own.lfWeight},
        {"Text Box\n", "* font_weight\n", "700", 700},    {"Text Box\n", "* font_weight\n", "1000", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + c.value);
        std::string text = written;
        const auto [at, length] = valueAt(text, c.kind, c.label);
        text.replace(at, length, c.value);
        MessageBoxRecorder messages;
        CREGDatabase back;
        ASSERT_TRUE(ReadText(back, &view, text));
        const std::vector<CMeasure*> tools = Tools(back);
        ASSERT_EQ(tools.size(), 2u);
        double begin = 0, end = 0;
        tools[0]->GetArcAngles(begin, end);
        int size = 0;
        LOGFONTA font{};
        tools[1]->GetFont(size, font);
        // label[2] is 'a' only for the arc label, so each case compares the value it edited.
        EXPECT_EQ(c.label[2] == 'a' ? begin : (double)font.lfWeight, c.expected);
        // The end angle was never edited and stays at 20.
        EXPECT_EQ(end, 20);
        const std::string again = WriteOf(back, &view);
        const auto [at2, length2] = valueAt(again, c.kind, c.label);
        // The next writing carries the value that is held, parsed back as a number.
        EXPECT_EQ(std::stod(again.substr(at2, length2)), c.expected);
        EXPECT_TRUE(messages.texts.empty());
    }
}
