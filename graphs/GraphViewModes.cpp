// The graph view's input: mouse and keys become interaction events for the
// document's mode, as in the slope view. The drawings, the rock paths to pick
// and the location to choose all live on the slope panel of a split view.
#include "model/DocumentDependencies.h"

#include "graphs/TalusimOlectraView.h"

#include <cfloat>

#include "model/MainFrameServices.h"
#include "geometry/ViewContext.h"
#include "graphs/GraphModeHost.h"
#include "model/InteractionModes.h"
#include "view/PictureCommands.h"
#include "view/SlopeViewRules.h"

// Fits the view context to the slope panel rectangle, with the panel's ruler band. It returns
// false without a context, a window or a visible slope panel, so callers skip the drawing work.
// The top and bottom values it reports are discarded here.
bool CTalusimOlectraView::MapViewContext()
{
    if (!m_pViewContext || !m_hWnd || !ShowsSlopePanel())
        return false;
    CRect client;
    GetClientRect(&client);
    double top = 0.0, bottom = 0.0;
    return MapSlopePanel(SlopePanelRect(), client.Width(), top, bottom, 1.0, SlopePanelRulerBand(nullptr));
}

CVector2D CTalusimOlectraView::SnapPoint(int x, int y, bool roundDown)
{
    CTalusimDoc* doc = Doc();
    // Without a document or a context the origin is returned.
    if (!doc || !m_pViewContext)
        return CVector2D(0, 0);
    return SnapViewPoint(*doc->GetDatabase(), *m_pViewContext, doc->GetMode(), x, y, roundDown);
}

bool CTalusimOlectraView::HasDrawings()
{
    return Doc() != nullptr && CGraphModes(*this).HasDrawings();
}

void CTalusimOlectraView::RepaintSlopePanel()
{
    if (!m_hWnd)
        return;
    // In split view only the panel is invalidated, so the chart is not redrawn; FALSE keeps the
    // background from being erased first.
    if (ShowsSlopePanel()) {
        const CRect panel = SlopePanelRect();
        InvalidateRect(&panel, FALSE);
    } else {
        Invalidate(FALSE);
    }
}

void CTalusimOlectraView::ProcessMouseEvent(int event, int x, int y)
{
    CTalusimDoc* doc = Doc();
    if (!doc || !m_pViewContext)
        return;
    // A mode the slope mode table does not know gets no handling at all.
    const SlopeModeInfo* info = FindSlopeMode(doc->GetMode());
    if (!info)
        return;
    // IDLE looks at clicks only: a mere move maps nothing.
    if (info->handler == HANDLER_IDLE && event != EVENT_LEFT_DOWN)
        return;
    // Without the slope panel nothing of the drawing shows here: only Escape
    // still ends the mode.
    if (!MapViewContext() && event != EVENT_CANCEL)
        return;
    // Past this point the context is mapped, or the event is a cancel, before any handler runs.
    CGraphModes modes(*this);
    switch (info->handler) {
    case HANDLER_IDLE:
        if (event == EVENT_LEFT_DOWN)
            modes.PickForEditing(x, y);
        break;
    case HANDLER_TOOL_FIRST_POINT: modes.ToolFirstPoint(event, x, y, info->toolKind); break;
    case HANDLER_TOOL_SECOND_POINT: modes.ToolSecondPoint(event, x, y); break;
    case HANDLER_EDIT_TOOL: modes.EditTool(event, x, y); break;
    case HANDLER_DRAG_TOOL: modes.DragTool(event, x, y); break;
    // These two handlers draw their picking feedback straight into the window, so they get a
    // client device context.
    case HANDLER_DELETE_DRAWINGS:
    case HANDLER_FILTER_BY_PICKING: {
        if (!m_hWnd)
            return;
        CClientDC dc(this);
        if (info->handler == HANDLER_DELETE_DRAWINGS)
            modes.DeleteDrawings(event, &dc, x, y);
        else
            modes.FilterByPicking(event, &dc, x, y);
        break;
    }
    case HANDLER_TOOL_TEXT_BOX: modes.ToolTextBox(event, x, y); break;
    case HANDLER_SCALE_PICTURE: ProcessScalePicture(doc, this, m_pViewContext.get(), event, x, y); break;
    default: break;  // the slope window's own modes
    }
}

