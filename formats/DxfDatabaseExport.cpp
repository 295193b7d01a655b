/*
 * Writes the chosen entity set of a geometry database as a DXF drawing, asking for a file name
 * when none was set. Export checks the database and the name, then writes through a temporary file
 * beside the target, which replaces the target only after WriteDrawing has finished and the commit
 * succeeds. WriteDrawing takes the order the CDxfFile writers need: header with the padded
 * extents, tables, entities section, one polyline per exported part, and the end marker. Any
 * failure, whether opening, writing or committing, ends in one message box naming the path and,
 * when known, the system's or the exception's reason.
 */
#include "formats/DxfDatabaseExport.h"

#include <algorithm>
#include <vector>

#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "framework/MessageBox.h"
#include "framework/ReplacingFile.h"
#include "framework/WinApp.h"
#include "geometry/Entity.h"
#include "geometry/EntityIterator.h"
#include "geometry/REGDatabase.h"

// A set outside SET_SELECTION to SET_WORK2 falls back to SET_WORK, so the iterator in WriteDrawing
// always gets a set in that range.
CDxfDatabaseExport::CDxfDatabaseExport(CREGDatabase* pDatabase, int set)
    : CDxfFile(nullptr), m_pDatabase(pDatabase), m_nSet(set >= SET_SELECTION && set <= SET_WORK2 ? set : SET_WORK)
{
}

CDxfDatabaseExport::~CDxfDatabaseExport() = default;

void CDxfDatabaseExport::SetPathName(LPCSTR lpszPathName)
{
    // A null path clears the name, so the next Export asks for a file.
    m_strPathName = lpszPathName ? lpszPathName : "";
    // The name starts after the last separator of either kind; with none, ReverseFind gives -1 and
    // Mid(0) keeps the whole path.
    const int slash = std::max(m_strPathName.ReverseFind('\\'), m_strPathName.ReverseFind('/'));
    m_strFileName = m_strPathName.Mid(slash + 1);
}

bool CDxfDatabaseExport::AskForFile()
{
    // Without a main window there is no parent for the dialog, and the export is refused as if
    // cancelled.
    CWnd* pMainWnd = AfxGetMainWnd();
    if (!pMainWnd)
        return false;
    CFileDialog dialog(FALSE, "dxf", m_strFilePattern, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||", pMainWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    m_strPathName = dialog.GetPathName();
    m_strFileName = dialog.GetFileName();
    return !m_strPathName.IsEmpty() && !m_strFileName.IsEmpty();
}

void CDxfDatabaseExport::WriteDrawing()
{
    // The drawing's extents with a margin of one per cent on every side.
    const CVector2D upperLeft = m_pDatabase->get_ul_world_extent(false);
    const CVector2D lowerRight = m_pDatabase->get_lr_world_extent(false);
    // The margin is one per cent of each extent: a drawing from x 0 to 200 gets a header from -2
    // to 202.
    const double dx = (lowerRight.x - upperLeft.x) * 0.01;
    // The upper-left corner is taken to have the larger y, so dy is positive for a drawing of
    // positive height.
    const double dy = (upperLeft.y - lowerRight.y) * 0.01;
    WriteHeader(upperLeft.x - dx, lowerRight.y - dy, lowerRight.x + dx, upperLeft.y + dy);
    WriteTables();
    BeginEntities();

    CEntityIterator entities(m_pDatabase, m_nSet);
    CVectorArray points;
    for (CEntity* pEntity = entities.GetFirst(); pEntity; pEntity = entities.GetNext()) {
        const int parts = pEntity->GetExportPartCount();
        for (int part = 0; part < parts; ++part) {
            // Some entities append their points: every part starts empty.
            points.RemoveAll();
            // Only a part that reports its points is written; WritePolyline then skips any part
            // with fewer than two.
            if (pEntity->GetExportPartPoints(part, points))
                WritePolyline(points.GetData(), static_cast<int>(points.GetSize()),
                              pEntity->GetExportPartColour(part), pEntity->GetExportPartLayer(part));
        }
    }
    WriteEnd();
}

bool CDxfDatabaseExport::Export()
{
    if (!m_pDatabase)
        return false;
    if ((m_strFileName.IsEmpty() || m_strPathName.IsEmpty()) && !AskForFile())
        return false;

    // Written into a temporary file beside the target, which takes the
    // target's place only when complete: a failure leaves the old file.
    const auto reasonOf = [](DWORD error) { return AfxFileErrorText(error); };
    // The replacing file owns the temporary path from BeginForWriter until Commit or Discard.
    CReplacingFile target;
    CString reason;
    if (!target.BeginForWriter(m_strPathName, "dxf")) {
        reason = reasonOf(target.Error());
    } else {
        CStdioFile file;
        CFileException openError;
        try {
            if (!file.Open(target.TemporaryPath().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText,
                           &openError))
                AfxThrowFileException(openError.m_cause, openError.m_lOsError, m_strPathName);
            // m_pFile points at a local file only while WriteDrawing runs, and is cleared on both
            // paths so it never outlives that file.
            m_pFile = &file;
            WriteDrawing();
            m_pFile = nullptr;
            file.Close();
            // A commit that fails leaves the old target and falls through to the message with the
            // commit's own error.
            if (target.Commit())
                return true;
            reason = reasonOf(target.Error());
        } catch (CException* e) {
            m_pFile = nullptr;
            // A file exception says why by its system error; others by their own text.
            if (auto* fe = dynamic_cast<CFileException*>(e); fe != nullptr && fe->m_lOsError > 0) {
                reason = AfxFileErrorText(static_cast<DWORD>(fe->m_lOsError));
            } else {
                std::vector<char> text(40000);
                e->GetErrorMessage(text.data(), static_cast<UINT>(text.size()));
                reason = text.data();
            }
            e->Delete();
            // The partly written temporary file is closed without flushing and then removed by
            // Discard, so the target stays as it was.
            file.Abort();
            target.Discard();
        }
    }
    CString message;
    message.Format("The DXF file could not be written:\n%s", static_cast<LPCSTR>(m_strPathName));
    if (!reason.IsEmpty())
        message += "\n" + reason;
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return false;
}
