/*
 * The rectangle tool and the circle or ellipse tool built on it. The box is stored as four
 * vertices: 0 is the start corner and 2 the end corner, and 1 and 3 are rebuilt from them whenever
 * either one is set. While Shift is held the drawn end corner is squared by GetConstrainedCorner,
 * and OnPlaced writes that square back into the vertices. Eight handles (corners and edge
 * midpoints) drive the cursor, picking and DragGrip. A hit goes to a handle first, then to the
 * outline crossing the pick box, then to the interior when there is a fill or hatch. The circle
 * replaces the inside and crossing tests with ellipse geometry and draws an ellipse or an arc in
 * the same box.
 */
#include "tools/ToolRectangle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "framework/Rect.h"
#include "geometry/Constants.h"
#include "geometry/CursorIds.h"
#include "geometry/LineClipper.h"
#include "geometry/ViewContext.h"

IMPLEMENT_DYNAMIC(CToolRectangle, CMeasure)
IMPLEMENT_DYNAMIC(CToolCircle, CToolRectangle)

namespace {


// Zero counts as positive, so a drag with no width still squares to the right: dx = 0, dy = -5
// gives the corner (a.x + 5, a.y - 5).
double SignOf(double v) { return v < 0 ? -1.0 : 1.0; }

} // namespace

CToolRectangle::CToolRectangle()
{
    SetKind(TOOL_TYPE_RECTANGLE, "Rectangle");
    m_bCanFill = true;
    m_bCanHatch = true;
    m_bCanArrow = false;
    m_bShape = true;
    // A unit square gives the four vertices that SetStartPoint and SetEndPoint index into.
    RemoveAllVertices();
    AddPoint(0, 0);
    AddPoint(1, 0);
    AddPoint(1, 1);
    AddPoint(0, 1);
}

// ---- corners ----------------------------------------------------------------------------------

void CToolRectangle::SetStartPoint(const CVector2D& a)
{
    // The end corner is read before anything is written. Vertex 2 stays as it is, and 1 becomes
    // (a.x, c.y) and 3 becomes (c.x, a.y).
    const CVector2D c = GetVertexPoint(2);
    SetVertexPoint(0, a.x, a.y);
    SetVertexPoint(1, a.x, c.y);
    SetVertexPoint(3, c.x, a.y);
}

void CToolRectangle::SetEndPoint(const CVector2D& c)
{
    const CVector2D a = GetVertexPoint(0);
    SetVertexPoint(2, c.x, c.y);
    SetVertexPoint(1, a.x, c.y);
    SetVertexPoint(3, c.x, a.y);
}

CVector2D CToolRectangle::GetStartPoint() const { return GetVertexPoint(0); }

CVector2D CToolRectangle::GetEndPoint() const { return GetVertexPoint(2); }

CVector2D CToolRectangle::GetConstrainedCorner() const
{
    const CVector2D a = GetStartPoint(), c = GetEndPoint();
    // Without Shift the stored end corner is used as it stands.
    if (!m_bShiftHeld)
        return c;
    const double dx = c.x - a.x, dy = c.y - a.y;
    // The longer span is used on both axes, each keeping its own sign: start (0,0) and end (3,-7)
    // give d = 7 and the corner (7,-7).
    const double d = std::max(std::fabs(dx), std::fabs(dy));
    return CVector2D(a.x + SignOf(dx) * d, a.y + SignOf(dy) * d);
}

void CToolRectangle::OnPlaced()
{
    // The squared corner becomes the stored one, and the flags are cleared so later edits are not
    // squared again.
    SetEndPoint(GetConstrainedCorner());
    m_bShiftHeld = false;
    m_bIsCircle = false;
}

