/*
 * Runs the single application object and its worker threads. AfxWinMain fills in the CWinApp
 * (instance, names, profile path, common controls), calls InitInstance and then Run, whose message
 * loop switches between idle work and pumping messages through PreTranslateMessage. theApp names
 * the one application, and currentThread names each thread's CWinThread; AfxGetThread and
 * AfxGetMainWnd fall back from the thread to the application. CWinApp keeps the document templates
 * in the order they were added, which OpenDocumentFile, OnFileNew and shell registration walk. It
 * keeps settings in an INI file or, after SetRegistryKey, under HKEY_CURRENT_USER. CRecentFileList
 * keeps three parallel vectors of names, usability flags and wide typed names, read from the
 * profile, written back to it and shown in the File menu.
 */
#include "framework/WinApp.h"

#include <commctrl.h>
#include <process.h>
#include <shlwapi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "framework/ImageList.h"
#include "framework/Frame.h"
#include "framework/HandleMap.h"
#include "framework/HandlerFailure.h"
#include "framework/View.h"
#include "framework/MessageBox.h"
#include "framework/ResourceHandle.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Set by the CWinApp constructor and cleared by its destructor; every Afx accessor below reads it,
// so a call made before the application object exists sees null.
CWinApp* theApp = nullptr;
// Per thread: the application's thread gets it in the CWinApp constructor, a worker gets it in
// ThreadEntry before its function runs, and FinishThread clears it.
thread_local CWinThread* currentThread = nullptr;

// The program's name strings live as long as the application.
LPCSTR DuplicateString(LPCSTR s) {
    if (s == nullptr) return nullptr;
    // The count includes the terminating zero, so "abc" copies 4 bytes; the new[] allocation is
    // what FreeString's delete[] later releases.
    size_t n = lstrlenA(s) + 1;
    char* copy = new char[n];
    memcpy(copy, s, n);
    return copy;
}

// Takes the pointer by reference and nulls it, so later null tests see no string; deleting a null
// pointer does nothing.
void FreeString(LPCSTR& s) {
    delete[] s;
    s = nullptr;
}

} // namespace

CWinApp* AfxGetApp() { return theApp; }

// A thread that was not started through this file has no currentThread and is answered with the
// application object.
CWinThread* AfxGetThread() { return currentThread ? currentThread : theApp; }

CWnd* AfxGetMainWnd() {
    CWinThread* thread = currentThread;
    // The thread's m_pMainWnd is tested but GetMainWnd is returned, so an m_pActiveWnd set on that
    // thread takes precedence over the main window.
    if (thread != nullptr && thread->m_pMainWnd != nullptr) return thread->GetMainWnd();
    // A worker thread shares the application's main window.
    return theApp ? theApp->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    // Before AfxWinInit stores the instance, the handle of the executable module is used instead.
    return theApp && theApp->m_hInstance ? theApp->m_hInstance : ::GetModuleHandleA(nullptr);
}

// Never null, so callers may pass the result straight to string functions; an empty string stands
// in before the application has a name.
LPCSTR AfxGetAppName() { return theApp && theApp->m_pszAppName ? theApp->m_pszAppName : ""; }

// The string table wins. These English texts are used only when LoadString fails for the id, and
// an unknown id yields an empty string. The %1 and %2 markers are left for the caller's
// formatting.
CString AfxLoadLibraryString(UINT nID) {
    CString s;
    if (s.LoadString(nID)) return s;
    switch (nID) {
    case AFX_IDS_UNTITLED: return "Untitled";
    case AFX_IDS_ALLFILTER: return "All Files (*.*)";
    case AFX_IDS_OPENFILE: return "Open";
    case AFX_IDS_SAVEFILE: return "Save As";
    case AFX_IDS_SAVEFILECOPY: return "Save As";
    case AFX_IDS_IDLEMESSAGE: return "Ready";
    case AFX_IDP_INVALID_FILENAME: return "Invalid filename.";
    case AFX_IDP_FAILED_TO_OPEN_DOC: return "Failed to open document.";
    case AFX_IDP_FAILED_TO_SAVE_DOC: return "Failed to save document.";
    case AFX_IDP_ASK_TO_SAVE: return "Save changes to %1?";
    case AFX_IDP_FAILED_TO_CREATE_DOC: return "Failed to create empty document.";
    case AFX_IDP_FILE_TOO_LARGE: return "The file is too large to open.";
    case AFX_IDP_FAILED_TO_START_PRINT: return "Could not start print job.";
    case AFX_IDP_INTERNAL_FAILURE: return "An unsupported operation was attempted.";
    case AFX_IDP_COMMAND_FAILURE: return "Command failed.";
    case AFX_IDP_FAILED_MEMORY_ALLOC: return "Insufficient memory to perform operation.";
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_BYTE: return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    case AFX_IDP_FAILED_INVALID_FORMAT: return "Unexpected file format.";
    case AFX_IDP_FAILED_INVALID_PATH: return "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    case AFX_IDP_FAILED_DISK_FULL: return "Destination disk drive is full.";
    case AFX_IDP_FAILED_ACCESS_READ: return "Unable to read from %1, it is opened by someone else.";
    case AFX_IDP_FAILED_ACCESS_WRITE: return "Unable to write to %1, it is read-only or opened by someone else.";
    case AFX_IDP_FAILED_IO_ERROR_READ: return "An unexpected error occurred while reading %1.";
    case AFX_IDP_FAILED_IO_ERROR_WRITE: return "An unexpected error occurred while writing %1.";
    default: return CString();
    }
}

// ---- CWinThread ----

