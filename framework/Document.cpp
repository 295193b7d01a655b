/*
 * Holds a document's contents, title, path and the views that show it, and carries out its file
 * commands. Loading and saving go through GetFile and SerializeThrough, which wraps the file in a
 * CArchive and always releases it. ReportSaveLoadException turns any failure into a single
 * message. Saving writes a temporary file and replaces the target only on Commit. Views register
 * through AddView and RemoveView, and each change renumbers the frame titles or, with
 * m_bAutoDelete set and no view left, closes the document. OnCloseDocument destroys the frames,
 * clears the contents and may delete the object, so nothing may use the document after it returns.
 */
#include "framework/Document.h"

#include <memory>

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/FileNames.h"
#include "framework/Frame.h"
#include "framework/MessageBox.h"
#include "framework/ReplacingFile.h"
#include "framework/View.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
    // Views that outlive their document must not point at it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) m_viewList.GetNext(pos)->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    // Keeps the template's list from holding a deleted document.
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    // Whole: a name cut to fit would have the next save replace another file.
    CString full;
    // m_strPathName holds what AfxGetFullFileName produced, not the given text, so MatchDocType
    // compares open paths in that form.
    AfxGetFullFileName(lpszPathName, full);
    m_strPathName = full;
    // The title is the file's name as the shell shows it.
    char title[MAX_PATH];
    // GetFileTitleA returns zero on success; when it fails, for example because the title does not
    // fit in MAX_PATH, the full path becomes the title.
    if (::GetFileTitleA(full, title, MAX_PATH) == 0) SetTitle(title);
    else SetTitle(full);
    if (bAddToMRU) {
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(full);
    }
}

