// The grid's interactive side: the focus cell, the selected cells, keyboard
// navigation in dialog style, mouse selection, resizing by the heading
// dividers, auto-scroll while selecting, check boxes and sorting.
#include "controls/GridCtrl.h"

#include <algorithm>
#include <vector>

namespace {

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

}  // namespace

// ---- focus and selection -----------------------------------------------------------------------------

CGridCellId CGridCtrl::SetFocusCell(int row, int col)
{
    // Returns the focus as it was before the call. Asking for the cell that already has focus
    // returns at once, with no notification and no redraw.
    const CGridCellId previous = m_idCurrentCell;
    const CGridCellId next(row, col);
    if (next == previous)
        return previous;
    // These two flags limit which heading cells are redrawn. For example, moving from (2,3) to
    // (2,4) changes only the column, so only the column headings above columns 3 and 4 are
    // repainted.
    const bool rowChanged = next.row != previous.row;
    const bool colChanged = next.col != previous.col;

    // The parent hears GVN_FOCUSLEAVE before the old cell loses GVIS_FOCUSED. GVN_FOCUSENTER comes
    // only after the new cell is marked and drawn.
    if (IsValidCell(previous)) {
        SendMessageToParent(previous.row, previous.col, GVN_FOCUSLEAVE);
        SetCellState(previous.row, previous.col, GetCellState(previous.row, previous.col) & ~GVIS_FOCUSED);
        m_idCurrentCell = next;  // the headings drop their bold look
        RedrawCell(previous.row, previous.col);
        RedrawHeadings(previous, rowChanged, colChanged);
    }
    m_idCurrentCell = next;
    if (IsValidCell(next)) {
        SetCellState(next.row, next.col, GetCellState(next.row, next.col) | GVIS_FOCUSED);
        RedrawCell(next.row, next.col);
        RedrawHeadings(next, rowChanged, colChanged);
        SendMessageToParent(next.row, next.col, GVN_FOCUSENTER);
    }
    return previous;
}

// Repaints, for a changed column, every fixed-row cell in the focus cell's column. For a changed
// row, it repaints every fixed-column cell in the focus cell's row. With one fixed row and no
// column change, nothing is drawn for the column side.
void CGridCtrl::RedrawHeadings(const CGridCellId& cell, bool rowChanged, bool colChanged)
{
    if (colChanged)
        for (int r = 0; r < m_nFixedRows; ++r)
            RedrawCell(r, cell.col);
    if (rowChanged)
        for (int c = 0; c < m_nFixedCols; ++c)
            RedrawCell(cell.row, c);
}

// Clears GVIS_SELECTED on each cell listed in m_selectedCells, sets it again on each cell kept in
// m_previousSelection, then sets it on the range. Plain selections and Ctrl-click additions both
// go through here.
void CGridCtrl::SetSelectedRangeKeeping(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint)
{
    if (!m_bEnableSelection)
        return;
    // A device context is taken only when an immediate repaint is asked for and a window exists.
    // Otherwise cells are invalidated and drawn by the next paint.
    CDC* dc = (forceRepaint && m_hWnd) ? GetDC() : nullptr;
    const CCellRange range(minRow, minCol, maxRow, maxCol);

    // Everything selected now goes; what stays in the range is reselected below.
    std::vector<CGridCellId> was;
    for (const auto& entry : m_selectedCells)
        was.push_back(entry.second);
    for (const CGridCellId& cell : was) {
        if (!IsValidCell(cell))
            continue;
        SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) & ~GVIS_SELECTED);
        // Cells inside the new range are not drawn here. The loop below finds their bit cleared,
        // sets it again and draws them once.
        if (!range.InRange(cell.row, cell.col)) {
            if (dc)
                RedrawCell(cell.row, cell.col, dc);
            else
                InvalidateCellRect(cell);
        }
    }
    // The blocks kept from before a Ctrl-click.
    for (const auto& entry : m_previousSelection) {
        const CGridCellId& cell = entry.second;
        if (!IsValidCell(cell))
            continue;
        // The kept blocks are marked and drawn on every call, so a growing drag never hides an
        // earlier Ctrl block.
        SetCellState(cell.row, cell.col, GetCellState(cell.row, cell.col) | GVIS_SELECTED);
        if (dc)
            RedrawCell(cell.row, cell.col, dc);
        else
            InvalidateCellRect(cell);
    }
    // Only a range that IsValidRange accepts is marked. Cells that are already selected, such as
    // those a kept block marked just above, are skipped so they are not drawn twice.
    if (IsValidRange(range)) {
        for (int r = minRow; r <= maxRow; ++r)
            for (int c = minCol; c <= maxCol; ++c) {
                const UINT state = GetCellState(r, c);
                if (state & GVIS_SELECTED)
                    continue;
                SetCellState(r, c, state | GVIS_SELECTED);
                if (dc)
                    RedrawCell(r, c, dc);
                else
                    InvalidateCellRect(CGridCellId(r, c));
            }
    }
    if (dc)
        ReleaseDC(dc);
}