CWinThread::~CWinThread() {
    // Only a thread created through CreateThread has a handle to close; clearing currentThread
    // keeps AfxGetThread from returning a destroyed object on this thread.
    if (m_hThread != nullptr) ::CloseHandle(m_hThread);
    if (currentThread == this) currentThread = nullptr;
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd != nullptr) return m_pActiveWnd;
    return m_pMainWnd;
}

// The exit code is the wParam of the last message retrieved, which after GetMessage returns zero
// is the WM_QUIT code passed to PostQuitMessage.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

// Each pass has two phases. While the queue is empty, OnIdle is called with a rising count until
// it returns FALSE; then messages are pumped until the queue is empty again. For example,
// OnIdle(0) updates the command UI and returns TRUE, and OnIdle(1) clears the temporary maps and
// returns FALSE, so the loop then blocks in GetMessage.
int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        // PM_NOREMOVE only peeks, so the message stays in the queue for GetMessage in PumpMessage.
        while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            try {
                if (!OnIdle(idleCount++)) idle = FALSE;
            } catch (...) {
                // Idle work that fails is reported and waits for the next message.
                AfxReportHandlerFailure();
                idle = FALSE;
            }
        }
        // Only messages that IsIdleMessage accepts reset the count to zero, so a paint does not
        // start another round of UI updates.
        do {
            // FALSE only when GetMessage retrieves WM_QUIT, which ends the loop through
            // ExitInstance.
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
    BOOL filtered = FALSE;
    try {
        filtered = PreTranslateMessage(&m_msgCur);
    } catch (...) {
        // A filter that fails has the message dropped, not the program.
        AfxReportHandlerFailure();
        filtered = TRUE;
    }
    // TranslateMessage posts the character messages for a key press before the key message is
    // dispatched, so a WM_CHAR handler receives it next.
    if (!filtered) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr) return FALSE; // thread messages have no window to filter them
    // The main window's handle bounds the walk over the message window's ancestors that
    // CWnd::WalkPreTranslateTree performs.
    CWnd* main = AfxGetMainWnd();
    HWND stop = main ? main->GetSafeHwnd() : nullptr;
    if (CWnd::WalkPreTranslateTree(stop, pMsg)) return TRUE;
    // A message for a window outside the main window's tree (a modeless
    // dialog) still gets the main window's accelerators.
    if (main != nullptr && stop != nullptr) {
        HWND top = pMsg->hwnd;
        while (::GetParent(top) != nullptr && (::GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
        // When the top is the main window, the tree walk has already offered the message to it, so
        // it is not asked twice.
        if (top != stop && main->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // A mouse that did not move and the paint and caret-blink messages do not restart idle work.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A mouse move at the same screen point as the last one is ignored only when it is also
        // the same message. A WM_NCMOUSEMOVE at that point after a WM_MOUSEMOVE still counts,
        // because the message kind changed.
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

// Count 0 updates the command UI and asks for more idle time. Count 1 releases the temporary
// wrapper maps. From count 1 on it returns FALSE, which ends idle work until a message arrives
// that IsIdleMessage accepts.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* main = m_pMainWnd;
        // Skipped when the frame has no window yet, is hidden or is minimized, so no updates run
        // for a frame that cannot be seen.
        if (main != nullptr && main->GetSafeHwnd() != nullptr && main->IsWindowVisible() && !main->IsIconic()) {
            // The frame and its control bars run their update handlers.
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    if (lCount == 1) {
        // Temporary C++ wrappers made for handles during message handling are destroyed here once
        // per idle period, between messages.
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
        CImageList::DeleteTempMap();
    }
    return FALSE;
}

namespace {

// What a worker leaves behind: its temporary wrappers and, unless kept, its thread object.
void FinishThread(BOOL bDelete) {
    CWinThread* thread = currentThread;
    // The application's own thread is left alone: its maps are cleared by the idle loop, and
    // theApp is never deleted here.
    if (thread == nullptr || thread == theApp) return;
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
    AfxTermThreadMaps();
    currentThread = nullptr;
    // bDelete lets AfxEndThread's caller keep the object, and m_bAutoDelete lets its owner keep
    // it, for example to wait on m_hThread. When deleted, the destructor also closes m_hThread.
    if (bDelete && thread->m_bAutoDelete) delete thread;
}

unsigned __stdcall ThreadEntry(void* param) {
    // param is the CWinThread that CreateThread handed to _beginthreadex; FinishThread decides
    // afterwards whether it is deleted.
    auto* thread = static_cast<CWinThread*>(param);
    currentThread = thread;
    UINT result = thread->m_pfnThreadProc(thread->m_pThreadParams);
    // Returning (rather than ending the thread from inside) lets the run time tidy up the thread.
    FinishThread(TRUE);
    return result;
}

} // namespace

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    unsigned id = 0;
    // The thread is always created suspended, so m_hThread and m_nThreadID are stored before
    // ThreadEntry can run; it is resumed below only if the caller did not ask for suspension.
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, ThreadEntry, this, dwCreateFlags | CREATE_SUSPENDED, &id);
    // _beginthreadex returns 0 on failure; the object is then left without a handle.
    if (h == 0) return FALSE;
    m_hThread = reinterpret_cast<HANDLE>(h);
    m_nThreadID = id;
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0) ::ResumeThread(m_hThread);
    return TRUE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // With m_bAutoDelete set, FinishThread deletes this object when the thread function returns.
    auto* thread = new CWinThread;
    thread->m_pfnThreadProc = pfnThreadProc;
    thread->m_pThreadParams = pParam;
    // Start suspended so the priority is set before the function runs.
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        // No thread exists to delete it, so the object is freed here and the caller gets null.
        delete thread;
        return nullptr;
    }
    // The priority is applied while the thread is suspended; with CREATE_SUSPENDED in the caller's
    // flags, the thread stays suspended for the caller to resume.
    thread->SetThreadPriority(nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0) thread->ResumeThread();
    return thread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete) {
    FinishThread(bDelete);
    // Ends the calling thread without returning, so FinishThread must run before it; nothing after
    // this line executes.
    _endthreadex(nExitCode);
}

