// The slope view's window: creation, first update, painting, updates, size,
// zoom, data tips, focus and printing.
#include "view/TalusimView.h"

#include "model/DocumentDependencies.h"

IMPLEMENT_DYNCREATE(CTalusimView, CScrollView)

#include <commctrl.h>
#include "model/MainFrameServices.h"
#include "framework/AfxRes.h"
#include "framework/Frame.h"
#include "framework/MessageBox.h"
#include "framework/Preview.h"
#include "res/resource.h"
#include "geometry/ViewContext.h"
#include "model/InteractionModes.h"
#include "view/PrintPreviewStart.h"
#include "view/SlopeViewRules.h"
#include "view/ViewServices.h"

namespace {
// Zoom in passes 0.9 and zoom out passes 1/0.9 (about 1.111), so one step in followed by one step
// out restores the scale.
constexpr double kZoomStep = 0.9;
// The string resource loaded as the window title in OnInitialUpdate.
constexpr UINT kStringSlopeProfile = 12041;
}  // namespace

// The handlers declared with ON_COMMAND_EX take the command id, so one handler serves a whole
// group of ids. The range entries cover every id between their two bounds, inclusive.
BEGIN_MESSAGE_MAP(CTalusimView, CScrollView)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_SETCURSOR()
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipNeedText)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(ID_IMPORT_CRSP, OnImportCrsp)
    ON_COMMAND(ID_IMPORT_DXF, OnImportDxf)
    ON_COMMAND(ID_EXPORT_DXF, OnExportDxf)
    ON_WM_CONTEXTMENU()
    // View commands.
    ON_COMMAND(ID_VIEW_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_VIEW_ZOOM_ALL, OnZoomAll)
    ON_COMMAND_EX(ID_VIEW_PAN_LEFT, OnPanStep)
    ON_COMMAND_EX(ID_VIEW_PAN_RIGHT, OnPanStep)
    ON_COMMAND_EX(ID_VIEW_PAN_UP, OnPanStep)
    ON_COMMAND_EX(ID_VIEW_PAN_DOWN, OnPanStep)
    ON_COMMAND(ID_VIEW_RULER, OnRuler)
    ON_COMMAND(ID_CONTEXT_RULER, OnContextRuler)
    ON_COMMAND(ID_VIEW_GRAYSCALE, OnGrayscale)
    ON_COMMAND(ID_CONTEXT_GRAYSCALE, OnGrayscale)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EXPORT_IMAGE, OnExportImage)
    ON_COMMAND(ID_VIEW_LIMITS, OnViewLimits)
    ON_COMMAND(ID_CONTEXT_EXPORT_IMAGE, OnExportImage)
    // Mode commands: each toggles its mode.
    ON_COMMAND_EX(ID_TOOL_MEASURE, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_ARROW, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_RECTANGLE, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_CIRCLE, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_LINE, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_AXIS, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_TEXT_BOX, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_DELETE_DRAWINGS, OnToolCommand)
    ON_COMMAND_EX(ID_TOOL_DELETE_ALL_DRAWINGS, OnDeleteAllDrawings)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_ALL_DRAWINGS, OnDeleteAllDrawings)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_TOOL, OnToolObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_FORMAT_TOOL, OnToolObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_TEXT, OnToolObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_FORMAT_TEXT, OnToolObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_EDIT_TEXT, OnToolObjectCommand)
    ON_COMMAND(ID_TOOLS_FILE_SAVE, OnSaveToolsFile)
    ON_COMMAND(ID_TOOLS_FILE_OPEN, OnOpenToolsFile)
    ON_COMMAND(ID_TOOL_PICTURE, OnPictureFromFile)
    ON_COMMAND(ID_TOOL_SCALE_PICTURE, OnScalePicture)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SCALE_PICTURE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_MEASURE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ARROW, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_RECTANGLE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CIRCLE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_LINE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_AXIS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_TEXT_BOX, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_DELETE_DRAWINGS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_DELETE_ALL_DRAWINGS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_FILE_SAVE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOLS_FILE_OPEN, OnUpdateToolCommand)
    ON_COMMAND_EX(ID_ADD_POINT_SEEDER, OnModeCommand)
    ON_COMMAND_EX(ID_INSERT_VERTEX, OnModeCommand)
    ON_COMMAND_EX(ID_DELETE_SEEDER, OnModeCommand)
    ON_COMMAND_EX(ID_DELETE_DATA_COLLECTOR, OnModeCommand)
    ON_COMMAND_EX(ID_DELETE_BARRIER, OnModeCommand)
    ON_COMMAND_EX(ID_ASSIGN_MATERIAL, OnModeCommand)
    ON_COMMAND_EX(ID_FILTER_BY_PICKING, OnModeCommand)
    ON_COMMAND_EX(ID_VIEW_PAN, OnModeCommand)
    ON_COMMAND_EX(ID_VIEW_ZOOM_WINDOW, OnModeCommand)
    ON_COMMAND_EX(ID_VIEW_ZOOM_MOUSE, OnModeCommand)
    ON_COMMAND_EX(ID_MOVE_DATA_COLLECTOR, OnModeCommand)
    ON_COMMAND_EX(ID_MOVE_BARRIER_VERTEX, OnModeCommand)
    // Commands the document runs.
    ON_COMMAND_EX(ID_ADD_BARRIER, OnDocumentCommand)
    ON_COMMAND_EX(ID_ADD_LINE_SEEDER, OnDocumentCommand)
    ON_COMMAND_EX(ID_ADD_DATA_COLLECTOR, OnDocumentCommand)
    ON_COMMAND_EX(ID_DELETE_VERTICES, OnDocumentCommand)
    ON_COMMAND_EX(ID_MOVE_VERTICES, OnDocumentCommand)
    ON_COMMAND_EX(ID_DEFINE_SLOPE, OnDocumentCommand)
    ON_COMMAND_EX(ID_CONTEXT_PROJECT_SETTINGS, OnDocumentCommand)
    // Interaction events.
    ON_COMMAND_EX(ID_EVENT_CANCEL, OnEventCommand)
    ON_COMMAND_EX(ID_EVENT_SELECTED, OnEventCommand)
    ON_COMMAND_EX(ID_EVENT_ALL, OnEventCommand)
    ON_COMMAND_EX(ID_EVENT_RESELECT_BASE_POINT, OnEventCommand)
    ON_COMMAND_EX(ID_EVENT_UNDO, OnEventCommand)
    ON_COMMAND_EX(ID_EVENT_DONE, OnEventCommand)
    ON_COMMAND_EX(ID_SNAP_VERTEX, OnSnapCommand)
    ON_COMMAND_EX(ID_SNAP_GRID, OnSnapCommand)
    ON_COMMAND_EX(ID_SNAP_NONE, OnSnapCommand)
    // The object of the last right click.
    ON_COMMAND_EX(ID_CONTEXT_EDIT_SEEDER, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_SEEDER, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_EDIT_BARRIER, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_BARRIER, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_MOVE_BARRIER_VERTEX, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_EDIT_COLLECTOR, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_DELETE_COLLECTOR, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_MOVE_COLLECTOR, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_COLLECTOR_FILTER_BY_IMPACT, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_BARRIER_FILTER_BY_IMPACT, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_EDIT_SLOPE_GEOMETRY, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_ASSIGN_MATERIAL, OnObjectCommand)
    ON_COMMAND_EX(ID_CONTEXT_MODIFY_MATERIAL, OnObjectCommand)
    ON_COMMAND_EX(ID_COLLECTOR_GRAPH_X_IMPACT, OnGraphCommand)
    ON_COMMAND_EX(ID_COLLECTOR_GRAPH_Y_IMPACT, OnGraphCommand)
    ON_COMMAND_EX_RANGE(ID_COLLECTOR_GRAPH_ROT_VELOCITY, ID_BARRIER_GRAPH_X_IMPACT, OnGraphCommand)
    ON_UPDATE_COMMAND_UI(ID_COLLECTOR_GRAPH_X_IMPACT, OnUpdateGraphCommand)
    ON_UPDATE_COMMAND_UI(ID_COLLECTOR_GRAPH_Y_IMPACT, OnUpdateGraphCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_COLLECTOR_GRAPH_ROT_VELOCITY, ID_BARRIER_GRAPH_X_IMPACT, OnUpdateGraphCommand)
    // Command states.
    ON_UPDATE_COMMAND_UI(ID_DELETE_SEEDER, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_MOVE_BARRIER_VERTEX, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_DELETE_BARRIER, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_DELETE_DATA_COLLECTOR, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_MOVE_DATA_COLLECTOR, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_INSERT_VERTEX, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_DELETE_VERTICES, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_MOVE_VERTICES, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_ADD_BARRIER, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_DXF, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_ASSIGN_MATERIAL, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_RULER, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_GRAYSCALE, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_SPLIT_VIEW, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_ENDPOINTS, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTER_BY_VALUE, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_FILTER, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTER_BY_IMPACT, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTER_BY_PICKING, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_FILTERED_PATHS_ONLY, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EVENT_UNDO, OnUpdateCommand)
    ON_UPDATE_COMMAND_UI(ID_EVENT_DONE, OnUpdateCommand)