// Drops the kept Ctrl-click blocks, so the range becomes the whole selection.
void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL forceRepaint)
{
    m_previousSelection.clear();
    SetSelectedRangeKeeping(minRow, minCol, maxRow, maxCol, forceRepaint);
}

void CGridCtrl::SelectAllCells()
{
    // Selects only the non-fixed cells. For example, with 10 rows and 1 fixed row, rows 1 to 9 are
    // selected.
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Builds the bounding box of the selected ids. The minima start at the counts and the maxima at
// -1, so an empty selection gives an inverted range: for 5 rows and 4 columns, (5,4,-1,-1). The
// box can include cells that are not selected when Ctrl blocks are apart.
CCellRange CGridCtrl::GetSelectedCellRange() const
{
    CCellRange range(m_nRows, m_nCols, -1, -1);
    for (const auto& entry : m_selectedCells) {
        const CGridCellId& cell = entry.second;
        range.minRow = std::min(range.minRow, cell.row);
        range.minCol = std::min(range.minCol, cell.col);
        range.maxRow = std::max(range.maxRow, cell.row);
        range.maxCol = std::max(range.maxCol, cell.col);
    }
    range.maxRow = std::min(range.maxRow, m_nRows - 1);
    range.maxCol = std::min(range.maxCol, m_nCols - 1);
    return range;
}

// Clears the selection, including the kept blocks, and the focus. The all -1 range marks nothing
// new.
void CGridCtrl::ResetSelectedRange()
{
    m_previousSelection.clear();
    SetSelectedRangeKeeping(-1, -1, -1, -1, FALSE);
    SetFocusCell(-1, -1);
}

// The mouse mode picks the shape, which always stretches from m_selectionStartCell to the given
// cell. For example, in column mode, start column 5 and cell column 2 select columns 2 to 5 over
// every non-fixed row. Column and row modes replace the selection; cell mode keeps the Ctrl
// blocks.
void CGridCtrl::OnSelecting(const CGridCellId& cell)
{
    if (!m_bEnableSelection)
        return;
    switch (m_nMouseMode) {
    case MOUSE_SELECT_ALL:
        SelectAllCells();
        break;
    case MOUSE_SELECT_COL:
        if (cell.col >= m_nFixedCols && IsValidCell(cell))
            SetSelectedRange(m_nFixedRows, std::min(m_selectionStartCell.col, cell.col), m_nRows - 1,
                             std::max(m_selectionStartCell.col, cell.col));
        break;
    case MOUSE_SELECT_ROW:
        if (cell.row >= m_nFixedRows)
            SetSelectedRange(std::min(m_selectionStartCell.row, cell.row), m_nFixedCols,
                             std::max(m_selectionStartCell.row, cell.row), m_nCols - 1);
        break;
    case MOUSE_SELECT_CELLS:
        if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols)
            SetSelectedRangeKeeping(std::min(m_selectionStartCell.row, cell.row),
                                    std::min(m_selectionStartCell.col, cell.col),
                                    std::max(m_selectionStartCell.row, cell.row),
                                    std::max(m_selectionStartCell.col, cell.col), FALSE);
        break;
    default:
        break;
    }
}

