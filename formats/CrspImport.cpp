// Import of CRSP slope files (".csp", ".dat"): a count line and one cell per
// line, each cell a straight slope piece with its own roughness and
// restitution coefficients. The whole file is read and checked before the
// document's slope is touched, so a bad file changes nothing.
#include "model/DocumentDependencies.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "formats/DocumentTextFile.h"
#include "framework/FileNames.h"
#include "framework/Object.h"
#include "geometry/Constants.h"
#include "model/SettingLimits.h"

namespace {

const char kMergeQuestion[] =
    "Adjacent cells with same material (same roughness, same RN, same RT) were found.\n"
    "Would you like to merge these into one material ?";

const COLORREF kCellColours[] = {
    RGB(128, 0, 0), RGB(128, 128, 0), RGB(255, 255, 0), RGB(0, 128, 0), RGB(0, 255, 0),  RGB(0, 0, 128),
    RGB(0, 0, 255), RGB(128, 0, 128), RGB(255, 0, 255), RGB(0, 128, 128), RGB(0, 255, 255),
};
constexpr int kColourCount = sizeof kCellColours / sizeof kCellColours[0];

// Two points closer than this are one slope vertex.
constexpr double kJoinDistance = 0.001;

struct CrspCell {
    double roughness, rt, rn;
    CVector2D start, end;
};

// An integer at the start of a field (blanks before it allowed).
bool ParseInt(const char* p, const char** rest, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(p, &end, 10);
    if (end == p)
        return false;
    *rest = end;
    return true;
}

// Comma-separated fields: `ints` integers first, then `reals` finite reals.
// What follows the last one is not read, as the files' own writers expect.
bool ParseFields(const std::string& line, int ints, int reals, double* out)
{
    const char* p = line.c_str();
    for (int i = 0; i < ints + reals; ++i) {
        if (i > 0) {
            while (*p == ' ' || *p == '\t')
                ++p;
            if (*p != ',')
                return false;
            ++p;
        }
        if (i < ints) {
            long long v = 0;
            if (!ParseInt(p, &p, v))
                return false;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v))
            return false;
        out[i - ints] = v;
        p = end;
    }
    return true;
}

bool ParseCount(const char* p, int& count)
{
    long long v = 0;
    if (!ParseInt(p, &p, v) || v < 1 || v > INT_MAX)
        return false;
    count = static_cast<int>(v);
    return true;
}

// Reads the whole file; on failure `error` says what is wrong.
bool ReadCrspFile(LPCSTR path, std::vector<CrspCell>& cells, CString& error)
{
    CDocumentTextReader file;
    if (file.Open(path) != CDocumentTextReader::opened) {
        error = file.OpenFailureMessage(path);
        return false;
    }
    std::string header;
    if (!file.ReadLine(header)) {
        error.Format("Unable to read the CRSP file\n%s\n(the file is empty)", path);
        return false;
    }
    // The unit word only tells the style of the file; no unit is converted.
    const bool labelled = header.find("Metric") != std::string::npos || header.find("U.S.") != std::string::npos;
    int count = 0;
    const std::size_t comma = header.find(',');
    if (labelled ? comma == std::string::npos || !ParseCount(header.c_str() + comma + 1, count)
                 : !ParseCount(header.c_str(), count)) {
        error.Format("Unable to read the CRSP file\n%s\n(line 1 does not give the number of cells)", path);
        return false;
    }
    // Every cell takes a line: a count beyond the lines left is a damaged file,
    // and nothing is sized by it.
    if (static_cast<std::size_t>(count) > file.LinesLeft()) {
        error.Format("Unable to read the CRSP file\n%s\n(the file ends before its %d cells)", path, count);
        return false;
    }
    cells.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        std::string line;
        file.ReadLine(line);
        double v[7];
        if (!ParseFields(line, labelled ? 0 : 1, 7, v)) {
            error.Format("Unable to read the CRSP file\n%s\n(line %d is no cell)", path, j + 2);
            return false;
        }
        // A cell takes the limits a typed value gets: its roughness is a
        // standard deviation, its ends are coordinates of the model.
        if (!kStdDevRange.Holds(v[0]) || !kCoordinateRange.Holds(v[3]) || !kCoordinateRange.Holds(v[4]) ||
            !kCoordinateRange.Holds(v[5]) || !kCoordinateRange.Holds(v[6])) {
            error.Format("Unable to read the CRSP file\n%s\n(line %d holds a roughness outside 0 to %g or a "
                         "coordinate beyond %g either way)",
                         path, j + 2, STDDEV_LIMIT, COORDINATE_LIMIT);
            return false;
        }
        // Rt and Rn become a material's means, which the Material Editor
        // holds to 0 to 1.
        if (!kRestitutionRange.Holds(v[1]) || !kRestitutionRange.Holds(v[2])) {
            error.Format("Unable to read the CRSP file\n%s\n(line %d holds an Rt or Rn outside 0 to 1)", path, j + 2);
            return false;
        }
        cells.push_back(CrspCell{v[0], v[1], v[2], CVector2D(v[3], v[4]), CVector2D(v[5], v[6])});
    }
    return true;
}

}  // namespace

