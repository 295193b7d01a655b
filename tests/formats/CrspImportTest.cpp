// CRSP slope files: both header styles, cells joined into one slope, runs of
// equal cells merged on request, and files that are refused whole.
#include "tests/model/DocumentFixture.h"
#include "tests/support/DocumentFormatsInstalled.h"

namespace {

// Builds the path of a fixture in the crsp folder under CLASTOR_TEST_DATA, joined with forward
// slashes; the file is read later by the import or by File Open, not here.
std::string CrspFixture(const char* name)
{
    return std::string(CLASTOR_TEST_DATA) + "/crsp/" + name;
}

// Every material entity of the document, in any category and group. A new document already holds
// 6, so each count below is 6 plus the materials the import added: 9 for three cells, 8 when two
// of them share one.
std::vector<CTalusimSlopeType*> Materials(CTalusimDoc& doc)
{
    return EntitiesOf<CTalusimSlopeType>(doc, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
}

// The count is asserted first so that the loop never indexes past `points`. Coordinates are
// compared exactly, with no tolerance, since every value expected here is one the file gives digit
// for digit.
void ExpectVertices(CTalusimSlope& slope, const std::vector<CVector2D>& points)
{
    ASSERT_EQ(slope.GetVertexCount(), (int)points.size());
    for (int i = 0; i < slope.GetVertexCount(); ++i) {
        EXPECT_EQ(slope.GetVertex(i).x, points[i].x) << i;
        EXPECT_EQ(slope.GetVertex(i).y, points[i].y) << i;
    }
}

// A cell's material as the import makes it.
void ExpectCellMaterial(CTalusimSlopeType* m, const char* name, COLORREF colour, double rt, double rn)
{
    // ASSERT_NE ends this helper before a null material is dereferenced. Only name, colour and the
    // two means vary with the cell; the standard deviations of 0.04, the friction angle of 30 with
    // deviation 2 and the roughness deviation of 0 are checked the same for every cell.
    ASSERT_NE(m, nullptr);
    SCOPED_TRACE(name);
    EXPECT_EQ(m->GetName(), name);
    EXPECT_EQ(m->GetColour(), colour);
    EXPECT_EQ(m->GetRtMean(), rt);
    EXPECT_EQ(m->GetRnMean(), rn);
    EXPECT_EQ(m->GetRnStdDev(), 0.04);
    EXPECT_EQ(m->GetRtStdDev(), 0.04);
    EXPECT_EQ(m->GetFrictionAngleMean(), 30.0);
    EXPECT_EQ(m->GetFrictionAngleStdDev(), 2.0);
    EXPECT_EQ(m->GetRoughnessStdDev(), 0.0);
    EXPECT_FALSE(m->HasDefaultValues());
}

// One cell line of the labelled style.
std::string Cell(double roughness, double rt, double rn, double x0, double y0, double x1, double y1)
{
    // %g writes each value in its shortest form, so Cell(0.1, 0.8, 0.3, 0, 30, 10, 25) gives
    // "0.1,0.8,0.3,0,30,10,25\n". Seven such values fit well within the 200 bytes.
    char buf[200];
    std::snprintf(buf, sizeof buf, "%g,%g,%g,%g,%g,%g,%g\n", roughness, rt, rn, x0, y0, x1, y1);
    return buf;
}

}  // namespace

TEST(CrspImportTest, LabelledFileBuildsOneSegmentAndOneMaterialPerCell)
{
    // The empty header runs the metric fixture; "U.S." writes a file whose first cell carries a
    // trailing "remark" field, which must be ignored. Both must give the same slope and keep the
    // document metric.
    for (const char* header : {"", "U.S."}) {
        SCOPED_TRACE(*header ? header : "Metric fixture");
        auto doc = NewDocument();
        std::string path = CrspFixture("three-cells-metric.csp");
        if (*header) {
            // What follows the last value of a line is not read.
            path = WriteTextFile("us.csp", std::string("U.S., 3\n") + "0.1,0.8,0.3,0,30,10,25,remark\n" +
                                               Cell(0.2, 0.85, 0.35, 10, 25, 20, 15) +
                                               Cell(0.3, 0.9, 0.4, 20, 15, 30, 0));
        }
        MessageBoxRecorder boxes;
        ASSERT_TRUE(doc->ImportCrsp(path.c_str()));
        EXPECT_TRUE(boxes.messages.empty());
        CTalusimSlope* slope = doc->GetSlope();
        ExpectVertices(*slope, {{0, 30}, {10, 25}, {20, 15}, {30, 0}});
        EXPECT_TRUE(slope->IsVisible());
        EXPECT_TRUE(slope->IsSelectable());
        // 9 = the 6 materials of a new document plus one for each of the three cells.
        EXPECT_EQ(Materials(*doc).size(), 9u);
        // Colours follow cell order: the first cell takes RGB(128,0,0), the second RGB(128,128,0),
        // the third RGB(255,255,0).
        ExpectCellMaterial(slope->GetSegmentMaterial(1), "Cell 0001", RGB(128, 0, 0), 0.8, 0.3);
        ExpectCellMaterial(slope->GetSegmentMaterial(2), "Cell 0002", RGB(128, 128, 0), 0.85, 0.35);
        ExpectCellMaterial(slope->GetSegmentMaterial(3), "Cell 0003", RGB(255, 255, 0), 0.9, 0.4);
        // No unit is converted and the document's unit stays.
        EXPECT_TRUE(doc->IsMetric());
    }
}

TEST(CrspImportTest, EqualNeighboursAreMergedOnlyWhenTheUserAgrees)
{
    // Plain style: cell numbers first; cells 1 and 2 are equal, cell 3 starts
    // half a millimetre from where cell 2 ends.
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        auto doc = NewDocument();
        MessageBoxRecorder boxes;
        boxes.answer = answer;
        ASSERT_TRUE(doc->ImportCrsp(CrspFixture("plain-equal-cells.dat").c_str()));
        // Exactly one question, whatever the answer. The half-millimetre gap before cell 3 still
        // gives four vertices, not five.
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0],
                  "Adjacent cells with same material (same roughness, same RN, same RT) were found.\n"
                  "Would you like to merge these into one material ?");
        CTalusimSlope* slope = doc->GetSlope();
        ExpectVertices(*slope, {{0, 30}, {10, 25}, {20, 15}, {30, 0}});
        ExpectCellMaterial(slope->GetSegmentMaterial(1), "Cell 0001", RGB(128, 0, 0), 0.8, 0.3);
        if (answer == IDYES) {
            // With Yes, segment 2 reuses cell 1's material, and cell 3 keeps its own name but
            // takes the second colour, since only two materials were made: 6 + 2 = 8.
            EXPECT_EQ(slope->GetSegmentMaterial(2), slope->GetSegmentMaterial(1));
            ExpectCellMaterial(slope->GetSegmentMaterial(3), "Cell 0003", RGB(128, 128, 0), 0.9, 0.4);
            EXPECT_EQ(Materials(*doc).size(), 8u);
        } else {
            // With No, each cell keeps its own material and colour, as in the labelled test: 6 + 3
            // = 9.
            ExpectCellMaterial(slope->GetSegmentMaterial(2), "Cell 0002", RGB(128, 128, 0), 0.8, 0.3);
            ExpectCellMaterial(slope->GetSegmentMaterial(3), "Cell 0003", RGB(255, 255, 0), 0.9, 0.4);
            EXPECT_EQ(Materials(*doc).size(), 9u);
        }
    }
}

