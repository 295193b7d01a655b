/*
 * Implements the frame windows that hold views: a plain frame, an MDI main frame that owns an MDI
 * client window, and MDI child frames inside that client. Creation runs LoadFrame, then Create and
 * CreateEx, then PreCreateWindow, then OnCreate, OnCreateHelper and OnCreateClient, which builds
 * either a view from the create context or the MDI client, and finally RecalcLayout. Commands go
 * to the active view first, then the frame, then the application; an MDI main frame asks its
 * active child before itself. Child frames never set the menu bar themselves: they ask the main
 * frame to send WM_MDISETMENU, and title changes are marked in idle flags and applied by
 * OnIdleUpdateCmdUI.
 */
#include "framework/Frame.h"

#include <shellapi.h>

#include <string>

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/Preview.h"
#include "framework/ResourceHandle.h"
#include "framework/View.h"
#include "framework/WinApp.h"

// Runtime class records behind the IsKindOf(RUNTIME_CLASS(...)) checks in this file; the
// dynamic-creation form also lets CreateObject build these frames by class.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The window classes of frames, registered once with the icon of the frame's resource.
LPCSTR FrameClassFor(UINT nIDResource, bool mdiFrame) {
    // The icon shares the frame's resource ID; if none is found, the system's application icon is
    // used instead.
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (icon == nullptr) icon = ::LoadIconA(nullptr, IDI_APPLICATION);
    // A class brush may be a system colour index plus one, as the platform allows; MDI frames take
    // the workspace colour because their client area is the MDI client.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                               reinterpret_cast<HBRUSH>((mdiFrame ? COLOR_APPWORKSPACE : COLOR_WINDOW) + 1), icon);
}

// The first line of a frame's resource string: its title.
CString FrameTitleFor(UINT nIDResource) {
    CString s;
    // A missing string yields an empty title rather than a failure.
    if (!s.LoadString(nIDResource)) return s;
    int nl = s.Find('\n');
    // For a string "Title\nrest", nl is 5 and the result is "Title"; a string with no newline is
    // returned whole.
    return nl < 0 ? s : s.Left(nl);
}

} // namespace

// ---- CWnd services that need frames ----

CFrameWnd* CWnd::GetParentFrame() const {
    // Parents with no permanent object, or one that is not a frame, are passed over, so a view
    // inside an MDI child finds the child frame and the child finds the main frame past the MDI
    // client.
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w != nullptr && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    // A frame starts from itself; any other window starts from its nearest frame, and a window
    // with no frame ancestor yields nullptr.
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                                                           : GetParentFrame();
    // Climbs one frame at a time until a frame has no frame above it; for a view in an MDI child
    // this goes child frame, then main frame.
    while (frame != nullptr) {
        CFrameWnd* parent = frame->GetParentFrame();
        if (parent == nullptr) break;
        frame = parent;
    }
    return frame;
}

// ---- CFrameWnd ----