END_MESSAGE_MAP()

CTalusimView::CTalusimView()
{
    // The document reaches its slope views through these.
    InstallViewServicesOnce();
}

// The tooltip is a separate popup window owned by this view, so it is destroyed explicitly, and
// only while the handle still names a window.
CTalusimView::~CTalusimView()
{
    m_pViewContext.reset();
    if (m_hToolTip != nullptr && ::IsWindow(m_hToolTip))
        ::DestroyWindow(m_hToolTip);
}

// Null until OnInitialUpdate has set m_pDoc, and null as well when the document is not a
// CTalusimDoc.
CREGDatabase* CTalusimView::GetDatabase() const { return m_pDoc != nullptr ? m_pDoc->GetDatabase() : nullptr; }

BOOL CTalusimView::PreCreateWindow(CREATESTRUCTA& cs) { return CScrollView::PreCreateWindow(cs); }

// No database counts as stale, so a view without one still gets its background erased.
bool CTalusimView::IsDrawCacheStale() const
{
    CREGDatabase* db = GetDatabase();
    return db == nullptr || db->IsDrawCacheStale();
}

// The background is erased only while the cache is stale. Otherwise OnEraseBkgnd skips erasing and
// the database repaints every pixel, which avoids flicker.
void CTalusimView::InvalidateForCache() { Invalidate(IsDrawCacheStale() ? TRUE : FALSE); }