// ---- CCommandLineInfo ----

void CCommandLineInfo::ParseParam(LPCSTR lpszParam, BOOL bFlag, BOOL) {
    // Flags arrive without their '-' or '/' (ParseCommandLine strips it) and are matched without
    // regard to case; an unknown flag is ignored.
    if (bFlag) {
        if (lstrcmpiA(lpszParam, "pt") == 0) {
            m_nShellCommand = FilePrintTo;
            // /pt expects three more plain arguments after the file name: printer, driver and
            // port.
            m_nPrintToArgs = 3;
        } else if (lstrcmpiA(lpszParam, "p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (lstrcmpiA(lpszParam, "dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (lstrcmpiA(lpszParam, "Unregister") == 0 || lstrcmpiA(lpszParam, "Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        } else if (lstrcmpiA(lpszParam, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (lstrcmpiA(lpszParam, "Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
        return;
    }
    // The first plain argument is the file. FileNew becomes FileOpen, but a command already set by
    // a flag such as /p stays.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = lpszParam;
        if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo && m_nPrintToArgs > 0) {
        CString* targets[3] = {&m_strPrinterName, &m_strDriverName, &m_strPortName};
        *targets[3 - m_nPrintToArgs] = lpszParam;
        --m_nPrintToArgs;
    }
}

// ---- CWinApp ----

CWinApp::CWinApp(LPCSTR lpszAppName) {
    // Construction registers the object as the application and as the current thread's CWinThread;
    // a second CWinApp would replace both pointers.
    theApp = this;
    currentThread = this;
    // Copied, so the caller's string need not outlive the application; a null name is filled in
    // later by AfxWinInit.
    m_pszAppName = DuplicateString(lpszAppName);
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp() {
    // The application owns each template added through AddDocTemplate and deletes it here.
    for (CDocTemplate* t : m_templates) delete t;
    m_templates.clear();
    delete m_pRecentFileList;
    if (m_hDevMode) ::GlobalFree(m_hDevMode);
    if (m_hDevNames) ::GlobalFree(m_hDevNames);
    FreeString(m_pszAppName);
    FreeString(m_pszRegistryKey);
    FreeString(m_pszProfileName);
    FreeString(m_pszExeName);
    FreeString(m_pszHelpFilePath);
    // Each pointer is cleared only if it still names this object.
    if (theApp == this) theApp = nullptr;
    if (currentThread == this) currentThread = nullptr;
}

// Must run after the CWinApp constructor, since it fills in the object that theApp names; it fails
// without one.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return FALSE;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    // Resources are then loaded from the executable, which LoadIcon, LoadCursor and
    // AfxLoadLibraryString rely on.
    AfxSetResourceHandle(hInstance);

    // The program's file, whole (a cut name would name another file).
    CString module;
    // A failed lookup falls back to a fixed name, so that the executable and profile names below
    // are still set.
    if (!AfxGetModuleFileName(hInstance, module)) module = "Clastor.exe";
    const int slash = module.ReverseFind('\\');
    // Splits at the last backslash: C:\Apps\Tool.exe gives folder C:\Apps and name Tool.exe. With
    // no backslash, slash is -1, the folder is "." and Mid(0) keeps the whole name.
    const CString folder = slash >= 0 ? module.Left(slash) : CString(".");
    CString name = module.Mid(slash + 1);
    // Only an extension after the first character is dropped: Tool.exe becomes Tool, while a name
    // that starts with its only dot is kept whole.
    if (const int dot = name.ReverseFind('.'); dot > 0) name = name.Left(dot);
    // A name that is already set, for example by the CWinApp constructor, is kept.
    if (app->m_pszExeName == nullptr) app->m_pszExeName = DuplicateString(name);
    if (app->m_pszAppName == nullptr) {
        // The title from the string table, else the executable's name.
        CString title;
        app->m_pszAppName = DuplicateString(title.LoadString(AFX_IDS_APP_TITLE) ? static_cast<LPCSTR>(title)
                                                                                : static_cast<LPCSTR>(name));
    }
    if (app->m_pszProfileName == nullptr) {
        // The INI file sits beside the executable and is named after it: C:\Apps\Tool.exe gives
        // C:\Apps\Tool.INI. SetRegistryKey later replaces this with the application name.
        CString ini = folder + "\\" + app->m_pszExeName + ".INI";
        app->m_pszProfileName = DuplicateString(ini);
    }
    // Registers the common-control window classes before any window is created.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                              ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&icc);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    // Returns -1 when there is no application object; otherwise the exit code comes from
    // ExitInstance, either directly or at the end of Run.
    if (app == nullptr || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) return -1;
    if (!app->InitInstance()) {
        // Nothing started: close what may have been created and leave.
        if (app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr)
            app->m_pMainWnd->DestroyWindow();
        // ExitInstance still runs, so a recent-file list that InitInstance loaded is saved.
        return app->ExitInstance();
    }
    return app->Run();
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    // The recent-file list is written back only if LoadStdProfileSettings created it.
    if (m_pRecentFileList != nullptr) SaveStdProfileSettings();
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run() {
    if (m_pMainWnd == nullptr) {
        // Nothing to show: leave at once rather than wait for a quit that never comes.
        ::PostQuitMessage(0);
    }
    // PostQuitMessage puts WM_QUIT in the queue, so the first GetMessage in the loop returns zero
    // and Run returns ExitInstance's code.
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}
HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const { return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName); }
HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}
HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
    return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    // Message boxes have the application name as their caption and no owner window.
    return AfxShowMessageBox(nullptr, lpszPrompt, m_pszAppName, nType, nIDPrompt);
}

void CWinApp::DoWaitCursor(int nCode) { AfxDoWaitCursor(nCode); }

// ---- Profile ----

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    // Once a key is set, every profile call below switches from the INI file to the registry,
    // because each of them tests m_pszRegistryKey.
    FreeString(m_pszRegistryKey);
    m_pszRegistryKey = DuplicateString(lpszRegistryKey);
    // With a registry key the profile is named after the application.
    FreeString(m_pszProfileName);
    m_pszProfileName = DuplicateString(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    // A failed load leaves the key empty, and that empty key still selects the registry.
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey() {
    // Null when no registry key was set or the profile name is missing; every caller treats null
    // as failure.
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
    // Key K and profile P give Software\K\P under HKEY_CURRENT_USER; RegCreateKeyEx opens the key
    // if it exists and creates it if not.
    CString path = CString("Software\\") + m_pszRegistryKey + "\\" + m_pszProfileName;
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
    HKEY app = GetAppRegistryKey();
    if (app == nullptr) return nullptr;
    HKEY key = nullptr;
    LONG rc = ::RegCreateKeyExA(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                &key, nullptr);
    ::RegCloseKey(app);
    // The application key is already closed at this point; the caller closes the returned section
    // key.
    return rc == ERROR_SUCCESS ? key : nullptr;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    // Without a registry key the value comes from the INI file, where the system reads the text as
    // a number and returns nDefault if the entry is missing.
    if (m_pszRegistryKey == nullptr)
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) return nDefault;
    DWORD value = 0, type = 0, size = sizeof(value);
    LONG rc = ::RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    ::RegCloseKey(key);
    // Only a four-byte REG_DWORD counts; a value of another type or size yields the default, and a
    // negative default comes back as its UINT bit pattern.
    return rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value) ? value : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (m_pszRegistryKey == nullptr) {
        char text[16];
        // Sixteen bytes hold any int in decimal: -2147483648 is eleven characters plus the zero.
        wsprintfA(text, "%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) return FALSE;
    // Stored as its bit pattern: -1 is written as 0xFFFFFFFF, and GetProfileInt returns it as a
    // UINT.
    DWORD value = static_cast<DWORD>(nValue);
    LONG rc = ::RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    if (m_pszRegistryKey == nullptr) {
        // The system cuts INI values longer than this 4096-byte buffer to fit.
        char text[4096];
        ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "", text, sizeof(text),
                                   m_pszProfileName);
        return text;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) return lpszDefault;
    DWORD type = 0, size = 0;
    CString value = lpszDefault;
    // The first query only measures: size receives the byte count, including any stored zero. A
    // value that is not REG_SZ leaves the default.
    if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        CString read;
        // The extra byte leaves room for the zero written below when the stored value lacks one.
        LPSTR buffer = read.GetBuffer(static_cast<int>(size) + 1);
        if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) == ERROR_SUCCESS) {
            buffer[size] = 0; // the stored value need not end in a zero
            read.ReleaseBuffer();
            value = read;
        } else {
            // A failed second read gives up the buffer with length 0 and keeps the default.
            read.ReleaseBuffer(0);
        }
    }
    ::RegCloseKey(key);
    return value;
}

