/*
 * Tests the DXF text reader, the chaining of segments into polylines, the writer and the colour
 * lookup. Fixture text is built from group pairs (Pairs, Line, Vertex), written to a temporary
 * file and read through CDxfFile. ReadSegment hands out raw segments one at a time, while
 * GetNextPolyline hands out the chained polylines and reports a segment count. ChainDxfSegments is
 * compared case by case with PlainChaining on random input. Written files are checked line for
 * line and read back through the same reader.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>
#include "framework/Afx.h"
#include "tests/support/TempFiles.h"
#include "formats/DxfChain.h"
#include "formats/DxfFile.h"

namespace {

// Puts a CR before each LF. Every segment case runs both with and without this, so both line ends
// are covered.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Group pairs as DXF files write them, the code right-aligned in three columns.
std::string Pairs(std::initializer_list<std::pair<int, const char*>> pairs)
{
    std::string s;
    for (const auto& [code, value] : pairs) {
        char buf[16];
        // "%3d" right-aligns the code in three columns: 0 becomes "  0" and 10 becomes " 10".
        // Codes with four digits, such as 1071, take four columns.
        std::snprintf(buf, sizeof buf, "%3d\n", code);
        s += buf;
        s += value;
        s += '\n';
    }
    return s;
}

// Eight group pairs, so a LINE takes 16 text lines. The z values are fixed at 0.
std::string Line(const char* layer, const char* x1, const char* y1, const char* x2, const char* y2)
{
    return Pairs({{0, "LINE"}, {8, layer}, {10, x1}, {20, y1}, {30, "0"}, {11, x2}, {21, y2}, {31, "0"}});
}

std::string Vertex(const char* layer, const char* x, const char* y)
{
    return Pairs({{0, "VERTEX"}, {8, layer}, {10, x}, {20, y}, {30, "0"}});
}

// The end marker as a two-line pair. A file without it counts as broken.
const std::string kEof = Pairs({{0, "EOF"}});

struct Segment
{
    double x1, y1, x2, y2;
    std::string layer;
    // Doubles are compared exactly, since every expected value is parsed from the same decimal
    // text the file holds.
    bool operator==(const Segment& o) const
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && layer == o.layer;
    }
};

// gtest uses this printer to show segments that do not match.
std::ostream& operator<<(std::ostream& os, const Segment& s)
{
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") on '" << s.layer << "'";
}

struct Chain
{
    std::vector<CVector2D> points;
    std::string layer;
    bool closed;
    bool operator==(const Chain& o) const
    {
        return points == o.points && layer == o.layer && closed == o.closed;
    }
};

std::ostream& operator<<(std::ostream& os, const Chain& c)
{
    os << "'" << c.layer << "'" << (c.closed ? " closed" : "") << ":";
    for (const CVector2D& p : c.points)
        os << " (" << p.x << "," << p.y << ")";
    return os;
}

struct Segments
{
    std::vector<Segment> segments;
    std::string error;
};

// Reads segments until ReadSegment returns false, then takes the reader's error. The error string
// is empty when the reading ended normally.
Segments ReadSegments(const std::string& bytes)
{
    TempPath path;
    WriteBytes(path.c_str(), bytes);
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CDxfFile dxf(&file);
    Segments result;
    Segment s;
    CString layer;
    while (dxf.ReadSegment(s.x1, s.y1, s.x2, s.y2, layer)) {
        s.layer = static_cast<LPCSTR>(layer);
        result.segments.push_back(s);
        // The cap turns a reader that never stops into a failed comparison rather than an endless
        // loop.
        if (result.segments.size() > 1000)
            break;  // a reader that never ends would otherwise hang the test
    }
    result.error = static_cast<LPCSTR>(dxf.GetReadError());
    return result;
}

struct Chains
{
    std::vector<Chain> chains;
    std::string error;
};

// The last argument, true, makes GetNextPolyline read and chain the file on the first call and
// release the chains after the last. A count of n segments gives n + 1 points.
Chains ReadChainsFromFile(const char* path)
{
    CStdioFile file(path, CFile::modeRead | CFile::typeText);
    CDxfFile dxf(&file);
    Chains result;
    const CVector2D* points = nullptr;
    int segments = 0;
    CString layer;
    bool closed = false;
    while (dxf.GetNextPolyline(points, segments, layer, closed, true)) {
        result.chains.push_back({std::vector<CVector2D>(points, points + segments + 1),
                                 static_cast<LPCSTR>(layer), closed});
        if (result.chains.size() > 1000)
            break;
    }
    result.error = static_cast<LPCSTR>(dxf.GetReadError());
    return result;
}

Chains ReadChains(const std::string& bytes)
{
    TempPath path;
    WriteBytes(path.c_str(), bytes);
    return ReadChainsFromFile(path.c_str());
}

// Wraps one expected chain in a vector for cases that expect exactly one polyline.
std::vector<Chain> Chain1(std::vector<CVector2D> points, const char* layer, bool closed = false)
{
    return {Chain{std::move(points), layer, closed}};
}

} // namespace

// ---------------------------------------------------------------------------
// Segments, entity by entity

TEST(DxfRead, SegmentsOfEachEntityKind)
{
    struct Case
    {
        const char* what;
        std::string body;
        std::vector<Segment> expected;
    };
    const std::string polylineHead = Pairs({{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {10, "0"}, {20, "0"}});
    const std::string abc = Vertex("V", "0", "0") + Vertex("V", "1", "0") + Vertex("W", "1", "1");
    const std::string seqend = Pairs({{0, "SEQEND"}, {8, "P"}});
    const std::string lastLine = Line("L", "7", "7", "8", "8");
    const Segment lastSegment{7, 7, 8, 8, "L"};
    // Traced examples: the closed polyline with vertices (0,0), (1,0), (1,1) gets a third segment
    // from (1,1) back to (0,0) on the polyline's layer P. Only the polyline's own code 70 closes
    // it: vertex flags of 1 and 33 do not, and a polyline flag of 8 does not. An LWPOLYLINE with
    // count 2 stops after two vertices, so a third vertex pair adds nothing.
    const Case cases[] = {
        {"a line; z is ignored", Line("A", "1", "2.5", "-3", "4e2"), {{1, 2.5, -3, 400, "A"}}},
        {"a line's groups in any order, layer 0 without group 8",
         Pairs({{0, "LINE"}, {21, "4"}, {11, "3"}, {20, "2"}, {10, "1"}}), {{1, 2, 3, 4, "0"}}},
        {"a line without its end y gives nothing and takes nothing of the next entity",
         Pairs({{0, "LINE"}, {8, "A"}, {10, "1"}, {20, "2"}, {11, "3"}}) + lastLine, {lastSegment}},
        {"an open polyline: the first segment on the polyline's layer, then the vertices' layers",
         polylineHead + Pairs({{70, "0"}}) + abc + seqend, {{0, 0, 1, 0, "P"}, {1, 0, 1, 1, "W"}}},
        {"a closed polyline closes on its own layer",
         polylineHead + Pairs({{70, "1"}}) + abc + seqend,
         {{0, 0, 1, 0, "P"}, {1, 0, 1, 1, "W"}, {1, 1, 0, 0, "P"}}},
        {"an odd vertex flag does not close the polyline",
         polylineHead + Pairs({{70, "8"}}) + Vertex("V", "0", "0") + Pairs({{70, "1"}}) +
             Vertex("V", "1", "0") + Pairs({{70, "33"}}) + seqend,
         {{0, 0, 1, 0, "P"}}},
        {"a vertex without a layer is on the polyline's",
         polylineHead + abc + Pairs({{0, "VERTEX"}, {10, "2"}, {20, "2"}}) + seqend,
         {{0, 0, 1, 0, "P"}, {1, 0, 1, 1, "W"}, {1, 1, 2, 2, "P"}}},
        {"a polyline of one vertex gives nothing",
         polylineHead + Pairs({{70, "1"}}) + Vertex("V", "5", "5") + seqend + lastLine, {lastSegment}},
        {"a polyline of no vertex gives nothing", polylineHead + seqend + lastLine, {lastSegment}},
        {"a vertex without its y is left out",
         polylineHead + Vertex("V", "0", "0") + Pairs({{0, "VERTEX"}, {10, "9"}}) + Vertex("V", "1", "0") +
             seqend,
         {{0, 0, 1, 0, "P"}}},
        {"a closed polyline without SEQEND ends at the next entity, unclosed",
         polylineHead + Pairs({{70, "1"}}) + abc + lastLine,
         {{0, 0, 1, 0, "P"}, {1, 0, 1, 1, "W"}, lastSegment}},
        {"a polyline without SEQEND ends at the end of the file", polylineHead + abc,
         {{0, 0, 1, 0, "P"}, {1, 0, 1, 1, "W"}}},
        {"a closed lightweight polyline of three vertices gives three segments",
         Pairs({{0, "LWPOLYLINE"}, {8, "G"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "2"}, {20, "0"},
                {10, "2"}, {20, "1"}}),
         {{0, 0, 2, 0, "G"}, {2, 0, 2, 1, "G"}, {2, 1, 0, 0, "G"}}},
        {"a lightweight polyline without a count ends at the next entity",
         Pairs({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}) + lastLine,
         {{0, 0, 1, 0, "0"}, lastSegment}},
        {"a count of a billion takes the vertices there are and nothing of the next entity",
         Pairs({{0, "LWPOLYLINE"}, {90, "1000000000"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}) + lastLine,
         {{0, 0, 1, 0, "0"}, lastSegment}},
        {"a count beyond the integers and a negative one are no limit",
         Pairs({{0, "LWPOLYLINE"}, {90, "99999999999"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}}) +
             Pairs({{0, "LWPOLYLINE"}, {90, "-2"}, {10, "0"}, {20, "1"}, {10, "1"}, {20, "1"}}),
         {{0, 0, 1, 0, "0"}, {0, 1, 1, 1, "0"}}},
        {"the count limits the vertices taken",
         Pairs({{0, "LWPOLYLINE"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}}),
         {{0, 0, 1, 0, "0"}}},
        {"a lightweight polyline of one vertex gives nothing, even closed",
         Pairs({{0, "LWPOLYLINE"}, {90, "1"}, {70, "1"}, {10, "3"}, {20, "3"}}) + lastLine, {lastSegment}},
        {"a y without its x makes no vertex",
         Pairs({{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {20, "5"}, {10, "1"}, {20, "1"}}), {{0, 0, 1, 1, "0"}}},
        {"entity names are compared exactly",
         Pairs({{0, " LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}) +
             Pairs({{0, "line"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}) +
             Pairs({{0, "LINE "}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
         {}},
        {"unknown, negative and comment codes are passed over",
         Pairs({{999, "a comment"}, {0, "LINE"}, {-1, "x"}, {102, "{ACAD_REACTORS"}, {1071, "12"}, {8, "A"},
                {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
         {{0, 0, 1, 1, "A"}}},
        {"vertices outside a polyline and other entities are passed over",
         Vertex("V", "1", "1") + Pairs({{0, "SEQEND"}, {0, "CIRCLE"}, {10, "1"}, {20, "1"}, {40, "2"}}) + lastLine,
         {lastSegment}},
        {"sections are not told apart: a block's line is read",
         Pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}}) + Line("B", "0", "0", "1", "0") +
             Pairs({{0, "ENDBLK"}, {0, "ENDSEC"}}),
         {{0, 0, 1, 0, "B"}}},
        {"nothing after the EOF marker is read", Line("A", "0", "0", "1", "0") + kEof + "junk\n",
         {{0, 0, 1, 0, "A"}}},
    };
    // Every case runs with LF and with CR LF line ends.
    for (const Case& c : cases) {
        for (bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : " (LF)"));
            std::string text = c.body;
            // The end marker is appended unless the case already holds one, as the last case does.
            if (text.find("EOF") == std::string::npos)
                text += kEof;
            const Segments got = ReadSegments(crlf ? WithCrLf(text) : text);
            EXPECT_EQ(got.segments, c.expected);
            // The malformed entities in these cases are passed over without a read error.
            EXPECT_EQ(got.error, "");
        }
    }
}

TEST(DxfRead, BrokenFilesStopWithAReasonAndHandOutNothing)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* reasonStart;  // the line the reader names
    };
    const std::string line = Line("A", "0", "0", "1", "0");  // 16 lines
    const Case cases[] = {
        {"an empty file", "", "The DXF file is empty"},
        {"no EOF marker", line, "Line 16 "},
        {"a code without its value", line + "  0\n", "Line 17 "},
        {"a code that is no number", line + "LINE\n  0\n" + kEof, "Line 17 "},
        {"a code with trailing text", line + " 10x\n1\n" + kEof, "Line 17 "},
        {"a coordinate that is no number", Pairs({{0, "LINE"}, {10, "abc"}}) + kEof, "Line 4 "},
        {"a coordinate with trailing text", Pairs({{0, "LINE"}, {10, "1.5.3"}}) + kEof, "Line 4 "},
        {"a coordinate that is not finite", Pairs({{0, "LINE"}, {20, "nan"}}) + kEof, "Line 4 "},
        {"a coordinate beyond the doubles", Pairs({{0, "LWPOLYLINE"}, {10, "1e999"}}) + kEof, "Line 4 "},
        {"a vertex coordinate that is no number",
         Pairs({{0, "POLYLINE"}, {0, "VERTEX"}, {10, ""}}) + kEof, "Line 6 "},
        {"a count that is no number", Pairs({{0, "LWPOLYLINE"}, {90, "many"}}) + kEof, "Line 4 "},
        {"a polyline flag that is no number", Pairs({{0, "POLYLINE"}, {70, "one"}}) + kEof, "Line 4 "},
        {"a binary file", std::string("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24), "Line 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The segments before the fault may come out; the polylines never do.
        const Segments segments = ReadSegments(c.text);
        // rfind(prefix, 0) == 0 tests that the error starts with the expected line prefix.
        EXPECT_EQ(segments.error.rfind(c.reasonStart, 0), 0u) << segments.error;
        const Chains chains = ReadChains(c.text);
        // Once reading fails, GetNextPolyline hands out nothing, even where ReadSegment had
        // already handed out segments before the fault.
        EXPECT_TRUE(chains.chains.empty());
        EXPECT_NE(chains.error, "");
    }
}

// A message box quoting a line of the file stays narrower than the screen
// and shows no control characters: the quote is cut and non-text bytes are
// shown as '?'.
TEST(DxfRead, MessagesQuoteAShortPrintablePieceOfTheLine)
{
    std::string binary;
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(11);
    for (int i = 0; i < 4000; ++i)
        binary += static_cast<char>(random() % 256);
    const std::string longCode(3000, '7');
    const std::string cases[] = {
        longCode + "x\n" + kEof,                                             // a group code
        Pairs({{0, "LINE"}}) + " 10\n" + std::string(3000, 'y') + "\n" + kEof,  // a coordinate
        Pairs({{0, "LINE"}}) + " 10\n" + std::string(3000, '9') + "\n" + kEof,  // one beyond the range
        Pairs({{0, "LWPOLYLINE"}}) + " 90\n" + std::string(3000, '9') + "\n" + kEof,  // a count
        "\x01\x02\tgarbage\x7f\xff\x80\n" + kEof,
        binary,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::string error = ReadSegments(text).error;
        ASSERT_FALSE(error.empty());
        // The message holds at most 140 characters, all of them printable ASCII from 0x20 to 0x7e.
        EXPECT_LE(error.size(), 140u) << error;
        EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << error;
    }
    // The quoted group code is cut to its first 40 characters followed by "...".
    EXPECT_NE(ReadSegments(cases[0]).error.find("\"" + longCode.substr(0, 40) + "...\""), std::string::npos);
    EXPECT_NE(ReadSegments(cases[4]).error.find("\"???garbage???\""), std::string::npos);
}

TEST(DxfRead, DamagedCopiesOfAFileEndCleanly)
{
    // Lines dropped, repeated or replaced at random: every copy is read to an
    // end, with segments from the file's own numbers or with a reason.
    const std::string path = std::string(CLASTOR_TEST_DATA) + "/dxf/lf_endings.dxf";
    std::vector<std::string> lines;
    {
        CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
        CString line;
        while (file.ReadString(line))
            lines.emplace_back(line);
    }
    // Replacement lines include bare codes, entity names, an int just beyond 32 bits, a negative
    // count and a value near the largest double.
    const char* junk[] = {"", "  0", "VERTEX", "SEQEND", "LWPOLYLINE", " 90", "2147483648", "-7", "1e308", "x"};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> copy = lines;
        // Each round makes one to four changes. Each change drops a line, duplicates a line or
        // replaces it with junk.
        for (int change = 1 + random() % 4; change > 0; --change) {
            const size_t at = random() % copy.size();
            switch (random() % 3) {
            case 0: copy.erase(copy.begin() + at); break;
            case 1: copy.insert(copy.begin() + at, copy[at]); break;
            default: copy[at] = junk[random() % 10]; break;
            }
        }
        std::string text;
        std::vector<double> numbers;
        for (const std::string& l : copy) {
            text += l + "\n";
            char* stop = nullptr;
            // strtod reads a leading number. If it moved past the start, the line offers that
            // value as one the reader may legitimately hand out.
            const double v = std::strtod(l.c_str(), &stop);
            if (stop != l.c_str())
                numbers.push_back(v);
        }
        const Segments got = ReadSegments(text);
        // The number of segments stays bounded, and each coordinate must be a number taken from
        // the copy's own lines, so the reader never invents a value.
        ASSERT_LT(got.segments.size(), 12u) << "round " << round;
        for (const Segment& s : got.segments)
            for (double v : {s.x1, s.y1, s.x2, s.y2})
                ASSERT_NE(std::find(numbers.begin(), numbers.end(), v), numbers.end())
                    << "round " << round << ": " << s;
    }
}

// ---------------------------------------------------------------------------
// Chaining

TEST(DxfChain, JoinsHeadToTailOnTheSameLayer)
{
    using V = CVector2D;
    struct Case
    {
        const char* what;
        std::string body;
        std::vector<Chain> expected;
    };
    // Traced examples: (1,0)-(2,0) followed by (0,0)-(1,0) puts the second line in front, giving
    // (0,0), (1,0), (2,0). Layers are compared over their first eight characters: "GROUND_A1" and
    // "GROUND_A2" agree on "GROUND_A" and join under the first line's layer. For "AB" and "ABC"
    // the comparison reaches the end of "AB" and finds them different.
    const Case cases[] = {
        {"two lines in a row", Line("A", "0", "0", "1", "0") + Line("A", "1", "0", "1", "1"),
         Chain1({V(0, 0), V(1, 0), V(1, 1)}, "A")},
        {"a line drawn the other way starts its own polyline",
         Line("A", "0", "0", "1", "0") + Line("A", "1", "1", "1", "0"),
         {Chain{{V(0, 0), V(1, 0)}, "A", false}, Chain{{V(1, 1), V(1, 0)}, "A", false}}},
        {"a line ending at the start is put in front",
         Line("A", "1", "0", "2", "0") + Line("A", "0", "0", "1", "0"), Chain1({V(0, 0), V(1, 0), V(2, 0)}, "A")},
        {"layers agreeing on eight characters join",
         Line("GROUND_A1", "0", "0", "1", "0") + Line("GROUND_A2", "1", "0", "2", "0"),
         Chain1({V(0, 0), V(1, 0), V(2, 0)}, "GROUND_A1")},
        {"layers differing within eight characters do not",
         Line("GROUND1", "0", "0", "1", "0") + Line("GROUND2", "1", "0", "2", "0"),
         {Chain{{V(0, 0), V(1, 0)}, "GROUND1", false}, Chain{{V(1, 0), V(2, 0)}, "GROUND2", false}}},
        {"a shorter name compares to its end",
         Line("AB", "0", "0", "1", "0") + Line("ABC", "1", "0", "2", "0"),
         {Chain{{V(0, 0), V(1, 0)}, "AB", false}, Chain{{V(1, 0), V(2, 0)}, "ABC", false}}},
        {"a triangle closes",
         Line("A", "0", "0", "4", "0") + Line("A", "4", "0", "4", "3") + Line("A", "4", "3", "0", "0"),
         Chain1({V(0, 0), V(4, 0), V(4, 3), V(0, 0)}, "A", true)},
        {"points are compared exactly",
         Line("A", "0", "0", "0.1", "0") + Line("A", "0.1000000000000001", "0", "1", "0"),
         {Chain{{V(0, 0), V(0.1, 0)}, "A", false}, Chain{{V(0.1000000000000001, 0), V(1, 0)}, "A", false}}},
        {"a closed polyline and a lightweight one in turn",
         Pairs({{0, "POLYLINE"}, {8, "H"}, {70, "1"}}) + Vertex("H", "0", "0") + Vertex("H", "2", "0") +
             Vertex("H", "2", "2") + Pairs({{0, "SEQEND"}}) +
             Pairs({{0, "LWPOLYLINE"}, {8, "G"}, {90, "2"}, {10, "5"}, {20, "5"}, {10, "6"}, {20, "4"}}),
         {Chain{{V(0, 0), V(2, 0), V(2, 2), V(0, 0)}, "H", true}, Chain{{V(5, 5), V(6, 4)}, "G", false}}},
        {"a file without segments gives no polyline", Pairs({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends with the end marker, so no case should report an error.
        const Chains got = ReadChains(c.body + kEof);
        EXPECT_EQ(got.chains, c.expected);
        EXPECT_EQ(got.error, "");
    }
}

namespace {

// The chaining written plainly: a scan over the whole list from its start,
// repeated while it joins anything.
std::vector<CDxfPolyline> PlainChaining(const std::vector<CDxfSegment>& segs)
{
    // Each untaken segment starts a chain, and the chain keeps that segment's layer.
    std::vector<CDxfPolyline> out;
    std::vector<bool> taken(segs.size(), false);
    auto sameLayer = [](const CString& a, const CString& b) { return std::strncmp(a, b, 8) == 0; };
    for (size_t s = 0; s < segs.size(); ++s) {
        if (taken[s])
            continue;
        taken[s] = true;
        std::vector<CVector2D> pts{segs[s].from, segs[s].to};
        bool joined = true, finished = false;
        // Whole passes over the list repeat while a pass joined something and the chain is not yet
        // closed.
        while (joined && !finished) {
            joined = false;
            for (size_t t = 0; t < segs.size() && !finished; ++t) {
                if (taken[t])
                    continue;
                // A segment starting at the chain's end is appended; otherwise one ending at its
                // start is put in front. Layers are compared with the chain's first segment, not
                // the neighbouring one.
                if (segs[t].from == pts.back() && sameLayer(segs[t].layer, segs[s].layer)) {
                    pts.push_back(segs[t].to);
                    taken[t] = joined = true;
                } else if (segs[t].to == pts.front() && sameLayer(segs[t].layer, segs[s].layer)) {
                    pts.insert(pts.begin(), segs[t].from);
                    taken[t] = joined = true;
                }
                // This is checked after each untaken candidate, so a chain whose ends have met
                // takes no further segment, even within the same pass.
                finished = pts.front() == pts.back();
            }
        }
        CDxfPolyline p;
        // Closing needs at least three points, so a lone zero-length segment, whose two equal
        // points meet, is not closed.
        p.closed = pts.front() == pts.back() && pts.size() >= 3;
        p.points = std::move(pts);
        p.layer = segs[s].layer;
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

TEST(DxfChain, AgreesWithThePlainRepeatedScan)
{
    // Short segments on a small grid give branches, loops, reversed and
    // zero-length segments and two layers that agree on eight characters.
    std::mt19937 random(20241);
    const char* layers[] = {"SLOPE_LEFT", "SLOPE_RIGHT", "OTHER"};
    for (int round = 0; round < 3000; ++round) {
        // One to fourteen segments on a 3 by 3 grid of integer points, so shared end points,
        // reversed and zero-length segments come up often.
        std::vector<CDxfSegment> segs(1 + random() % 14);
        for (CDxfSegment& s : segs) {
            s.from = CVector2D(random() % 3, random() % 3);
            s.to = CVector2D(random() % 3, random() % 3);
            s.layer = layers[random() % 3];
        }
        const std::vector<CDxfPolyline> expected = PlainChaining(segs);
        const std::vector<CDxfPolyline> got = ChainDxfSegments(segs);
        // The fast chaining must match the plain scan in order, points, layer and closed flag.
        ASSERT_EQ(got.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].points, expected[i].points) << "round " << round << " polyline " << i;
            ASSERT_EQ(got[i].layer, expected[i].layer);
            ASSERT_EQ(got[i].closed, expected[i].closed);
        }
    }
}

TEST(DxfChain, HandOutStartsOverAndReleasesOnlyWhenAsked)
{
    TempPath path;
    WriteBytes(path.c_str(), Line("A", "0", "0", "1", "0") + Line("B", "5", "5", "6", "6") + kEof);
    CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
    CDxfFile dxf(&file);
    const CVector2D* points = nullptr;
    int n = 0;
    CString layer;
    bool closed = true;

    // Without build-and-release nothing has been read yet.
    EXPECT_EQ(dxf.GetNextPolyline(points, n, layer, closed, false), 0);
    // true reads and chains the file, then hands out the first chain.
    ASSERT_EQ(dxf.GetNextPolyline(points, n, layer, closed, true), 1);
    EXPECT_EQ(layer, "A");
    // One segment: points[0] is the start and points[1] the end.
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(closed);
    EXPECT_EQ(points[1], CVector2D(1, 0));
    ASSERT_EQ(dxf.GetNextPolyline(points, n, layer, closed, false), 1);
    EXPECT_EQ(layer, "B");
    // After the last chain, a call with false returns 0 and keeps the chains.
    EXPECT_EQ(dxf.GetNextPolyline(points, n, layer, closed, false), 0);
    // Kept: the hand-out starts over.
    ASSERT_EQ(dxf.GetNextPolyline(points, n, layer, closed, false), 1);
    EXPECT_EQ(layer, "A");
    ASSERT_EQ(dxf.GetNextPolyline(points, n, layer, closed, true), 1);
    // After the last chain, a call with true returns 0 and releases the chains.
    EXPECT_EQ(dxf.GetNextPolyline(points, n, layer, closed, true), 0);
    // Released, and the file is read to its end.
    EXPECT_EQ(dxf.GetNextPolyline(points, n, layer, closed, false), 0);
    // The whole file has been read by now, so neither form of the call yields a chain again.
    EXPECT_EQ(dxf.GetNextPolyline(points, n, layer, closed, true), 0);
    EXPECT_EQ(dxf.GetReadError(), "");
}

TEST(DxfChain, ReadsFilesWithEitherLineEnd)
{
    using V = CVector2D;
    // Both fixtures must give the same chains: a closed triangle and an open four-point line.
    const std::vector<Chain> expected = {
        Chain{{V(0, 0), V(4, 0), V(4, 3), V(0, 0)}, "HOUSE", true},
        Chain{{V(0, 10), V(5.5, 8.25), V(12, 3.1), V(20, 0.1)}, "GROUND", false}};
    for (const char* name : {"/dxf/crlf_endings.dxf", "/dxf/lf_endings.dxf"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(CLASTOR_TEST_DATA) + name;
        const Chains got = ReadChainsFromFile(path.c_str());
        EXPECT_EQ(got.chains, expected);
        EXPECT_EQ(got.error, "");
    }
}

TEST(DxfChain, ReadsAFileWrittenByAnotherDxfLibrary)
{
    // Written by Debian's python3-ezdxf (tests/data/dxf/make_library_fixture.py):
    // subclass markers, handles, a CIRCLE and a 2D POLYLINE with its dummy point.
    using V = CVector2D;
    // The expected points, layers and closed flags are the same as for this program's own
    // fixtures.
    const std::string path = std::string(CLASTOR_TEST_DATA) + "/dxf/library_slope.dxf";
    const Chains got = ReadChainsFromFile(path.c_str());
    const std::vector<Chain> expected = {
        Chain{{V(40, 0), V(44, 0), V(44, 3), V(40, 0)}, "HOUSE", true},
        Chain{{V(0, 10), V(5.5, 8.25), V(12, 3.1), V(20, 0.1), V(30, 0)}, "GROUND", false}};
    EXPECT_EQ(got.chains, expected);
    EXPECT_EQ(got.error, "");
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Splits at CR LF only, so a lone LF stays inside a line. Trailing text without CR LF is tagged
// "<no line end>", so a missing final line end shows in the comparison.
std::vector<std::string> SplitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    if (start < text.size())
        lines.push_back(text.substr(start) + "<no line end>");
    return lines;
}

} // namespace

TEST(DxfWrite, WritesTheWholeFileLineForLine)
{
    TempPath path;
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        CDxfFile dxf(&file);
        // The arguments are the minimum x and y, then the maximum x and y, as the $EXTMIN and
        // $EXTMAX values below show.
        dxf.WriteHeader(-0.2, 1.0 / 3.0, 20.2, 1e21);
        dxf.WriteTables();
        dxf.BeginEntities();
        const CVector2D points[] = {CVector2D(0.1, 2), CVector2D(-3, 1.0 / 3.0)};
        dxf.WritePolyline(points, 2, RGB(255, 255, 255), "SLOPE");
        // A polyline of one point and one of no points write nothing, so only SLOPE appears in the
        // expected entities.
        dxf.WritePolyline(points, 1, RGB(255, 255, 255), "ONE_POINT");
        dxf.WritePolyline(points, 0, RGB(255, 255, 255), "NO_POINT");
        dxf.WriteEnd();
        file.Close();
    }
    // Header values are written with 16 significant digits (1/3 becomes "0.3333333333333333", 1e21
    // becomes "1e+21"). Vertex values use their shortest form ("2", "0.1"). Integer values such as
    // colour 7 are right-aligned in six columns.
    const std::vector<std::string> expected = {
        // header
        "  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", "-0.2", " 20", "0.3333333333333333",
        " 30", "0.0", "  9", "$EXTMAX", " 10", "20.2", " 20", "1e+21", " 30", "0.0", "  0", "ENDSEC",
        // tables
        "  0", "SECTION", "  2", "TABLES",
        "  0", "TABLE", "  2", "LTYPE", " 70", "     1", "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "    64",
        "  3", "Solid line", " 72", "    65", " 73", "     0", " 40", "0.0", "  0", "ENDTAB",
        "  0", "TABLE", "  2", "LAYER", " 70", "     2", "  0", "LAYER", "  2", "0", " 70", "     0",
        " 62", "     7", "  6", "CONTINUOUS", "  0", "ENDTAB",
        "  0", "TABLE", "  2", "STYLE", " 70", "     1", "  0", "STYLE", "  2", "STANDARD", " 70", "     0",
        " 40", "0.0", " 41", "1.0", " 50", "0.0", " 71", "     0", " 42", "0.2", "  3", "txt", "  4", "",
        "  0", "ENDTAB", "  0", "ENDSEC",
        // entities
        "  0", "SECTION", "  2", "ENTITIES",
        "  0", "POLYLINE", "  8", "SLOPE", " 62", "     7", " 40", "0", " 41", "0", " 66", "     1",
        "  0", "VERTEX", "  8", "SLOPE", " 62", "     7", " 10", "0.1", " 20", "2", " 30", "0",
        "  0", "VERTEX", "  8", "SLOPE", " 62", "     7", " 10", "-3", " 20", "0.3333333333333333", " 30", "0",
        "  0", "SEQEND", "  8", "SLOPE",
        "  0", "ENDSEC", "  0", "EOF"};
    // Compares raw bytes, so every line of the written file must end in CR LF.
    EXPECT_EQ(SplitCrLf(ReadBytes(path.c_str())), expected);
}

TEST(DxfWrite, WrittenPolylinesReadBack)
{
    using V = CVector2D;
    // BARRIER repeats its first point at the end and must read back as closed with all four
    // points. The two SEEDER lines cross but share no end point, so they stay separate.
    const std::vector<Chain> drawn = {
        Chain{{V(0, 10), V(5.5, 8.25), V(12.125, -3), V(30, 0)}, "SLOPE", false},
        Chain{{V(1, 1), V(2, 1), V(2, 2), V(1, 1)}, "BARRIER", true},
        Chain{{V(2.5, 4), V(3.5, 4)}, "SEEDER", false},
        Chain{{V(3, 3.5), V(3, 4.5)}, "SEEDER", false}};
    TempPath path;
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        CDxfFile dxf(&file);
        dxf.WriteHeader(0, -3, 30, 10);
        dxf.WriteTables();
        dxf.BeginEntities();
        for (const Chain& c : drawn)
            dxf.WritePolyline(c.points.data(), static_cast<int>(c.points.size()), RGB(255, 0, 0), c.layer.c_str());
        dxf.WriteEnd();
        file.Close();
    }
    const Chains got = ReadChainsFromFile(path.c_str());
    EXPECT_EQ(got.chains, drawn);
    EXPECT_EQ(got.error, "");
}

// Leaves written.dxf and written.txt (what it holds, one polyline a line:
// layer, colour number, x y ...) in the working directory, where an
// independent DXF library reads them after this program (see CMakeLists.txt).
TEST(DxfWrite, LeavesAFileForAnIndependentReader)
{
    struct Part
    {
        std::vector<CVector2D> points;
        COLORREF colour;
        const char* layer;
    };
    // ALL_PATHS repeats its first point, so the written file holds a zero-length segment.
    const Part parts[] = {
        {{CVector2D(-0.2, 20.2), CVector2D(5, 12.5), CVector2D(10, 1.0 / 3.0), CVector2D(20, -0.2)},
         RGB(0xC0, 0xC0, 0xC0), "SLOPE"},
        {{CVector2D(12, 3), CVector2D(12, 6)}, RGB(255, 0, 0), "BARRIER"},
        {{CVector2D(15, 1), CVector2D(15, 4)}, RGB(0, 0, 255), "COLLECTOR"},
        {{CVector2D(2.5, 4), CVector2D(3.5, 4)}, RGB(0, 0, 0), "SEEDER"},
        {{CVector2D(3, 3.5), CVector2D(3, 4.5)}, RGB(0, 0, 0), "SEEDER"},
        {{CVector2D(1, 19), CVector2D(1, 19), CVector2D(6, 12)}, RGB(255, 191, 170), "ALL_PATHS"},
    };
    {
        CStdioFile file("written.dxf", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        CDxfFile dxf(&file);
        dxf.WriteHeader(-0.4, -0.4, 20.4, 20.4);
        dxf.WriteTables();
        dxf.BeginEntities();
        for (const Part& p : parts)
            dxf.WritePolyline(p.points.data(), static_cast<int>(p.points.size()), p.colour, p.layer);
        dxf.WriteEnd();
        file.Close();
    }
    std::ofstream expected("written.txt");
    // Seventeen significant digits make each double read back as exactly the same value.
    expected.precision(17);
    expected << "extents -0.4 -0.4 20.4 20.4\n";
    for (const Part& p : parts) {
        // The colour number comes from NearestColourIndex for each part's colour.
        expected << p.layer << " " << CDxfFile::NearestColourIndex(p.colour);
        for (const CVector2D& v : p.points)
            expected << " " << v.x << " " << v.y;
        expected << "\n";
    }
    EXPECT_TRUE(expected.good());
}

// ---------------------------------------------------------------------------
// Colours

TEST(DxfColour, NearestColourNumber)
{
    struct Case
    {
        COLORREF colour;
        int index;
    };
    // The pure colours map to 1 to 7 and black to 0. Greys map to 8, 9 and 250 to 254. Near
    // colours take the closest index: (250,5,2) gives 1, (254,254,250) gives 7, and 0xC0 grey
    // gives 254 like (190,190,190).
    const Case cases[] = {
        {RGB(0, 0, 0), 0},          {RGB(255, 255, 255), 7},   {RGB(255, 0, 0), 1},
        {RGB(255, 255, 0), 2},      {RGB(0, 255, 0), 3},       {RGB(0, 255, 255), 4},
        {RGB(0, 0, 255), 5},        {RGB(255, 0, 255), 6},     {RGB(65, 65, 65), 8},
        {RGB(128, 128, 128), 9},    {RGB(255, 170, 170), 11},  {RGB(189, 0, 0), 12},
        {RGB(189, 126, 126), 13},   {RGB(129, 0, 0), 14},      {RGB(129, 86, 86), 15},
        {RGB(104, 0, 0), 16},       {RGB(104, 69, 69), 17},    {RGB(79, 0, 0), 18},
        {RGB(79, 53, 53), 19},      {RGB(255, 63, 0), 20},     {RGB(255, 191, 170), 21},
        {RGB(51, 51, 51), 250},     {RGB(80, 80, 80), 251},    {RGB(105, 105, 105), 252},
        {RGB(130, 130, 130), 253},  {RGB(190, 190, 190), 254}, {RGB(0xC0, 0xC0, 0xC0), 254},
        {RGB(250, 5, 2), 1},        {RGB(254, 254, 250), 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDxfFile::NearestColourIndex(c.colour), c.index) << std::hex << c.colour;
}