// ---- keyboard ----------------------------------------------------------------------------------------

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Without a valid focus cell, keys go to the default handling and nothing moves.
    const CGridCellId focus = m_idCurrentCell;
    if (!IsValidCell(focus)) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CGridCellId next = focus;
    const bool shift = KeyDown(VK_SHIFT);
    const int firstRow = m_nFixedRows, firstCol = m_nFixedCols;
    const int lastRow = m_nRows - 1, lastCol = m_nCols - 1;
    bool wrapped = false;

    // Ctrl letters run the clipboard commands here. The switch below then reaches its default
    // case, which passes no Ctrl key on to the base class.
    if (KeyDown(VK_CONTROL)) {
        switch (nChar) {
        case 'A': OnEditSelectAll(); break;
        case 'C': OnEditCopy(); break;
        case 'V': OnEditPaste(); break;
        case 'X': OnEditCut(); break;
        default: break;
        }
    }

    switch (nChar) {
    // Tab and Return move right, then wrap to the first non-fixed column of the next row. From the
    // last cell, Return is posted to the parent as a key and Tab moves the dialog to its next
    // control. With Shift, both move left and back, and WM_NEXTDLGCTL with 1 goes to the previous
    // control.
    case VK_TAB:
    case VK_RETURN:
        if (!shift) {
            if (next.col < lastCol) {
                ++next.col;
            } else if (next.row < lastRow) {
                ++next.row;
                next.col = firstCol;
                wrapped = true;
            } else {
                CWnd* parent = GetParent();
                if (parent) {
                    if (nChar == VK_RETURN)
                        parent->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
                    else
                        parent->PostMessage(WM_NEXTDLGCTL, 0, 0);
                }
            }
        } else {
            if (next.col > firstCol) {
                --next.col;
            } else if (next.row > firstRow) {
                --next.row;
                next.col = lastCol;
                wrapped = true;
            } else if (CWnd* parent = GetParent()) {
                parent->PostMessage(WM_NEXTDLGCTL, 1, 0);
            }
        }
        break;
    // Space toggles a cell whose checkKind is non-zero; on other cells it goes to the default
    // handling.
    case VK_SPACE:
        if (GetCell(focus.row, focus.col) && GetCell(focus.row, focus.col)->checkKind != 0)
            ToggleCheck(focus.row, focus.col);
        else
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    case VK_PRIOR:
    // Scrolls a page, then moves the focus by as many rows as the top-left cell moved. For
    // example, if the top row goes from 10 to 30, a focus on row 12 moves to row 32. If the view
    // did not move, the focus jumps to the first or last non-fixed row.
    case VK_NEXT: {
        const CGridCellId before = GetTopLeftNonFixedCell();
        SendMessage(WM_VSCROLL, nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        const CGridCellId after = GetTopLeftNonFixedCell();
        if (after.row != before.row)
            next.row += after.row - before.row;
        else
            next.row = nChar == VK_PRIOR ? firstRow : lastRow;
        // The upper bound is raised to firstRow when there are no scrollable rows, so std::clamp
        // never gets a high bound below its low one.
        next.row = std::clamp(next.row, firstRow, std::max(firstRow, lastRow));
        break;
    }
    // End and Home scroll to the bottom or top and move only the row; the column stays.
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = lastRow;
        break;
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = firstRow;
        break;
    case VK_LEFT:
        if (next.col > firstCol)
            --next.col;
        break;
    case VK_RIGHT:
        if (next.col < lastCol)
            ++next.col;
        break;
    case VK_UP:
        if (next.row > firstRow)
            --next.row;
        break;
    case VK_DOWN:
        if (next.row < lastRow)
            ++next.row;
        break;
    // Empties every selected, editable, non-empty cell inside the selection's bounding box. It
    // marks the grid modified and sends a single GVN_CONTENTCHANGED for the whole grid, with -1,-1
    // as the cell.
    case VK_DELETE: {
        const CCellRange range = GetSelectedCellRange();
        bool changed = false;
        if (IsValidRange(range))
            for (int r = range.minRow; r <= range.maxRow; ++r)
                for (int c = range.minCol; c <= range.maxCol; ++c) {
                    CGridCellItem* cell = GetCell(r, c);
                    if (cell && (cell->state & GVIS_SELECTED) && !cell->text.IsEmpty() && IsCellEditable(r, c)) {
                        cell->text.Empty();
                        RedrawCell(r, c);
                        changed = true;
                    }
                }
        if (changed) {
            SetModified(TRUE);
            SendMessageToParent(-1, -1, GVN_CONTENTCHANGED);
        }
        break;
    }
    // F2 opens the editor with VK_LBUTTON as the first key, the same key a mouse-started edit
    // passes.
    case VK_F2:
        OnEditCell(focus.row, focus.col, VK_LBUTTON);
        break;
    default:
        if (!KeyDown(VK_CONTROL))
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }

    // Everything below runs only when the key moved the focus.
    if (next == focus)
        return;
    // Keyboard moves reuse OnSelecting by setting a selection mode just for this call, and only
    // when no mouse action is in progress. While auto-scroll sends arrow keys, the mouse mode is
    // set, so the timer extends the block itself. Without Shift, or on Tab, the selection
    // collapses onto the new cell.
    if (m_nMouseMode == MOUSE_NOTHING) {
        m_previousSelection.clear();
        m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        if (!shift || nChar == VK_TAB)
            m_selectionStartCell = next;
        else if (!IsValidCell(m_selectionStartCell))
            m_selectionStartCell = focus;  // a block starts where the keyboard stood
        OnSelecting(next);
        m_nMouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);

    // When the new cell is already visible, no scrolling is done.
    if (IsCellVisible(next.row, next.col))
        return;
    EnsureVisible(next.row, next.col);
    // After EnsureVisible, the view is also stepped one line in the direction of the move.
    switch (nChar) {
    case VK_TAB:
    case VK_RETURN:
        if (shift) {
            // A backward wrap scrolls up a line and puts the horizontal bar at its maximum.
            // FirstScrolledAlong reads the bar's position, so the Refresh below shows the last
            // columns.
            if (wrapped) {
                SendMessage(WM_VSCROLL, SB_LINEUP, 0);
                SCROLLINFO info{};
                info.fMask = SIF_POS;
                info.nPos = m_nHScrollMax;
                SetScrollInfo(SB_HORZ, &info);
            } else {
                SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
            }
        } else {
            // A forward wrap scrolls down a line and puts the horizontal bar back at 0, so the
            // first columns of the next row show.
            if (wrapped) {
                SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
                SCROLLINFO info{};
                info.fMask = SIF_POS;
                info.nPos = 0;
                SetScrollInfo(SB_HORZ, &info);
            } else {
                SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
            }
        }
        break;
    case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); break;
    case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); break;
    case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); break;
    case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); break;
    default: break;
    }
    Refresh();
}