void CTalusimOlectraView::OnLButtonDown(UINT, CPoint point)
{
    CTalusimDoc* doc = Doc();
    if (!doc)
        return;
    // The mode before the click shows whether the click started in idle mode.
    const int before = doc->GetMode();
    ProcessMouseEvent(EVENT_LEFT_DOWN, point.x, point.y);
    // A click that picked no drawing chooses the location on a distribution.
    if (before == MODE_IDLE && doc->GetMode() != MODE_EDIT_TOOL_SELECT)
        ChooseLocationAt(point);
}

void CTalusimOlectraView::OnLButtonUp(UINT, CPoint point)
{
    ProcessMouseEvent(EVENT_LEFT_UP, point.x, point.y);
}

void CTalusimOlectraView::OnLButtonDblClk(UINT, CPoint point)
{
    ProcessMouseEvent(EVENT_DOUBLE_CLICK, point.x, point.y);
}

void CTalusimOlectraView::OnMouseMove(UINT flags, CPoint point)
{
    CTalusimDoc* doc = Doc();
    if (!doc || !m_pViewContext)
        return;
    CVector2D world;
    // Inside the slope panel the status bar gets the point snapped as the current mode snaps it,
    // not the raw mapped one; outside it gets DBL_MAX for both coordinates.
    if (SlopePanelPoint(point, world)) {
        world = SnapPoint(point.x, point.y, false);
        MainFrameServices().SetCursorCoordinates(world.x, world.y);
    } else {
        MainFrameServices().SetCursorCoordinates(DBL_MAX, DBL_MAX);
    }
    // Dragging over the slope panel runs the location along with the mouse.
    if ((flags & MK_LBUTTON) && doc->GetMode() == MODE_IDLE)
        ChooseLocationAt(point);
    // The mode's own handler runs after the location has moved.
    ProcessMouseEvent(EVENT_MOUSE_MOVE, point.x, point.y);
}

void CTalusimOlectraView::OnKeyDown(UINT nChar, UINT, UINT)
{
    // Return finishes the mode and Escape cancels it, as in the slope view; Default() then gives
    // the key its normal handling.
    if (nChar == VK_RETURN)
        ProcessMouseEvent(EVENT_DONE, 0, 0);
    else if (nChar == VK_ESCAPE)
        ProcessMouseEvent(EVENT_CANCEL, 0, 0);
    Default();
}

void CTalusimOlectraView::OnChar(UINT nChar, UINT, UINT)
{
    // The '*' key sends the select-all event to the current mode.
    if (nChar == '*')
        ProcessMouseEvent(EVENT_SELECT_ALL, 0, 0);
    Default();
}

BOOL CTalusimOlectraView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CTalusimDoc* doc = Doc();
    if (!doc || nHitTest != HTCLIENT)
        return CView::OnSetCursor(pWnd, nHitTest, message);
    const int mode = doc->GetMode();
    int resource = 0;
    // Picking and deleting modes show the pick cursor, and every mode from the first to the last
    // image corner mode shows the point cursor.
    if (mode == MODE_PICK_PATHS || mode == MODE_DELETE_TOOLS)
        resource = CURSOR_PICK;
    else if (mode >= MODE_IMAGE_OLD_TOP_LEFT && mode <= MODE_IMAGE_NEW_BOTTOM_RIGHT)
        resource = CURSOR_POINT;
    if (resource != 0) {
        if (HCURSOR h = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource))) {
            ::SetCursor(h);
            return TRUE;
        }
        // If the cursor resource cannot be loaded, the default cursor is used.
        return CView::OnSetCursor(pWnd, nHitTest, message);
    }
    // Edit tool modes ask CGraphModes for a tool cursor only after the context is mapped; if it
    // sets none, the default applies.
    if ((mode == MODE_EDIT_TOOL_SELECT || mode == MODE_EDIT_TOOL_MOVE) && MapViewContext() &&
        CGraphModes(*this).SetToolCursor())
        return TRUE;
    return CView::OnSetCursor(pWnd, nHitTest, message);
}
