/*
 * Reads and writes the drawing-tools text file. CToolsTextReader walks an in-memory text line by
 * line with typed readers that refuse malformed or out-of-range values. CToolsFile chooses a path
 * with a dialog or takes one given, loads the bytes with CR LF folded to LF, checks the text's
 * shape, and Read then builds one tool per block and adds those accepted to the database. Writing
 * gathers the view's tools by kind and group, settles their derived points and lets each write its
 * block under a header of version and count. SaveOrLoad and LoadFromPath set the database that
 * Write, TextOf and Read need.
 */
#include "tools/ToolsFile.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/FileNames.h"
#include "framework/ReplacingFile.h"
#include "framework/View.h"
#include "geometry/Constants.h"
#include "geometry/REGDatabase.h"
#include "tools/Measure.h"
#include "tools/ToolFactory.h"
#include "tools/ToolImage.h"

// ---- reading lines --------------------------------------------------------------------------

bool CToolsTextReader::NextRawLine(std::string& line)
{
    if (m_pos >= m_text.size())
        return false;
    size_t end = m_text.find('\n', m_pos);
    if (end == std::string::npos)
        end = m_text.size();
    line.assign(m_text, m_pos, end - m_pos);
    // Steps past the newline; after a last line with none, m_pos becomes size() + 1, which the
    // check above still treats as the end.
    m_pos = end + 1;
    // Strips trailing CRs so a CR LF text gives the same lines as an LF one; a CR inside the line
    // is kept.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return true;
}

bool CToolsTextReader::NextNonCommentLine(std::string& line)
{
    // Empty lines are returned here, so an empty header line makes Read's ParseInt fail.
    while (NextRawLine(line))
        if (line.empty() || line[0] != '*')
            return true;
    return false;
}

bool CToolsTextReader::NextValueLine(std::string& line)
{
    while (NextRawLine(line))
        if (!line.empty() && line[0] != '*')
            return true;
    return false;
}

bool CToolsTextReader::ParseInt(const std::string& line, int& value)
{
    char* end = nullptr;
    // Parsing as long long lets out-of-range values clamp: "99999999999" gives INT_MAX rather than
    // wrapping. Text after the number is ignored, so "7 extra" reads as 7.
    const long long v = strtoll(line.c_str(), &end, 10);
    if (end == line.c_str())
        return false;
    value = v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v;
    return true;
}

bool CToolsTextReader::ReadInt(int& value)
{
    std::string line;
    return NextValueLine(line) && ParseInt(line, value);
}

bool CToolsTextReader::ReadFlag(bool& value)
{
    int v = 0;
    if (!ReadInt(v))
        return false;
    // Any positive number is true; zero and negatives are false.
    value = v > 0;
    return true;
}