// A typed character opens the in-place editor on the focus cell, with that character as its first
// key. This does not happen while Ctrl is held, during a mouse action, or for a Tab the grid
// handles. The character is always passed on to the base class as well.
void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!KeyDown(VK_CONTROL) && m_nMouseMode == MOUSE_NOTHING && !(nChar == VK_TAB && m_bHandleTabKey))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, nChar);
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// Asks the dialog to deliver arrows and characters, and also Tab when the grid handles it. Tab is
// not asked for while Ctrl is down, so Ctrl+Tab stays with the dialog.
UINT CGridCtrl::OnGetDlgCode()
{
    if (m_bHandleTabKey && !KeyDown(VK_CONTROL))
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ---- mouse -------------------------------------------------------------------------------------------

void CGridCtrl::InvertDividerLine(int pos, bool vertical)
{
    CRect client;
    GetGridClientRect(&client);
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    CRect line = vertical ? CRect(pos, client.top, pos + 2, client.bottom)
                          : CRect(client.left, pos, client.right, pos + 2);
    dc->InvertRect(&line);
    ReleaseDC(dc);
}

// With no button down, the pointer is hit-tested against the heading dividers. A column divider is
// within kResizeCaptureRange of a heading cell's left edge (except in column 0) or its right edge.
// For example, a column from x=100 with width 80 and the pointer at 178 gives 180-178=2, which is
// at most 3, so the pointer is over a divider.
void CGridCtrl::OnMouseMove(UINT flags, CPoint p)
{
    CRect client;
    GetGridClientRect(&client);

    if (!(flags & MK_LBUTTON)) {
        if (!client.PtInRect(p) && m_nMouseMode != MOUSE_DRAGGING)
            return;
        const int oldMode = m_nMouseMode;
        int mode = MOUSE_NOTHING;
        if (m_bAllowColumnResize && p.y >= client.top && p.y < client.top + GetFixedRowHeight()) {
            const CGridCellId cell = GetCellFromPt(p, TRUE);
            CPoint origin;
            if (IsValidCell(cell) && GetCellOrigin(cell.row, cell.col, &origin)) {
                const int left = origin.x;
                if ((p.x - left <= kResizeCaptureRange && cell.col != 0) ||
                    (left + GetColumnWidth(cell.col) - p.x <= kResizeCaptureRange))
                    mode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && p.x >= client.left && p.x < client.left + GetFixedColumnWidth()) {
            const CGridCellId cell = GetCellFromPt(p, TRUE);
            CPoint origin;
            if (IsValidCell(cell) && GetCellOrigin(cell.row, cell.col, &origin)) {
                const int top = origin.y;
                if ((p.y - top <= kResizeCaptureRange && cell.row != 0) ||
                    (top + GetRowHeight(cell.row) - p.y <= kResizeCaptureRange))
                    mode = MOUSE_OVER_ROW_DIVIDE;
            }
        }
        // During an OLE drag the computed mode is discarded, so the drag state survives the moves.
        if (oldMode == MOUSE_DRAGGING)
            return;
        m_nMouseMode = mode;
        // The cursor is set only when the mode changes; OnSetCursor keeps it the rest of the time.
        if (mode == MOUSE_OVER_COL_DIVIDE && oldMode != mode)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        else if (mode == MOUSE_OVER_ROW_DIVIDE && oldMode != mode)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        else if (mode == MOUSE_NOTHING && oldMode != MOUSE_NOTHING)
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        m_lastMousePoint = p;
        return;
    }

    // A press that hit no cell makes button-down moves do nothing but track the point.
    if (!IsValidCell(m_leftClickDownCell)) {
        m_lastMousePoint = p;
        return;
    }
    switch (m_nMouseMode) {
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
        // The selection follows the pointer, and the focus follows it only over non-fixed cells.
        const CGridCellId cell = GetCellFromPt(p, TRUE);
        if (IsValidCell(cell)) {
            OnSelecting(cell);
            if (!IsCellFixed(cell.row, cell.col))
                SetFocusCell(cell);
        }
        break;
    }
    // Each move erases the line at the last point and draws one at the new point.
    case MOUSE_SIZING_ROW:
        InvertDividerLine(m_lastMousePoint.y, false);
        InvertDividerLine(p.y, false);
        break;
    case MOUSE_SIZING_COL:
        InvertDividerLine(m_lastMousePoint.x, true);
        InvertDividerLine(p.x, true);
        break;
    // A move with the button down on a selected cell turns a pending drag into an OLE drag.
    case MOUSE_PREPARE_DRAG:
        OnBeginDrag();
        break;
    default:
        break;
    }
    m_lastMousePoint = p;
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint p)
{
    // The focus owner is read before SetFocus. This way, a click that first focuses the grid
    // selects cells instead of starting a drag.
    HWND hadFocus = ::GetFocus();
    SetFocus();
    m_leftClickDownPoint = p;
    m_leftClickDownCell = GetCellFromPt(p, TRUE);
    if (!IsValidCell(m_leftClickDownCell))
        return;

    // A Shift-click stretches the selection from the current focus cell; a plain click starts it
    // at the clicked cell.
    m_selectionStartCell = (flags & MK_SHIFT) ? m_idCurrentCell : m_leftClickDownCell;

    // A click on the focus cell only prepares an edit; the edit starts on button-up if the mouse
    // mode is unchanged.
    if (m_leftClickDownCell == m_idCurrentCell) {
        m_nMouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    // Clearing the focus first makes the next call see both row and column as changed, so all
    // headings are redrawn. The max calls move a heading click onto the first non-fixed row or
    // column, so clicking (0,4) with one fixed row focuses (1,4).
    SetFocusCell(-1, -1);
    SetFocusCell(std::max(m_leftClickDownCell.row, m_nFixedRows), std::max(m_leftClickDownCell.col, m_nFixedCols));

    if (m_bAllowDragAndDrop && hadFocus == m_hWnd &&
        (GetCellState(m_leftClickDownCell.row, m_leftClickDownCell.col) & GVIS_SELECTED)) {
        m_nMouseMode = MOUSE_PREPARE_DRAG;
        return;
    }

    // Capture makes the moves and the release outside the window still reach the grid.
    SetCapture();
    // The over-divider mode is left by the last OnMouseMove. A press near the cell's left edge
    // resizes the column before it. The pointer is then clipped from that column's left edge to
    // the client's right edge.
    if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_nMouseMode = MOUSE_SIZING_COL;
        CPoint origin;
        GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin);
        if (p.x - origin.x <= kResizeCaptureRange && m_leftClickDownCell.col > 0) {
            --m_leftClickDownCell.col;
            GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin);
        }
        InvertDividerLine(p.x, true);
        CRect client, confine;
        GetGridClientRect(&client);
        confine.SetRect(origin.x, client.top, client.right, client.bottom);
        ClientToScreen(&confine);
        ::ClipCursor(&confine);
    } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_nMouseMode = MOUSE_SIZING_ROW;
        CPoint origin;
        GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin);
        if (p.y - origin.y <= kResizeCaptureRange && m_leftClickDownCell.row > 0) {
            --m_leftClickDownCell.row;
            GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin);
        }
        InvertDividerLine(p.y, false);
        CRect client, confine;
        GetGridClientRect(&client);
        confine.SetRect(client.left, origin.y, client.right, client.bottom);
        ClientToScreen(&confine);
        ::ClipCursor(&confine);
    } else {
        // A plain click drops the kept blocks. A Ctrl-click saves the whole current selection, so
        // SetSelectedRangeKeeping adds the new block to it. Heading clicks go to the overridable
        // handlers, and the auto-scroll timer starts for any selection press.
        m_previousSelection.clear();
        if (flags & MK_CONTROL)
            m_previousSelection = m_selectedCells;
        if (m_leftClickDownCell.row < m_nFixedRows) {
            OnFixedRowClick(m_leftClickDownCell);
        } else if (m_leftClickDownCell.col < m_nFixedCols) {
            OnFixedColumnClick(m_leftClickDownCell);
        } else {
            m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_leftClickDownCell);
        }
        m_nTimerId = SetTimer(kAutoScrollTimer, kAutoScrollInterval);
    }
    m_lastMousePoint = p;
}

