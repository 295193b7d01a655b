// Saving the report: rich text (always the whole report) or plain text (the
// selection, or the whole report without one). The file is written beside its
// place under a temporary name and takes the place of the old one only when
// complete, so a failed save never leaves a half-written report behind.
#include "report/InfoViewer.h"

#include <string>

#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "framework/MessageBox.h"
#include "framework/ReplacingFile.h"

namespace {

DWORD CALLBACK AppendToString(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
    try {
        reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(cb));
    } catch (...) {
        *pcb = 0;
        return 1;  // out of memory: the control stops streaming
    }
    *pcb = cb;
    return 0;
}


} // namespace

CString CInfoViewer::DefaultReportName(BOOL bFormatted) const {
    CString path;
    if (CDocument* doc = GetDocument()) path = doc->GetPathName();
    const CString base = path.GetLength() < 3 ? CString("Clastor.") : path.Left(path.GetLength() - 3);
    return base + (bFormatted ? "rtf" : "txt");
}

void CInfoViewer::SaveReport(BOOL bFormatted) {
    const CString name = DefaultReportName(bFormatted);
    CFileDialog dialog(FALSE, bFormatted ? "rtf" : "txt", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       bFormatted ? "Rich Text File (*.rtf)|*.rtf|All Files (*.*)|*.*||"
                                  : "Text File (*.txt)|*.txt|All Files (*.*)|*.*||",
                       this);
    if (dialog.DoModal() != IDOK) return;
    WriteReportFile(dialog.GetPathName(), bFormatted);
}

bool CInfoViewer::WriteReportFile(LPCSTR path, BOOL bFormatted) {
    if (m_richEdit.GetSafeHwnd() == nullptr) return false;
    // The file says what the document holds now.
    ForceUpdate();
    std::string data;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&data), 0, AppendToString};
    int format = SF_RTF;
    if (!bFormatted) {
        // Plain text with CR LF line ends: the selection when there is one.
        long start = 0, end = 0;
        m_richEdit.GetSel(start, end);
        format = start != end ? SF_TEXT | SFF_SELECTION : SF_TEXT;
    }
    m_richEdit.StreamOut(format, stream);
    DWORD error = ERROR_NOT_ENOUGH_MEMORY;
    if (stream.dwError == 0 && CReplacingFile::WriteWhole(path, data, &error)) return true;
    CString message;
    message.Format("The report could not be saved as\n%s\n\n%s", path, static_cast<LPCSTR>(AfxFileErrorText(error)));
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return false;
}
