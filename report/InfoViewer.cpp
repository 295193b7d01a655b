#include "report/InfoViewer.h"

#include "model/MainFrameServices.h"
#include "framework/DC.h"
#include "framework/Document.h"
#include "framework/Preview.h"
#include "framework/WinApp.h"
#include "model/TalusimDoc.h"
#include "report/RtfText.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CInfoViewer, CView)

CInfoViewer::CInfoViewer() { m_richEdit.m_pViewer = this; }

CInfoViewer::~CInfoViewer() = default;

int CInfoViewer::OnCreate(LPCREATESTRUCTA lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    if (!CreateControl(CRect(0, 0, 0, 0), WS_VISIBLE)) return -1;
    SetWindowText("InfoViewer");
    return 0;
}

bool CInfoViewer::CreateControl(const CRect& rect, DWORD visible) {
    // Lines wrap at the window's width: no horizontal scroll bar.
    if (!m_richEdit.Create(WS_CHILD | visible | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, rect, this,
                           kRichEditId))
        return false;
    m_richEdit.SetReadOnly(TRUE);
    return true;
}

void CInfoViewer::OnSize(UINT, int, int) {
    Default();
    if (m_richEdit.GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_richEdit.SetWindowPos(&wndTop, 0, 0, client.Width(), client.Height(), SWP_SHOWWINDOW);
    }
}

BOOL CInfoViewer::OnEraseBkgnd(CDC*) { return 0; }

void CInfoViewer::OnSetFocus(CWnd*) {
    // The keys (arrows, Page Up and Down, Ctrl+C) belong to the report.
    if (m_richEdit.GetSafeHwnd() != nullptr) m_richEdit.SetFocus();
}

void CInfoViewer::OnDraw(CDC*) {}

// ---- the report ----

void CInfoViewer::ForceUpdate() {
    if (!m_bReportCurrent) Rebuild();
}

void CInfoViewer::MarkOutOfDate() {
    m_bReportCurrent = FALSE;
    m_bSeenOutOfDate = false;
    // A report in view paints again, which has it rebuilt; one covered by
    // other windows waits until it is uncovered or activated (and is not
    // asked to paint what nobody sees).
    if (m_richEdit.IsInView()) m_richEdit.Invalidate(FALSE);
}

void CInfoViewer::NoteShown() {
    if (!m_bReportCurrent) m_bSeenOutOfDate = true;
}

void CInfoViewer::OnInitialUpdate() {
    // The window opens on the report as the document holds it now.
    Rebuild();
}

// Ordinary view updates leave the report as it is: only the document's
// changes make it out of date.
void CInfoViewer::OnUpdate(CView*, LPARAM, CObject*) {}

void CInfoViewer::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate) NoteShown();
}

LRESULT CInfoViewer::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Rebuilt when the program has nothing else to do, so that an edit made
    // in another window answers at once and a run of edits costs one rebuild.
    if (!m_bReportCurrent && m_bSeenOutOfDate) Rebuild();
    return 0;
}

void CInfoViewer::Rebuild() {
    if (m_richEdit.GetSafeHwnd() == nullptr) return;
    if (auto* doc = dynamic_cast<CTalusimDoc*>(GetDocument())) {
        doc->WriteAnalysisReport(this);
    } else {
        BeginRtf();
        EndRtf();
    }
    m_bReportCurrent = TRUE;
    m_bSeenOutOfDate = false;
}

void CInfoViewer::SelectAllText() {
    if (m_richEdit.GetSafeHwnd() != nullptr) m_richEdit.SetSel(0, -1);
}

void CInfoViewer::BeginRtf() {
    m_strRtf = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\farial Arial;}}\n"
               "{\\colortbl\\red0\\green0\\blue0;}\n"
               "\\deflang1033\\plain\\f3\\fs14     ";
}

void CInfoViewer::AddParagraph(const CString& text, int nPointSize, BOOL bNewParagraph, BOOL bBold, BOOL bItalic,
                               BOOL bUnderline) {
    CString size;
    size.Format("\\plain\\f3\\fs%d", 2 * nPointSize);
    m_strRtf += "\n";
    if (bNewParagraph) m_strRtf += "\\par\\plain\\f3\\fs14     ";
    m_strRtf += size;
    if (bBold) m_strRtf += "\\b";
    if (bItalic) m_strRtf += "\\i";
    if (bUnderline) m_strRtf += "\\ul";
    m_strRtf += " ";
    m_strRtf += EscapeRtfText(text);
    m_strRtf += " ";
    if (bBold) m_strRtf += "\\b0";
    if (bItalic) m_strRtf += "\\i0";
    if (bUnderline) m_strRtf += "\\ul0";
}

namespace {

// Hands the stream to the control chunk by chunk, taking what it gives away
// off the front of the string.
DWORD CALLBACK StreamFromString(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
    auto* text = reinterpret_cast<CString*>(cookie);
    const LONG left = text->GetLength();
    const LONG n = left < cb ? left : cb;
    memcpy(buffer, static_cast<LPCSTR>(*text), static_cast<size_t>(n));
    *pcb = n;
    *text = n < left ? text->Mid(n) : CString();
    return 0;
}

} // namespace