void CGridCtrl::OnLButtonUp(UINT flags, CPoint p)
{
    // The cursor clip is always released; the capture and timer are released only if the grid
    // holds the capture.
    CWnd::OnLButtonUp(flags, p);
    ::ClipCursor(nullptr);
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        if (m_nTimerId) {
            KillTimer(m_nTimerId);
            m_nTimerId = 0;
        }
    }

    switch (m_nMouseMode) {
    case MOUSE_PREPARE_EDIT:
    case MOUSE_SELECT_CELLS:
        // A block of one cell is a click on it; the focus the auto-scroll
        // moved away from the selection is no cell the user clicked.
        if (m_nMouseMode == MOUSE_PREPARE_EDIT ||
            (GetSelectedCount() == 1 && (GetCellState(m_idCurrentCell.row, m_idCurrentCell.col) & GVIS_SELECTED))) {
            const CGridCellItem* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
            // A check-box cell is toggled instead of being edited.
            if (cell && cell->checkKind != 0)
                ToggleCheck(m_idCurrentCell.row, m_idCurrentCell.col);
            else if (IsValidCell(m_idCurrentCell))
                OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        }
        break;
    // Releasing on a selected cell without dragging clears the selection and the focus.
    case MOUSE_PREPARE_DRAG:
        ResetSelectedRange();
        break;
    // The new width is the release x minus the column's left edge, never below 0. For example, an
    // origin of 100 and a release at 160 give 60. Nothing changes when the pointer is back at the
    // press point.
    case MOUSE_SIZING_COL: {
        InvertDividerLine(m_lastMousePoint.x, true);
        if (p != m_leftClickDownPoint) {
            CPoint origin;
            if (GetCellOrigin(m_leftClickDownCell.row, m_leftClickDownCell.col, &origin))
                SetColumnWidth(m_leftClickDownCell.col, std::max<int>(0, p.x - origin.x));
            ResetScrollBars();
            Refresh();
        }
        break;
    }
    case MOUSE_SIZING_ROW: {
        InvertDividerLine(m_lastMousePoint.y, false);
        if (p != m_leftClickDownPoint) {
            CPoint origin;
            // The row's top is read in column 0, since only the row matters for the height.
            if (GetCellOrigin(m_leftClickDownCell.row, 0, &origin))
                SetRowHeight(m_leftClickDownCell.row, std::max<int>(0, p.y - origin.y));
            ResetScrollBars();
            Refresh();
        }
        break;
    }
    default:
        break;
    }
    // The mode is reset after every release. If the press hit a cell, the owner gets a WM_COMMAND
    // with code 0, the grid's id and its handle.
    m_nMouseMode = MOUSE_NOTHING;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (IsValidCell(m_leftClickDownCell))
        if (CWnd* owner = GetOwner())
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