TEST(CrspImportTest, ColoursCycleGapsGetTheDefaultMaterialAndTheQuestionComesOnce)
{
    // Twelve different cells, then a gap, then three equal cells.
    std::string text = "Metric,16\n";
    // Cell i runs from (i,-i) to (i+1,-(i+1)), so the twelve cells join end to end from (0,0) to
    // (12,-12), and their roughness 0.01*i makes each one different. The three equal cells start
    // at (14,-12), leaving a gap of two units.
    for (int i = 0; i < 12; ++i)
        text += Cell(0.01 * i, 0.8, 0.3, i, -i, i + 1, -(i + 1));
    text += Cell(0.5, 0.5, 0.5, 14, -12, 15, -13);
    text += Cell(0.5, 0.5, 0.5, 15, -13, 16, -14);
    text += Cell(0.5, 0.5, 0.5, 16, -14, 17, -15);
    // This cell is 0.0005 long, under a millimetre.
    text += Cell(0.6, 0.6, 0.6, 17, -15, 17.0005, -15);  // shorter than a millimetre
    auto doc = NewDocument();
    MessageBoxRecorder boxes;
    boxes.answer = IDYES;
    ASSERT_TRUE(doc->ImportCrsp(WriteTextFile("cycle.csp", text).c_str()));
    // A single question for the one run of equal cells.
    EXPECT_EQ(boxes.messages.size(), 1u);
    CTalusimSlope* slope = doc->GetSlope();
    // 13 vertices for the twelve cells, one across the gap, three more.
    ASSERT_EQ(slope->GetVertexCount(), 17);
    // Cell 12 takes RGB(128,0,0) again, the colour of cell 1, while cell 11 has RGB(0,255,255):
    // the colours cycle every eleven cells.
    EXPECT_EQ(slope->GetSegmentMaterial(12)->GetName(), "Cell 0012");
    EXPECT_EQ(slope->GetSegmentMaterial(12)->GetColour(), RGB(128, 0, 0));
    EXPECT_EQ(slope->GetSegmentMaterial(11)->GetColour(), RGB(0, 255, 255));
    // Segment 13 is the gap from (12,-12) to (14,-12); it gets the document's first material
    // rather than a cell material.
    EXPECT_EQ(slope->GetSegmentMaterial(13), doc->GetFirstMaterial());
    EXPECT_EQ(slope->GetSegmentMaterial(14)->GetName(), "Cell 0014");
    // After Yes, segments 14 to 16 share the material of Cell 0014.
    EXPECT_EQ(slope->GetSegmentMaterial(15), slope->GetSegmentMaterial(14));
    EXPECT_EQ(slope->GetSegmentMaterial(16), slope->GetSegmentMaterial(14));
    // The short cell made a material but no segment.
    EXPECT_EQ(Materials(*doc).size(), 6u + 12u + 1u + 1u);
}

