/*
 * Reads DXF group pairs (a code line, then a value line) and turns LINE, POLYLINE with its VERTEX
 * and SEQEND entities, and LWPOLYLINE into segments, which BuildStore chains into polylines for
 * GetNextPolyline to hand out. ReadSegment is a small state machine: m_nState 0 looks for the next
 * entity, 1 is inside a POLYLINE, 2 hands out the segments of a buffered LWPOLYLINE. UnreadPair
 * lets a reader stop at the next entity's code 0 pair and leave it for NextEntity. The first fault
 * is kept in m_strReadError and ends all reading. The writing half emits a fixed header, tables
 * and POLYLINE entities through m_pFile, mapping each colour to its nearest colour number.
 */
#include "formats/DxfFile.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include "framework/Exception.h"
#include "framework/File.h"
#include "model/SettingLimits.h"

namespace {

// True when only spaces and tabs remain, so a number may be followed by padding but not by other
// text.
bool IsBlank(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// A line of the file as a message quotes it: at most kQuoted characters, and
// anything but a printable ASCII character shown as '?', so that a long line
// or a binary file makes a message box that still fits on the screen.
constexpr int kQuoted = 40;

// A line of 45 printable characters comes out as its first 40 followed by "..."; a line of exactly
// 40 is shown whole.
CString Quoted(const char* text)
{
    CString out;
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p, ++n) {
        if (n == kQuoted) {
            out += "...";
            break;
        }
        out += (*p >= 0x20 && *p < 0x7f) ? static_cast<char>(*p) : '?';
    }
    return out;
}

} // namespace

CDxfFile::CDxfFile(CStdioFile* pFile, void* pOwnerData) : m_pFile(pFile), m_pOwnerData(pOwnerData)
{
}

CDxfFile::~CDxfFile() = default;

// ---------------------------------------------------------------------------
// Group pairs

bool CDxfFile::ReadTextLine(CString& strLine)
{
    // m_nLine counts only lines actually read, so ReadPair can tell an empty file (still 0) from
    // one cut short.
    if (!m_pFile->ReadString(strLine))
        return false;
    ++m_nLine;
    // A last line ended by a lone carriage return keeps it; no value ends in one.
    const int n = strLine.GetLength();
    if (n > 0 && strLine[n - 1] == '\r')
        strLine = strLine.Left(n - 1);
    return true;
}

void CDxfFile::Fail(const CString& strWhy)
{
    // Only the first fault is kept: later ones raised while unwinding would name the wrong line.
    if (m_strReadError.IsEmpty())
        m_strReadError.Format("Line %ld of the DXF file: %s", m_nLine, static_cast<LPCSTR>(strWhy));
    // Ending here makes every later ReadPair return false, and dropping a pushed-back pair keeps
    // it from being replayed after the fault.
    m_bAtEnd = true;
    m_bPairPending = false;
}

// A decimal number filling the whole value, spaces around it allowed, that
// is a coordinate the model takes: one beyond COORDINATE_LIMIT either way
// stops the reading, as it stops every other import.
bool CDxfFile::ParseCoordinate(const CString& strValue, double& value)
{
    const char* text = strValue;
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(text, &stop);
    // The whole value must be a finite number: "12.5 " is taken, while "12.5m", an empty value and
    // "inf" are refused.
    if (stop == text || !IsBlank(stop) || !std::isfinite(v)) {
        CString why;
        why.Format("a number is expected for group %d, not \"%s\".", m_nCode, static_cast<LPCSTR>(Quoted(text)));
        Fail(why);
        return false;
    }
    if (!kCoordinateRange.Holds(v)) {
        CString why;
        why.Format("group %d holds %s, a coordinate outside the range %g to %g.", m_nCode,
                   static_cast<LPCSTR>(Quoted(text)),
                   kCoordinateRange.low, kCoordinateRange.high);
        Fail(why);
        return false;
    }
    value = v;
    return true;
}

bool CDxfFile::ParseInteger(const CString& strValue, long long& value)
{
    const char* text = strValue;
    char* stop = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &stop, 10);
    // Out-of-range values are refused by ERANGE rather than clamped, so a huge flags value never
    // passes as a real one.
    if (stop == text || !IsBlank(stop) || errno == ERANGE) {
        CString why;
        why.Format("a whole number is expected for group %d, not \"%s\".", m_nCode,
                   static_cast<LPCSTR>(Quoted(text)));
        Fail(why);
        return false;
    }
    value = v;
    return true;
}

