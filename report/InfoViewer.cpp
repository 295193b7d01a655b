#include "report/InfoViewer.h"

#include "model/MainFrameServices.h"
#include "controls/WorkingDlg.h"
#include "framework/DC.h"
#include "framework/Document.h"
#include "framework/Preview.h"
#include "framework/WinApp.h"
#include "model/TalusimDoc.h"
#include "report/ParagraphDiff.h"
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
    // Nobody undoes in a report; kept, the undo would hold every paragraph a
    // rebuild replaced.
    m_richEdit.SendMessage(EM_SETUNDOLIMIT, 0);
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
    // Not while a Working dialog is up: its long job (a compute) runs the idle
    // work too, with the document half-way (a sampled run has moved every
    // vertex). The report stays marked and seen, and is rebuilt at the first
    // idle moment after the dialog has closed.
    if (!m_bReportCurrent && m_bSeenOutOfDate && !CWorkingDlg::IsAnyOpen()) Rebuild();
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

namespace {

// What every stream starts with; the paragraphs follow it.
constexpr char kRtfHeader[] = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\farial Arial;}}\n"
                              "{\\colortbl\\red0\\green0\\blue0;}\n"
                              "\\deflang1033";
// Each paragraph starts in the body style with four blanks (the fifth ends
// the control word).
constexpr char kParagraphStart[] = "\\plain\\f3\\fs14     ";
constexpr long kParagraphIndent = 4;
constexpr char kParagraphEnd[] = "\n\\par";
constexpr int kParagraphEndLength = 5;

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

// The same from a std::string, read from an offset that moves on.
struct StringSource {
    const std::string* text;
    size_t at;
};

DWORD CALLBACK StreamFromStdString(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
    auto* source = reinterpret_cast<StringSource*>(cookie);
    const size_t left = source->text->size() - source->at;
    const size_t n = left < static_cast<size_t>(cb) ? left : static_cast<size_t>(cb);
    memcpy(buffer, source->text->data() + source->at, n);
    source->at += n;
    *pcb = static_cast<LONG>(n);
    return 0;
}

long TextLength(const CRichEditCtrl& edit) { return edit.GetTextLengthEx(GTL_NUMCHARS | GTL_PRECISE); }

} // namespace

void CInfoViewer::BeginRtf() {
    m_strRtf = kRtfHeader;
    m_strRtf += kParagraphStart;
    m_breaks.clear();
    m_lengths.assign(1, kParagraphIndent);
}

void CInfoViewer::AddParagraph(const CString& text, int nPointSize, BOOL bNewParagraph, BOOL bBold, BOOL bItalic,
                               BOOL bUnderline) {
    if (m_lengths.empty()) m_lengths.assign(1, kParagraphIndent);
    CString size;
    size.Format("\\plain\\f3\\fs%d", 2 * nPointSize);
    if (bNewParagraph) {
        m_breaks.push_back(m_strRtf.GetLength());
        m_strRtf += kParagraphEnd;
        m_strRtf += kParagraphStart;
        m_lengths.push_back(kParagraphIndent);
    } else {
        m_strRtf += "\n";
    }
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
    // Every character of the text shows as one (an escaped one too), and the
    // blank after it.
    m_lengths.back() += text.GetLength() + 1;
}

std::vector<std::string> CInfoViewer::SplitParagraphs() const {
    std::vector<std::string> paragraphs;
    paragraphs.reserve(m_breaks.size());
    const char* rtf = m_strRtf;
    int from = static_cast<int>(sizeof kRtfHeader - 1);
    for (const int at : m_breaks) {
        paragraphs.emplace_back(rtf + from, rtf + at);
        from = at + kParagraphEndLength;
    }
    return paragraphs;
}

void CInfoViewer::EndRtf() {
    m_breaks.push_back(m_strRtf.GetLength());
    m_strRtf += "\n\\par }";
    std::vector<long> lengths = std::move(m_lengths);
    m_lengths.clear();
    if (m_richEdit.GetSafeHwnd() == nullptr) return;
    std::vector<std::string> paragraphs = SplitParagraphs();
    m_breaks.clear();
    // Most changes of the document (a snap mode, a save) leave the report as
    // it was, and most others change a few of its lines: assembling the
    // report takes milliseconds, the control's reading a long one seconds.
    if (!m_shown.empty() && paragraphs == m_shown) {
        m_strRtf.Empty();
        return;
    }
    if (m_shown.empty() || lengths.size() != paragraphs.size() || !PatchControl(paragraphs, lengths))
        FillControl(std::move(paragraphs), std::move(lengths));
    m_strRtf.Empty();
}