TEST(CrspImportTest, BadFilesAreRefusedWholeAndLeaveTheSlopeAsItWas)
{
    // One valid labelled cell, reused so that each case below breaks exactly one thing.
    const std::string cell = Cell(0.1, 0.8, 0.3, 0, 0, 1, -1);
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each message is matched with find, so a case may give only the start of the expected text,
    // as the two "roughness outside" cases do.
    const Case cases[] = {
        {"empty file", "", "(the file is empty)"},
        {"labelled without comma", "Metric 1\n" + cell, "(line 1 does not give the number of cells)"},
        {"no number", "cells\n" + cell, "(line 1 does not give the number of cells)"},
        {"no cells", "0\n", "(line 1 does not give the number of cells)"},
        {"negative count", "Metric,-2\n" + cell, "(line 1 does not give the number of cells)"},
        {"truncated", "Metric,3\n" + cell + cell, "(the file ends before its 3 cells)"},
        {"huge count", "Metric,2000000000\n" + cell, "(the file ends before its 2000000000 cells)"},
        {"six values", "Metric,1\n0.1,0.8,0.3,0,0,1\n", "(line 2 is no cell)"},
        {"letters", "Metric,2\n" + cell + "0.1,0.8,x,0,0,1,1\n", "(line 3 is no cell)"},
        {"plain cell without number", "1\n" + cell, "(line 2 is no cell)"},
        {"not finite", "Metric,1\n0.1,0.8,0.3,0,0,inf,1\n", "(line 2 is no cell)"},
        {"not a number", "2\n1," + cell + "2,0.1,nan,0.3,10,25,20,15\n", "(line 3 is no cell)"},
        // The limits a typed value gets: a roughness (a standard deviation)
        // from 0 to 1e9, coordinates within 1e9 either way.
        {"negative roughness", "Metric,2\n" + cell + "-0.1,0.8,0.3,1,-1,2,-2\n",
         "(line 3 holds a roughness outside 0 to 1e+09 or a coordinate beyond 1e+09 either way)"},
        {"start beyond 1e9", "Metric,1\n0.1,0.8,0.3,-1.5e9,0,1,-1\n", "(line 2 holds a roughness outside"},
        {"end beyond 1e9", "2\n1," + cell + "2,0.1,0.8,0.3,1,-1,2,1e300\n", "(line 3 holds a roughness outside"},
        // Rt and Rn become a material's means: 0 to 1, as the Material Editor takes them.
        {"Rt above 1", "Metric,2\n" + cell + "0.1,1.2,0.3,1,-1,2,-2\n", "(line 3 holds an Rt or Rn outside 0 to 1)"},
        {"negative Rn", "1\n1,0.1,0.8,-0.3,0,0,1,-1\n", "(line 2 holds an Rt or Rn outside 0 to 1)"},
    };
    // Each document starts with a two-vertex slope and no modified flag, so a refusal must leave
    // the slope, the 6 default materials and the flag as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = NewDocument();
        doc->AppendSlopeVertex(0, 10);
        doc->AppendSlopeVertex(5, 5);
        doc->SetModifiedFlag(FALSE);
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc->ImportCrsp(WriteTextFile("bad.csp", c.text).c_str()));
        ASSERT_EQ(boxes.messages.size(), 1u);
        // Every refusal starts with the same line, and the reason follows in brackets.
        EXPECT_EQ(boxes.messages[0].rfind("Unable to read the CRSP file\n", 0), 0u);
        EXPECT_NE(boxes.messages[0].find(c.message), std::string::npos) << boxes.messages[0];
        ExpectVertices(*doc->GetSlope(), {{0, 10}, {5, 5}});
        EXPECT_EQ(Materials(*doc).size(), 6u);
        EXPECT_FALSE(doc->IsModified());
    }
    // A file that does not exist gets the open error, not the read error.
    auto doc = NewDocument();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc->ImportCrsp((TestFolder() + "missing.csp").c_str()));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].rfind("Unable to open file", 0), 0u);
}