// The next pair; false at the EOF marker, at the end of the file and after a
// fault. The pair stays in m_nCode and m_strValue for UnreadPair.
bool CDxfFile::ReadPair(int& nCode, CString& strValue)
{
    // A pair pushed back by UnreadPair is returned once before anything more is read.
    if (m_bPairPending) {
        m_bPairPending = false;
        nCode = m_nCode;
        strValue = m_strValue;
        return true;
    }
    if (m_bAtEnd)
        return false;
    CString codeLine;
    if (!ReadTextLine(codeLine)) {
        // Nothing was read at all, so the message names the whole file rather than a line.
        if (m_nLine == 0) {
            m_strReadError = "The DXF file is empty.";
            m_bAtEnd = true;
        } else {
            Fail("the file ends before its EOF marker.");
        }
        return false;
    }
    const char* text = codeLine;
    char* stop = nullptr;
    errno = 0;
    // strtol skips leading blanks, so the padded codes DXF files use, such as "  0", read as 0.
    const long code = std::strtol(text, &stop, 10);
    if (stop == text || !IsBlank(stop) || errno == ERANGE || code < INT_MIN || code > INT_MAX) {
        CString why;
        why.Format("a group code is expected, not \"%s\".", static_cast<LPCSTR>(Quoted(text)));
        Fail(why);
        return false;
    }
    m_nCode = static_cast<int>(code);
    if (!ReadTextLine(m_strValue)) {
        CString why;
        why.Format("the file ends before the value of group %d.", m_nCode);
        Fail(why);
        return false;
    }
    // Code 0 with value EOF ends the reading normally; nothing after it is looked at.
    if (m_nCode == 0 && m_strValue == "EOF") {
        m_bAtEnd = true;
        return false;
    }
    nCode = m_nCode;
    strValue = m_strValue;
    return true;
}

int CDxfFile::NextEntity()
{
    int code;
    CString value;
    // Pairs with nonzero codes are the bodies of entities that are not read, such as any other
    // entity outside a POLYLINE, and are skipped here.
    while (ReadPair(code, value)) {
        if (code != 0)
            continue;
        if (value == "LINE" || value == "POLYLINE" || value == "LWPOLYLINE") {
            // The pushed-back pair is read again once ReadSegment has left the POLYLINE state, so
            // the new entity is not lost.
            if (m_nState == 1) {
                // A POLYLINE ends at any entity that is not one of its own.
                UnreadPair();
                return entOther;
            }
            return value == "LINE" ? entLine : value == "POLYLINE" ? entPolyline : entLwPolyline;
        }
        if (m_nState == 1) {
            if (value == "VERTEX")
                return entVertex;
            if (value == "SEQEND")
                return entSeqEnd;
            // Any other entity inside a POLYLINE ends it the same way: entOther makes ReadSegment
            // drop to state 0 and see this entity next.
            UnreadPair();
            return entOther;
        }
    }
    // Reached at the EOF marker, at the end of the file and after a fault alike; m_strReadError
    // tells them apart.
    return entEnd;
}

template <class Take>
bool CDxfFile::ReadBody(Take take)
{
    int code;
    CString value;
    while (ReadPair(code, value)) {
        if (code == 0) {
            // The next entity's code 0 pair is pushed back so that NextEntity sees it.
            UnreadPair();
            return true;
        }
        if (!take(code, value))
            return false;
    }
    // Running into the end or a fault still returns true; callers check m_strReadError to tell
    // that from a complete body.
    return true;
}

void CDxfFile::SkipBody()
{
    ReadBody([](int, const CString&) { return true; });
}

// ---------------------------------------------------------------------------
// Entity bodies. A layer group missing from an entity leaves the caller's default.