void CDocument::AddView(CView* pView) {
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    if (POSITION pos = m_viewList.Find(pView)) m_viewList.RemoveAt(pos);
    // The back-pointer is cleared even for a view that is not in the list. If this was the last
    // view and auto-delete is on, OnChangedViewList deletes the document, so the caller must not
    // touch it afterwards.
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

CView* CDocument::GetNextView(POSITION& rPosition) const { return m_viewList.GetNext(rPosition); }

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CView* v = m_viewList.GetNext(pos);
        // The sender already shows its own change; a null sender means every view is updated.
        if (v != pSender) v->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList() {
    // The last view gone: the document goes too.
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

// Collects the distinct frames of the views in list order and numbers them from 1. For example,
// views in frames A, A and B give frames A and B, numbered 1 and 2. A lone frame gets -1 instead
// of a number, and views without a window or a frame are skipped.
void CDocument::UpdateFrameCounts() {
    // Number the frames of this document when there is more than one.
    std::vector<CFrameWnd*> frames;
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CView* v = m_viewList.GetNext(pos);
        if (v->GetSafeHwnd() == nullptr) continue;
        CFrameWnd* f = v->GetParentFrame();
        if (f == nullptr) continue;
        bool seen = false;
        // A linear search drops repeated frames and keeps the order in which they were first seen.
        for (CFrameWnd* g : frames) seen = seen || g == f;
        if (!seen) frames.push_back(f);
    }
    int n = static_cast<int>(frames.size());
    int i = 1;
    for (CFrameWnd* f : frames) {
        f->m_nWindow = n > 1 ? i++ : -1;
        f->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // unique_ptr deletes the file object when Open fails; on success the caller owns it and hands
    // it back through ReleaseFile.
    auto file = std::make_unique<CFile>();
    if (!file->Open(lpszFileName, nOpenFlags, pError)) return nullptr;
    return file.release();
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (pFile == nullptr) return;
    if (bAbort) pFile->Abort();
    else pFile->Close();
    delete pFile;
}

// Owns pFile from the call on: it is released on success, on a CException and on any other throw.
// Returns null on success, or else the caught CException, which the caller must Delete.
CException* CDocument::SerializeThrough(CFile* pFile, UINT nMode) {
    try {
        // The archive lives inside the try, so it is destroyed before any handler releases the
        // file under it.
        CArchive ar(pFile, nMode | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        BeginWaitCursor();
        Serialize(ar);
        // Closed before ReleaseFile, so the archive is done with the file before the file goes.
        ar.Close();
        EndWaitCursor();
        ReleaseFile(pFile, FALSE);
    } catch (CException* e) {
        EndWaitCursor();
        ReleaseFile(pFile, TRUE);
        return e;
    } catch (...) {
        // Any other failure (an allocation that cannot be met) goes on to the
        // caller, but not with the file still open and locked.
        EndWaitCursor();
        ReleaseFile(pFile, TRUE);
        throw;
    }
    return nullptr;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    CFileException fe;
    CFile* file = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    // DeleteContents comes only after the file is open, so a file that cannot be opened leaves the
    // current contents untouched.
    if (file == nullptr) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE); // dirty while loading, in case it fails half way
    if (CException* e = SerializeThrough(file, CArchive::load)) {
        // A partial load is discarded, so the document is left empty rather than half-filled.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
    // Write everything to a temporary file first: the old file is replaced
    // only when the new one is complete.
    CReplacingFile target;
    auto report = [&](DWORD error) {
        CFileException fe(CFileException::OsErrorToException(static_cast<LONG>(error)), static_cast<LONG>(error),
                          lpszPathName);
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    };
    // report turns an OS error from setting up or committing the replacement into a
    // CFileException, so it reads like any other file failure.
    if (!target.BeginForWriter(lpszPathName, "sav")) return report(target.Error());
    CFileException fe;
    CFile* file = GetFile(target.TemporaryPath().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive,
                          &fe);
    if (file == nullptr) {
        ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    if (CException* e = SerializeThrough(file, CArchive::store)) {
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    if (!target.Commit()) return report(target.Error());
    // The document counts as saved only after the replacement has been committed.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Picks one message. Memory failures and archive format errors get their own message. File causes
// map to path, disk, access or I/O messages, for reading or writing as bSaving says. Anything
// else, a null e included, uses nIDPDefault. For example, a sharing violation while saving gives
// AFX_IDP_FAILED_ACCESS_WRITE.
void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
    // The handler that threw a user exception has told the user already.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
    UINT id = nIDPDefault;
    if (e != nullptr) {
        if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) {
            id = AFX_IDP_FAILED_MEMORY_ALLOC;
        } else if (e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
            switch (static_cast<CArchiveException*>(e)->m_cause) {
            case CArchiveException::badSchema:
            case CArchiveException::badClass:
            case CArchiveException::badIndex:
            case CArchiveException::endOfFile: id = AFX_IDP_FAILED_INVALID_FORMAT; break;
            default: break;
            }
        } else if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
            // A name the program cannot use says so: the library's texts
            // would call it a missing file or an unexpected error.
            const DWORD error = static_cast<DWORD>(static_cast<CFileException*>(e)->m_lOsError);
            // These name errors get a message built from the OS error and the path, shown instead
            // of a resource text.
            if (error == ERROR_FILENAME_EXCED_RANGE || AfxIsNotDiskFile(error) ||
                error == AFX_ERROR_FOLDER_TOO_LONG || error == AFX_ERROR_LONG_NAME_FORM) {
                AfxMessageBox(AfxFileFailureMessage(bSaving ? "Unable to write file" : "Unable to open file",
                                                    lpszPathName, error),
                              MB_ICONEXCLAMATION);
                return;
            }
            switch (static_cast<CFileException*>(e)->m_cause) {
            case CFileException::fileNotFound:
            case CFileException::badPath: id = AFX_IDP_FAILED_INVALID_PATH; break;
            case CFileException::diskFull: id = AFX_IDP_FAILED_DISK_FULL; break;
            case CFileException::accessDenied:
            case CFileException::sharingViolation:
                id = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
                break;
            case CFileException::badSeek:
            case CFileException::generic:
            case CFileException::tooManyOpenFiles:
            case CFileException::directoryFull:
            case CFileException::hardIO:
                id = bSaving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
                break;
            case CFileException::endOfFile: id = AFX_IDP_FAILED_INVALID_FORMAT; break;
            default: break;
            }
        }
    }
    CString text = AfxLoadLibraryString(id);
    // The path fills the %1 in the chosen text; a null path gives an empty name.
    text.Replace("%1", lpszPathName ? lpszPathName : "");
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument() {
    // Close the frames: destroying a view removes it from the list.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE; // not while the frames go
    while (!m_viewList.IsEmpty()) {
        CView* view = m_viewList.GetHead();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame != nullptr) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view that could not go must not hold up the loop.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view) RemoveView(view);
    }
    // Restored before the test below, so the caller's setting decides whether the document deletes
    // itself.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // The destructor also takes the document out of its template's list.
    if (m_bAutoDelete) delete this;
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
    // Another frame still shows the document: nothing is lost by closing this one.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos != nullptr;) {
        CFrameWnd* f = m_viewList.GetNext(pos)->GetParentFrame();
        // A view with no frame does not count as another frame.
        if (f != nullptr && f != pFrame) return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName;
    // An unsaved document is named by its title, and a saved one by the shell's title for its
    // path.
    if (name.IsEmpty()) name = m_strTitle;
    else {
        char title[MAX_PATH];
        if (::GetFileTitleA(name, title, MAX_PATH) == 0) name = title;
    }
    CString prompt = AfxLoadLibraryString(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace("%1", name);
    // Cancel stops the close that is under way. Yes returns the save's result, so a failed save
    // also keeps the document. No goes on and drops the changes.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    case IDNO:
    default: break;
    }
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    // Attributes are read only for a named file; a file that no longer exists gives
    // INVALID_FILE_ATTRIBUTES and is saved under its old name.
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
    // No name yet, or a read-only file: ask for a name.
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// A null or empty name asks the user for one. With bReplace TRUE (Save As) the new path is adopted
// after a successful save; with FALSE a copy is written and the current path stays.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            // The title, made a valid file name, with the template's extension.
            newName = m_strTitle;
            newName.Remove(':');
            newName.Remove('\\');
            newName.Remove('/');
            CString ext;
            // For example, the title "Q1: a/b" becomes "Q1 ab", and with ".ext" from the template
            // it becomes "Q1 ab.ext"; a title that holds a dot gets no extension.
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                !ext.IsEmpty() && newName.Find('.') < 0)
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        // No application, or a cancelled prompt, ends the save with FALSE and nothing written.
        if (app == nullptr ||
            !app->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE, m_pDocTemplate))
            return FALSE;
    }
    BeginWaitCursor();
    BOOL saved = OnSaveDocument(newName);
    EndWaitCursor();
    if (!saved) return FALSE;
    if (bReplace) SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The document's own map is tried first, then its template's, so a document handler wins over
    // a template handler for the same command.
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()