CVector2D CToolRectangle::GetHandle(int i) const
{
    // The handles follow the constrained corner, so they match the box as drawn.
    const CVector2D a = GetStartPoint(), c = GetConstrainedCorner();
    const double mx = (a.x + c.x) / 2, my = (a.y + c.y) / 2;
    // Handles go around the box: 0 start corner, 1 midpoint of the start edge, 2 corner (c.x,
    // a.y), 3 midpoint of the far side, 4 end corner, 5 midpoint of the end edge, 6 corner (a.x,
    // c.y), 7 midpoint of the start side. Any other index gives a point at DBL_MAX.
    switch (i) {
    case 0: return a;
    case 1: return CVector2D(mx, a.y);
    case 2: return CVector2D(c.x, a.y);
    case 3: return CVector2D(c.x, my);
    case 4: return c;
    case 5: return CVector2D(mx, c.y);
    case 6: return CVector2D(a.x, c.y);
    case 7: return CVector2D(a.x, my);
    default: return CVector2D(DBL_MAX, DBL_MAX);
    }
}

// ---- handles and dragging ------------------------------------------------------------------

unsigned CToolRectangle::HandlesAt(CViewContext* pView, POINT p) const
{
    // Bit i is set for each handle near p; several bits can be set when the box is small on
    // screen.
    unsigned hits = 0;
    for (int i = 0; i < 8; ++i)
        if (pView->IsNearDevicePoint(GetHandle(i), p.x, p.y))
            hits |= 1u << i;
    return hits;
}

void CToolRectangle::SetEditing(bool b)
{
    // Leaving edit mode clears the active handle, so a later drag cannot resize the box by a stale
    // handle.
    if (!b)
        m_nActiveHandle = -1;
    CMeasure::SetEditing(b);
}

int CToolRectangle::GetCursorAt(CViewContext* pView, POINT p)
{
    if (pView == nullptr)
        return kCursorArrow;
    const CVector2D a = GetStartPoint(), c = GetEndPoint();
    // When exactly one axis runs backwards from start to end, the two diagonal cursors swap.
    const bool flipped = (c.y < a.y) != (c.x < a.x);
    const unsigned hits = HandlesAt(pView, p);
    // Handles are grouped by the cursor they would show: 1 and 5 vertical, 3 and 7 horizontal, 0
    // and 4 one diagonal, 2 and 6 the other. Hits in more than one group mean the handles overlap,
    // and the move cursor is shown.
    const unsigned ns = hits & (1u << 1 | 1u << 5), we = hits & (1u << 3 | 1u << 7);
    const unsigned main = hits & (1u << 0 | 1u << 4), cross = hits & (1u << 2 | 1u << 6);
    const int groups = (ns ? 1 : 0) + (we ? 1 : 0) + (main ? 1 : 0) + (cross ? 1 : 0);
    if (groups > 1)
        return kCursorSizeAll;
    if (ns)
        return kCursorSizeNS;
    if (we)
        return kCursorSizeWE;
    if (main)
        return flipped ? kCursorSizeNWSE : kCursorSizeNESW;
    if (cross)
        return flipped ? kCursorSizeNESW : kCursorSizeNWSE;
    // Near the outline the move cursor is shown; inside counts only with a fill or hatch.
    const CViewContext::WorldRect box = pView->GetPickRect(p.x, p.y);
    if (OutlineCrosses(box.top, box.left, box.bottom, box.right))
        return kCursorSizeAll;
    const CVector2D w = pView->DeviceToWorld(p);
    if (HasInterior() && ContainsPoint(w.x, w.y, true))
        return kCursorSizeAll;
    return kCursorArrow;
}

bool CToolRectangle::PickGrip(CViewContext* pView, POINT p)
{
    if (pView == nullptr)
        return false;
    const unsigned hits = HandlesAt(pView, p);
    int count = 0, handle = -1;
    for (int i = 0; i < 8; ++i)
        if (hits & (1u << i)) {
            ++count;
            if (handle < 0)
                handle = i;
        }
    // A single handle under the point resizes by that handle, and m_nGrip takes the same index.
    if (count == 1) {
        m_nActiveHandle = handle;
        m_nGrip = handle;
        return true;
    }
    // Overlapping handles pick the whole box, as the outline or a filled interior does.
    bool whole = count > 1;
    if (!whole) {
        const CViewContext::WorldRect box = pView->GetPickRect(p.x, p.y);
        whole = OutlineCrosses(box.top, box.left, box.bottom, box.right);
        const CVector2D w = pView->DeviceToWorld(p);
        whole = whole || (HasInterior() && ContainsPoint(w.x, w.y, true));
    }
    if (!whole)
        return false;
    // With no active handle, DragGrip takes its whole-box branch.
    m_nActiveHandle = -1;
    m_nGrip = kWholeEntityGrip;
    return true;
}

