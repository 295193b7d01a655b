// CInfoViewer: the report window of a document. Its whole client area is a
// read-only rich-edit control (CReportRichEdit) that shows the document's
// analysis report as formatted text. The report is assembled as one RTF stream
// (BeginRtf, AddParagraph, EndRtf). A change of the document only marks it
// out of date: it is rebuilt once, when it is next seen (its window painted
// or activated, at the next idle moment) or before it is printed, previewed,
// copied or saved, never on the change itself. The viewer copies, saves
// (.rtf or .txt), prints and previews the report.
#pragma once

#include <string>
#include <vector>

#include "framework/View.h"
#include "report/ReportRichEdit.h"

class CTalusimDoc;

class CInfoViewer : public CView {
    DECLARE_DYNCREATE(CInfoViewer)
public:
    CInfoViewer();
    ~CInfoViewer() override;

    // Rebuilds the report now if it is out of date, keeping the reader's place.
    void ForceUpdate();
    // Marks the report out of date. It is rebuilt when it is next seen: the
    // first idle moment after its window was painted or activated.
    void MarkOutOfDate();
    bool IsReportCurrent() const { return m_bReportCurrent != FALSE; }
    // The control painted part of itself: an out-of-date report is in view.
    void NoteShown();

    // Selects the whole text.
    void SelectAllText();
    void BeginRtf();
    // One paragraph (or, without bNewParagraph, a continuation of the last) in
    // the given size and style. The text is plain text: it is escaped here.
    void AddParagraph(const CString& text, int nPointSize, BOOL bNewParagraph, BOOL bBold, BOOL bItalic,
                      BOOL bUnderline);
    // Closes the stream and has the control show it: the paragraphs that
    // differ from the report shown are replaced where they stand, the rest
    // (and the reader's place and selection) left alone.
    void EndRtf();
    // The stream assembled since BeginRtf (empty again once EndRtf loaded it).
    const CString& GetRtf() const { return m_strRtf; }

    // Asks for a file name and saves the report there: rich text (the whole
    // report), or plain text (the selection, or everything without one).
    void SaveReport(BOOL bFormatted);
    // Writes the report to path without asking; false (and the old file left
    // as it was) when it cannot be written. Errors are reported to the user.
    bool WriteReportFile(LPCSTR path, BOOL bFormatted);
    // The file name the save dialog proposes.
    CString DefaultReportName(BOOL bFormatted) const;

    // Prints the whole report on a printer DC (which stays the caller's) as
    // the print job "Clastor"; false when the job did not go through.
    bool PrintReport(HDC printer);

    CReportRichEdit& GetRichEdit() { return m_richEdit; }
    // Where each page of the preview shown now starts, in the control's
    // character positions (empty when there is no preview).
    const std::vector<long>& GetPageStarts() const { return m_pageStarts; }

    static constexpr UINT kRichEditId = 1;

protected:
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnEditCopy();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnSaveRtf();
    afx_msg void OnSaveTxt();
    afx_msg void OnScrollLineUp();
    afx_msg void OnScrollLineDown();
    afx_msg void OnScrollPageUp();
    afx_msg void OnScrollPageDown();
    afx_msg void OnUpdateNeedsResults(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDisable(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    CReportRichEdit m_richEdit;
    CString m_strRtf;
    BYTE m_bReportCurrent = FALSE;

private:
    void Print(BOOL bDirect);
    void Rebuild();
    bool CreateControl(const CRect& rect, DWORD visible);
    // The paragraphs of the stream assembled, each without the \par that ends it.
    std::vector<std::string> SplitParagraphs() const;
    // Loads the whole report into a new control.
    void FillControl(std::vector<std::string> paragraphs, std::vector<long> lengths);
    // Replaces the paragraphs that changed; false when the control did not
    // take them as expected (the caller then loads the whole report).
    bool PatchControl(const std::vector<std::string>& paragraphs, const std::vector<long>& lengths);
    // Puts the given line first in view, the caret at its start.
    void ScrollToLine(int line);

    // Where each paragraph's "\n\par" starts in m_strRtf, and how many
    // characters each paragraph shows (its end not counted), while the report
    // is assembled.
    std::vector<int> m_breaks;
    std::vector<long> m_lengths;
    // The paragraphs the control holds (their RTF) and the characters each
    // shows; empty when the control's text is not known to be them.
    std::vector<std::string> m_shown;
    std::vector<long> m_shownLengths;
    // The control counts the last paragraph's end among its characters.
    bool m_bLastEndCounted = true;
    // The report went out of date and has been in view since.
    bool m_bSeenOutOfDate = false;
    // Where each previewed page starts, found when the preview begins.
    std::vector<long> m_pageStarts;

    DECLARE_MESSAGE_MAP()
};