// A double click on a divider fits the column or row before it to its contents, using the same
// left or top edge rule as a resize. On a non-fixed cell it toggles or edits the focus cell. In
// list mode, it edits a row heading.
void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint p)
{
    CRect client;
    GetGridClientRect(&client);
    if (client.PtInRect(p)) {
        const CGridCellId cell = GetCellFromPt(p, TRUE);
        if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE && IsValidCell(cell)) {
            int col = cell.col;
            CPoint origin;
            if (GetCellOrigin(cell.row, col, &origin) && p.x - origin.x <= kResizeCaptureRange && col > 0)
                --col;
            AutoSizeColumn(col);
            Refresh();
        } else if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE && IsValidCell(cell)) {
            int row = cell.row;
            CPoint origin;
            if (GetCellOrigin(row, cell.col, &origin) && p.y - origin.y <= kResizeCaptureRange && row > 0)
                --row;
            AutoSizeRow(row);
            Refresh();
        } else if (m_nMouseMode == MOUSE_NOTHING) {
            if (IsValidCell(m_leftClickDownCell) && !IsCellFixed(m_leftClickDownCell.row, m_leftClickDownCell.col)) {
                const CGridCellItem* focus = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
                if (focus && focus->checkKind != 0)
                    ToggleCheck(m_idCurrentCell.row, m_idCurrentCell.col);
                else if (IsValidCell(m_idCurrentCell))
                    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
            } else if (m_bListMode && IsValidCell(m_leftClickDownCell) &&
                       m_leftClickDownCell.row >= m_nFixedRows && m_leftClickDownCell.col < m_nFixedCols) {
                OnEditCell(m_leftClickDownCell.row, m_leftClickDownCell.col, VK_LBUTTON);
            }
        }
    }
    CWnd::OnLButtonDblClk(flags, p);
}