void CToolRectangle::DragGrip(double x, double y)
{
    const CVector2D a = GetStartPoint(), c = GetEndPoint();
    // Each handle moves the stored start or end coordinate that lies on its edge or corner. The
    // mixed corners 2 and 6 set one axis of each: start (0,0) and end (10,5), dragging handle 2 to
    // (12,-1), give end (12,5) and start (0,-1).
    switch (m_nActiveHandle) {
    case 0: SetStartPoint(CVector2D(x, y)); break;
    case 1: SetStartPoint(CVector2D(a.x, y)); break;
    case 2:
        SetEndPoint(CVector2D(x, c.y));
        SetStartPoint(CVector2D(a.x, y));
        break;
    case 3: SetEndPoint(CVector2D(x, c.y)); break;
    case 4: SetEndPoint(CVector2D(x, y)); break;
    case 5: SetEndPoint(CVector2D(c.x, y)); break;
    case 6:
        SetStartPoint(CVector2D(x, a.y));
        SetEndPoint(CVector2D(c.x, y));
        break;
    case 7: SetStartPoint(CVector2D(x, a.y)); break;
    default:
        // The whole box follows the drag from where it started.
        RestoreVertices();
        // A reference point at DBL_MAX on either axis means no drag start was recorded, and the
        // box stays where it was restored.
        if (m_referencePoint.x != DBL_MAX && m_referencePoint.y != DBL_MAX)
            MoveBy(x - m_referencePoint.x, y - m_referencePoint.y);
        break;
    }
}

// ---- tests ----------------------------------------------------------------------------------

void CToolRectangle::GetDeviceRect(CRect& out, CViewContext* pView, CWnd* pWnd)
{
    // Without a view the base class gives the rectangle.
    if (pView == nullptr) {
        CMeasure::GetDeviceRect(out, pView, pWnd);
        return;
    }
    const CPoint a = pView->WorldToDevice(GetStartPoint());
    const CPoint c = pView->WorldToDevice(GetConstrainedCorner());
    // The corners are put in order, because the stored start can lie right of or below the end;
    // the result is then widened by 33 device pixels on every side.
    out = CRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
    out.InflateRect(33, 33);
}

bool CToolRectangle::ContainsPoint(double x, double y, bool)
{
    // A box with no fill or hatch has no inside. Otherwise the test is on closed intervals, so
    // points on the edges count.
    if (!HasInterior())
        return false;
    const CVector2D a = GetStartPoint(), c = GetConstrainedCorner();
    return x >= std::min(a.x, c.x) && x <= std::max(a.x, c.x) && y >= std::min(a.y, c.y) &&
           y <= std::max(a.y, c.y);
}

bool CToolRectangle::OutlineCrosses(double top, double left, double bottom, double right) const
{
    const CVector2D a = GetStartPoint(), c = GetConstrainedCorner();
    // The corners are listed around the box, so consecutive pairs are its four edges.
    const CVector2D corners[4] = {a, CVector2D(c.x, a.y), c, CVector2D(a.x, c.y)};
    CLineClipper clipper;
    clipper.SetWindow(top, left, bottom, right);
    for (int i = 0; i < 4; ++i) {
        clipper.SetSegmentPoints(corners[i], corners[(i + 1) % 4]);
        // Any part of an edge left inside the window means the outline crosses it.
        if (clipper.Clip())
            return true;
    }
    return false;
}

bool CToolRectangle::CrossesRect(double top, double left, double bottom, double right, CViewContext*, CWnd*)
{
    return OutlineCrosses(top, left, bottom, right);
}