CFrameWnd::~CFrameWnd() {
    // The default menu belongs to the frame unless it is shown by another.
    if (m_hMenuDefault != nullptr && m_hWnd == nullptr) ::DestroyMenu(m_hMenuDefault);
    // The frame releases the accelerator table held in m_hAccelTable when it is destroyed.
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    // Replaces any table already held; a missing resource leaves m_hAccelTable null and returns
    // FALSE.
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

// One resource ID supplies the help ID, the title string, the icon, the menu and the accelerators.
BOOL CFrameWnd::CreateFromResource(UINT nIDResource, bool bMDI, DWORD dwStyle, CWnd* pParentWnd,
                                   CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    // The title must be set before Create, which passes it on as the window name.
    m_strTitle = FrameTitleFor(nIDResource);
    LPCSTR cls = FrameClassFor(nIDResource, bMDI);
    if (!Create(cls, m_strTitle, dwStyle, rectDefault, pParentWnd, MAKEINTRESOURCEA(nIDResource), 0, pContext))
        return FALSE;
    // Accelerators load only after the window exists, and only when no table was set beforehand,
    // so a table chosen earlier is kept.
    if (m_hAccelTable == nullptr) LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CreateFromResource(nIDResource, false, dwDefaultStyle, pParentWnd, pContext)) return FALSE;
    // WM_INITIALUPDATE is sent here only when no create context was given; the last two TRUE
    // arguments reach nested descendants as well.
    if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu = nullptr;
    // The menu is loaded here so CreateEx can attach it to the window, which then owns it.
    if (lpszMenuName != nullptr) menu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
    m_strTitle = lpszWindowName;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), menu, pContext)) {
        // If creation fails, no window took the menu, so it is freed here.
        if (menu != nullptr) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // Resource ID 0 gives the class with the default icon and the plain window brush.
    if (cs.lpszClass == nullptr) cs.lpszClass = FrameClassFor(0, false);
    // The caption is set by OnUpdateFrameTitle; the style bit is ours, not the system's.
    cs.style &= ~FWS_ADDTOTITLE & ~FWS_PREFIXTITLE & ~FWS_SNAPTOBARS;
    // Requests a title refresh at the next idle pass, handled in OnIdleUpdateCmdUI.
    m_nIdleFlags |= idleTitle;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs) {
    // lpCreateParams carries the CCreateContext that Create handed to CreateEx.
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCTA lpcs, CCreateContext* pContext) {
    // Any -1 returned here aborts window creation; the steps run in this order because the client
    // needs m_hMenuDefault and the layout needs the client.
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // Keep the menu the window was created with as the default one.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    // OnCreateClient is virtual: plain frames make a view, and the MDI main frame makes its MDI
    // client.
    if (!OnCreateClient(lpcs, pContext)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) {
    // Without a context or a view class the frame starts with an empty client area, which is not
    // an error.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // CreateObject yields nullptr for classes that cannot be created dynamically.
    if (object == nullptr) return nullptr;
    CWnd* view = static_cast<CWnd*>(object);
    // A view that fails to be created has deleted itself.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) return nullptr;
    // When the view draws its own sunken edge, the frame drops its edge so only one border shows;
    // SWP_FRAMECHANGED makes the frame recompute its non-client area.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return view;
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    // The document comes only through the active view, so a frame with no active view reports no
    // document.
    return view != nullptr ? view->GetDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    // Setting the same view again does nothing and sends no notifications.
    if (pViewNew == old) return;
    // Clearing the pointer first means the old view sees no active view while it handles its
    // deactivation.
    m_pViewActive = nullptr;
    if (bNotify && old != nullptr) old->OnActivateView(FALSE, pViewNew, old);
    m_pViewActive = pViewNew;
    // With bNotify FALSE the pointer just changes and neither view is told.
    if (bNotify && pViewNew != nullptr) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* view = GetActiveView();
    if (view == nullptr) {
        // With no active view yet, the pane with the first-pane ID becomes the active view,
        // silently, if it is a view.
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane != nullptr && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            SetActiveView(view, FALSE);
        }
    }
    // Every view of this frame gets OnInitialUpdate.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        // Passing -1 lets ActivateFrame pick the show command from the window's current state.
        ActivateFrame(-1);
        if (view != nullptr) view->OnActivateView(TRUE, view, view);
    }
    // UpdateFrameCounts runs before the title update so the title reflects the document's current
    // frame count.
    if (pDoc != nullptr) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means "as needed": a hidden frame gets SW_SHOWNORMAL, a minimized one SW_RESTORE, and a
    // visible normal one is only brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic()) nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
    CString title;
    // With m_strTitle "App" and document "Report", the prefix style gives "Report - App" and the
    // other style gives "App - Report".
    if (GetStyle() & FWS_PREFIXTITLE) {
        title = lpszDocName ? CString(lpszDocName) + " - " + m_strTitle : m_strTitle;
    } else {
        title = m_strTitle;
        // An empty document name adds nothing, so the caption is just "App".
        if (lpszDocName != nullptr && *lpszDocName) title += CString(" - ") + lpszDocName;
    }
    CString current;
    GetWindowText(current);
    // The caption is written only when it differs, sparing a needless repaint.
    if (current != title) SetWindowText(title);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc != nullptr) UpdateFrameTitleForDocument(doc->GetTitle());
    else UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    // A null argument means the frame's default menu; the menu is set only when the bar shows a
    // different one.
    if (hMenuAlt == nullptr) hMenuAlt = m_hMenuDefault;
    if (hMenuAlt != nullptr && ::GetMenu(m_hWnd) != hMenuAlt) ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, CRect* pRectClient) {
    // layout.rect starts as the client area, or the given rectangle, and each bar takes its share
    // from it by handling WM_SIZEPARENT.
    AFX_SIZEPARENTPARAMS layout{};
    if (pRectClient != nullptr) layout.rect = *pRectClient;
    else ::GetClientRect(m_hWnd, &layout.rect);
    layout.bStretch = TRUE;
    // All moves are collected in one deferred batch so the children reposition together; 8 is only
    // the initial slot count.
    layout.hDWP = ::BeginDeferWindowPos(8);
    HWND leftOver = nullptr;
    for (HWND child = ::GetTopWindow(m_hWnd); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        // The leftover child is checked first, so it never gets WM_SIZEPARENT even when its ID is
        // inside the range.
        if (id == nIDLeftOver) leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast && FromHandlePermanent(child) != nullptr)
            ::SendMessageA(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // Each deferral may hand back a new handle, which the next one must use.
    if (leftOver != nullptr && layout.hDWP != nullptr) {
        // Whatever rectangle the bars left behind goes to the leftover pane.
        CRect r(layout.rect);
        layout.hDWP = ::DeferWindowPos(layout.hDWP, leftOver, nullptr, r.left, r.top, r.Width(), r.Height(),
                                       SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // A failed deferral leaves hDWP null, and then no batch is ended.
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving children can resize the frame and come back through OnSize; the flag turns that
    // nested call into a no-op.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = TRUE;
    // Every child ID from 0 to 0xFFFF lays itself out first, and the first pane, the view or MDI
    // client, fills the rest.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
    // SendMessage is synchronous, so the caller's string is still valid while the handler reads
    // it.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

// The ID goes in wParam with lParam zero, which the handler reads as "load this string".
void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    // The status bar's first pane shows the text.
    CWnd* bar = GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
    // Without a status bar the text is dropped and the message still reports 0.
    if (bar == nullptr) return 0;
    CString text;
    // A string in lParam wins over an ID in wParam; both zero yield an empty text that clears the
    // pane.
    if (lParam != 0) {
        text = reinterpret_cast<LPCSTR>(lParam);
    } else if (wParam != 0) {
        // A command's string is "prompt\ntool tip": the prompt goes to the status bar.
        text = AfxLoadLibraryString(static_cast<UINT>(wParam));
        int nl = text.Find('\n');
        if (nl >= 0) text = text.Left(nl);
    }
    bar->SetWindowText(text);
    return 0;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    // Flags 0xFFFF with no menu handle is how the system reports that the menu closed.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        // The menu closed: back to the idle message.
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (nFlags & (MF_POPUP | MF_SEPARATOR)) {
        SetMessageText("");
    } else {
        SetMessageText(nItemID);
    }
}

// The first handler that accepts the command ends routing: active view, then this frame's own map,
// then the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CView* view = GetActiveView();
    if (view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard messages can be accelerators; a hit is consumed and never reaches the window.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        HACCEL accel = GetDefaultAccelerator();
        if (accel != nullptr && ::TranslateAcceleratorA(m_hWnd, accel, pMsg)) return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::BeginMainWindowClose() {
    // A disabled main window means a modal dialog or long work is in progress; the close is
    // remembered and refused for now.
    if (!IsWindowEnabled()) {
        m_bCloseDeferred = true;
        return FALSE;
    }
    m_bCloseDeferred = false;
    // A print preview shown in this frame ends before any document is closed.
    if (CPreviewView* preview = CPreviewView::ShownIn(this)) preview->EndPreview();
    return TRUE;
}

void CFrameWnd::OnEnable(BOOL bEnable) {
    CWnd::OnEnable(bEnable);
    // The work or the dialog that held the documents is over: the close asked for meanwhile goes ahead now.
    if (bEnable && m_bCloseDeferred) {
        m_bCloseDeferred = false;
        // Posted rather than handled at once, so the close runs after the enable message is done.
        PostMessage(WM_CLOSE);
    }
}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this) {
        // A deferred close stops here; OnEnable will post WM_CLOSE again.
        if (!BeginMainWindowClose()) return;
        // Closing the main window closes every document, after asking to save them.
        if (!app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may already have destroyed this window, and then there is nothing
        // left to destroy.
        if (m_hWnd == nullptr) return;
        DestroyWindow();
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (doc != nullptr) {
        // The document may refuse to let this frame close, and then the frame stays.
        if (!doc->CanCloseFrame(this)) return;
        // The document's last frame closes the document, and with it the frame.
        int frames = 0;
        // Counts the document's views in other frames; a document shown in two frames gives 1
        // here, so only this frame goes.
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
            CView* v = doc->GetNextView(pos);
            if (v->GetParentFrame() != this) ++frames;
        }
        // Zero means this is the document's last frame, so closing the document does the rest.
        if (frames == 0) {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    // A frame with no active document is just destroyed.
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // A preview still shown ends while the views it draws from exist.
    if (CPreviewView* preview = CPreviewView::ShownIn(this)) preview->EndPreview();
    // Run before CWnd::OnDestroy while the window still exists to take its menu back.
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault) {
        // Give the window its own menu back so that the shared one outlives it.
        ::SetMenu(m_hWnd, m_hMenuDefault);
    }
    // Clearing it also keeps the destructor, which frees m_hMenuDefault only while it is set, from
    // freeing it again.
    m_hMenuDefault = nullptr; // destroyed with the window
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Layout is skipped while minimized, since the client area is empty.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // Focus passes to the active view if that view still has a window.
    if (m_pViewActive != nullptr && m_pViewActive->GetSafeHwnd() != nullptr) m_pViewActive->SetFocus();
    else CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    // A view that covers the client area paints it all: nothing to erase.
    if (m_pViewActive != nullptr) return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    // The system menu is left alone; only the application's popups are updated.
    if (bSysMenu) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    // The loop reads the item count each time, since update handlers may change the menu while it
    // runs.
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue; // separator
        state.m_pSubMenu = nullptr;
        // ID -1 marks a popup; its entry takes the state of the submenu's first command, and
        // popups whose first item is a separator or another popup are skipped.
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup: its entry follows the state of its first command.
            CMenu* sub = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (sub == nullptr || (state.m_nID = sub->GetMenuItemID(0)) == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.m_pSubMenu = sub;
            state.DoUpdate(this, FALSE);
        } else {
            // The auto-enable flag applies only to IDs below 0xF000, where the system command
            // range begins.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // A handler may have added or removed items.
        UINT count = pMenu->GetMenuItemCount();
        // When items were removed, the index is pulled back by the number removed and then stepped
        // past items with the ID just updated, so the loop resumes after it.
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = count;
    }
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    // The frame becomes active before the documents open, so they appear in the window the user
    // dropped onto.
    SetActiveWindow();
    CWinApp* app = AfxGetApp();
    // The wide names, converted exactly: the ANSI query turns a character
    // the code page lacks into a look-alike, which names another file.
    const UINT count = ::DragQueryFileW(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count && app != nullptr; ++i) {
        const UINT length = ::DragQueryFileW(hDropInfo, i, nullptr, 0);
        // The length excludes the terminator, so one extra slot is allocated; the resize then
        // drops everything past the characters actually copied.
        std::wstring path(length + 1, L'\0');
        path.resize(::DragQueryFileW(hDropInfo, i, path.data(), length + 1));
        std::string name;
        // A name that cannot be converted exactly is reported and skipped, and the remaining files
        // still open.
        if (!AfxWideToAnsiExact(path.c_str(), -1, name)) {
            AfxReportUnusableFileName(path.c_str(), AfxUnusableExistingNameAdvice);
            continue;
        }
        app->OpenDocumentFile(name.c_str());
    }
    ::DragFinish(hDropInfo);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* view = GetActiveView();
    // The view is told it is active again only when the frame really becomes active and is not
    // minimized.
    if (nState != WA_INACTIVE && !bMinimized && view != nullptr) view->OnActivateView(TRUE, view, view);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_nIdleFlags & idleTitle) {
        // Each flag is cleared before its work, so a request raised during that work stays set for
        // the next idle pass.
        m_nIdleFlags &= ~idleTitle;
        OnUpdateFrameTitle(TRUE);
    }
    if (m_nIdleFlags & idleLayout) {
        m_nIdleFlags &= ~idleLayout;
        RecalcLayout();
    }
    return 0;
}

// Only the messages listed here reach CFrameWnd's handlers; the rest fall through to CWnd's map.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ENABLE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_WM_DROPFILES()
    ON_WM_ACTIVATE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_WM_MENUSELECT()
END_MESSAGE_MAP()

// ---- CMDIFrameWnd ----

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    // Only the window class differs from a plain frame: the workspace brush. No WM_INITIALUPDATE
    // is sent, because the views live in the child frames.
    return CreateFromResource(nIDResource, true, dwDefaultStyle, pParentWnd, pContext);
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    if (hMenuBar == nullptr) return nullptr;
    int count = ::GetMenuItemCount(hMenuBar);
    // The popup holding the window commands, else the one before the last (before Help).
    for (int i = count - 1; i >= 0; --i) {
        HMENU sub = ::GetSubMenu(hMenuBar, i);
        if (sub == nullptr) continue;
        int items = ::GetMenuItemCount(sub);
        for (int j = 0; j < items; ++j) {
            UINT id = ::GetMenuItemID(sub, j);
            // A nested popup answers -1 here: it is no window command.
            if (id == static_cast<UINT>(-1)) continue;
            // The scan also matches a popup holding window-list entries or the ID_WINDOW_NEW to
            // ID_WINDOW_SPLIT range.
            if (id >= AFX_IDM_FIRST_MDICHILD || (id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT)) return sub;
        }
    }
    // With no match, the popup before the last is used (index 2 of 4 above); a bar of fewer than
    // two items yields nullptr.
    return count >= 2 ? ::GetSubMenu(hMenuBar, count - 2) : nullptr;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext*) {
    // The MDI client adds its list of open windows to the window popup found in the default menu.
    CMenu* windowMenu = CMenu::FromHandle(GetWindowMenuPopup(m_hMenuDefault));
    return CreateClient(lpcs, windowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCTA, CMenu* pWindowMenu) {
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = pWindowMenu->GetSafeHmenu();
    // The client numbers its window-list commands upward from this ID, which OnCommand and
    // GetWindowMenuPopup test for.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // The client gets the first-pane ID and zero size, so RecalcLayout sizes it as the leftover
    // pane that fills what the bars leave.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL |
                                            WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST),
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Default handling goes through DefFrameProcA with the client handle, so the client can handle
    // its menu commands and be resized with the frame.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    if (m_hWndMDIClient == nullptr) return nullptr;
    BOOL maximized = FALSE;
    // The client writes the maximized flag through the pointer in lParam.
    HWND active = reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                        reinterpret_cast<LPARAM>(&maximized)));
    if (pbMaximized) *pbMaximized = maximized;
    CWnd* w = FromHandlePermanent(active);
    // Only an active window backed by a CMDIChildWnd object is returned.
    return w != nullptr && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(w) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
    // WM_MDISETMENU returns the previous frame menu; the bar is redrawn explicitly because the
    // message does not redraw it.
    HMENU old = reinterpret_cast<HMENU>(::SendMessageA(m_hWndMDIClient, WM_MDISETMENU,
                                                       reinterpret_cast<WPARAM>(pFrameMenu->GetSafeHmenu()),
                                                       reinterpret_cast<LPARAM>(pWindowMenu->GetSafeHmenu())));
    ::DrawMenuBar(m_hWnd);
    return CMenu::FromHandle(old);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    // With no active child, the main frame itself is the active frame.
    return child != nullptr ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // A view of the main frame's own (the print preview) comes before the documents.
    if (m_pViewActive != nullptr) return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // With no view of its own, the active child routes through its view and itself, and this frame
    // and the application follow.
    CMDIChildWnd* child = MDIGetActive();
    if (child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The window list's items belong to the MDI client.
    if (lParam == 0 && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) return FALSE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // The active document's accelerators first, then the MDI keys, then the frame's own.
        CMDIChildWnd* child = MDIGetActive();
        if (child != nullptr && child->m_hAccelTable != nullptr &&
            ::TranslateAcceleratorA(m_hWnd, child->m_hAccelTable, pMsg))
            return TRUE;
        // While the frame shows a view of its own (a print preview) the
        // documents' windows wait hidden behind it, and the preview draws from
        // one of them: no MDI key closes or switches them meanwhile.
        if (CPreviewView::ShownIn(this) == nullptr && m_hWndMDIClient != nullptr &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
        // The frame's own table comes last, so a child's table overrides it for the same keys.
        if (m_hAccelTable != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CMDIChildWnd* child = MDIGetActive();
    // The active child picks the menu, its shared menu or hMenuAlt, and sends it back through the
    // client.
    if (child != nullptr) {
        child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
        return;
    }
    // With no active child, the bar shows hMenuAlt or the frame's default menu, with its own
    // window popup.
    if (hMenuAlt == nullptr) hMenuAlt = m_hMenuDefault;
    ::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                   reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenuAlt)));
    ::DrawMenuBar(m_hWnd);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child != nullptr ? child->GetActiveDocument() : nullptr;
    // A maximised child's title is shown by the system after the frame's own,
    // in brackets: the document's name is not repeated before it.
    if (bAddToTitle && doc != nullptr && !child->IsZoomed()) UpdateFrameTitleForDocument(doc->GetTitle());
    else UpdateFrameTitleForDocument(nullptr);
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify) {
    // Returns early while a layout pass is already running, before the base call.
    if (m_bInRecalcLayout) return;
    CFrameWnd::RecalcLayout(bNotify);
}