// Outside list mode, a column heading selects its columns and the corner cell selects all. In list
// mode, the click sorts: the same column flips the direction, and a new column starts ascending.
void CGridCtrl::OnFixedRowClick(CGridCellId& cell)
{
    if (!m_bListMode) {
        m_nMouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
        return;
    }
    if (!m_bSortOnClick)
        return;
    CWaitCursor wait;
    if (cell.col == m_nSortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_bAscending = TRUE;
        m_nSortColumn = cell.col;
    }
    SortTextItems(m_nSortColumn, m_bAscending);
    Refresh();
}

// A row heading selects whole rows, and the corner cell selects all.
void CGridCtrl::OnFixedColumnClick(CGridCellId& cell)
{
    m_nMouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

BOOL CGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Only client-area hits on the grid itself are handled here; the rest get the default cursor.
    if (hitTest != HTCLIENT || wnd == nullptr || wnd->GetSafeHwnd() != m_hWnd)
        return CWnd::OnSetCursor(wnd, hitTest, message);
    switch (m_nMouseMode) {
    case MOUSE_OVER_ROW_DIVIDE:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        break;
    case MOUSE_OVER_COL_DIVIDE:
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        break;
    case MOUSE_DRAGGING:
        break;
    // Shows an I-beam over non-fixed cells without GVIS_READONLY, and an arrow elsewhere.
    default: {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        const CGridCellId cell = GetCellFromPt(p, TRUE);
        const bool text = IsValidCell(cell) && !IsCellFixed(cell.row, cell.col) &&
                          !(GetCellState(cell.row, cell.col) & GVIS_READONLY);
        ::SetCursor(::LoadCursor(nullptr, text ? IDC_IBEAM : IDC_ARROW));
        break;
    }
    }
    return TRUE;
}

