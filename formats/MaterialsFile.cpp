// The materials file (".clm"): a document's materials exported to a small text
// file and imported into any document. Lines beginning with "*" are comments
// wherever they stand; the rest are data lines in a fixed order.
#include "model/DocumentDependencies.h"

#include <algorithm>
#include <cmath>
#include <set>
#include "formats/DocumentTextFile.h"
#include "model/SettingLimits.h"

namespace {

const char kVersionMessage[] = "Unable to read file version or file version not supported";
const char kEndOfFileMessage[] = "Unexpected end of file\nUnable to read file";

// The header, with the file's version after "* File Version".
const char* const kHeader[] = {
    "*****************CLASTOR MATERIAL FILE*****************",
    "* File Version",
    nullptr,
    "* All lines beginning with an * are treated as comments",
    "* ",
    "* Each Material is a set of 4 lines",
    "* line 1 is the material name",
    "* line 2 is the color (3 RGB components each 0->255)",
    "* line 3 is RN(mean), RN(std dev), RT(mean), RT(std dev)",
    "* line 4 is PHI(mean), PHI(std dev), ROUGHNESS(std dev)",
    "* ",
    "* Number of Materials",
};

// The next line that is no comment; false at the end of the file.
bool NextLine(CDocumentTextReader& file, std::string& line)
{
    while (file.ReadLine(line))
        if (line.empty() || line[0] != '*')
            return true;
    return false;
}

// Version 1 holds every name as it stands (a line break becomes a blank, as
// in the document file), and so do the files of older copies of the program.
// Any line beginning with "*" is a comment, though, so a name beginning with
// one cannot stand there: a file that holds such a name is of version 2, in
// which a name beginning with a star, or with backslashes and a star, is
// written behind one more backslash ("\*cliff"), which the reader takes off.
// Older copies refuse version 2, rather than reading such a name as a
// comment; every other file stays of version 1, byte for byte as they wrote
// it, and its names are taken whole ("\*cliff" is a name of its own there).
const int kPlainNames = 1;
const int kEscapedNames = 2;

bool NeedsEscape(const std::string& name)
{
    const std::size_t first = name.find_first_not_of('\\');
    return first != std::string::npos && name[first] == '*';
}

std::string NameLine(const CString& name, int version)
{
    std::string line = OneLine(name);
    if (version == kEscapedNames && NeedsEscape(line))
        line.insert(line.begin(), '\\');
    return line;
}

std::string NameFromLine(std::string line, int version)
{
    if (version == kEscapedNames && !line.empty() && line[0] == '\\' && NeedsEscape(line))
        line.erase(0, 1);
    return line;
}

bool AllFinite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// Whether the file's values differ from the material's in anything a run
// reads (the colour only draws).
bool ChangesWhatRunsRead(const CTalusimSlopeType& m, const double rn[4], const double friction[3])
{
    return m.GetRnMean() != rn[0] || m.GetRnStdDev() != rn[1] || m.GetRtMean() != rn[2] ||
           m.GetRtStdDev() != rn[3] || m.GetFrictionAngleMean() != friction[0] ||
           m.GetFrictionAngleStdDev() != friction[1] || m.GetRoughnessStdDev() != friction[2];
}

}  // namespace

void CTalusimDoc::WriteMaterialsFile(CDocumentTextWriter& file)
{
    // Every material is written, however many there are: a document with
    // fewer than the six built-in ones still exports what it has.
    auto materials = CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP);
    const bool starName = std::any_of(materials.begin(), materials.end(), [](CTalusimSlopeType* m) {
        return OneLine(m->GetName()).rfind('*', 0) == 0;
    });
    const int version = starName ? kEscapedNames : kPlainNames;
    for (const char* line : kHeader) {
        if (line != nullptr)
            file.Line(line);
        else
            file.Linef("%d", version);
    }
    file.Linef("%d", (int)materials.size());
    for (CTalusimSlopeType* m : materials) {
        // A name on one line that reads back as itself.
        file.Line(NameLine(m->GetName(), version));
        file.Colour(m->GetColour());
        file.Values('\t', m->GetRnMean(), m->GetRnStdDev(), m->GetRtMean(), m->GetRtStdDev());
        file.Values('\t', m->GetFrictionAngleMean(), m->GetFrictionAngleStdDev(), m->GetRoughnessStdDev());
    }
}