void CInfoViewer::EndRtf() {
    m_strRtf += "\n\\par }";
    if (m_richEdit.GetSafeHwnd() == nullptr) return;
    // Most changes of the document (a snap mode, a save) leave the report as
    // it was: assembling it takes milliseconds, reading it seconds.
    if (m_strRtf == m_strShown) {
        m_strRtf.Empty();
        return;
    }
    m_strShown = m_strRtf;
    // A slope surveyed every metre over a kilometre lists a thousand segments,
    // which the control takes seconds to read.
    CWaitCursor wait;
    const bool hadFocus = ::GetFocus() == m_richEdit.GetSafeHwnd();
    const int first = static_cast<int>(m_richEdit.SendMessage(EM_GETFIRSTVISIBLELINE));
    m_richEdit.ShowWindow(SW_HIDE);
    // The new report goes into a new, empty control. The control takes
    // longer to take its text away than to read it (many times longer for a
    // long report), and streamed over a selection it takes longer with every
    // rebuild.
    if (m_richEdit.GetWindowTextLength() > 0) {
        CRect rect;
        m_richEdit.GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_richEdit.DestroyWindow();
        if (!CreateControl(rect, 0)) {
            m_strShown.Empty();
            m_strRtf.Empty();
            return;
        }
    }
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&m_strRtf), 0, StreamFromString};
    m_richEdit.StreamIn(SF_RTF, stream);
    if (stream.dwError != 0) m_strShown.Empty();
    m_strRtf.Empty();
    m_richEdit.ShowWindow(SW_SHOW);
    // The focus first: taking it, the control scrolls to its caret.
    if (hadFocus) m_richEdit.SetFocus();
    // The reader keeps his place: the same first line in view, the caret at
    // its start. The caret is put at the end first, then at that line: the
    // control scrolls up to it and shows it as its first line. (A scroll by
    // lines counts lines of the control's default height, not the report's,
    // and a scroll position past 65,535 pixels is read in pixels but set in
    // the scroll bar's scaled units.)
    const long end = m_richEdit.GetTextLengthEx(GTL_NUMCHARS | GTL_PRECISE);
    m_richEdit.SetSel(end, end);
    m_richEdit.SendMessage(EM_SCROLLCARET);
    const long at = static_cast<long>(m_richEdit.SendMessage(EM_LINEINDEX, static_cast<WPARAM>(first)));
    const long caret = at >= 0 ? at : end;
    m_richEdit.SetSel(caret, caret);
    m_richEdit.SendMessage(EM_SCROLLCARET);
}

// ---- commands ----

void CInfoViewer::OnEditCopy() {
    ForceUpdate();
    m_richEdit.CopyReport();
}
void CInfoViewer::OnSaveRtf() { SaveReport(TRUE); }
void CInfoViewer::OnSaveTxt() { SaveReport(FALSE); }
void CInfoViewer::OnScrollLineUp() { m_richEdit.SendMessage(EM_LINESCROLL, 0, -1); }
void CInfoViewer::OnScrollLineDown() { m_richEdit.SendMessage(EM_LINESCROLL, 0, 1); }
void CInfoViewer::OnScrollPageUp() { m_richEdit.SendMessage(EM_LINESCROLL, 0, -10); }
void CInfoViewer::OnScrollPageDown() { m_richEdit.SendMessage(EM_LINESCROLL, 0, 10); }

void CInfoViewer::OnUpdateNeedsResults(CCmdUI* pCmdUI) {
    auto* doc = dynamic_cast<CTalusimDoc*>(GetDocument());
    pCmdUI->Enable(doc != nullptr && doc->GetEnvelopeCount() != 0);
    pCmdUI->SetCheck(0);
}

void CInfoViewer::OnUpdateDisable(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void CInfoViewer::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BEGIN_MESSAGE_MAP(CInfoViewer, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(ID_REPORT_SAVE_RTF, OnSaveRtf)
    ON_COMMAND(ID_REPORT_SAVE_TXT, OnSaveTxt)
    ON_COMMAND(ID_VIEW_PAN_UP, OnScrollLineUp)
    ON_COMMAND(ID_VIEW_PAN_DOWN, OnScrollLineDown)
    ON_COMMAND(ID_VIEW_PAGE_UP, OnScrollPageUp)
    ON_COMMAND(ID_VIEW_PAGE_DOWN, OnScrollPageDown)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_ENDPOINTS, OnUpdateNeedsResults)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PAN_DOWN, OnUpdateNeedsResults)
    ON_UPDATE_COMMAND_UI(ID_MATERIAL_EDITOR, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_MATERIAL_WIZARD, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_FILTER, OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_FILTERED_PATHS_ONLY, OnUpdateDisable)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()
