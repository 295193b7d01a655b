/*
 * Implements the text box tool and its contour-label subclass. The text is laid out at the anchor
 * through a client DC of a window, and that layout is turned into a rotated four-corner world
 * outline that picking and rectangle crossing rely on. GetCursorAt is the single hit test;
 * PickGrip turns its cursor into a grip. The leader from anchor to control point 1 only takes part
 * where LeaderShown holds: a text with placeholders whose leader is on, or which is being edited.
 * SetText keeps the raw text and its template parse in step, and the template decides whether a
 * box is a data label.
 */
#include "tools/ToolTextBox.h"

#include <algorithm>
#include <cmath>
#include "framework/DC.h"
#include "framework/Wnd.h"
#include "geometry/CursorIds.h"
#include "geometry/Geometry.h"
#include "geometry/LineClipper.h"
#include "geometry/ViewContext.h"

IMPLEMENT_DYNAMIC(CToolTextBox, CMeasure)
IMPLEMENT_DYNAMIC(CToolContourLabels, CToolTextBox)

namespace {
// Passed to the text style as the reference corner for both layout and drawing, so the anchor is
// the text's top-left corner.
constexpr int kAnchorTopLeft = 5;

// Tests segment a-b against a world window given as top, left, bottom, right by clipping it with
// CLineClipper; callers read true as a crossing, for both the leader and the outline edges.
bool SegmentCrosses(const CVector2D& a, const CVector2D& b, double top, double left, double bottom, double right)
{
    CLineClipper clipper;
    clipper.SetWindow(top, left, bottom, right);
    clipper.SetSegmentPoints(a, b);
    return clipper.Clip();
}
} // namespace

// A text box starts filled, framed, with a head arrow and font and fill choices. Its end point is
// not directly editable, and line weight is not offered.
CToolTextBox::CToolTextBox()
{
    SetKind(TOOL_TYPE_TEXT_BOX, "TextBox");
    m_bFilled = true;
    m_crFill = 0xFFFFFF;
    m_bExteriorLine = true;
    m_bArrowAtHead = true;
    m_bCanFont = true;
    m_bCanFill = true;
    m_bCanLineWeight = false;
    m_bEndEditable = false;
    SetContextMenu(6002, 16);
}

void CToolTextBox::SetText(const CString& text)
{
    // Both fields must change together: GetDisplayText reads m_strText, while HasPlaceholders, and
    // so LeaderShown, read the template.
    m_strText = text;
    m_template.SetTemplate(text);
}

void CToolTextBox::ApplyCommonStyle(const CToolCommonStyle& s)
{
    // The head arrow of the leader, drawn with the data label's pointer.
    m_bArrowAtHead = s.arrowAtHead;
    ApplyOutlineAndFill(s);
    // Going through SetText re-parses the template, so a style's text can turn a plain box into a
    // data label or back.
    SetText(s.text);
    SetFontFrom(s.fontSize, s.fontWeight, s.fontItalic, s.fontName);
}

void CToolTextBox::ApplyDimensionText(int rotation, int, int, int exteriorLine)
{
    // Only the rotation and the leader flag are taken; the two middle arguments are ignored.
    SetRotationDegreesCcw(rotation);
    // Whether the leader is shown, as written.
    m_bExteriorLine = exteriorLine > 0;
}

bool CToolTextBox::QueryOption(CPickRequest*, CViewContext*, int code)
{
    // True for exactly codes 111 and 112 and false for every other, without asking the base class.
    return code == 111 || code == 112;
}

// ---- layout and outline -------------------------------------------------------------------