int CTalusimDoc::ReadMaterialsFile(CDocumentTextReader& file)
{
    std::string line;
    int version = 0;
    if (!NextLine(file, line) || !ScanInt(line, version) || (version != kPlainNames && version != kEscapedNames)) {
        AfxMessageBox(kVersionMessage);
        return 0;
    }
    if (!NextLine(file, line)) {
        AfxMessageBox(kEndOfFileMessage);
        return 0;
    }
    int count = 0;
    if (!ScanInt(line, count) || count < 0) {
        CString message;
        message.Format("Unable to read file\n(line %d does not give the number of materials)", (int)file.LineNumber());
        AfxMessageBox(message);
        return 0;
    }
    // A material of the document takes the values of the first record of its
    // name, and only one record takes it: a file exported from this document
    // then changes nothing, even where two materials share a name.
    std::set<CTalusimSlopeType*> claimed;
    int imported = 0;
    for (int k = 0; k < count; ++k) {
        std::string name;
        if (!NextLine(file, name)) {
            AfxMessageBox(kEndOfFileMessage);
            return imported;
        }
        name = NameFromLine(std::move(name), version);
        // The three lines of values, each checked as it is read so that the
        // message names the line at fault.
        int rgb[3];
        double rn[4], friction[3];
        for (int part = 0; part < 3; ++part) {
            std::string values;
            if (!NextLine(file, values)) {
                AfxMessageBox(kEndOfFileMessage);
                return imported;
            }
            bool valid;
            if (part == 0)
                valid = ScanInts(values, rgb, 3) && std::all_of(rgb, rgb + 3, [](int c) { return c >= 0 && c <= 255; });
            // Means and standard deviations take what the Material Editor takes.
            else if (part == 1)
                valid = ScanReals(values, rn, 4) && AllFinite(rn, 4) && kRestitutionRange.Holds(rn[0]) &&
                        kStdDevRange.Holds(rn[1]) && kRestitutionRange.Holds(rn[2]) && kStdDevRange.Holds(rn[3]);
            else
                valid = ScanReals(values, friction, 3) && AllFinite(friction, 3) &&
                        kFrictionAngleRange.Holds(friction[0]) && kStdDevRange.Holds(friction[1]) &&
                        kStdDevRange.Holds(friction[2]);
            if (!valid) {
                CString message;
                message.Format("Unable to read file\n(invalid values for the material \"%s\" on line %d)", name.c_str(),
                               (int)file.LineNumber());
                AfxMessageBox(message);
                return imported;
            }
        }
        CTalusimSlopeType* material = nullptr;
        for (auto* m : CollectAs<CTalusimSlopeType>(m_database, ID_ANY_CATEGORY, KIND_MATERIAL, ID_ANY_GROUP)) {
            // A name with a line break was written on one line: it is the
            // same material that comes back.
            if (!claimed.count(m) && (m->GetName() == name.c_str() || OneLine(m->GetName()) == name)) {
                material = m;
                break;
            }
        }
        if (!material) {
            material = new CTalusimSlopeType;
            material->SetName(name.c_str());
            m_database.AddEntity(material, false);
        }
        claimed.insert(material);
        // New values for a material the slope is made of invalidate the
        // results: they go before the material changes, as after the
        // Material Editor's OK.
        if (m_pSlope && m_pSlope->UsesMaterial(material) && ChangesWhatRunsRead(*material, rn, friction))
            ClearResults();
        material->SetColour(RGB(rgb[0], rgb[1], rgb[2]));
        material->SetRnMean(rn[0]);
        material->SetRnStdDev(rn[1]);
        material->SetRtMean(rn[2]);
        material->SetRtStdDev(rn[3]);
        material->SetFrictionAngleMean(friction[0]);
        material->SetFrictionAngleStdDev(friction[1]);
        material->SetRoughnessStdDev(friction[2]);
        ++imported;
    }
    return imported;
}

bool CTalusimDoc::ExportMaterialsTo(LPCSTR path)
{
    CDocumentTextWriter file;
    WriteMaterialsFile(file);
    CString error;
    if (!file.CommitToFile(path, error)) {
        AfxMessageBox(error);
        return false;
    }
    return true;
}

bool CTalusimDoc::ImportMaterialsFrom(LPCSTR path)
{
    CDocumentTextReader file;
    if (file.Open(path) != CDocumentTextReader::opened) {
        AfxMessageBox(file.OpenFailureMessage(path));
        return false;
    }
    BeginWaitCursor();
    const int imported = ReadMaterialsFile(file);
    if (imported > 0) {
        SetModifiedFlag();
        UpdateAllViews(nullptr);
    }
    EndWaitCursor();
    return imported > 0;
}
