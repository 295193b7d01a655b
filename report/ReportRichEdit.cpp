#include "report/ReportRichEdit.h"

#include "framework/WinApp.h"
#include "report/InfoViewer.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CReportRichEdit, CRichEditCtrl)

CReportRichEdit::~CReportRichEdit() = default;

void CReportRichEdit::CopyReport() {
    // What is copied is what the document holds now.
    if (m_pViewer != nullptr) m_pViewer->ForceUpdate();
    long start = 0, end = 0;
    GetSel(start, end);
    if (start != end) {
        Copy();
        return;
    }
    HideSelection(TRUE, TRUE);
    SetSel(0, -1);
    Copy();
    SetSel(0, 0);
    HideSelection(FALSE, TRUE);
}

void CReportRichEdit::OnEditCopy() { CopyReport(); }

void CReportRichEdit::OnKeyDown(UINT nChar, UINT, UINT) {
    // The control's own Ctrl+C copies only a selection: a click in the text
    // leaves none, and the key copied nothing. Ctrl+C (and Ctrl+Insert) here
    // is the Copy command, which takes the whole report without a selection.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0,
               alt = ::GetKeyState(VK_MENU) < 0;
    if (ctrl && !shift && !alt && (nChar == 'C' || nChar == VK_INSERT)) {
        CopyReport();
        return;
    }
    Default();
}

void CReportRichEdit::OnSaveRtf() {
    if (m_pViewer != nullptr) m_pViewer->SaveReport(TRUE);
}

void CReportRichEdit::OnSaveTxt() {
    if (m_pViewer != nullptr) m_pViewer->SaveReport(FALSE);
}

void CReportRichEdit::OnRButtonDown(UINT, CPoint point) {
    CWinApp* app = AfxGetApp();
    CWnd* owner = app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd : this;
    if (!m_menuContext.LoadMenu(IDR_REPORT_CONTEXT_MENU)) return;
    m_menuContext.LoadToolbar(IDR_TOOLBAR_STANDARD);
    m_menuContext.LoadToolbar(IDR_TOOLBAR_CONTEXT_IMAGES);
    ClientToScreen(&point);
    if (CMenu* popup = m_menuContext.GetSubMenu(0)) popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, owner);
    m_menuContext.DestroyMenu();
}

bool CReportRichEdit::IsInView() const {
    if (m_hWnd == nullptr || !::IsWindowVisible(m_hWnd)) return false;
    RECT clip{};
    HDC dc = ::GetDC(m_hWnd);
    const int visible = dc != nullptr ? ::GetClipBox(dc, &clip) : NULLREGION;
    if (dc != nullptr) ::ReleaseDC(m_hWnd, dc);
    return visible != NULLREGION && visible != ERROR;
}

void CReportRichEdit::OnPaint() {
    // A report covered by other windows is asked to paint too, but shows
    // nothing: only one in view counts as seen, and is rebuilt.
    if (m_pViewer != nullptr && IsInView()) m_pViewer->NoteShown();
    Default();
}

BEGIN_MESSAGE_MAP(CReportRichEdit, CRichEditCtrl)
    ON_WM_PAINT()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_REPORT_SAVE_RTF, OnSaveRtf)
    ON_COMMAND(ID_REPORT_SAVE_TXT, OnSaveTxt)
END_MESSAGE_MAP()