bool CTalusimDoc::IsCrspPath(LPCSTR path)
{
    const std::size_t n = path ? std::strlen(path) : 0;
    if (n < 4)
        return false;
    const char* ext = path + n - 4;
    return _stricmp(ext, ".csp") == 0 || _stricmp(ext, ".dat") == 0;
}

namespace {

// Whether the file is an older archive, told by what every archive that can
// be opened holds at its start: the drawing database's grid (its colour's
// three bytes, two spacings, a style and a visibility flag: 24 bytes), the
// number of entities (a 16-bit count, or 0xFFFF and a 32-bit one; a document
// has at least its slope), and the first entity, which is always a new class
// (after empty places, if any):
// the tag 0xFFFF, a schema, the length of the class's name (1 to 63) and the
// name of a class the program knows. CRSP text holds none of that: whatever
// follows its cells, even zero bytes, it does not make its 25th and 26th
// bytes a tag followed by a known class's name.
bool ReadsAsArchive(LPCSTR path)
{
    std::string start;
    {
        const HANDLE file = AfxOpenDiskFileForReading(path, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;  // the importer says why it cannot open the file
        char bytes[128];
        DWORD read = 0;
        const BOOL ok = ::ReadFile(file, bytes, sizeof bytes, &read, nullptr);
        ::CloseHandle(file);
        if (!ok)
            return false;
        start.assign(bytes, read);
    }
    std::size_t at = 24;
    auto word = [&](WORD& value) {
        if (at + 2 > start.size())
            return false;
        value = static_cast<WORD>(static_cast<unsigned char>(start[at]) | static_cast<unsigned char>(start[at + 1]) << 8);
        at += 2;
        return true;
    };
    WORD count16 = 0, tag = 0, schema = 0, length = 0;
    if (!word(count16))
        return false;
    DWORD count = count16;
    if (count16 == 0xFFFF) {
        WORD low = 0, high = 0;
        if (!word(low) || !word(high))
            return false;
        count = low | static_cast<DWORD>(high) << 16;
    }
    // Empty places (null objects, which the reader skips) may come first.
    DWORD nulls = 0;
    while (word(tag) && tag == 0 && nulls < count)
        ++nulls;
    if (nulls >= count || tag != 0xFFFF || !word(schema) || !word(length) || length == 0 || length > 63 ||
        at + length > start.size())
        return false;
    const std::string name = start.substr(at, length);
    if (name.find('\0') != std::string::npos)
        return false;
    const CRuntimeClass* known = CRuntimeClass::FromName(name.c_str());
    return known != nullptr && known->m_pfnCreateObject != nullptr;
}

}  // namespace

bool CTalusimDoc::IsCrspFile(LPCSTR path)
{
    return IsCrspPath(path) && !ReadsAsArchive(path);
}

bool CTalusimDoc::ImportCrsp(LPCSTR path)
{
    std::vector<CrspCell> cells;
    CString error;
    if (!ReadCrspFile(path, cells, error)) {
        AfxMessageBox(error);
        return false;
    }
    if (!m_pSlope) {
        AfxMessageBox("Unable to import the CRSP file: the document has no slope");
        return false;
    }
    DeleteSlope();
    m_pSlope->MakeSelectable();
    m_pSlope->Show();

    int n = 0;
    int colour = 0;
    bool mergeAsked = false, merge = false;
    double previous[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    CTalusimSlopeType* previousMaterial = nullptr;
    CVector2D last;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const CrspCell& cell = cells[j];
        if (j == 0 || cell.start.DistanceTo(last) > kJoinDistance) {
            ++n;
            AppendSlopeVertex(cell.start.x, cell.start.y);
            last = cell.start;
        }
        const bool same = cell.roughness == previous[0] && cell.rt == previous[1] && cell.rn == previous[2];
        if (same && !mergeAsked) {
            mergeAsked = true;
            merge = AfxMessageBox(kMergeQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES;
        }
        CTalusimSlopeType* material = previousMaterial;
        if (!(same && merge)) {
            material = new CTalusimSlopeType;
            material->ClearDefaultValues();
            material->SetRtMean(cell.rt);
            material->SetRnMean(cell.rn);
            material->SetFrictionAngleMean(30.0);
            material->SetRnStdDev(0.04);
            material->SetRtStdDev(0.04);
            material->SetFrictionAngleStdDev(2.0);
            CString name;
            name.Format("Cell %04d", n);
            material->SetName(name);
            m_database.AddEntity(material, false);
            material->SetColour(kCellColours[colour]);
            colour = (colour + 1) % kColourCount;
        }
        if (cell.end.DistanceTo(last) > kJoinDistance) {
            ++n;
            m_pSlope->AddVertexWithMaterial(cell.end.x, cell.end.y, material);
            last = cell.end;
        }
        previous[0] = cell.roughness;
        previous[1] = cell.rt;
        previous[2] = cell.rn;
        previousMaterial = material;
    }
    return true;
}

BOOL CTalusimDoc::OpenCrspDocument(LPCSTR path)
{
    // A CRSP file holds a slope, not a document: the document starts as a new
    // one (default materials, empty slope) and the file is imported into it.
    if (!OnNewDocument())
        return FALSE;
    if (!ImportCrsp(path))
        return FALSE;
    CloseUntouchedDocuments(this);
    // The document is not what the file holds in this program's own format.
    SetModifiedFlag(TRUE);
    return TRUE;
}