void CTalusimView::OnInitialUpdate()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ShowWindow(SW_MAXIMIZE);
    CScrollView::OnInitialUpdate();
    // Set before anything that reads the database, since GetDatabase goes through m_pDoc.
    m_pDoc = dynamic_cast<CTalusimDoc*>(CView::GetDocument());
    MainFrameServices().RefillMaterialCombo();
    CString title;
    title.LoadString(kStringSlopeProfile);
    SetWindowText(title);
    m_pViewContext = std::make_unique<CViewContext>();
    m_pViewContext->SetOwnerView(this);
    CreateToolTip();
    CRect client;
    GetClientRect(&client);
    // The context must know the client's origin and size before OnZoomAll fits the world extents
    // into them.
    m_pViewContext->SetDeviceOrigin(client.left, client.top);
    m_pViewContext->SetDeviceExtent(client.Width(), client.Height());
    ResetScrollSizes();
    LoadCompanionToolsFile();
    OnZoomAll();
}

// If creation fails, m_hToolTip stays null, and the tip functions and PreTranslateMessage then
// return early.
void CTalusimView::CreateToolTip()
{
    // The tips quote names the user typed: an ampersand in them is shown, not taken as a mnemonic mark.
    m_hToolTip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    if (m_hToolTip == nullptr)
        return;
    TTTOOLINFOA tool{};
    // The size of the first version of the structure, which common-controls versions accept for
    // this tool.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | 0;
    tool.hwnd = m_hWnd;
    tool.uId = 0;
    tool.uFlags = 0;
    ::GetClientRect(m_hWnd, &tool.rect);
    // The text is asked for later through TTN_NEEDTEXTA, which OnToolTipNeedText answers for the
    // point under the mouse.
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    // Once the tool is added, the settings below apply. A maximum width turns on multi-line tips
    // that break at the text's line breaks, an auto-pop time of 32767 ms keeps a tip up for about
    // half a minute, and 200 ms is the delay before a tip first shows or shows again.
    if (!::SendMessageA(m_hToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
        return;  // a view without data tips
    ::SendMessageA(m_hToolTip, TTM_SETMAXTIPWIDTH, 0, 32767);
    ::SendMessageA(m_hToolTip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 32767);
    ::SendMessageA(m_hToolTip, TTM_SETDELAYTIME, TTDT_INITIAL, 200);
    ::SendMessageA(m_hToolTip, TTM_SETDELAYTIME, TTDT_RESHOW, 200);
}

void CTalusimView::LoadCompanionToolsFile()
{
    // The document decides: the file goes into one window of it at a time.
    if (m_pDoc != nullptr)
        m_pDoc->LoadCompanionDrawings(this);
}

// A 4-by-4 pixel scroll size stays inside any usual client area, so no scroll bars appear; zoom
// and pan go through the view context instead.
void CTalusimView::ResetScrollSizes() { SetScrollSizes(MM_TEXT, CSize(4, 4)); }

// Does nothing before the window exists. A hint that is a CEntity repaints only that entity's
// device rectangle, and any other hint, null included, repaints the whole client area.
void CTalusimView::OnUpdate(CView*, LPARAM, CObject* pHint)
{
    if (m_hWnd == nullptr)
        return;
    const BOOL erase = IsDrawCacheStale() ? TRUE : FALSE;
    auto* entity = dynamic_cast<CEntity*>(pHint);
    if (entity != nullptr && m_pViewContext != nullptr) {
        CRect r;
        entity->GetDeviceRect(r, m_pViewContext.get(), this);
        InvalidateRect(&r, erase);
    } else {
        Invalidate(erase);
    }
    // A tip shown before the change (an editor's OK, a compute, a delete)
    // may describe what is no longer there.
    if (!m_strDataTip.IsEmpty())
        WithdrawDataTip(nullptr);
}

void CTalusimView::OnDraw(CDC* pDC)
{
    CREGDatabase* db = GetDatabase();
    if (m_pViewContext == nullptr || db == nullptr)
        return;
    CViewContext& vc = *m_pViewContext;
    // The database check above also guarantees m_pDoc here, because GetDatabase reads it.
    if (CAxesEnt* rulers = m_pDoc->GetRulers()) {
        // Hidden rulers are made unselectable, so they cannot be picked.
        rulers->SetSelectable(m_bShowRuler);
        rulers->SetMetric(m_pDoc->IsMetric());
    }
    int savedDC = 0;
    if (pDC->IsPrinting()) {
        // Printing and preview store the window at their start; a page drawn
        // without either takes the one the screen shows.
        if (!HasPrintWindow(vc))
            StorePrintWindow();
        LayoutPrintPage(pDC);
        // On screen the window clips what lies beyond the world window; on
        // paper nothing would: the slope, the paths and the ruler's numbers
        // would run on into the margins.
        savedDC = pDC->SaveDC();
        pDC->IntersectClipRect(&vc.m_printRect);
    }
    vc.SetColourMode(m_bGrayscale ? COLOUR_BLACK_WHITE : COLOUR_NORMAL);
    // For a metafile the grid is hidden and offscreen mode is switched on, and both are put back
    // afterwards, so the screen drawing that follows is unchanged.
    if (m_bMetafileDrawing) {
        const int grid = db->GetGridState();
        db->SetGridState(GRID_HIDE);
        vc.SetOffscreenMode(true);
        db->DrawEntities(pDC, &vc, DRAW_METAFILE);
        vc.SetOffscreenMode(false);
        db->SetGridState(grid);
    } else {
        db->Draw(pDC, &vc);
    }
    // The context is shared through GetViewContext, so grayscale is switched back off after this
    // draw.
    vc.SetColourMode(COLOUR_NORMAL);
    if (savedDC != 0)
        pDC->RestoreDC(savedDC);
    // Emptied after every draw, so one page's rectangle never carries into the next draw.
    vc.m_printRect.SetRect(0, 0, 0, 0);
}

void CTalusimView::LayoutPrintPage(CDC* pDC)
{
    // The program's page settings, laid out as every printout lays them out.
    double l = m_pageMargins.GetLeft(), t = m_pageMargins.GetTop(), r = m_pageMargins.GetRight(),
           b = m_pageMargins.GetBottom();
    bool show = m_pageMargins.GetShowOnPaper() != FALSE;
    // The main frame's settings replace the stored margins only when it reports having them;
    // otherwise the view's own margins are used as they are.
    if (MainFrameServices().GetPrintMargins(l, t, r, b, show)) {
        m_pageMargins.SetMargins(t, l, r, b);
        m_pageMargins.SetShowOnPaper(show);
    }
    m_pageMargins.LayoutPrintPage(pDC, m_pViewContext.get());
}

void CTalusimView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    FitToolTipToClient();
    // While printing, the context maps the printer page, so a resize leaves it alone;
    // OnEndPrinting restores the client mapping afterwards.
    if (m_pViewContext != nullptr && !m_bPrinting) {
        m_pViewContext->OnSize(cx, cy);
        ResetScrollSizes();
    }
    Invalidate(TRUE);
}

// Returning TRUE tells Windows the background is done. The default erase runs only while the cache
// is stale, when the database will not cover every pixel.
BOOL CTalusimView::OnEraseBkgnd(CDC* pDC)
{
    // The database paints every pixel from its cached bitmaps.
    if (IsDrawCacheStale())
        return static_cast<BOOL>(Default());
    (void)pDC;
    return TRUE;
}

// For example, rulers 40 pixels wide and 25 pixels high give left = 40 and bottom = 25, so zooming
// fits the world into the client area less those bands.
CRect CTalusimView::GetRulerMargin()
{
    CRect margin(0, 0, 0, 0);
    if (m_pDoc != nullptr && m_bShowRuler) {
        if (CAxesEnt* rulers = m_pDoc->GetRulers()) {
            CSize size = rulers->GetRulerSize(this);
            margin.left = size.cx;
            margin.bottom = size.cy;
        }
    }
    return margin;
}

void CTalusimView::OnZoomIn()
{
    if (m_pViewContext == nullptr || m_pDoc == nullptr)
        return;
    CRect margin = GetRulerMargin();
    m_pViewContext->ZoomIn(this, kZoomStep, &margin);
    ResetScrollSizes();
    InvalidateForCache();
}

void CTalusimView::OnZoomOut()
{
    if (m_pViewContext == nullptr || m_pDoc == nullptr)
        return;
    CRect margin = GetRulerMargin();
    m_pViewContext->ZoomOut(this, 1.0 / kZoomStep, &margin);
    ResetScrollSizes();
    InvalidateForCache();
}

void CTalusimView::OnZoomAll()
{
    CREGDatabase* db = GetDatabase();
    if (m_pViewContext == nullptr || db == nullptr)
        return;
    CRect margin = GetRulerMargin();
    CVector2D ul = db->get_ul_world_extent(false);
    CVector2D lr = db->get_lr_world_extent(false);
    m_pViewContext->ZoomToWindow(ul.x, ul.y, lr.x, lr.y, this, &margin, true);
    InvalidateForCache();
}

// Always reports the wheel as handled. It is ignored while printing and in the two zoom modes,
// which drive zoom through their own mouse handling.
BOOL CTalusimView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    if (m_bPrinting || m_pViewContext == nullptr || m_pDoc == nullptr)
        return TRUE;
    const int mode = m_pDoc->GetMode();
    if (mode == MODE_ZOOM_MOUSE || mode == MODE_ZOOM_WINDOW)
        return TRUE;
    CRect margin = GetRulerMargin();
    m_pViewContext->OnMouseWheel(this, zDelta, &margin);
    InvalidateForCache();
    return TRUE;
}