namespace {

} // namespace

// The stored name comes back as ANSI in value and, through typed, as wide text. The result is
// FALSE when the wide name has a character the code page cannot hold exactly. A missing registry
// section returns TRUE with an empty value.
BOOL CWinApp::GetProfileFileName(LPCSTR lpszSection, LPCSTR lpszEntry, CString& value, std::wstring* typed) {
    // Read wide: the ANSI reading of a stored name puts look-alikes where the
    // code page lacks a character, and the name would open another file.
    value.Empty();
    std::wstring wide;
    if (m_pszRegistryKey == nullptr) {
        // Same 4096-character limit as the ANSI reader; n is the number of characters copied, not
        // counting the terminating zero.
        std::wstring text(4096, L'\0');
        const DWORD n = ::GetPrivateProfileStringW(AfxAnsiToWide(lpszSection).c_str(), AfxAnsiToWide(lpszEntry).c_str(), L"",
                                                   text.data(), static_cast<DWORD>(text.size()),
                                                   AfxAnsiToWide(m_pszProfileName).c_str());
        wide.assign(text.c_str(), n);
    } else {
        HKEY key = GetSectionKey(lpszSection);
        if (key == nullptr) return TRUE;
        const std::wstring entry = AfxAnsiToWide(lpszEntry);
        DWORD type = 0, size = 0;
        if (::RegQueryValueExW(key, entry.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            // size is in bytes, so it is divided by the character size; the one extra character
            // keeps the text zero-terminated for the c_str assignment below.
            std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
            if (::RegQueryValueExW(key, entry.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) ==
                ERROR_SUCCESS)
                wide.assign(text.c_str());  // the stored value need not end in a zero
        }
        ::RegCloseKey(key);
    }
    std::string name;
    // -1 converts up to the terminating zero. value is filled even when the conversion is not
    // exact, so callers such as ReadList test the result, not just whether value is empty.
    const bool exact = AfxWideToAnsiExact(wide.c_str(), -1, name);
    value = name.c_str();
    if (typed != nullptr) *typed = wide;
    return exact;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    // On the INI path a null entry deletes the section and a null value deletes the entry; the
    // registry path below does the same.
    if (m_pszRegistryKey == nullptr) return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (lpszEntry == nullptr) {
        // No entry: the whole section goes.
        HKEY app = GetAppRegistryKey();
        if (app == nullptr) return FALSE;
        // RegDeleteKey removes only a key that has no subkeys.
        LONG rc = ::RegDeleteKeyA(app, lpszSection);
        ::RegCloseKey(app);
        return rc == ERROR_SUCCESS;
    }
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) return FALSE;
    LONG rc;
    if (lpszValue == nullptr) {
        rc = ::RegDeleteValueA(key, lpszEntry);
    } else {
        // The length includes the terminating zero, as REG_SZ data is stored.
        rc = ::RegSetValueExA(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), lstrlenA(lpszValue) + 1);
    }
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// Reads only from the registry: without a registry key GetSectionKey gives null and the result is
// FALSE. On success the caller owns *ppData, which was allocated with new[].
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    *ppData = nullptr;
    *pBytes = 0;
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) return FALSE;
    DWORD type = 0, size = 0;
    BOOL ok = FALSE;
    if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
        // At least one byte, so a zero-length value still has a buffer to hand back; the buffer
        // goes to the caller only on success.
        auto data = std::make_unique<BYTE[]>(size ? size : 1);
        if (::RegQueryValueExA(key, lpszEntry, nullptr, &type, data.get(), &size) == ERROR_SUCCESS) {
            *ppData = data.release();
            *pBytes = size;
            ok = TRUE;
        }
    }
    ::RegCloseKey(key);
    return ok;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    HKEY key = GetSectionKey(lpszSection);
    if (key == nullptr) return FALSE;
    // Also registry-only: without a registry key nothing is written and FALSE is returned.
    LONG rc = ::RegSetValueExA(key, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

namespace {
const char recentFileSection[] = "Recent File List";
// Entries are named from this format and a 1-based number: File1, File2 and so on.
const char recentFileEntry[] = "File%d";
const char settingsSection[] = "Settings";
} // namespace

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // Zero keeps any existing list as it is; any other size replaces the old list with a new one
    // read from the profile.
    if (nMaxMRU != 0) {
        delete m_pRecentFileList;
        m_pRecentFileList = new CRecentFileList(0, recentFileSection, recentFileEntry, static_cast<int>(nMaxMRU));
        m_pRecentFileList->ReadList();
    }
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
    (void)settingsSection;
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
    if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(lpszPathName);
}