bool CToolTextBox::LayoutOnWindow(CViewContext* pView, CWnd* pWnd, int escapement, CRect& rect)
{
    // Measuring needs a live window to make a client DC from; without one no rectangle is
    // produced, and callers treat the text as unmeasurable.
    if (pView == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    CClientDC dc(pWnd);
    if (dc.GetSafeHdc() == nullptr)
        return false;
    const CVector2D anchor = GetStartPoint();
    if (m_textStyle.LayoutText(&dc, pView, GetDisplayText(), anchor.x, anchor.y, escapement, rect, kAnchorTopLeft))
        return true;
    // Too small to read: an empty box at the anchor.
    const CPoint p = pView->WorldToDevice(anchor);
    rect = CRect(p, p);
    // Returning true here makes GetTextOutline give four equal corners and GetDeviceRect inflate
    // by zero, so bounds collapse onto the anchor instead of failing.
    return true;
}

bool CToolTextBox::GetTextOutline(CViewContext* pView, CVectorArray& outline)
{
    outline.RemoveAll();
    if (pView == nullptr || pView->GetOwnerView() == nullptr)
        return false;
    CRect r;
    // Rotation is held in whole degrees but the layout takes tenths, so 30 degrees becomes an
    // escapement of 300.
    if (!LayoutOnWindow(pView, pView->GetOwnerView(), m_nRotation * 10, r))
        return false;
    const CVector2D anchor = GetStartPoint();
    // Corners run top-left, bottom-left, bottom-right, top-right, so consecutive entries are edges
    // and CrossesRect can walk them cyclically.
    const CPoint corners[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}};
    for (const CPoint& c : corners) {
        CVector2D w = pView->DeviceToWorld(c);
        // Turned about the anchor, not the box centre, to match text drawn from the anchor.
        if (m_nRotation != 0)
            ::RotatePoint(w, m_nRotation, anchor.x, anchor.y, false);
        outline.Add(w);
    }
    return true;
}

// ---- picking ------------------------------------------------------------------------------

int CToolTextBox::GetCursorAt(CViewContext* pView, POINT p)
{
    if (pView == nullptr)
        return kCursorArrow;
    const CVector2D anchor = GetStartPoint(), tip = GetEndPoint();
    // The tip is tested before the anchor, so when the two coincide a data label shows the resize
    // cursor.
    if (HasPlaceholders() && pView->IsNearDevicePoint(tip, p.x, p.y))
        return kCursorSizeNESW;
    if (pView->IsNearDevicePoint(anchor, p.x, p.y))
        return kCursorSizeAll;
    if (LeaderShown()) {
        // The leader counts as hit when the segment crosses the view's pick rectangle around the
        // cursor.
        const CViewContext::WorldRect box = pView->GetPickRect(p.x, p.y);
        if (SegmentCrosses(anchor, tip, box.top, box.left, box.bottom, box.right))
            return kCursorSizeAll;
    }
    CVectorArray outline;
    // Last, the cursor's world point is tested against the rotated outline; with no measurable
    // layout the text body cannot be hit.
    if (GetTextOutline(pView, outline)) {
        const CVector2D w = pView->DeviceToWorld(p);
        if (PointInPolygonPts(w.x, w.y, (int)outline.GetSize(), outline.GetData(), 1))
            return kCursorSizeAll;
    }
    return kCursorArrow;
}

bool CToolTextBox::PickGrip(CViewContext* pView, POINT p)
{
    switch (GetCursorAt(pView, p)) {
    case kCursorSizeAll:
        // A data label's text moves alone; its arrow point stays.
        m_nGrip = HasPlaceholders() ? 0 : kWholeEntityGrip;
        return true;
    case kCursorSizeNESW:
        // Only a data label reaches this case, because GetCursorAt gives kCursorSizeNESW only with
        // placeholders; grip 1 is then dragged.
        m_nGrip = 1;
        return true;
    default:
        return false;
    }
}