BOOL CTalusimView::PreTranslateMessage(MSG* pMsg)
{
    // Passes the mouse messages from WM_MOUSEMOVE through WM_MBUTTONUP to the tooltip, except
    // double clicks, so the tooltip can track entering and leaving its tool.
    if (m_hToolTip != nullptr && pMsg->hwnd == m_hWnd && pMsg->message >= WM_MOUSEMOVE &&
        pMsg->message <= WM_MBUTTONUP && pMsg->message != WM_LBUTTONDBLCLK && pMsg->message != WM_RBUTTONDBLCLK) {
        ::SendMessageA(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

// The tip's one tool is the client area: it follows every resize, or the
// tooltip would take the part that was added as lying outside the view.
void CTalusimView::FitToolTipToClient()
{
    if (m_hToolTip == nullptr)
        return;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = m_hWnd;
    tool.uId = 0;
    ::GetClientRect(m_hWnd, &tool.rect);
    ::SendMessageA(m_hToolTip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&tool));
}

// A tip stays up while the mouse moves within its tool, and the view is one
// tool: when what lies under the mouse has another tip (another segment, a
// vertex, nothing), the one shown is withdrawn and the next one asked for.
void CTalusimView::RefreshDataTip(CPoint point)
{
    if (m_hToolTip == nullptr)
        return;
    CString text;
    if (!DataTipAt(point, text))
        text.Empty();
    // For example, moving from a cliff whose tip is shown to empty ground gives an empty text that
    // differs from the stored one, so the tip is withdrawn. Moving along the same object keeps the
    // same text and leaves the tip up.
    if (text != m_strDataTip)
        WithdrawDataTip(&point);
}

// Hides the tip and forgets its text. The tooltip only asks for a new text
// when the mouse enters its tool, so the mouse is taken out of the tool and,
// when given, back in at its point: the tip for that point then follows
// after the usual delay.
void CTalusimView::WithdrawDataTip(const CPoint* pMouse)
{
    m_strDataTip.Empty();
    if (m_hToolTip == nullptr)
        return;
    MSG outside{};
    outside.hwnd = m_hWnd;
    outside.message = WM_MOUSEMOVE;
    // The point (-1, -1) lies outside the client area, so the tooltip sees the mouse leave its
    // tool. The deactivate and reactivate pair that follows hides any tip still showing.
    outside.lParam = MAKELPARAM(-1, -1);
    ::SendMessageA(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&outside));
    ::SendMessageA(m_hToolTip, TTM_ACTIVATE, FALSE, 0);
    ::SendMessageA(m_hToolTip, TTM_ACTIVATE, TRUE, 0);
    if (pMouse != nullptr) {
        MSG inside = outside;
        inside.lParam = MAKELPARAM(pMouse->x, pMouse->y);
        ::SendMessageA(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&inside));
    }
}