// ---- drawing --------------------------------------------------------------------------------

void CToolRectangle::SelectStyle(CDC* pDC, CViewContext* pView, CPen& pen, CBrush& brush, CGdiObject*& pOldPen,
                                 CGdiObject*& pOldBrush)
{
    pOldBrush = SelectInteriorBrush(pDC, pView, brush);
    // A pen is used only when the border is shown and CreatePen succeeds; otherwise the null pen
    // makes the shape fill without a border. The width is scaled for the DC through
    // PrinterLineWidth.
    if (m_bExteriorLine && pen.CreatePen(m_nPenStyle, pView->PrinterLineWidth(pDC, m_nLineWeight),
                                         pView->GetDisplayColour(CurrentLineColour())))
        pOldPen = pDC->SelectObject(&pen);
    else
        pOldPen = pDC->SelectStockObject(NULL_PEN);
}

void CToolRectangle::DrawHandles(CDC* pDC, CViewContext* pView)
{
    if (!IsEditing())
        return;
    for (int i = 0; i < 8; ++i) {
        const CPoint p = pView->WorldToDevice(GetHandle(i));
        DrawSquareMarker(pDC, p.x, p.y, 3);
    }
}

void CToolRectangle::Draw(CDC* pDC, CViewContext* pView)
{
    if (!IsShownIn(pView))
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CPen pen;
    CBrush brush;
    CGdiObject *pOldPen = nullptr, *pOldBrush = nullptr;
    SelectStyle(pDC, pView, pen, brush, pOldPen, pOldBrush);
    const CPoint a = pView->WorldToDevice(GetStartPoint());
    const CPoint c = pView->WorldToDevice(GetConstrainedCorner());
    // GDI's Rectangle and Ellipse leave out the right and bottom edges, so 1 is added to both:
    // corners at x 10 and 20 give 10 to 21, and column 20 is painted.
    DrawShape(pDC, pView, CRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x) + 1, std::max(a.y, c.y) + 1));
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SetBkMode(oldMode);
    // Handles come last so they are drawn over the shape.
    DrawHandles(pDC, pView);
}

// CToolCircle overrides this to draw into the same box.
void CToolRectangle::DrawShape(CDC* pDC, CViewContext*, const CRect& box) { pDC->Rectangle(&box); }

// ---- file values ------------------------------------------------------------------------------

void CToolRectangle::ApplyCommonStyle(const CToolCommonStyle& s)
{
    m_bHatched = s.hatched;
    SetHatchStyleIndex(s.hatchIndex);
    // Hatch settings are set first, then ApplyOutlineAndFill takes the outline and fill values.
    ApplyOutlineAndFill(s);
}

void CToolRectangle::ApplyDimensionText(int, int, int, int exteriorLine)
{
    // A positive value shows the border; zero or less hides it.
    m_bExteriorLine = exteriorLine > 0;
}

// ---- circle ---------------------------------------------------------------------------------

CToolCircle::CToolCircle()
{
    SetKind(TOOL_TYPE_CIRCLE, "Circle");
    // The arc options are the circle's: without them no arc could be drawn.
    m_bCanArc = true;
}

void CToolCircle::SetEditing(bool b)
{
    // For a circle, a real switch into or out of editing writes the squared corner into the stored
    // end point, so the handles and later drags work on the drawn shape.
    if (m_bIsCircle && b != IsEditing())
        SetEndPoint(GetConstrainedCorner());
    CToolRectangle::SetEditing(b);
}

bool CToolCircle::InEllipse(double x, double y) const
{
    const CVector2D p = GetStartPoint(), q = GetConstrainedCorner();
    // These are the half-axes of the box. With either one below the tiny threshold the ellipse is
    // flat, nothing is inside it, and the division below is avoided. For example, box (0,0)-(4,2)
    // gives a = 2, b = 1 and centre (2,1); the point (3,1) gives 1/4 ≤ 1, so it is inside.
    const double a = std::fabs(q.x - p.x) / 2, b = std::fabs(q.y - p.y) / 2;
    if (a < 1.1754944e-38 || b < 1.1754944e-38)
        return false;
    const double u = x - (p.x + q.x) / 2, v = y - (p.y + q.y) / 2;
    // The boundary itself counts as inside.
    return u * u / (a * a) + v * v / (b * b) <= 1.0;
}