// ---- Templates and documents ----

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // The template loads its resources when it is added. The order of adding sets the order in
    // which OpenDocumentFile, OnFileNew and registration try the templates.
    pTemplate->LoadTemplate();
    m_templates.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    // A POSITION here is a 1-based index cast to a pointer, so null can mean the end; with any
    // templates the first position is 1.
    return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    // Position 1 yields index 0, and pos moves to the next position or to null after the last.
    // With two templates: 1 gives template 0 and pos 2; 2 gives template 1 and pos null.
    auto index = reinterpret_cast<uintptr_t>(pos) - 1;
    CDocTemplate* t = index < m_templates.size() ? m_templates[index] : nullptr;
    pos = index + 1 < m_templates.size() ? reinterpret_cast<POSITION>(index + 2) : nullptr;
    return t;
}

int CWinApp::GetOpenDocumentCount() const {
    int count = 0;
    for (CDocTemplate* t : m_templates) {
        // Counts every open document by walking each template's document positions.
        for (POSITION pos = t->GetFirstDocPosition(); pos != nullptr;) {
            t->GetNextDoc(pos);
            ++count;
        }
    }
    return count;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    if (m_templates.empty()) return nullptr;
    // The whole name or none: a name cut to fit would open (and a save would
    // replace) the file that its first characters name. A device's name
    // ("aux.cla") is no file to read.
    CString full;
    // AfxGetFullFileName reports an error instead of cutting the name. The codes tested here end
    // the open with a message; any other code goes on with whatever full holds.
    const DWORD error = AfxGetFullFileName(lpszFileName, full);
    if (error == ERROR_FILENAME_EXCED_RANGE || AfxIsNotDiskFile(error) || error == ERROR_INVALID_NAME ||
        error == AFX_ERROR_LONG_NAME_FORM) {
        AfxMessageBox(AfxFileFailureMessage("Unable to open file", lpszFileName, error), MB_ICONEXCLAMATION);
        return nullptr;
    }

    // The template whose extension fits, and a document that has the file open already.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templates) {
        CDocument* doc = nullptr;
        CDocTemplate::Confidence match = t->MatchDocType(full, doc);
        // Only a strictly greater confidence replaces the best template, so on a tie the template
        // added first wins.
        if (match > bestMatch) {
            bestMatch = match;
            best = t;
        }
        // yesAlreadyOpen also hands back the open document in doc, and the search stops at once.
        if (match == CDocTemplate::yesAlreadyOpen) {
            open = doc;
            break;
        }
    }
    if (open != nullptr) {
        // Bring its first view's frame forward instead of opening it twice.
        POSITION pos = open->GetFirstViewPosition();
        if (pos != nullptr) {
            CView* view = open->GetNextView(pos);
            if (CFrameWnd* frame = view->GetParentFrame()) frame->ActivateFrame();
        }
        return open;
    }
    // When no template gave more than noAttempt, the first template added tries the file.
    if (best == nullptr) best = m_templates.front();
    // The completed name is passed on, not the name the caller gave.
    return best->OpenDocumentFile(full);
}