bool CToolTextBox::CrossesRect(double top, double left, double bottom, double right, CViewContext* pView, CWnd*)
{
    // The leader is tried first, then each outline edge, then containment of the rectangle's
    // centre.
    if (LeaderShown() && SegmentCrosses(GetStartPoint(), GetEndPoint(), top, left, bottom, right))
        return true;
    if (pView == nullptr)
        return false;
    CVectorArray outline;
    // Without a measurable layout only the leader can be hit.
    if (!GetTextOutline(pView, outline) || outline.GetSize() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (SegmentCrosses(outline[i], outline[(i + 1) % 4], top, left, bottom, right))
            return true;
    // A rectangle wholly inside the text box picks it too.
    const CVector2D centre((left + right) / 2, (top + bottom) / 2);
    return PointInPolygonPts(centre.x, centre.y, 4, outline.GetData(), 1);
}

void CToolTextBox::GetDeviceRect(CRect& out, CViewContext* pView, CWnd* pWnd)
{
    if (pView == nullptr) {
        CPolyLine::GetDeviceRect(out, pView, pWnd);
        return;
    }
    // Layout is measured at fixed size; the previous setting is restored at the end so later
    // callers see the view unchanged.
    const bool oldFixed = pView->SetFixedSize(true);
    const CPoint anchor = pView->WorldToDevice(GetStartPoint());
    out = CRect(anchor, anchor);
    CRect text;
    if (LayoutOnWindow(pView, pWnd, 0, text)) {
        // Width plus height on every side covers the text at any rotation about the anchor, since
        // the box's diagonal is never longer than that sum: a 40 by 10 box grows the anchor point
        // by 50 each way.
        const int grow = text.Width() + text.Height();
        out.InflateRect(grow, grow);
    }
    if (LeaderShown()) {
        CRect line;
        // The leader's extent is the base class's rectangle, merged into the text's.
        CPolyLine::GetDeviceRect(line, pView, pWnd);
        out.UnionRect(&out, &line);
    }
    pView->SetFixedSize(oldFixed);
}

// ---- drawing ------------------------------------------------------------------------------

void CToolTextBox::Draw(CDC* pDC, CViewContext* pView)
{
    if (!IsShownIn(pView))
        return;
    const COLORREF colour = CurrentLineColour();
    ApplyLabelBoxStyle();
    const CVector2D anchor = GetStartPoint(), point = GetEndPoint();
    if (LeaderShown()) {
        // A transparent background leaves the gaps of a non-solid pen showing what lies beneath;
        // the old mode is restored after the segment.
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        CPen pen;
        // If the pen cannot be created the leader line is skipped, but the arrow head and grip
        // still draw.
        if (pen.CreatePen(m_nPenStyle, pView->PrinterLineWidth(pDC, m_nLineWeight), pView->GetDisplayColour(colour))) {
            CPen* pOld = pDC->SelectObject(&pen);
            pView->DrawSegment(pDC, anchor, point);
            if (pOld)
                pDC->SelectObject(pOld);
        }
        pDC->SetBkMode(oldMode);
        CVector2D tip = point;
        const double length = anchor.DistanceTo(point);
        if (IsEditing() && length > 0) {
            // Back off so the grip square does not hide the head.
            const double back = std::min(0.3 * pView->GetPickRadius(), length) / length;
            tip = CVector2D(point.x + (anchor.x - point.x) * back, point.y + (anchor.y - point.y) * back);
        }
        // While editing, the head is drawn even with m_bArrowAtHead off, so the tip stays visible.
        if (m_bArrowAtHead || IsEditing()) {
            m_textStyle.SetPixelSize(pDC, 1.0, 1.0, 1.0);
            m_textStyle.DrawArrowHeadTowards(pDC, tip, anchor, pView, colour);
        }
        if (IsEditing()) {
            const CPoint p = pView->WorldToDevice(point);
            DrawSquareMarker(pDC, p.x, p.y, 3);
        }
    }
    const bool oldFixed = pView->SetFixedSize(true);
    const bool oldHatch = m_textStyle.GetHatch();
    // A selected box is drawn hatched; the flag is saved and restored so selection never changes
    // the stored style.
    if (IsInSet(SET_SELECTION))
        m_textStyle.SetHatch(true);
    m_textStyle.DrawText(pDC, pView, GetDisplayText(), anchor.x, anchor.y, m_nRotation * 10, m_crText, m_crFill,
                         kAnchorTopLeft);
    m_textStyle.SetHatch(oldHatch);
    pView->SetFixedSize(oldFixed);
    if (IsEditing()) {
        // The anchor grip is drawn after the text so the box's fill does not cover it.
        const CPoint p = pView->WorldToDevice(anchor);
        DrawSquareMarker(pDC, p.x, p.y, 3);
    }
}

// ---- contour labels -----------------------------------------------------------------------

CToolContourLabels::CToolContourLabels()
{
    SetKind(TOOL_TYPE_CONTOUR_LABELS, "ContourLabels");
    // The anchor of a contour label cannot be dragged as an edit point.
    m_bStartEditable = false;
}
