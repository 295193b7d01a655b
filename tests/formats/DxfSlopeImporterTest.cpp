/*
 * Tests the DXF slope importer on small DXF texts written to one temporary file. The checks cover
 * which chain of lines becomes the slope, how a failed import is reported, and that the document's
 * slope changes only when an import succeeds. The fixture installs a message box hook that
 * collects each message into a global vector instead of showing it, and it restores the hook and
 * deletes the file after each test. ReadSlopePoints runs without a document and returns the points
 * plus a reason string. ReadPolylines works on a document and reports its problems through the
 * hook.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "framework/Afx.h"
#include "framework/MessageBox.h"
#include "formats/DxfSlopeImporter.h"
#include "model/TalusimDoc.h"
#include "model/TalusimSlope.h"

namespace {

// Global so that the plain function used as the hook can reach it; it is cleared before each read,
// so a size of one means one message from that read alone.
std::vector<std::string> g_importMessages;

// Answers IDOK, as if the user confirmed, so the import goes on without a dialog.
int RecordImportMessage(LPCSTR text, UINT)
{
    g_importMessages.emplace_back(text);
    return IDOK;
}

class ImportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_importMessages.clear();
        // The previous hook is kept so TearDown can put it back for tests that run later.
        m_previous = AfxSetMessageBoxHook(RecordImportMessage);
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        // One fixed name for every test; each Write opens it with modeCreate, which truncates it,
        // so a shorter text never keeps the tail of a longer one.
        m_path = std::string(dir) + "clastor_import_test.dxf";
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(m_previous);
        DeleteFileA(m_path.c_str());
    }

    void Write(const std::string& text)
    {
        // The CFile closes when it leaves scope, so the text is on disk before a CStdioFile opens
        // the same path for reading.
        CFile f(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write(text.data(), static_cast<UINT>(text.size()));
    }

    // The text imported into the document, with the messages it gave alone.
    bool Import(const std::string& text, CTalusimDoc* doc)
    {
        g_importMessages.clear();
        Write(text);
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        // The importer reads through the file object, so the file must stay open until the
        // importer is done; both are locals of this call.
        CDxfSlopeImporter importer(&file, doc);
        return importer.ReadPolylines();
    }

    std::string m_path;
    AfxMessageBoxHook m_previous = nullptr;
};

// Three lines: the first stands alone, and the second and third share (7, 8), so they join into
// the chain (5, 9), (7, 8), (9, 2.5), which is the last chain.
const char* const kTwoChains =
    "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
    "  0\nLINE\n  8\nA\n 10\n5\n 20\n9\n 11\n7\n 21\n8\n"
    "  0\nLINE\n  8\nA\n 10\n7\n 20\n8\n 11\n9\n 21\n2.5\n"
    "  0\nEOF\n";

// A CIRCLE only, with no LINE, POLYLINE or LWPOLYLINE, so the file has nothing to import.
const char* const kCircleOnly = "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n1\n  0\nEOF\n";

} // namespace

TEST_F(ImportFixture, TheLastChainIsTheSlope)
{
    Write(kTwoChains);
    CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
    // A null document: only the points are read and no document is touched.
    CDxfSlopeImporter importer(&file, nullptr);
    std::vector<CVector2D> points;
    CString why;
    ASSERT_TRUE(importer.ReadSlopePoints(points, why));
    EXPECT_EQ(points, (std::vector<CVector2D>{CVector2D(5, 9), CVector2D(7, 8), CVector2D(9, 2.5)}));
}

// A chain on the layer "SLOPE" is the slope wherever it stands; a file without
// that layer gives its last chain.
TEST_F(ImportFixture, TheLastChainOnTheSlopeLayerIsTheSlope)
{
    auto line = [](const char* layer, double x1, double y1, double x2, double y2) {
        char text[160];
        // %g writes whole numbers without decimals, e.g. 10 as "10", which keeps each value a
        // plain DXF number.
        std::snprintf(text, sizeof text, "  0\nLINE\n  8\n%s\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n", layer, x1, y1,
                      x2, y2);
        return std::string(text);
    };
    const std::string ground = line("SLOPE", 0, 9, 10, 1);
    const std::string stroke = line("SEEDER", 2, 12, 4, 12);
    const std::string other = line("SLOPE", 20, 9, 30, 2);
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<CVector2D> slope;
    };
    // The small-letter case shows the layer name is matched without regard to case, and the
    // "SLOPES" case shows the whole name must match, not just its start.
    const Case cases[] = {
        {"slope, then a seeder's stroke", ground + stroke, {CVector2D(0, 9), CVector2D(10, 1)}},
        {"two chains on the slope layer", ground + other + stroke, {CVector2D(20, 9), CVector2D(30, 2)}},
        {"the layer in small letters", line("slope", 0, 9, 10, 1) + stroke, {CVector2D(0, 9), CVector2D(10, 1)}},
        {"no slope layer", line("0", 0, 9, 10, 1) + stroke, {CVector2D(2, 12), CVector2D(4, 12)}},
        {"a layer that only begins with SLOPE", line("SLOPES", 0, 9, 10, 1) + stroke,
         {CVector2D(2, 12), CVector2D(4, 12)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case texts carry no EOF, so it is added here.
        Write(c.text + "  0\nEOF\n");
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        CDxfSlopeImporter importer(&file, nullptr);
        std::vector<CVector2D> points;
        CString why;
        ASSERT_TRUE(importer.ReadSlopePoints(points, why)) << static_cast<LPCSTR>(why);
        EXPECT_EQ(points, c.slope);
    }
}

TEST_F(ImportFixture, AFileWrittenByAnotherLibraryGivesItsGround)
{
    const std::string path = std::string(CLASTOR_TEST_DATA) + "/dxf/library_slope.dxf";
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CDxfSlopeImporter importer(&file, nullptr);
    std::vector<CVector2D> points;
    CString why;
    ASSERT_TRUE(importer.ReadSlopePoints(points, why));
    EXPECT_EQ(points, (std::vector<CVector2D>{CVector2D(0, 10), CVector2D(5.5, 8.25), CVector2D(12, 3.1),
                                              CVector2D(20, 0.1), CVector2D(30, 0)}));
}

TEST_F(ImportFixture, NothingToImportIsReportedAndChangesNothing)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"only a circle", kCircleOnly, "The DXF file holds no LINE, POLYLINE or LWPOLYLINE"},
        {"a truncated file", std::string(kTwoChains).substr(0, 60), "Line "},
        {"a coordinate that is no number", "  0\nLINE\n 10\nx\n  0\nEOF\n", "Line 4 of the DXF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_importMessages.clear();
        Write(c.text);
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        CDxfSlopeImporter importer(&file, nullptr);
        EXPECT_FALSE(importer.ReadPolylines());
        ASSERT_EQ(g_importMessages.size(), 1u);
        // rfind with position 0 returns 0 only when the message starts with the expected text.
        EXPECT_EQ(g_importMessages[0].rfind(c.message, 0), 0u) << g_importMessages[0];
    }
}

TEST_F(ImportFixture, ReplacesTheDocumentsSlopeOnlyWithSomethingToImport)
{
    auto doc = std::make_unique<CTalusimDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->AppendSlopeVertex(0, 5);
    doc->AppendSlopeVertex(3, 1);
    // The flag is cleared so that the check below can show whether the failed import marked the
    // document as modified.
    doc->SetModifiedFlag(FALSE);

    Write(kCircleOnly);
    {
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        CDxfSlopeImporter importer(&file, doc.get());
        EXPECT_FALSE(importer.ReadPolylines());
    }
    ASSERT_EQ(doc->GetSlope()->GetVertexCount(), 2);
    EXPECT_EQ(doc->GetSlope()->GetVertexPoint(1), CVector2D(3, 1));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(g_importMessages.size(), 1u);

    Write(kTwoChains);
    {
        CStdioFile file(m_path.c_str(), CFile::modeRead | CFile::typeText);
        CDxfSlopeImporter importer(&file, doc.get());
        EXPECT_TRUE(importer.ReadPolylines());
    }
    ASSERT_EQ(doc->GetSlope()->GetVertexCount(), 3);
    EXPECT_EQ(doc->GetSlope()->GetVertexPoint(0), CVector2D(5, 9));
    EXPECT_EQ(doc->GetSlope()->GetVertexPoint(2), CVector2D(9, 2.5));
    EXPECT_TRUE(doc->GetSlope()->IsVisible());
    // The list was not cleared after the failed import, so a size that stays at 1 means the
    // successful import added no message.
    EXPECT_EQ(g_importMessages.size(), 1u);
}

// A coordinate beyond the model's limit stops the import with its line, as
// it stops every other import, whatever entity holds it; the slope stays as
// it was. Coordinates at the limit make the slope.
TEST_F(ImportFixture, ACoordinateBeyondTheLimitIsRefusedWithItsLine)
{
    const auto line = [](const char* x1, const char* y1, const char* x2, const char* y2) {
        return std::string("  0\nLINE\n  8\nSLOPE\n 10\n") + x1 + "\n 20\n" + y1 + "\n 11\n" + x2 + "\n 21\n" + y2 +
               "\n  0\nEOF\n";
    };
    const auto polyline = [](const char* x, const char* y) {
        return std::string("  0\nPOLYLINE\n  8\nSLOPE\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n") + x +
               "\n 20\n" + y + "\n  0\nSEQEND\n  0\nEOF\n";
    };
    const auto lwpolyline = [](const char* x, const char* y) {
        return std::string("  0\nLWPOLYLINE\n  8\nSLOPE\n 90\n2\n 10\n0\n 20\n0\n 10\n") + x + "\n 20\n" + y +
               "\n  0\nEOF\n";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Every refused coordinate gives its own line and group plus this same tail. For example,
    // -1000001000 lies 1000 below -1e+09.
    const char kRange[] = ", a coordinate outside the range -1e+09 to 1e+09.";
    const Case cases[] = {
        {"a line's start x", line("-1000001000", "0", "1", "0"), "Line 6 of the DXF file: group 10 holds -1000001000"},
        {"a line's start y", line("0", "1.000001e9", "1", "0"), "Line 8 of the DXF file: group 20 holds 1.000001e9"},
        {"a line's end x", line("0", "0", "1.000001e+09", "0"), "Line 10 of the DXF file: group 11 holds 1.000001e+09"},
        {"a line's end y", line("0", "0", "1", "-1.000001e9"), "Line 12 of the DXF file: group 21 holds -1.000001e9"},
        {"a polyline vertex's x", polyline("-1.000001e9", "0"), "Line 14 of the DXF file: group 10 holds -1.000001e9"},
        {"a polyline vertex's y", polyline("0", "1.000001e9"), "Line 16 of the DXF file: group 20 holds 1.000001e9"},
        {"a light polyline's x", lwpolyline("1.000001e9", "0"), "Line 12 of the DXF file: group 10 holds 1.000001e9"},
        {"a light polyline's y", lwpolyline("0", "-1.000001e9"), "Line 14 of the DXF file: group 20 holds -1.000001e9"},
    };
    // The document is not reset between cases, so each failed case must leave the same two
    // vertices that were set here.
    auto doc = std::make_unique<CTalusimDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    doc->AppendSlopeVertex(0, 5);
    doc->AppendSlopeVertex(3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Import(c.text, doc.get()));
        ASSERT_EQ(g_importMessages.size(), 1u);
        EXPECT_EQ(g_importMessages[0], std::string(c.message) + kRange);
        ASSERT_EQ(doc->GetSlope()->GetVertexCount(), 2);
        EXPECT_EQ(doc->GetSlope()->GetVertexPoint(1), CVector2D(3, 1));
    }

    // Values of exactly plus or minus 1e9, in both spellings, are accepted. Each success replaces
    // the slope with two points, so vertex 1 is the end: for the line, (-1e9, 1e9) to (1e9, -1e9).
    const struct Edge {
        const char* what;
        std::string text;
        CVector2D end;
    } edges[] = {
        {"a line", line("-1e9", "1e9", "1e+09", "-1e+09"), CVector2D(1e9, -1e9)},
        {"a polyline", polyline("1e+09", "1e9"), CVector2D(1e9, 1e9)},
        {"a light polyline", lwpolyline("1e9", "-1e9"), CVector2D(1e9, -1e9)},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.what);
        EXPECT_TRUE(Import(e.text, doc.get()));
        // Import clears the list first, so an empty list means this accepted import raised no
        // message.
        EXPECT_TRUE(g_importMessages.empty());
        ASSERT_EQ(doc->GetSlope()->GetVertexCount(), 2);
        EXPECT_EQ(doc->GetSlope()->GetVertexPoint(1), e.end);
    }
}