BOOL CWinApp::SaveAllModified() {
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified()) return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* t : m_templates) t->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString filter, defaultExt;
    // Adds one "name|*ext|" pair for each template that has both strings; the first extension
    // found, without its dot, becomes the dialog's default (".cla" gives "cla").
    auto appendFilter = [&](CDocTemplate* t) {
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            if (defaultExt.IsEmpty()) defaultExt = ext.Mid(1);
            filter += name + "|*" + ext + "|";
        }
    };
    if (pTemplate != nullptr) {
        appendFilter(pTemplate);
    } else {
        for (CDocTemplate* t : m_templates) appendFilter(t);
    }
    // Ends with the all-files pair and the double bar that closes the list: one template gives
    // "Docs|*.cla|All Files (*.*)|*.*||".
    filter += AfxLoadLibraryString(AFX_IDS_ALLFILTER) + "|*.*||";
    CString title = AfxLoadLibraryString(nIDSTitle);
    // An empty fileName passes null so the dialog starts without a name; OFN_ENABLESIZING is added
    // to the caller's flags.
    CFileDialog dlg(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(defaultExt),
                    fileName.IsEmpty() ? nullptr : static_cast<LPCSTR>(fileName), lFlags | OFN_ENABLESIZING, filter,
                    AfxGetMainWnd());
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK) return FALSE;
    // fileName changes only when the user pressed OK.
    fileName = dlg.GetPathName();
    return TRUE;
}

void CWinApp::EnableShellOpen() { m_bShellOpen = TRUE; }

namespace {

void SetClassKey(LPCSTR key, LPCSTR value) {
    CString path = CString("Software\\Classes\\") + key;
    HKEY h;
    // Sets the key's default value under the user's Software\Classes; failures are not reported,
    // and the caller goes on with the next key.
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) == ERROR_SUCCESS) {
        ::RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), lstrlenA(value) + 1);
        ::RegCloseKey(h);
    }
}

} // namespace

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    // The user's own class keys: registering needs no administrator rights.
    // Only the program's whole and exact name: a cut one, or a look-alike,
    // would have the shell start another program.
    CString exe;
    if (!AfxGetModuleFileName(m_hInstance, exe)) return;
    // Quoted so that a path with spaces reaches the shell as one program name.
    CString quotedExe = CString("\"") + exe + "\"";
    int iconIndex = 0;
    for (CDocTemplate* t : m_templates) {
        // Counts every template, registered or not: the first template gets icon 0 and every later
        // one icon 1.
        ++iconIndex;
        CString typeId, typeName, ext;
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
        t->GetDocString(typeName, CDocTemplate::regFileTypeName);
        SetClassKey(typeId, typeName);
        SetClassKey(typeId + "\\DefaultIcon", exe + "," + CString(iconIndex == 1 ? "0" : "1"));
        // The shell replaces %1 with the document's path; the quotes keep a path with spaces as
        // one argument.
        SetClassKey(typeId + "\\shell\\open\\command", quotedExe + " \"%1\"");
        if (bCompat) {
            SetClassKey(typeId + "\\shell\\print\\command", quotedExe + " /p \"%1\"");
            // The /p and /pt flags are the ones CCommandLineInfo::ParseParam recognises.
            SetClassKey(typeId + "\\shell\\printto\\command", quotedExe + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        }
        // The extension key's default value names the type id, which ties files with that
        // extension to the commands above.
        if (t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) SetClassKey(ext, typeId);
    }
}