void CMDIFrameWnd::OnSize(UINT nType, int cx, int cy) {
    // The client is laid out by RecalcLayout; the default handling would cover it all.
    CWnd::OnSize(nType, cx, cy);
    // Layout is skipped while minimized, as for plain frames.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CMDIFrameWnd::OnDestroy() {
    // A preview still shown ends first: it would put the shared menu back.
    if (CPreviewView* preview = CPreviewView::ShownIn(this)) preview->EndPreview();
    // The shared menus belong to their templates: give the window its own back.
    if (m_hMenuDefault != nullptr) ::SetMenu(m_hWnd, m_hMenuDefault);
    // The base handler then finds the default menu already in place and clears m_hMenuDefault.
    CFrameWnd::OnDestroy();
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    // The ID picks the client operation; an unlisted ID returns FALSE, so the command is left
    // unhandled.
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: return FALSE;
    }
    return TRUE;
}

// The window commands, New Window included, are enabled only while a child is active.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

void CMDIFrameWnd::OnWindowNew() {
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active != nullptr ? active->GetActiveDocument() : nullptr;
    // New Window needs an active child whose document has a template; otherwise it does nothing.
    if (doc == nullptr || doc->GetDocTemplate() == nullptr) return;
    // The active child is passed to CreateNewFrame along with the document; the new frame then
    // gets the usual initial update.
    CFrameWnd* frame = doc->GetDocTemplate()->CreateNewFrame(doc, active);
    if (frame != nullptr) doc->GetDocTemplate()->InitialUpdateFrame(frame, doc);
}

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