bool CDxfFile::ReadLineBody(CVector2D& a, CVector2D& b, CString& strLayer)
{
    // Each of the four coordinates must come at least once; a repeated group overwrites, so the
    // last value wins.
    bool have[4] = {false, false, false, false};
    double v[4] = {0, 0, 0, 0};
    const bool read = ReadBody([&](int code, const CString& value) {
        const int slot = code == 10 ? 0 : code == 20 ? 1 : code == 11 ? 2 : code == 21 ? 3 : -1;
        if (slot >= 0) {
            if (!ParseCoordinate(value, v[slot]))
                return false;
            have[slot] = true;
        } else if (code == 8) {
            // Any number of layer groups may come; the last one sets the layer.
            strLayer = value;
        }
        return true;
    });
    if (!read)
        return false;
    a = CVector2D(v[0], v[1]);
    b = CVector2D(v[2], v[3]);
    return have[0] && have[1] && have[2] && have[3] && m_strReadError.IsEmpty();
}

bool CDxfFile::ReadPolylineBody(CString& strLayer, bool& bClosed)
{
    const bool read = ReadBody([&](int code, const CString& value) {
        if (code == 8) {
            strLayer = value;
        } else if (code == 70) {
            long long flags;
            if (!ParseInteger(value, flags))
                return false;
            // Only bit 1 of the flags, the closed bit, is used.
            bClosed = (flags & 1) != 0;
        }
        return true;
    });
    return read && m_strReadError.IsEmpty();
}

// Group 70 of a vertex holds the vertex's own flags, not the polyline's.
bool CDxfFile::ReadVertexBody(CVector2D& p, CString& strLayer)
{
    bool haveX = false, haveY = false;
    const bool read = ReadBody([&](int code, const CString& value) {
        if (code == 10) {
            // The vertex's coordinates go straight into p, so a failed vertex may leave p partly
            // set; ReadSegment then skips it.
            if (!ParseCoordinate(value, p.x))
                return false;
            haveX = true;
        } else if (code == 20) {
            if (!ParseCoordinate(value, p.y))
                return false;
            haveY = true;
        } else if (code == 8) {
            // The caller passes the polyline's layer, so a vertex without a layer group inherits
            // it.
            strLayer = value;
        }
        return true;
    });
    return read && haveX && haveY && m_strReadError.IsEmpty();
}