// Runs on each tick while a selecting press is held. A pointer below the client area or inside the
// heading band sends an arrow key, which scrolls and moves the focus, then grows the block. The
// vertical and horizontal checks are independent, so a corner scrolls both ways.
void CGridCtrl::OnTimer(UINT_PTR id)
{
    if (id != kAutoScrollTimer)
        return;
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetGridClientRect(&client);
    const CPoint original = p;

    // The keys scroll and move the focus; the block grows to the cell at the
    // edge the pointer went past.
    if (p.y >= client.bottom) {
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetEdgeCell(p));
    } else if (p.y < GetFixedRowHeight()) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        p.y = GetFixedRowHeight() + 1;
        OnSelecting(GetEdgeCell(p));
    }
    p = original;
    if (p.x >= client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetEdgeCell(p));
    } else if (p.x < GetFixedColumnWidth()) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        p.x = GetFixedColumnWidth() + 1;
        OnSelecting(GetEdgeCell(p));
    }
}

// Clamps the point into the visible non-fixed cells' rectangle; the max calls keep the bounds
// ordered when that rectangle is empty.
CGridCellId CGridCtrl::GetEdgeCell(CPoint p) const
{
    // The client's own right and bottom edges lie outside it, and the cells
    // may end before them: the point is pulled onto the last cell shown.
    CRect shown;
    GetVisibleNonFixedCellRange(&shown);
    p.x = std::clamp<long>(p.x, shown.left, std::max(shown.left, shown.right - 1));
    p.y = std::clamp<long>(p.y, shown.top, std::max(shown.top, shown.bottom - 1));
    return GetCellFromPt(p, TRUE);
}

void CGridCtrl::OnCaptureChanged(CWnd* wnd)
{
    // When the capture goes to another window, auto-scroll stops and any drag mode ends.
    if (wnd == nullptr || wnd->GetSafeHwnd() != m_hWnd) {
        if (m_nTimerId) {
            KillTimer(m_nTimerId);
            m_nTimerId = 0;
        }
        if (m_nMouseMode == MOUSE_DRAGGING)
            m_nMouseMode = MOUSE_NOTHING;
    }
}

// ---- sorting -----------------------------------------------------------------------------------------

void CGridCtrl::SwapRows(int a, int b)
{
    // Cells and row heights move together, so each row keeps its own height.
    std::swap(m_rows[a], m_rows[b]);
    std::swap(m_rowHeights[a], m_rowHeights[b]);
}

// Sorts rows lo to hi by a column's text with a recursive partition, using strcmp byte order. The
// pivot text is copied because rows move during the pass. Descending order swaps the comparison's
// arguments, and rows whose texts are equal are not swapped.
void CGridCtrl::SortRows(int col, BOOL ascending, int lo, int hi)
{
    if (lo >= hi)
        return;
    const CString pivot = GetCellText((lo + hi) / 2, col);
    auto less = [&](const CString& a, const CString& b) { return strcmp(a, b) < 0; };
    int i = lo, j = hi;
    while (i <= j) {
        if (ascending) {
            while (i < hi && less(GetCellText(i, col), pivot))
                ++i;
            while (j > lo && less(pivot, GetCellText(j, col)))
                --j;
        } else {
            while (i < hi && less(pivot, GetCellText(i, col)))
                ++i;
            while (j > lo && less(GetCellText(j, col), pivot))
                --j;
        }
        if (i <= j) {
            if (GetCellText(i, col) != GetCellText(j, col))
                SwapRows(i, j);
            ++i;
            --j;
        }
    }
    if (lo < j)
        SortRows(col, ascending, lo, j);
    if (i < hi)
        SortRows(col, ascending, i, hi);
}

// Only non-fixed rows are sorted. The selection and focus are cleared first, because their ids
// would point at rows that have moved. The caller does the repaint.
BOOL CGridCtrl::SortTextItems(int col, BOOL ascending)
{
    if (col < 0 || col >= m_nCols)
        return FALSE;
    ResetSelectedRange();
    SortRows(col, ascending, m_nFixedRows, m_nRows - 1);
    return TRUE;
}