bool CToolCircle::ContainsPoint(double x, double y, bool)
{
    return HasInterior() && InEllipse(x, y);
}

bool CToolCircle::CrossesRect(double top, double left, double bottom, double right, CViewContext*, CWnd*)
{
    // The pick box's four corners are tested against the ellipse; some in and some out means the
    // curve crosses the box.
    const double xs[2] = {left, right}, ys[2] = {top, bottom};
    int inside = 0;
    for (double x : xs)
        for (double y : ys)
            inside += InEllipse(x, y) ? 1 : 0;
    if (inside > 0 && inside < 4)
        return true;
    const CVector2D p = GetStartPoint(), q = GetConstrainedCorner();
    // Here the box is taken with top ≥ bottom, as the world y values are compared.
    auto inRegion = [&](const CVector2D& v) { return v.x >= left && v.x <= right && v.y >= bottom && v.y <= top; };
    // Both corners of the circle's box inside the pick box means the whole ellipse is enclosed.
    if (inRegion(p) && inRegion(q))
        return true;
    // With no box corner inside, the box can still cut the curve across one of its extreme points:
    // left and right at (minX, cy) or (maxX, cy), top and bottom at (cx, minY) or (cx, maxY).
    if (inside == 0) {
        const double cx = (p.x + q.x) / 2, cy = (p.y + q.y) / 2;
        const double minX = std::min(p.x, q.x), maxX = std::max(p.x, q.x);
        const double minY = std::min(p.y, q.y), maxY = std::max(p.y, q.y);
        if (bottom <= cy && cy <= top && ((left <= minX && minX <= right) || (left <= maxX && maxX <= right)))
            return true;
        if (left <= cx && cx <= right && ((bottom <= minY && minY <= top) || (bottom <= maxY && maxY <= top)))
            return true;
    }
    // While editing, the corner handles 0, 2, 4 and 6 inside the box also count, so the square's
    // markers can be picked.
    if (IsEditing())
        for (int i = 0; i < 8; i += 2)
            if (inRegion(GetHandle(i)))
                return true;
    return false;
}

void CToolCircle::DrawShape(CDC* pDC, CViewContext* pView, const CRect& box)
{
    if (!m_bIsArc) {
        pDC->Ellipse(&box);
        return;
    }
    // The arc runs between two rays from the centre, taken well outside the box.
    const CVector2D a = GetStartPoint(), c = GetConstrainedCorner();
    const CVector2D m((a.x + c.x) / 2, (a.y + c.y) / 2);
    // The radius is 1.2 times the larger centre-to-corner distance, so the ray points lie outside
    // the ellipse. GDI's Arc uses them only to set the direction of each end.
    const double r = std::max(std::hypot(a.x - m.x, a.y - m.y), std::hypot(c.x - m.x, c.y - m.y)) * 1.2;
    // The angles are stored in degrees. For example, begin 0 and end 90 put the rays at the
    // centre's right and straight above it in world terms.
    const double b = m_dArcBegin * DEG_TO_RAD, e = m_dArcEnd * DEG_TO_RAD;
    const CPoint start = pView->WorldToDevice(m.x + r * std::cos(b), m.y + r * std::sin(b));
    const CPoint end = pView->WorldToDevice(m.x + r * std::cos(e), m.y + r * std::sin(e));
    pDC->Arc(box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
}

void CToolCircle::ApplyCommonStyle(const CToolCommonStyle& s)
{
    // The rectangle's values are applied first, then the arc angles and the arc and circle flags.
    CToolRectangle::ApplyCommonStyle(s);
    SetArcAngles(s.arcBegin, s.arcEnd);
    m_bIsArc = s.isArc;
    m_bIsCircle = s.isCircle;
}