TEST(CrspImportTest, FileOpenKnowsCrspFilesByExtensionInAnyCase)
{
    // Only the extensions .csp and .dat count, in any case; "csp" and "slopecsp" have no dot, so
    // they are refused.
    EXPECT_TRUE(CTalusimDoc::IsCrspPath("C:\\a\\slope.csp"));
    EXPECT_TRUE(CTalusimDoc::IsCrspPath("C:\\a\\SLOPE.CSP"));
    EXPECT_TRUE(CTalusimDoc::IsCrspPath("slope.Dat"));
    EXPECT_FALSE(CTalusimDoc::IsCrspPath("slope.cla"));
    EXPECT_FALSE(CTalusimDoc::IsCrspPath("csp"));
    EXPECT_FALSE(CTalusimDoc::IsCrspPath("slopecsp"));

    const std::string text = ReadTextFile(CrspFixture("three-cells-metric.csp"));
    for (const char* name : {"OPENED.CSP", "opened.dat"}) {
        SCOPED_TRACE(name);
        // A document as the template makes it for File Open: never set up as new.
        CTalusimDoc doc;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.OnOpenDocument(WriteTextFile(name, text).c_str()));
        EXPECT_TRUE(boxes.messages.empty());
        ASSERT_NE(doc.GetSlope(), nullptr);
        EXPECT_EQ(doc.GetSlope()->GetVertexCount(), 4);
        EXPECT_EQ(Materials(doc).size(), 9u);
        EXPECT_NE(doc.GetFirstMaterial(), nullptr);
        EXPECT_NE(doc.GetMarkerLine(), nullptr);
    }
    {
        // Save never writes over the CRSP file: it asks for a name of our own
        // format (here no application answers, so nothing is saved).
        CTalusimDoc doc;
        const std::string path = WriteTextFile("kept.csp", text);
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        // FALSE leaves the most-recently-used list alone. Since DoFileSave fails, the CRSP file's
        // text and the document's path name must both be unchanged.
        doc.SetPathName(path.c_str(), FALSE);
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_EQ(ReadTextFile(path), text);
        EXPECT_EQ(std::string(doc.GetPathName()), path);
    }
    CTalusimDoc doc;
    MessageBoxRecorder boxes;
    // A count of 4 with no cell lines is refused with one message.
    EXPECT_FALSE(doc.OnOpenDocument(WriteTextFile("broken.csp", "Metric,4\n").c_str()));
    EXPECT_EQ(boxes.messages.size(), 1u);
}


// What follows the last cell is never read, zero bytes included (a peer pads
// its files so): File Open takes such a file as the import does, under every
// name a CRSP file has, and never mistakes it for an older archive.
TEST(CrspImportTest, ZeroBytesAfterTheCellsAreNoArchive)
{
    const std::string cells = ReadTextFile(CrspFixture("three-cells-metric.csp"));
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"one zero after the last line", cells + std::string(1, '\0')},
        {"zeros up to 256 bytes", cells + std::string(256 - cells.size(), '\0')},
        {"a zero in the line after the cells", cells + "end" + std::string(1, '\0') + "of file\n"},
        {"zeros and a text after them", cells + std::string(40, '\0') + "written by the survey\n"},
        {"plain style, zeros after", "3\n1,0.1,0.8,0.3,0,30,10,25\n2,0.2,0.85,0.35,10,25,20,15\n3,0.3,0.9,0.4,20,15,30,0\n" +
                                         std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"zeros.csp", "zeros.dat", "ZEROS.CSP"}) {
            SCOPED_TRACE(name);
            const std::string path = WriteTextFile(name, c.text);
            // Each padded file, under every name, must still be recognised as CRSP.
            EXPECT_TRUE(CTalusimDoc::IsCrspFile(path.c_str()));
            CTalusimDoc opened;
            MessageBoxRecorder boxes;
            // On failure, the first box's text is shown to explain the refusal.
            ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << (boxes.messages.empty() ? "" : boxes.messages[0]);
            EXPECT_TRUE(boxes.messages.empty());
            ExpectVertices(*opened.GetSlope(), {{0, 30}, {10, 25}, {20, 15}, {30, 0}});

            // The same file through ImportCrsp must give the same four vertices as File Open.
            auto imported = NewDocument();
            ASSERT_TRUE(imported->ImportCrsp(path.c_str()));
            ExpectVertices(*imported->GetSlope(), {{0, 30}, {10, 25}, {20, 15}, {30, 0}});
        }
    }
}