// ---- CMDIChildWnd ----

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    // Unlike the plain frame, no menu resource is loaded for the window; the shared menu and table
    // come from the template.
    m_nIDHelp = nIDResource;
    m_strTitle = FrameTitleFor(nIDResource);
    LPCSTR cls = FrameClassFor(nIDResource, false);
    // The menu and accelerators are the template's, shared by all its windows.
    if (pContext != nullptr && pContext->m_pNewDocTemplate != nullptr) {
        m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
        m_hAccelTable = pContext->m_pNewDocTemplate->m_hAccelTable;
    }
    return Create(cls, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext);
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, LPCSTR, DWORD dwExStyle, CCreateContext* pContext) {
    CMDIFrameWnd* mdiFrame = nullptr;
    // With no parent given, the application's main window is tried; it must be an MDI frame that
    // already has its client.
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
        mdiFrame = static_cast<CMDIFrameWnd*>(pParentWnd);
    if (mdiFrame == nullptr || mdiFrame->m_hWndMDIClient == nullptr) {
        PostNcDestroy(); // a failed creation always ends here, as for other windows
        return FALSE;
    }

    CREATESTRUCTA cs{};
    cs.dwExStyle = dwExStyle | WS_EX_MDICHILD;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    // The title style bits are framework flags, not window styles, so they are cleared before the
    // system sees them.
    cs.style = dwStyle & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = mdiFrame->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    // PreCreateWindow, which may be overridden, can veto creation; that failure also ends in
    // PostNcDestroy.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // A new window comes up maximized when the active one is.
    BOOL maximized = FALSE;
    // The flag is read from the currently active child before the new one exists.
    mdiFrame->MDIGetActive(&maximized);
    if (maximized) cs.style |= WS_MAXIMIZE;
    MDICREATESTRUCTA mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Maximize and visibility are removed from the creation style and applied after creation by
    // the ShowWindow below.
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    // The create context goes in lParam and is unpacked again in OnCreate.
    mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
    // The hook is set only around the WM_MDICREATE send, which creates the window synchronously,
    // and is always removed afterwards, success or not.
    AfxHookWindowCreate(this);
    HWND h = reinterpret_cast<HWND>(::SendMessageA(mdiFrame->m_hWndMDIClient, WM_MDICREATE, 0,
                                                   reinterpret_cast<LPARAM>(&mcs)));
    AfxUnhookWindowCreate();
    if (h == nullptr) return FALSE;
    if (cs.style & WS_MAXIMIZE) ::ShowWindow(h, SW_SHOWMAXIMIZED);
    return TRUE;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // An MDI child is a child of the client window, so WS_CHILD is added before the base frame's
    // adjustments.
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCTA lpcs) {
    // An MDI child's creation parameters come wrapped in the MDI structure.
    auto* mcs = static_cast<MDICREATESTRUCTA*>(lpcs->lpCreateParams);
    auto* context = reinterpret_cast<CCreateContext*>(mcs != nullptr ? mcs->lParam : 0);
    return OnCreateHelper(lpcs, context);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Children use DefMDIChildProcA so the client can handle their maximize, restore and system
    // menu.
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    HWND client = ::GetParent(m_hWnd);
    // The direct parent is the MDI client, and the main frame is the client's parent.
    CWnd* frame = FromHandlePermanent(::GetParent(client));
    return frame != nullptr && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

// Each of these asks the client, the child's parent, to act on this child.
void CMDIChildWnd::MDIDestroy() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIActivate() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIRestore() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

BOOL CMDIChildWnd::DestroyWindow() {
    // A child with no window returns FALSE; otherwise it returns TRUE once the client has been
    // asked to destroy it.
    if (m_hWnd == nullptr) return FALSE;
    // MDI children are destroyed through their client so it can update its list.
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    BOOL visible = IsWindowVisible();
    // Only a hidden child gets SW_SHOW; a visible one keeps its state and is just activated.
    if (nCmdShow == -1) nCmdShow = visible ? -1 : SW_SHOW;
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    MDIActivate();
    // Only a newly shown child changes the menu bar; an already visible child already had its menu
    // set.
    if (!visible) {
        // Newly shown: the main frame switches to this window's menu now.
        if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameMenu(nullptr);
    }
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc != nullptr) {
        CString title = doc->GetTitle();
        // m_nWindow above 0 numbers the frames of a document: the second frame of "Report" is
        // titled "Report:2".
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            title += n;
        }
        CString current;
        GetWindowText(current);
        if (current != title) SetWindowText(title);
    }
    // The main frame's title is refreshed every time, since it depends on the active child's
    // document.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
}

void CMDIChildWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    // The main frame decides the menu from whichever child is active.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameMenu(hMenuAlt);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActive, CWnd*, HMENU hMenuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame == nullptr) return;
    // Order of choice: hMenuAlt, then the shared menu when this child is active, then the main
    // frame's default menu; deactivating the last child thus shows the default menu.
    if (hMenuAlt == nullptr && bActive) hMenuAlt = m_hMenuShared;
    if (hMenuAlt == nullptr) hMenuAlt = frame->m_hMenuDefault;
    ::SendMessageA(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                   reinterpret_cast<LPARAM>(frame->GetWindowMenuPopup(hMenuAlt)));
    ::DrawMenuBar(frame->m_hWnd);
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The view and this frame; the main frame and the application come after, through the main frame.
    CView* view = GetActiveView();
    if (view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Inside an MDI frame, FALSE lets the main frame carry on to itself and the application, so
    // they are not asked twice.
    if (GetMDIFrame() == nullptr) {
        CWinApp* app = AfxGetApp();
        return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    return FALSE;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    // Accelerators are the main frame's business: it knows the active child's table.
    return CWnd::PreTranslateMessage(pMsg);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
    // Default runs first so the system finishes switching children before the menu and views
    // change.
    Default();
    CView* view = GetActiveView();
    if (bActivate) {
        OnUpdateFrameMenu(TRUE, pActivateWnd, nullptr);
        if (view != nullptr) view->OnActivateView(TRUE, view, view);
    } else {
        if (view != nullptr) view->OnActivateView(FALSE, view, view);
        // The last window going: the main frame's own menu comes back.
        if (pActivateWnd == nullptr) OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    }
    // The main frame's title is refreshed at the next idle pass, not here.
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
    // DefMDIChildProc must see WM_SIZE for maximize and restore to work.
    Default();
    // The child's bars and view are laid out again unless it is minimized.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
    // Maximising or restoring changes how the main frame names the document.
    if (nType == SIZE_MAXIMIZED || nType == SIZE_RESTORED)
        if (CMDIFrameWnd* frame = GetMDIFrame()) frame->DelayUpdateFrameTitle();
    (void)cx;
    (void)cy;
}

void CMDIChildWnd::OnDestroy() {
    // Goes straight to CWnd::OnDestroy, so CFrameWnd::OnDestroy's preview and default-menu steps
    // do not run for child frames.
    CWnd::OnDestroy();
}

// Messages not listed here fall to CFrameWnd's map, so child frames keep its close, focus and menu
// handling.
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