bool CToolsTextReader::ReadDouble(double& value)
{
    std::string line;
    if (!NextValueLine(line))
        return false;
    char* end = nullptr;
    const double v = strtod(line.c_str(), &end);
    // "nan", "inf" and numbers past the double range are damage, not
    // coordinates: a drawing at infinity would poison every extent.
    if (end == line.c_str() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool CToolsTextReader::ReadPoint(double& x, double& y, bool unplacedMark)
{
    std::string line;
    if (!NextValueLine(line))
        return false;
    char* end = nullptr;
    const double a = strtod(line.c_str(), &end);
    if (end == line.c_str())
        return false;
    const char* rest = end;
    // The second real is parsed from where the first stopped, so both coordinates share one line
    // separated by whitespace.
    const double b = strtod(rest, &end);
    // A point is a drawing's coordinate, held to the range of every other
    // coordinate the program reads: past it (let alone at infinity) the
    // view's extents and its world window no longer map to the screen.
    if (end == rest)
        return false;
    // The mark is taken only when the caller allows it and both coordinates equal DBL_MAX exactly;
    // otherwise IsStorablePoint decides.
    const bool marked = unplacedMark && a == DBL_MAX && b == DBL_MAX;
    if (!marked && !CMeasure::IsStorablePoint(a, b))
        return false;
    x = a;
    y = b;
    return true;
}

bool CToolsTextReader::ReadColour(unsigned long& colour)
{
    std::string line;
    if (!NextValueLine(line))
        return false;
    const char* p = line.c_str();
    long rgb[3];
    for (long& c : rgb) {
        char* end = nullptr;
        // Three integers on one line, in red, green, blue order as packed below.
        c = strtol(p, &end, 10);
        if (end == p)
            return false;
        p = end;
    }
    // Each component keeps only its low 8 bits, so 256 reads as 0 and -1 as 255; red lands in the
    // lowest byte.
    colour = (unsigned long)(rgb[0] & 0xFF) | (unsigned long)(rgb[1] & 0xFF) << 8 |
             (unsigned long)(rgb[2] & 0xFF) << 16;
    return true;
}

// The folder part of a path, without the last separator; empty for a bare name.
static CString FolderOf(const CString& path)
{
    // Whichever separator comes last is taken, so mixed paths work: "C:\d/x.clt" gives "C:\d".
    const int slash = path.ReverseFind('\\'), forward = path.ReverseFind('/');
    const int cut = slash > forward ? slash : forward;
    return cut < 0 ? CString() : path.Left(cut);
}

std::string FormatToolNumber(double value)
{
    char text[32];
    // Without a format, to_chars gives the shortest round-trip form, and 32 bytes is enough for
    // any double; no terminator is written, so the string is built from the returned end pointer.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// ---- the file ---------------------------------------------------------------------------------

CToolsFile::CToolsFile() = default;

bool CToolsFile::IsConfigured() const
{
    return m_nKindId != -1 && !m_strFilter.IsEmpty() && !m_strExtension.IsEmpty() &&
           !m_strRegistryBase.IsEmpty();
}

CString CToolsFile::ProposedName(CWnd* pView) const
{
    // An explicit proposed name wins; otherwise the companion file of the view's document; with no
    // document path, just the extension.
    if (!m_strProposed.IsEmpty())
        return m_strProposed;
    CString path;
    if (CView* view = dynamic_cast<CView*>(pView))
        if (CDocument* doc = view->GetDocument())
            path = doc->GetPathName();
    const CString beside = DrawingsFileBeside(path);
    return beside.IsEmpty() ? m_strExtension : beside;
}

CString DrawingsFileBeside(const CString& documentPath)
{
    const int length = documentPath.GetLength();
    if (length == 0)
        return CString();
    // The larger of the two reverse finds is the last separator of either kind, -1 when none, so
    // Mid(0) is then the whole name.
    const int folderEnd = std::max(documentPath.ReverseFind('\\'), documentPath.ReverseFind('/'));
    const CString name = documentPath.Mid(folderEnd + 1);
    const int n = name.GetLength();
    // An extension here is exactly three non-dot characters after a dot in the fourth-last place:
    // "plan.txt" qualifies, "x.gz" and "a..b" do not.
    const bool threeLetterExtension =
        n >= 4 && name[n - 4] == '.' && name[n - 3] != '.' && name[n - 2] != '.' && name[n - 1] != '.';
    // A document named ".clt" would be its own drawings file, read as one at
    // every open and replaced by one when its drawings are saved.
    if (!threeLetterExtension || name.Right(3).CompareNoCase("clt") == 0)
        return documentPath + ".clt";
    // Only the last three characters change: "plan.txt" becomes "plan.clt".
    return documentPath.Left(length - 3) + "clt";
}

CString CToolsFile::NotToolsFileMessage(LPCSTR path)
{
    CString message;
    message.Format("The file\n%s\nis not a tools file: it holds no drawings, and none were read from it.", path);
    return message;
}

bool CToolsFile::LooksLikeToolsFile(const std::string& text)
{
    int version = 0;
    // Either a '*' first character or a leading integer on the first line; an empty text fails
    // both.
    return (!text.empty() && text[0] == '*') || CToolsTextReader::ParseInt(text.substr(0, text.find('\n')), version);
}

bool CToolsFile::SaveOrLoad(CWnd* pView, CREGDatabase* pDatabase, bool save)
{
    if (pView == nullptr || pDatabase == nullptr || !IsConfigured())
        return false;
    // The database is stored before any dialog so Save, Load and ToolsOf can reach it; it stays
    // set after a cancel.
    m_pDatabase = pDatabase;
    return save ? Save(pView) : Load(pView);
}

bool CToolsFile::Save(CWnd* pView)
{
    const CString name = ProposedName(pView);
    CFileDialog dialog(FALSE, m_strExtension, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, m_strFilter,
                       pView);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString path = dialog.GetPathName();
    m_strLastPath = path;
    if (ToolsOf(pView).empty()) {
        // The window's drawings were all deleted. A file of no tools is one the
        // reader refuses, and the old file would bring them back: there is none.
        if (!::DeleteFileA(path) && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
            // Reached only when the delete failed and the file still exists; a path that never
            // existed counts as removed.
            AfxMessageBox("Unable to remove the tools file\n" + path, MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    }
    DWORD error = ERROR_SUCCESS;
    // Write also refills the database's work set with exactly the tools written.
    if (!WriteFileText(path, Write(pView), &error)) {
        AfxMessageBox(AfxFileFailureMessage("Unable to write the tools file", path, error), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CToolsFile::Load(CWnd* pView)
{
    const CString name = ProposedName(pView);
    CFileDialog dialog(TRUE, m_strExtension, name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, m_strFilter, pView);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString path = dialog.GetPathName();
    m_strLastPath = path;
    // Set before reading, so pictures in the file can be given this folder during ReadEntity.
    m_strSourceFolder = FolderOf(path);
    std::string text;
    DWORD error = ERROR_SUCCESS;
    if (!ReadFileText(path, text, &error)) {
        AfxMessageBox(AfxFileFailureMessage("Unable to open the tools file", path, error), MB_ICONEXCLAMATION);
        return false;
    }
    return ReadText(pView, path, std::move(text));
}

bool CToolsFile::LoadFromPath(CWnd* pView, CREGDatabase* pDatabase, LPCSTR path)
{
    // No filter or extension is needed, since no dialog is shown, unlike IsConfigured.
    if (pView == nullptr || pDatabase == nullptr || m_nKindId == -1 || m_strRegistryBase.IsEmpty() ||
        path == nullptr)
        return false;
    m_pDatabase = pDatabase;
    m_strSourceFolder = FolderOf(path);
    std::string text;
    // No error is asked for and no message shown: a missing companion file just returns false.
    if (!ReadFileText(path, text))
        return false;
    return ReadText(pView, path, std::move(text));
}

bool CToolsFile::ReadText(CWnd* pView, LPCSTR path, std::string text)
{
    // The file named may be no tools file at all (beside a document, another
    // document of the same stem): said so, not read.
    if (!LooksLikeToolsFile(text)) {
        AfxMessageBox(NotToolsFileMessage(path), MB_ICONEXCLAMATION);
        return false;
    }
    CToolsTextReader in(std::move(text));
    return Read(in, pView);
}

std::vector<CEntity*> CToolsFile::ToolsOf(CWnd* pView) const
{
    std::vector<CEntity*> tools;
    const int group = ToolGroupOf(pView);
    for (int i = 0; i < m_pDatabase->GetEntityCount(); ++i) {
        CEntity* e = m_pDatabase->GetEntityAt(i);
        // Any category, this file's tool kind and the view's group; null entries are skipped.
        if (e != nullptr && e->MatchesIds(ID_ANY_CATEGORY, m_nKindId, group))
            tools.push_back(e);
    }
    return tools;
}

std::string CToolsFile::Format(const std::vector<CEntity*>& tools, bool forComparison)
{
    std::string out;
    out += "*****************TOOLS FILE*****************\n";
    out += "* All lines beginning with an * are treated as comments\n";
    out += "* File Version\n";
    // Version, then count, each on its own line after a comment line, in the order Read expects
    // them.
    out += std::to_string(kVersion) + "\n";
    out += "* Number of Entities\n";
    out += std::to_string(tools.size()) + "\n";
    out += "*\n";
    for (CEntity* e : tools)
        if (auto* tool = dynamic_cast<CMeasure*>(e)) {
            // What the next paint would derive is in place before it is written.
            tool->SettleDerivedPoints();
            // Only CMeasure tools write a block; forComparison passes through so TextOf's text
            // masks derived points.
            tool->WriteEntity(out, kVersion, forComparison);
        }
    out += "*END FILE";
    return out;
}

std::string CToolsFile::Write(CWnd* pView)
{
    if (m_pDatabase == nullptr)
        return std::string();
    // Clearing first leaves the work set naming only the tools just written.
    m_pDatabase->ClearSet(SET_WORK);
    const std::vector<CEntity*> tools = ToolsOf(pView);
    for (CEntity* e : tools)
        e->AddToSet(SET_WORK);
    return Format(tools);
}

std::string CToolsFile::TextOf(CWnd* pView)
{
    if (m_pDatabase == nullptr)
        return std::string();
    const std::vector<CEntity*> tools = ToolsOf(pView);
    // Empty when the view has no tools, where Format would still give a header with a count of 0.
    return tools.empty() ? std::string() : Format(tools, true);
}

bool CToolsFile::Read(CToolsTextReader& in, CWnd* pView)
{
    if (m_pDatabase == nullptr)
        return false;
    std::string line;
    int version = 0;
    if (!in.NextNonCommentLine(line)) {
        AfxMessageBox(kMessageEnd, MB_OK);
        return false;
    }
    // The version must lie in 1 to kVersion; 0, negatives or a newer file give the version
    // message.
    if (!CToolsTextReader::ParseInt(line, version) || version < 1 || version > kVersion) {
        AfxMessageBox(kMessageVersion, MB_OK);
        return false;
    }
    int count = 0;
    if (!in.NextNonCommentLine(line)) {
        AfxMessageBox(kMessageEnd, MB_OK);
        return false;
    }
    // A count of 0 or less is refused, matching Save, which deletes rather than writes a file of
    // no tools.
    if (!CToolsTextReader::ParseInt(line, count) || count <= 0) {
        AfxMessageBox(kMessageVersion, MB_OK);
        return false;
    }
    bool added = false;
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // Running out of lines mid-file stops the loop; tools added before stay in the database.
        if (!in.NextNonCommentLine(line)) {
            AfxMessageBox(kMessageEnd, MB_OK);
            ok = false;
            break;
        }
        const int type = CMeasure::TypeOfKindWord(line.c_str());
        // Zero from TypeOfKindWord means an unrecognised kind word, which ends the whole read.
        if (type == 0) {
            AfxMessageBox(kMessageVersion, MB_OK);
            ok = false;
            break;
        }
        // A kind this program does not draw yet is read past and left out.
        std::unique_ptr<CMeasure> tool(CreateToolOfType(type));
        const bool known = tool != nullptr;
        if (!known)
            tool = std::make_unique<CMeasure>();
        if (auto* image = dynamic_cast<CToolImage*>(tool.get()))
            image->SetSourceFolder(m_strSourceFolder);
        // Points read one by one each lie in range; what the tool derives
        // from them (a length dimension's line ends) must too, or the next
        // save would write a file this reader refuses.
        if (!tool->ReadEntity(in, version) || !tool->HoldsStorablePoints(false)) {
            AfxMessageBox(kMessageVersion, MB_OK);
            ok = false;
            break;
        }
        // Unknown kinds and tools that decline after reading are dropped without a message.
        if (!known || !tool->AcceptAfterRead())
            continue;
        tool->SetDocumentOption(m_bMetric);
        tool->SetRegistryBase(m_strRegistryBase);
        tool->SetGroupId(ToolGroupOf(pView));
        // release hands ownership to the database only after every setting above is applied.
        m_pDatabase->AddEntity(tool.release(), false);
        added = true;
    }
    // Sorted once, after all additions, and only if something was added.
    if (added)
        m_pDatabase->SortEntities(72);
    return ok;
}

bool CToolsFile::WriteFileText(LPCSTR path, const std::string& text, DWORD* error)
{
    // A null or empty path fails with ERROR_INVALID_NAME before any file is touched.
    if (path == nullptr || *path == '\0') {
        if (error != nullptr)
            *error = ERROR_INVALID_NAME;
        return false;
    }
    return CReplacingFile::WriteWholeText(path, text, error);
}

bool CToolsFile::ReadFileText(LPCSTR path, std::string& text, DWORD* error)
{
    // Cleared first, so every failure leaves the text empty.
    text.clear();
    if (path == nullptr)
        return false;
    // Only a file on a disk: a device named like a tools file would be read for ever.
    std::string bytes;
    if (!AfxReadWholeFile(path, bytes, error))
        return false;
    // Line ends as a text-mode read gives them.
    text.reserve(bytes.size());
    // Only a CR directly followed by LF is dropped; a lone CR, or one at the very end, is kept.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    return true;
}