bool CTalusimView::DataTipAt(CPoint point, CString& text)
{
    CREGDatabase* db = GetDatabase();
    // Tips show only in idle mode, so they never cover an interaction in progress.
    if (db == nullptr || m_pViewContext == nullptr || m_pDoc->GetMode() != MODE_IDLE)
        return false;
    CEntity* hit = nullptr;
    // The hit test must also name an entity; text without an entity gives no tip.
    return db->HitTest(point.x, point.y, m_pViewContext.get(), &text, &hit, this, ID_ANY_GROUP) && hit != nullptr;
}

BOOL CTalusimView::OnToolTipNeedText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    if (pNMHDR == nullptr || pNMHDR->hwndFrom != m_hToolTip)
        return FALSE;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    // No tip is an empty text, never a null one: the tooltip takes a null
    // text as a string resource and, finding none, shows the tip it showed
    // last (a cliff's tip over empty ground).
    info->szText[0] = '\0';
    info->lpszText = info->szText;
    CPoint point;
    ::GetCursorPos(&point);
    // The cursor position is read here because the notification carries no point. A cursor outside
    // the client area gets the empty tip.
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return TRUE;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // Converts the point through the scroll view's DC mapping before the hit test.
    dc.DPtoLP(&point);
    CString text;
    if (!DataTipAt(point, text))
        return TRUE;
    ::SendMessageA(m_hToolTip, TTM_SETTIPBKCOLOR, m_bGrayscale ? RGB(255, 255, 255) : ::GetSysColor(COLOR_INFOBK), 0);
    // lpszText points into m_strDataTip after this call returns, so the text must live in a
    // member; a local string would be freed here. The member also lets RefreshDataTip compare the
    // shown text.
    m_strDataTip = text;
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strDataTip));
    return TRUE;
}