bool CInfoViewer::PatchControl(const std::vector<std::string>& paragraphs, const std::vector<long>& lengths) {
    std::vector<ParagraphHunk> hunks = DiffParagraphs(m_shown, paragraphs);
    // Where the last paragraph's end is the control's end of text, a change
    // at the end takes the paragraph before it along: replaced, the last
    // paragraph of the new text becomes the end of text in its turn.
    const bool endUncounted = !m_bLastEndCounted;
    const size_t shownCount = m_shown.size();
    if (endUncounted && !hunks.empty() && hunks.back().oldEnd == shownCount) {
        ParagraphHunk& last = hunks.back();
        if (last.oldBegin == 0 || last.newBegin == 0) return false;
        --last.oldBegin;
        --last.newBegin;
        if (hunks.size() > 1 && hunks[hunks.size() - 2].oldEnd > last.oldBegin) return false;
    }
    // Where each paragraph shown starts in the control; the last entry is
    // where the text after them starts.
    std::vector<long> starts(m_shown.size() + 1, 0);
    for (size_t i = 0; i < m_shown.size(); ++i) starts[i + 1] = starts[i] + m_shownLengths[i] + 1;
    // A change of most of the report goes faster into a new control.
    long changed = 0;
    for (const ParagraphHunk& h : hunks) changed += starts[h.oldEnd] - starts[h.oldBegin];
    if (2 * changed > starts.back()) return false;

    CWaitCursor wait;
    long selStart = 0, selEnd = 0;
    m_richEdit.GetSel(selStart, selEnd);
    const int first = static_cast<int>(m_richEdit.SendMessage(EM_GETFIRSTVISIBLELINE));
    // Where a position of the old text is in the new one: moved by what the
    // hunks before it added or took away; one inside a replaced hunk goes to
    // that hunk's start.
    auto moved = [&](long pos) {
        long delta = 0;
        for (const ParagraphHunk& h : hunks) {
            if (pos < starts[h.oldBegin]) break;
            if (pos < starts[h.oldEnd]) return starts[h.oldBegin] + delta;
            long added = 0;
            for (size_t i = h.newBegin; i < h.newEnd; ++i) added += lengths[i] + 1;
            delta += added - (starts[h.oldEnd] - starts[h.oldBegin]);
        }
        return pos + delta;
    };
    const long newSelStart = moved(selStart), newSelEnd = moved(selEnd);

    // Nothing is drawn until every hunk is in.
    m_richEdit.SendMessage(WM_SETREDRAW, FALSE);
    m_richEdit.HideSelection(TRUE, FALSE);
    bool ok = true;
    // From the last hunk back, so that the positions of those before stay as they are.
    for (auto h = hunks.rbegin(); h != hunks.rend() && ok; ++h) {
        const bool atEnd = endUncounted && h->oldEnd == shownCount;
        const long from = starts[h->oldBegin], to = starts[h->oldEnd] - (atEnd ? 1 : 0);
        long added = atEnd ? -1 : 0;
        std::string rtf = kRtfHeader;
        for (size_t i = h->newBegin; i < h->newEnd; ++i) {
            rtf += paragraphs[i];
            rtf += kParagraphEnd;
            added += lengths[i] + 1;
        }
        rtf += " }";
        const long before = TextLength(m_richEdit);
        m_richEdit.SetSel(from, to);
        if (h->newBegin == h->newEnd) {
            m_richEdit.ReplaceSel("");
        } else {
            StringSource source{&rtf, 0};
            EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, StreamFromStdString};
            m_richEdit.StreamIn(SF_RTF | SFF_SELECTION, stream);
            ok = stream.dwError == 0;
            // Streamed over the end, the last paragraph's end is kept before
            // the control's end of text: it goes, as when the report is
            // loaded whole.
            const long now = TextLength(m_richEdit);
            if (ok && atEnd && now - before == added + 1 - (to - from)) {
                m_richEdit.SetSel(now - 1, now);
                m_richEdit.ReplaceSel("");
            }
        }
        ok = ok && TextLength(m_richEdit) - before == added - (to - from);
        if (ok) {
            const auto at = static_cast<std::ptrdiff_t>(h->oldBegin);
            const auto count = static_cast<std::ptrdiff_t>(h->oldEnd - h->oldBegin);
            const auto newFrom = static_cast<std::ptrdiff_t>(h->newBegin);
            const auto newTo = static_cast<std::ptrdiff_t>(h->newEnd);
            m_shown.erase(m_shown.begin() + at, m_shown.begin() + at + count);
            m_shown.insert(m_shown.begin() + at, paragraphs.begin() + newFrom, paragraphs.begin() + newTo);
            m_shownLengths.erase(m_shownLengths.begin() + at, m_shownLengths.begin() + at + count);
            m_shownLengths.insert(m_shownLengths.begin() + at, lengths.begin() + newFrom, lengths.begin() + newTo);
        }
    }
    if (!ok) {
        m_richEdit.SendMessage(WM_SETREDRAW, TRUE);
        m_shown.clear();
        m_shownLengths.clear();
        return false;
    }
    // The reader's place, and his selection when it is in view there
    // (selecting scrolls the control to the caret). Each hunk selected for
    // its change has scrolled the control to it.
    ScrollToLine(first);
    m_richEdit.SetSel(newSelStart, newSelEnd);
    if (static_cast<int>(m_richEdit.SendMessage(EM_GETFIRSTVISIBLELINE)) != first) ScrollToLine(first);
    m_richEdit.HideSelection(FALSE, FALSE);
    m_richEdit.SendMessage(WM_SETREDRAW, TRUE);
    m_richEdit.Invalidate(FALSE);
    return true;
}