void CWinApp::UnregisterShellFileTypes() {
    for (CDocTemplate* t : m_templates) {
        CString typeId, ext;
        if (!t->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty()) continue;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\Classes\\") + typeId);
        if (t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
            ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\Classes\\") + ext);
    }
}

// The process's wide command line is used even in this ANSI program; the overload below explains
// why.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) { ParseCommandLine(rCmdInfo, ::GetCommandLineW()); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo, LPCWSTR lpszCommandLine) {
    // The wide arguments: the ANSI list the C library hands out has each
    // character the code page lacks turned into a look-alike ("a" for an
    // alpha), which names another file than the one the user opened.
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(lpszCommandLine, &count);
    if (args == nullptr) return;
    // Argument 0 is the program itself and is skipped; i == count - 1 tells ParseParam which
    // argument is the last.
    for (int i = 1; i < count; ++i) {
        std::string text;
        const bool exact = AfxWideToAnsiExact(args[i], -1, text);
        LPCSTR param = text.c_str();
        BOOL flag = FALSE;
        // A leading '-' or '/' marks a flag and is stripped before ParseParam sees it; an empty
        // argument has a zero first character and counts as a plain one.
        if (param[0] == '-' || param[0] == '/') {
            flag = TRUE;
            ++param;
        }
        const bool hadName = !rCmdInfo.m_strFileName.IsEmpty();
        rCmdInfo.ParseParam(param, flag, i == count - 1);
        // Only the argument that has just become the file name is marked: no name before and a
        // name now means ParseParam took this one, and its wide text is kept for the message.
        if (!exact && !flag && !hadName && !rCmdInfo.m_strFileName.IsEmpty()) {
            rCmdInfo.m_bUnusableFileName = TRUE;
            rCmdInfo.m_strTypedFileName = args[i];
        }
    }
    ::LocalFree(args);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    const int command = rCmdInfo.m_nShellCommand;
    const bool namesFile = command == CCommandLineInfo::FileOpen || command == CCommandLineInfo::FilePrint ||
                           command == CCommandLineInfo::FilePrintTo;
    // Only commands that use the file name check it; a /dde start or a start with no file goes
    // ahead.
    if (namesFile && rCmdInfo.m_bUnusableFileName) {
        // Refused as a missing file is: the start ends after the message.
        const std::wstring typed = !rCmdInfo.m_strTypedFileName.empty() ? rCmdInfo.m_strTypedFileName
                                                                        : AfxAnsiToWide(rCmdInfo.m_strFileName);
        AfxReportUnusableFileName(typed.c_str(), AfxUnusableExistingNameAdvice);
        return FALSE;
    }
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // A handler for ID_FILE_NEW in the message map takes precedence, and OnFileNew runs only
        // when none handles it. Success means a main window now exists.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FilePrint: {
        // Print without showing the program, then end.
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr) return FALSE;
        // Sent rather than posted, so printing completes before FALSE is returned.
        if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return FALSE;
    }
    case CCommandLineInfo::FileDDE:
        m_nCmdShow = SW_HIDE;
        return TRUE;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        // Unregistering is all that is asked, so FALSE is returned, as after printing.
        return FALSE;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return TRUE;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg) {
    // Fetched once and cached: the first call asks the system for the default printer without
    // showing a dialog, and later calls reuse the handles, which the application frees in its
    // destructor.
    if (m_hDevNames == nullptr) {
        PRINTDLGA pd{};
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgA(&pd)) return FALSE;
        m_hDevMode = pd.hDevMode;
        m_hDevNames = pd.hDevNames;
    }
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof(pd);
    if (!GetPrinterDeviceDefaults(&pd)) return FALSE;
    // DEVNAMES stores offsets from its own start, so each name is base plus offset; both blocks
    // stay locked only for the CreateDC call.
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(m_hDevNames));
    auto* mode = m_hDevMode ? static_cast<DEVMODEA*>(::GlobalLock(m_hDevMode)) : nullptr;
    auto* base = reinterpret_cast<LPCSTR>(names);
    BOOL ok = dc.CreateDC(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, mode);
    ::GlobalUnlock(m_hDevNames);
    if (mode) ::GlobalUnlock(m_hDevMode);
    return ok;
}

// ---- Standard commands ----

void CWinApp::OnFileNew() {
    // The templates that offer a new document by name; the first is used.
    for (CDocTemplate* t : m_templates) {
        CString name;
        if (t->GetDocString(name, CDocTemplate::fileNewName) && !name.IsEmpty()) {
            t->OpenDocumentFile(nullptr);
            return;
        }
    }
    // When no template names a new document, the first one added is used anyway.
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString fileName;
    // The chosen file must exist, and the read-only checkbox is hidden; a cancelled dialog opens
    // nothing.
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    OpenDocumentFile(fileName);
}

void CWinApp::OnAppExit() {
    // Goes through WM_CLOSE so that the main window's own close handling runs.
    if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFilePrintSetup() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof(pd);
    // The current defaults seed the dialog; the result is not checked, so with no default printer
    // the dialog starts without one.
    GetPrinterDeviceDefaults(&pd);
    pd.hwndOwner = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    pd.Flags = PD_PRINTSETUP;
    if (::PrintDlgA(&pd)) {
        // Only OK replaces the stored handles with the ones the dialog returned.
        m_hDevMode = pd.hDevMode;
        m_hDevNames = pd.hDevNames;
    }
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (m_pRecentFileList == nullptr) return FALSE;
    // Command ids run on from ID_FILE_MRU_FILE1, so the second entry's id gives index 1; an id
    // past the list's current length is refused.
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetCount()) return FALSE;
    // Copied before any Remove, so the path stays valid while the document opens.
    CString path = (*m_pRecentFileList)[index];
    // A file that can no longer be opened leaves the list, as does one whose
    // name the program cannot hold (it shows with '?' in the menu).
    if (!m_pRecentFileList->IsUsable(index)) {
        std::wstring typed = m_pRecentFileList->GetTypedName(index);
        if (typed.empty()) typed = AfxAnsiToWide(path);
        AfxReportUnusableFileName(typed.c_str(), AfxUnusableExistingNameAdvice);
        m_pRecentFileList->Remove(index);
    } else if (OpenDocumentFile(path) == nullptr) {
        m_pRecentFileList->Remove(index);
    }
    // TRUE reports the command as handled, even after an entry was removed.
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList == nullptr) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

// The range covers sixteen ids, but only the first id has an update handler; UpdateMenu fills in
// the rest of the list from it.
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

// ---- CRecentFileList ----

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(nSize), m_nStart(nStart), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nMaxDisplayLength(nMaxDispLen) {}