void CTalusimView::OnSetFocus(CWnd* pOldWnd)
{
    CScrollView::OnSetFocus(pOldWnd);
    MainFrameServices().RefreshTimeStepDialog(m_pDoc);
    MainFrameServices().RefillMaterialCombo();
    // The statistics shown belong to a graph; the slope view has none.
    if (MainFrameServices().StatisticsFollowView(this))
        MainFrameServices().SetStatisticsReport(m_pDoc, "");
}

// ---- printing ----------------------------------------------------------------------

void CTalusimView::OnFilePrint()
{
    // Page settings are checked before the framework's print starts.
    MainFrameServices().ValidatePageSettings();
    CScrollView::OnFilePrint();
}

BOOL CTalusimView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CTalusimView::OnBeginPrinting(CDC* pDC, CPrintInfo*)
{
    // Set first, so that OnSize and the mouse wheel leave the context alone while it maps the
    // printer.
    m_bPrinting = true;
    if (m_pViewContext != nullptr) {
        // The page shows the window on the screen: its corners are taken while
        // the context still maps the screen (a preview took them already).
        if (!HasPrintWindow(*m_pViewContext))
            StorePrintWindow();
        // From here until OnEndPrinting, the context's device extent is the printer's full page in
        // pixels.
        m_pViewContext->SetDeviceExtent(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    }
    // The command line is off during printing; OnEndPrinting turns it back on and gives it focus.
    MainFrameServices().SetCommandLineActive(false);
}

void CTalusimView::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_bPrinting = false;
    MainFrameServices().SetCommandLineActive(true);
    MainFrameServices().FocusCommandLine();
    if (m_pViewContext != nullptr) {
        // The next printout takes the window shown then, not this one.
        m_pViewContext->m_clientTopLeft = CVector2D(DBL_MAX, DBL_MAX);
        m_pViewContext->m_clientBottomRight = CVector2D(DBL_MAX, DBL_MAX);
        CRect client;
        GetClientRect(&client);
        m_pViewContext->SetDeviceOrigin(client.left, client.top);
        m_pViewContext->SetDeviceExtent(client.Width(), client.Height());
    }
    Invalidate(TRUE);
}