// The vertices are appended as they come, never sized by group 90: the count
// only limits how many are taken. A 20 without its 10 makes no vertex.
void CDxfFile::ReadLwPolyline()
{
    m_lwCoords.clear();
    m_nLwVertexCount = 0;
    m_bLwClosed = 0;
    // Layer "0" is the default when the entity has no layer group.
    m_strLwLayer = "0";
    m_nLwNext = 0;
    double x = 0;
    bool haveX = false;
    ReadBody([&](int code, const CString& value) {
        switch (code) {
        case 8:
            m_strLwLayer = value;
            break;
        case 10:
            if (!ParseCoordinate(value, x))
                return false;
            haveX = true;
            break;
        case 20: {
            double y;
            if (!ParseCoordinate(value, y))
                return false;
            const size_t vertices = m_lwCoords.size() / 2;
            // With group 90 at 2 and three 10/20 pairs, only the first two vertices are kept; a
            // count of 0 means no limit.
            if (haveX && (m_nLwVertexCount <= 0 || vertices < static_cast<size_t>(m_nLwVertexCount))) {
                m_lwCoords.push_back(x);
                m_lwCoords.push_back(y);
            }
            // Each X is used at most once, so two 20s after one 10 make only one vertex.
            haveX = false;
            break;
        }
        case 70: {
            long long flags;
            if (!ParseInteger(value, flags))
                return false;
            m_bLwClosed = (flags & 1) ? 1 : 0;
            break;
        }
        case 90: {
            long long count;
            if (!ParseInteger(value, count))
                return false;
            // A count that is zero, negative or beyond int becomes 0, which takes every vertex; a
            // 90 arriving after some vertices only limits those that follow.
            m_nLwVertexCount = count > 0 && count <= INT_MAX ? static_cast<int>(count) : 0;
            break;
        }
        default:
            break;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------
// Segments

int CDxfFile::ReadSegment(double& x1, double& y1, double& x2, double& y2, CString& strLayer)
{
    for (;;) {
        if (m_nState == 2) {
            const size_t vertices = m_lwCoords.size() / 2;
            // Segment i joins vertex i to vertex i+1, so indices up to 2i+3 must exist; state 2 is
            // entered only with at least two vertices.
            const size_t i = m_nLwNext++;
            x1 = m_lwCoords[2 * i];
            y1 = m_lwCoords[2 * i + 1];
            x2 = m_lwCoords[2 * i + 2];
            y2 = m_lwCoords[2 * i + 3];
            strLayer = m_strLwLayer;
            // With four stored vertices, as a closed three-vertex LWPOLYLINE has after its first
            // point is appended, segments 0, 1 and 2 are given and the state drops to 0 after the
            // third.
            if (m_nLwNext + 1 >= vertices)
                m_nState = 0;
            return 1;
        }

        if (m_nState == 1) {
            const int kind = NextEntity();
            if (kind == entVertex) {
                CVector2D p(0, 0);
                CString vertexLayer = m_strPolyLayer;
                if (!ReadVertexBody(p, vertexLayer))
                    continue;  // a vertex without its point is left out
                // The first vertex only opens the polyline; each later one yields a segment from
                // the vertex before it.
                if (m_nPolyVertices++ == 0) {
                    m_polyStart = m_polyLast = p;
                    continue;
                }
                x1 = m_polyLast.x;
                y1 = m_polyLast.y;
                x2 = p.x;
                y2 = p.y;
                // The first segment takes the polyline's layer, and each later segment takes the
                // layer of the vertex that ends it.
                strLayer = m_nPolyVertices == 2 ? m_strPolyLayer : vertexLayer;
                m_polyLast = p;
                return 1;
            }
            // Any kind but a vertex ends the POLYLINE; an entOther's pair was pushed back and is
            // read again in state 0.
            m_nState = 0;
            if (kind == entSeqEnd) {
                SkipBody();
                // A closed POLYLINE with at least two usable vertices gets a last segment back to
                // its first vertex.
                if (m_bPolyClosed && m_nPolyVertices >= 2) {
                    x1 = m_polyLast.x;
                    y1 = m_polyLast.y;
                    x2 = m_polyStart.x;
                    y2 = m_polyStart.y;
                    strLayer = m_strPolyLayer;
                    return 1;
                }
            }
            // Without its SEQEND a POLYLINE ends where the next entity or the
            // file begins, and a closed one is not closed by guesswork.
            continue;
        }

        switch (NextEntity()) {
        case entEnd:
            return 0;
        case entLine: {
            CVector2D a, b;
            CString layer = "0";
            // A LINE missing a coordinate is left out; after a fault the next NextEntity returns
            // entEnd.
            if (!ReadLineBody(a, b, layer))
                continue;
            x1 = a.x;
            y1 = a.y;
            x2 = b.x;
            y2 = b.y;
            strLayer = layer;
            return 1;
        }
        case entPolyline:
            m_strPolyLayer = "0";
            m_bPolyClosed = false;
            m_nPolyVertices = 0;
            // A POLYLINE whose header failed to read never enters state 1, so its vertices are
            // skipped as unknown entities.
            if (ReadPolylineBody(m_strPolyLayer, m_bPolyClosed))
                m_nState = 1;
            continue;
        case entLwPolyline:
            ReadLwPolyline();
            // Fewer than two vertices give no segment, and the LWPOLYLINE is dropped.
            if (m_strReadError.IsEmpty() && m_lwCoords.size() >= 4) {
                // Closing is done by appending the first point again, so the ordinary loop in
                // state 2 also yields the closing segment.
                if (m_bLwClosed) {
                    const double x0 = m_lwCoords[0], y0 = m_lwCoords[1];
                    m_lwCoords.push_back(x0);
                    m_lwCoords.push_back(y0);
                }
                m_nLwNext = 0;
                m_nState = 2;
            }
            continue;
        default:
            continue;
        }
    }
}

// ---------------------------------------------------------------------------
// Polylines

void CDxfFile::BuildStore()
{
    // The store is marked built before reading, so a failed build is not started again by the next
    // GetNextPolyline.
    m_store.clear();
    m_nHandOut = 0;
    m_bStoreBuilt = true;
    try {
        std::vector<CDxfSegment> segments;
        CDxfSegment s;
        while (ReadSegment(s.from.x, s.from.y, s.to.x, s.to.y, s.layer))
            segments.push_back(s);
        // A read fault discards every segment read so far: a faulty file gives no polylines at
        // all.
        if (m_strReadError.IsEmpty())
            m_store = ChainDxfSegments(segments);
    } catch (const std::bad_alloc&) {
        m_store.clear();
        // Running out of memory replaces any earlier message, and the partial store is dropped.
        m_strReadError = "There is not enough memory to read the DXF file.";
    } catch (CMemoryException* e) {
        e->Delete();
        m_store.clear();
        m_strReadError = "There is not enough memory to read the DXF file.";
    }
}

int CDxfFile::GetNextPolyline(const CVector2D*& pPoints, int& nSegments, CString& strLayer, bool& bClosed,
                              bool bBuildAndRelease)
{
    // With bBuildAndRelease the first call reads the whole file; without it only a store built
    // earlier is handed out.
    if (bBuildAndRelease && !m_bStoreBuilt)
        BuildStore();
    if (m_nHandOut < m_store.size()) {
        // pPoints points into m_store and stays valid only until the store is cleared, which
        // happens after the last polyline is handed out.
        const CDxfPolyline& polyline = m_store[m_nHandOut++];
        pPoints = polyline.points.data();
        // A polyline of n points has n-1 segments.
        nSegments = static_cast<int>(polyline.points.size()) - 1;
        strLayer = polyline.layer;
        bClosed = polyline.closed;
        return 1;
    }
    // After the last polyline the hand-out restarts from the first; with bBuildAndRelease the
    // store is freed instead, and the next such call builds it again.
    m_nHandOut = 0;
    if (bBuildAndRelease) {
        m_store.clear();
        m_store.shrink_to_fit();
        m_bStoreBuilt = false;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Writing

void CDxfFile::WriteLines(std::initializer_list<LPCSTR> lines)
{
    for (LPCSTR line : lines) {
        m_pFile->WriteString(line);
        m_pFile->WriteString("\n");
    }
}

void CDxfFile::WriteNumber(double value)
{
    CString text;
    // Sixteen significant digits keep a coordinate close to the double it came from.
    text.Format("%.16g\n", value);
    m_pFile->WriteString(text);
}

void CDxfFile::WriteInteger(int value)
{
    CString text;
    // The code values are right-aligned in six columns, as the fixed lines of the tables are.
    text.Format("%6d\n", value);
    m_pFile->WriteString(text);
}

void CDxfFile::WriteHeader(double xmin, double ymin, double xmax, double ymax)
{
    // The extents are written as 3D points whose z (group 30) is always 0.
    WriteLines({"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10"});
    WriteNumber(xmin);
    WriteLines({" 20"});
    WriteNumber(ymin);
    WriteLines({" 30", "0.0", "  9", "$EXTMAX", " 10"});
    WriteNumber(xmax);
    WriteLines({" 20"});
    WriteNumber(ymax);
    WriteLines({" 30", "0.0", "  0", "ENDSEC"});
}

void CDxfFile::WriteTables()
{
    WriteLines({"  0", "SECTION", "  2", "TABLES"});
    WriteLines({"  0", "TABLE", "  2", "LTYPE", " 70", "     1", "  0", "LTYPE", "  2", "CONTINUOUS",
                " 70", "    64", "  3", "Solid line", " 72", "    65", " 73", "     0", " 40", "0.0",
                "  0", "ENDTAB"});
    // A layer table holding only layer "0", colour 7, continuous line type.
    WriteLines({"  0", "TABLE", "  2", "LAYER", " 70", "     2", "  0", "LAYER", "  2", "0", " 70",
                "     0", " 62", "     7", "  6", "CONTINUOUS", "  0", "ENDTAB"});
    WriteLines({"  0", "TABLE", "  2", "STYLE", " 70", "     1", "  0", "STYLE", "  2", "STANDARD",
                " 70", "     0", " 40", "0.0", " 41", "1.0", " 50", "0.0", " 71", "     0", " 42", "0.2",
                "  3", "txt", "  4", "", "  0", "ENDTAB"});
    WriteLines({"  0", "ENDSEC"});
}

void CDxfFile::BeginEntities()
{
    WriteLines({"  0", "SECTION", "  2", "ENTITIES"});
}

void CDxfFile::WritePolyline(const CVector2D* pPoints, int nCount, COLORREF colour, LPCSTR lpszLayer)
{
    // A polyline needs two points; anything shorter, or no points, writes nothing.
    if (!pPoints || nCount < 2)
        return;
    // The colour number is found once and written on the POLYLINE and on every VERTEX.
    const int c = NearestColourIndex(colour);
    WriteLines({"  0", "POLYLINE", "  8", lpszLayer, " 62"});
    WriteInteger(c);
    // Group 66 with 1 announces that VERTEX entities follow, which end at SEQEND.
    WriteLines({" 40", "0", " 41", "0", " 66", "     1"});
    for (int i = 0; i < nCount; ++i) {
        WriteLines({"  0", "VERTEX", "  8", lpszLayer, " 62"});
        WriteInteger(c);
        WriteLines({" 10"});
        WriteNumber(pPoints[i].x);
        WriteLines({" 20"});
        WriteNumber(pPoints[i].y);
        WriteLines({" 30", "0"});
    }
    WriteLines({"  0", "SEQEND", "  8", lpszLayer});
}

void CDxfFile::WriteEnd()
{
    // Closes the ENTITIES section and writes the EOF marker, the same pair ReadPair stops at.
    WriteLines({"  0", "ENDSEC", "  0", "EOF"});
}

// ---------------------------------------------------------------------------
// Colours

namespace {

using Rgb = std::array<int, 3>;

// The DXF colour numbers: eight named colours and two greys, 24 hues in steps
// of 15 degrees from red over yellow, green, cyan and blue to magenta (each a
// full colour and its pale tint at five brightness levels), and six greys.
std::array<Rgb, 256> MakeColourTable()
{
    // Numbers 250 to 255 hold the six greys; 10 to 249 are filled by the hue loop below, two
    // numbers per brightness level.
    std::array<Rgb, 256> t{};
    const Rgb named[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},
                           {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {65, 65, 65},    {128, 128, 128}};
    for (int i = 0; i < 10; ++i)
        t[i] = named[i];
    const int levels[5] = {255, 189, 129, 104, 79};
    for (int hue = 0; hue < 24; ++hue) {
        // The rising or falling channel of the hue's sextant, in quarters.
        const int sextant = hue / 4, quarter = hue % 4;
        // For hue 1 (sextant 0, quarter 1), up is 255*1/4 = 63 in integer division, giving a full
        // colour of (255, 63, 0).
        const int up = 255 * quarter / 4, down = 255 * (4 - quarter) / 4;
        Rgb full{};
        switch (sextant) {
        case 0: full = {255, up, 0}; break;
        case 1: full = {down, 255, 0}; break;
        case 2: full = {0, 255, up}; break;
        case 3: full = {0, down, 255}; break;
        case 4: full = {up, 0, 255}; break;
        default: full = {255, 0, down}; break;
        }
        Rgb pale{};
        for (int k = 0; k < 3; ++k)
            pale[k] = static_cast<int>(std::lround(170.0 + full[k] / 3.0));
        for (int level = 0; level < 5; ++level) {
            Rgb dimFull{}, dimPale{};
            for (int k = 0; k < 3; ++k) {
                dimFull[k] = static_cast<int>(std::lround(full[k] * levels[level] / 255.0));
                dimPale[k] = static_cast<int>(std::lround(pale[k] * levels[level] / 255.0));
            }
            // Hue h at level l takes numbers 10 + 10h + 2l (full) and the next one (pale); hue 23
            // at level 4 ends at 249, just below the greys.
            t[10 + 10 * hue + 2 * level] = dimFull;
            t[11 + 10 * hue + 2 * level] = dimPale;
        }
    }
    const int greys[6] = {51, 80, 105, 130, 190, 255};
    for (int i = 0; i < 6; ++i)
        t[250 + i] = {greys[i], greys[i], greys[i]};
    return t;
}

} // namespace

int CDxfFile::NearestColourIndex(COLORREF colour)
{
    // The table is built once, on the first call.
    static const std::array<Rgb, 256> table = MakeColourTable();
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < 256; ++i) {
        const long dr = r - table[i][0], dg = g - table[i][1], db = b - table[i][2];
        const long d = dr * dr + dg * dg + db * db;
        // Only a strictly smaller distance replaces the best, so ties keep the lower number: pure
        // red matches both 1 and 10 exactly, and 1 is returned.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