void CInfoViewer::FillControl(std::vector<std::string> paragraphs, std::vector<long> lengths) {
    m_shown.clear();
    m_shownLengths.clear();
    // A slope surveyed every metre over a kilometre lists a thousand segments,
    // which the control takes seconds to read.
    CWaitCursor wait;
    const bool hadFocus = ::GetFocus() == m_richEdit.GetSafeHwnd();
    const int first = static_cast<int>(m_richEdit.SendMessage(EM_GETFIRSTVISIBLELINE));
    m_richEdit.ShowWindow(SW_HIDE);
    // The whole report goes into a new, empty control. The control takes
    // longer to take its text away than to read it (many times longer for a
    // long report), and streamed over a selection it takes longer with every
    // rebuild.
    if (m_richEdit.GetWindowTextLength() > 0) {
        CRect rect;
        m_richEdit.GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_richEdit.DestroyWindow();
        if (!CreateControl(rect, 0)) return;
    }
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&m_strRtf), 0, StreamFromString};
    m_richEdit.StreamIn(SF_RTF, stream);
    // The control's positions of the paragraphs are known when its text is
    // as long as theirs: then a later change can be put in their place.
    long total = 0;
    for (const long n : lengths) total += n + 1;
    // The control may make the last paragraph's end its own end of text,
    // which its positions do not count.
    const long length = TextLength(m_richEdit);
    if (stream.dwError == 0 && lengths.size() == paragraphs.size() && !paragraphs.empty() &&
        (length == total || length == total - 1)) {
        m_shown = std::move(paragraphs);
        m_shownLengths = std::move(lengths);
        m_bLastEndCounted = length == total;
    }
    m_richEdit.ShowWindow(SW_SHOW);
    // The focus first: taking it, the control scrolls to its caret.
    if (hadFocus) m_richEdit.SetFocus();
    ScrollToLine(first);
}

void CInfoViewer::ScrollToLine(int line) {
    // The caret is put at the end first, then at the line: the control
    // scrolls up to it and shows it as its first line. (A scroll by lines
    // counts lines of the control's default height, not the report's, and a
    // scroll position past 65,535 pixels is read in pixels but set in the
    // scroll bar's scaled units.)
    const long end = TextLength(m_richEdit);
    m_richEdit.SetSel(end, end);
    m_richEdit.SendMessage(EM_SCROLLCARET);
    const long at = static_cast<long>(m_richEdit.SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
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
