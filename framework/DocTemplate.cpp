/*
 * Ties one kind of document to its resource ID and to the runtime classes that make its document,
 * frame and view, and it creates and tracks the documents of that kind. OpenDocumentFile drives
 * the path. CreateNewDocument makes the document and registers it through the virtual AddDocument.
 * CreateNewFrame builds a frame that receives the document and view class through a creation
 * context. StartDocument fills the document, and InitialUpdateFrame shows it. CMultiDocTemplate
 * keeps its documents in a list and owns the menu and accelerators loaded under the same resource
 * ID, and GetDocString finds fields only after LoadTemplate has read the string.
 */
#include "framework/DocTemplate.h"

#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/HandlerFailure.h"
#include "framework/MessageBox.h"
#include "framework/ResourceHandle.h"
#include "framework/View.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    // Loads only once: a string that is already present is kept, so repeated calls do nothing
    // more.
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// Skips index newlines and returns the text up to the next one. With the header's string,
// filterExt (4) skips the empty leading title, DocName, FileNewName and Filter, and so yields
// ".ext". It returns FALSE only when the string has fewer than index newlines, and the last field
// needs no trailing newline.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    // Fields separated by new lines, in the order of DocStringIndex.
    rString.Empty();
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int nl = m_strDocStrings.Find('\n', start);
        if (nl < 0) return FALSE;
        start = nl + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

// Only sets the back-pointer; CMultiDocTemplate calls this first and then adds the document to its
// list.
void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    // Clears the back-pointer only while it still points here, so a document owned by another
    // template keeps its owner.
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

// A path equal, ignoring case, to an open document's path returns yesAlreadyOpen, with that
// document in rpDocMatch. Otherwise a path ending in the extension field, such as "Plan.EXT"
// against ".ext", is yesAttemptNative, and any other path is yesAttemptForeign; rpDocMatch stays
// null in both of those cases.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        CDocument* doc = GetNextDoc(pos);
        if (doc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    // A missing or empty extension field skips the suffix test, so such a template never rates a
    // file as native.
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path(lpszPathName);
        if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

// Returns null when no document class is given or it creates no object; otherwise the virtual
// AddDocument sets the back-pointer and, in CMultiDocTemplate, appends the document to the list.
CDocument* CDocTemplate::CreateNewDocument() {
    if (m_pDocClass == nullptr) return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    if (object == nullptr) return nullptr;
    auto* doc = static_cast<CDocument*>(object);
    AddDocument(doc);
    return doc;
}

// The context carries the document, the view class and this template into LoadFrame, which builds
// the window from m_nIDResource. The result is null when the frame class is missing, when it
// creates no object, or when LoadFrame fails.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (m_pFrameClass == nullptr) return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    if (object == nullptr) return nullptr;
    auto* frame = static_cast<CFrameWnd*>(object);
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Asks each document in list order; the first that refuses, by a cancel or a failed save, ends the
// walk, so later documents are never asked.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->SaveModified()) return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Closing removes the document from the list: take the first until none is left.
    for (POSITION pos = GetFirstDocPosition(); pos != nullptr; pos = GetFirstDocPosition()) {
        CDocument* doc = GetNextDoc(pos);
        doc->OnCloseDocument();
        // A document that stays (no auto-delete) must not stop the loop.
        if (GetFirstDocPosition() != nullptr) {
            POSITION again = GetFirstDocPosition();
            // If the closed document is still first, OnCloseDocument left it in the list; removing
            // it here lets the next pass reach another document.
            if (GetNextDoc(again) == doc) RemoveDocument(doc);
        }
    }
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

// Releases the handles LoadTemplate loaded; a handle that is still null was never loaded and is
// skipped.
CMultiDocTemplate::~CMultiDocTemplate() {
    if (m_hMenuShared != nullptr) ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate() {
    CDocTemplate::LoadTemplate();
    // The menu, the accelerators and the document string share m_nIDResource; each handle is
    // loaded only while it is still null.
    if (m_hMenuShared == nullptr) m_hMenuShared = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDResource));
    if (m_hAccelTable == nullptr)
        m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDResource));
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const { return m_docList.GetNext(rPos); }

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    // Appended, so the list holds documents in creation order and CloseAllDocuments closes the
    // oldest first.
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = AfxLoadLibraryString(AFX_IDS_UNTITLED);
    CString title;
    // The number is one more than the count of documents started new so far: with docName "Sheet"
    // and two earlier new documents, the title is "Sheet3".
    title.Format("%s%u", static_cast<LPCSTR>(name), m_nUntitledCount + 1);
    pDocument->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* doc = CreateNewDocument();
    if (doc == nullptr) {
        AfxMessageBox(AfxLoadLibraryString(AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    // While the frame is made, a failure must not delete the document behind our back.
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored right away, so once the document has started it goes with its last view as usual.
    doc->m_bAutoDelete = autoDelete;
    if (frame == nullptr) {
        AfxMessageBox(AfxLoadLibraryString(AFX_IDP_FAILED_TO_CREATE_DOC));
        // The document never got a frame, so it is deleted here; its destructor takes it out of
        // the template's list.
        delete doc;
        return nullptr;
    }
    // A document that fails to start, even for lack of memory half-way
    // through its file, ends like a refused file: its hidden frame goes and
    // takes it along (the last view closes its document), so that nothing of
    // it stays in the template's list, and the user is told once. The frame
    // goes first: what the half-read document held is free again by then.
    BOOL started = FALSE;
    try {
        started = StartDocument(doc, lpszPathName, bMakeVisible);
    } catch (...) {
        frame->DestroyWindow();
        AfxReportHandlerFailure();
        return nullptr;
    }
    if (!started) {
        frame->DestroyWindow();
        return nullptr;
    }
    // Only a document that started fully reaches the initial update of its views and, with
    // bMakeVisible, a shown frame.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

BOOL CMultiDocTemplate::StartDocument(CDocument* pDoc, LPCSTR lpszPathName, BOOL bMakeVisible) {
    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDoc);
        if (!bMakeVisible) pDoc->m_bEmbedded = TRUE;
        if (!pDoc->OnNewDocument()) return FALSE;
        // Counted only after OnNewDocument succeeds, so a refused new document uses up no number
        // in the default titles.
        m_nUntitledCount++;
        return TRUE;
    }
    CWaitCursor wait;
    if (!pDoc->OnOpenDocument(lpszPathName)) return FALSE;
    // The path is recorded only after a successful load, so a refused file never names the
    // document.
    pDoc->SetPathName(lpszPathName);
    return TRUE;
}