void CRecentFileList::Add(LPCSTR lpszPathName) {
    CString full;
    AfxGetFullFileName(lpszPathName, full);  // whole; as given when it cannot be completed
    // Each listed name is completed too, so a name stored in another form still matches; the first
    // match is removed.
    for (size_t i = 0; i < m_names.size(); ++i) {
        // An entry may name the file another way ("\\?\C:\..." for "C:\..."):
        // it is the same file, listed once.
        CString listed;
        AfxGetFullFileName(m_names[i], listed);
        if (m_names[i].CompareNoCase(full) == 0 || listed.CompareNoCase(full) == 0) {
            m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(i));
            m_usable.erase(m_usable.begin() + static_cast<std::ptrdiff_t>(i));
            m_typed.erase(m_typed.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // The new name goes to the front as usable, with no wide name kept; Add, Remove and ReadList
    // change all three vectors together, so index i means the same entry in each.
    m_names.insert(m_names.begin(), full);
    m_usable.insert(m_usable.begin(), true);
    m_typed.insert(m_typed.begin(), std::wstring());
    // Trimmed from the end: with m_nSize 4 and four entries listed, adding a fifth file drops the
    // oldest.
    if (static_cast<int>(m_names.size()) > m_nSize) {
        m_names.resize(m_nSize);
        m_usable.resize(m_nSize);
        m_typed.resize(m_nSize);
    }
}

void CRecentFileList::Remove(int nIndex) {
    // Out-of-range indices are ignored, so a stale index removes nothing.
    if (nIndex < 0 || nIndex >= GetCount()) return;
    m_names.erase(m_names.begin() + nIndex);
    m_usable.erase(m_usable.begin() + nIndex);
    m_typed.erase(m_typed.begin() + nIndex);
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    m_names.clear();
    m_usable.clear();
    m_typed.clear();
    // Reads up to m_nSize numbered entries and skips gaps, so File1 and File3 alone load as
    // entries 0 and 1.
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        CString name;
        std::wstring typed;
        const BOOL exact = app->GetProfileFileName(m_strSectionName, entry, name, &typed);
        if (name.IsEmpty()) continue;
        m_names.push_back(name);
        m_usable.push_back(exact != FALSE);
        // The wide name is kept only for names that failed exact conversion, for the message
        // OnOpenRecentFile shows.
        m_typed.push_back(exact ? std::wstring() : typed);
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    // Rewrite the section so that entries beyond the list do not linger.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    // A name the program cannot hold is not written back: its '?' form names no file.
    int number = 0;
    // Only written entries are numbered, so the numbers stay consecutive: with the second of three
    // entries unusable, File1 and File2 hold the first and the third.
    for (int i = 0; i < GetCount(); ++i) {
        if (!m_usable[i]) continue;
        CString entry;
        entry.Format(m_strEntryFormat, ++number);
        app->WriteProfileString(m_strSectionName, entry, m_names[i]);
    }
}

// Shortens a listed path for the menu. A path inside lpszCurDir loses that folder and its
// backslash, and one still longer than m_nMaxDisplayLength is compacted by PathCompactPathEx.
// FALSE only for an index out of range.
BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    CString path = m_names[nIndex];
    // The folder must match without regard to case and be followed by a backslash, so C:\Doc is
    // not stripped from C:\Docs\a.cla.
    if (lpszCurDir != nullptr && nCurDir > 0 && path.GetLength() > nCurDir &&
        path.Left(nCurDir).CompareNoCase(lpszCurDir) == 0 && path[nCurDir] == '\\') {
        path = path.Mid(nCurDir + 1);
    }
    if (path.GetLength() > m_nMaxDisplayLength) {
        // The buffer holds the maximum length plus the terminating zero, which is the size
        // PathCompactPathEx is given.
        std::string shortened(static_cast<size_t>(m_nMaxDisplayLength) + 1, '\0');
        ::PathCompactPathExA(shortened.data(), path, static_cast<UINT>(m_nMaxDisplayLength + 1), 0);
        path = shortened.c_str();
        // When compaction left no folder part and bAtLeastName is set, the plain file name is
        // shown instead, even if it is longer than the limit.
        if (bAtLeastName && path.Find('\\') < 0) path = ::PathFindFileNameA(m_names[nIndex]);
    }
    strName = path;
    return TRUE;
}

// Runs through the update handler of ID_FILE_MRU_FILE1. It deletes the menu items and inserts one
// per entry, starting at the placeholder's position, and advances pCmdUI past them.
void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    // The placeholder's text, taken before the list first replaces it.
    if (menu != nullptr && m_strOriginal.IsEmpty()) menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (GetCount() == 0) {
        // An empty list shows the placeholder, disabled; after its last entry
        // was removed too, when the menu still holds the entries.
        if (menu != nullptr && !m_strOriginal.IsEmpty()) {
            // Deletes the ids after the first, so the first id's item can become the placeholder
            // again; ids that no menu item has are simply not found.
            for (int i = 1; i < m_nSize; ++i) menu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);
            menu->ModifyMenu(pCmdUI->m_nID, MF_BYCOMMAND | MF_STRING, pCmdUI->m_nID, m_strOriginal);
            // The caller's loop bound is reset because items were removed.
            pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
        }
        pCmdUI->Enable(FALSE);
        return;
    }
    // Asked for a chosen item (no menu to fill): the entry is there to open.
    if (menu == nullptr) return;
    // Replace the placeholder and any items left from the last time by the list.
    for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);
    CString dir;
    // Paths in the current folder are shown without that folder.
    AfxGetCurrentFolder(dir);
    for (int i = 0; i < GetCount(); ++i) {
        CString name;
        if (!GetDisplayName(name, i, dir, dir.GetLength())) break;
        // A single '&' in a menu item marks its access key, so ampersands in file names are
        // doubled to show as written.
        name.Replace("&", "&&");
        CString text;
        // Access keys run 1 to 9 and then 0: the tenth entry gets "&0", and the eleventh gets "&1"
        // again.
        text.Format("&%d %s", (i + 1) % 10, static_cast<LPCSTR>(name));
        // Each entry is inserted at m_nIndex with id ID_FILE_MRU_FILE1 plus its index, which
        // OnOpenRecentFile turns back into an index; both counters advance, so entries appear in
        // list order.
        menu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, text);
    }
    // The caller's loop continues after the inserted items.
    pCmdUI->m_nIndex--;
    // The caller's loop bound now counts the inserted items.
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}