// Only all four coordinates at DBL_MAX count as no window; any other value counts as a stored
// window.
bool CTalusimView::HasPrintWindow(const CViewContext& vc)
{
    return !(vc.m_clientTopLeft.x == DBL_MAX && vc.m_clientTopLeft.y == DBL_MAX &&
             vc.m_clientBottomRight.x == DBL_MAX && vc.m_clientBottomRight.y == DBL_MAX);
}

// Needs m_pViewContext; every caller here checks it first. It uses the context's current mapping,
// so it must run before the device extent switches to the printer.
void CTalusimView::StorePrintWindow()
{
    CRect client;
    GetClientRect(&client);
    m_pViewContext->m_clientTopLeft = m_pViewContext->DeviceToWorld(client.left, client.top);
    m_pViewContext->m_clientBottomRight = m_pViewContext->DeviceToWorld(client.right, client.bottom);
}

void CTalusimView::OnFilePrintPreview()
{
    if (m_pViewContext != nullptr) {
        // A preview always takes the current window, replacing any stored one, and saves the view
        // so that OnEndPrintPreview can restore it.
        StorePrintWindow();
        m_pViewContext->SaveView();
    }
    // Set before the preview starts, so that printing callbacks during the preview find the flag
    // already on.
    m_bPrinting = true;
    if (!StartPrintPreview(this)) {
        m_bPrinting = false;
        if (m_pViewContext != nullptr) {
            m_pViewContext->RestoreView();
            // No printout follows: the next one takes the window shown then, not this one.
            m_pViewContext->m_clientTopLeft = CVector2D(DBL_MAX, DBL_MAX);
            m_pViewContext->m_clientBottomRight = CVector2D(DBL_MAX, DBL_MAX);
        }
    }
}

void CTalusimView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView)
{
    // Restores the view saved in OnFilePrintPreview and repaints, since the preview changed the
    // context's mapping.
    CScrollView::OnEndPrintPreview(pDC, pInfo, point, pView);
    if (m_pViewContext != nullptr)
        m_pViewContext->RestoreView();
    Invalidate(TRUE);
}

