/*
 * The line, polyline, pencil and polygon tools: each constructor sets the kind and which options
 * (arrows, fill, hatch, closing) apply, and the draw methods add segments, arrow heads and grips.
 * Polylines and polygons also answer option code 110 with a hit test and give a length or area as
 * info text. A polygon with a fill or hatch treats its interior as part of itself, so a click
 * inside it shows the move cursor and picks the whole entity. Tools-file values reach these tools
 * through ApplyCommonStyle, ApplyDimensionVertices and ApplyDimensionText.
 */
#include "tools/ToolLine.h"

#include <algorithm>
#include <vector>
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "geometry/CursorIds.h"
#include "geometry/Geometry.h"
#include "geometry/REGDatabase.h"
#include "geometry/ViewContext.h"

IMPLEMENT_DYNAMIC(CToolLine, CMeasure)
IMPLEMENT_DYNAMIC(CToolPolyLine, CToolLine)
IMPLEMENT_DYNAMIC(CToolPencil, CToolPolyLine)
IMPLEMENT_DYNAMIC(CToolPolyGon, CToolPolyLine)


// ---- line -------------------------------------------------------------------------------------

CToolLine::CToolLine()
{
    SetKind(TOOL_TYPE_LINE, "Line");
    // Only the plain line carries arrow heads; the polyline constructor turns this off again for
    // itself and every class below it.
    m_bCanArrow = true;
}

void CToolLine::Draw(CDC* pDC, CViewContext* pView)
{
    if (!IsShownIn(pView))
        return;
    DrawToolSegments(pDC, pView);
    // Arrow heads are drawn after the segments so that they paint over the line ends.
    DrawArrowHeads(pDC, pView);
    // A line has two grips, its start and end points.
    if (IsEditing())
        DrawGripMarkers(pDC, pView, 2);
}

void CToolLine::ApplyCommonStyle(const CToolCommonStyle& s)
{
    m_bArrowAtHead = s.arrowAtHead;
    m_bArrowAtTail = s.arrowAtTail;
    SetLineWeight(s.lineWeight);
    m_crColour = s.lineColour;
    SetStartPoint(s.start);
    SetEndPoint(s.end);
}

// ---- polyline ------------------------------------------------------------------------------

CToolPolyLine::CToolPolyLine()
{
    SetKind(TOOL_TYPE_POLYLINE, "PolyLine");
    m_bCanArrow = false;
    m_bStartEditable = false;
    m_bEndEditable = false;
}

void CToolPolyLine::DrawOutline(CDC* pDC, CViewContext* pView)
{
    // A hidden line still shows its grips while editing, so it can be found and changed.
    if (m_bExteriorLine)
        DrawToolSegments(pDC, pView);
    if (IsEditing())
        DrawGripMarkers(pDC, pView, GetVertexCount());
}

void CToolPolyLine::Draw(CDC* pDC, CViewContext* pView)
{
    if (!IsShownIn(pView))
        return;
    DrawOutline(pDC, pView);
}

CString CToolPolyLine::GetInfoText() const
{
    CString text;
    // The length includes the closing segment when the shape is closed, as a polygon always is;
    // for example 12.5 in a metric drawing gives "Length of Polyline\n12.500 m".
    text.Format("Length of Polyline\n%.3f ", CPolyLine::GetLength(m_bClosed));
    return text + (m_bMetric ? "m" : "ft");
}

void CToolPolyLine::get_data_tip_text(double, double, int, CViewContext*, CString& text)
{
    text = GetInfoText();
}

bool CToolPolyLine::QueryOption(CPickRequest* pRequest, CViewContext* pView, int code)
{
    // Only code 110 is answered here; every other code goes to the line's own handling.
    if (code != 110)
        return CToolLine::QueryOption(pRequest, pView, code);
    // A tool hidden in this view shows no data tip here either.
    if (pRequest == nullptr || pView == nullptr || !IsShownIn(pView))
        return false;
    const CViewContext::WorldRect box = pView->GetPickRect(pRequest->x, pRequest->y);
    // m_bClosed makes the closing segment count as well; the box is passed as top, left, bottom,
    // right.
    return IntersectsRect(m_bClosed, box.top, box.left, box.bottom, box.right, SEGMENTS_ALL);
}

void CToolPolyLine::ApplyDimensionVertices(const CVectorArray& extra, bool, bool, int)
{
    // The first two vertices are kept and the rest are dropped before the extra ones are appended,
    // so applying the values twice does not stack them: five vertices plus three extra points
    // gives 2 + 3 = 5.
    while (GetVertexCount() > 2)
        DeleteVertex(GetLastVertexIndex());
    for (INT_PTR i = 0; i < extra.GetSize(); ++i)
        AddPoint(extra[i].x, extra[i].y);
}

void CToolPolyLine::ApplyDimensionText(int, int, int, int exteriorLine)
{
    // Whether the line is shown, as written (a polygon's outline too).
    m_bExteriorLine = exteriorLine > 0;
}

// ---- pencil ---------------------------------------------------------------------------------

CToolPencil::CToolPencil() { SetKind(TOOL_TYPE_PENCIL, "Pencil"); }

// ---- polygon --------------------------------------------------------------------------------

CToolPolyGon::CToolPolyGon()
{
    SetKind(TOOL_TYPE_POLYGON, "PolyGon");
    m_bCanFill = true;
    m_bCanHatch = true;
    m_bShape = true;
    // Closed, so the length, hit tests and drawn segments include the edge from the last vertex
    // back to the first.
    m_bClosed = true;
}

bool CToolPolyGon::IsInside(const CVector2D& point) const
{
    CPointList ring;
    GetPointArray(ring);
    // Fewer than three corners enclose nothing, so no point is inside.
    if (ring.GetSize() < 3)
        return false;
    return PointInPolygon(point.x, point.y, ring, 1);
}

CString CToolPolyGon::GetInfoText() const
{
    CPointList ring;
    GetPointArray(ring);
    double area = 0;
    if (!PolygonAreaOfArray(ring, area))
        return CString();
    CString text;
    // The area can come back negative, so only its size is shown: -20 becomes "20.000 m2".
    text.Format("Area of Polygon\n%.3f ", area < 0 ? -area : area);
    return text + (m_bMetric ? "m2" : "ft2");
}

void CToolPolyGon::get_data_tip_text(double, double, int, CViewContext*, CString& text)
{
    text = GetInfoText();
}

bool CToolPolyGon::QueryOption(CPickRequest* pRequest, CViewContext* pView, int code)
{
    if (code != 110)
        return CToolLine::QueryOption(pRequest, pView, code);
    if (pRequest == nullptr || pView == nullptr || !IsShownIn(pView))
        return false;
    // A polygon answers code 110 by testing the request point against its inside, not the pick box
    // against its segments.
    return IsInside(pView->DeviceToWorld(pRequest->x, pRequest->y));
}

int CToolPolyGon::GetCursorAt(CViewContext* pView, POINT p)
{
    // Without a fill or hatch the polygon has no interior, and the polyline's vertex and segment
    // rules decide the cursor.
    if (pView != nullptr && HasInterior() && IsInside(pView->DeviceToWorld(p)))
        return kCursorSizeAll;
    return CPolyLine::GetCursorAt(pView, p);
}

bool CToolPolyGon::PickGrip(CViewContext* pView, POINT p)
{
    // The interior is tested before the vertex grips, so a click inside a filled or hatched
    // polygon moves the whole shape.
    if (pView != nullptr && HasInterior() && IsInside(pView->DeviceToWorld(p))) {
        m_nGrip = kWholeEntityGrip;
        return true;
    }
    return CPolyLine::PickGrip(pView, p);
}

void CToolPolyGon::Draw(CDC* pDC, CViewContext* pView)
{
    if (!IsShownIn(pView))
        return;
    // Transparent mode lets the gaps of a hatch brush show what lies beneath.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CBrush brush;
    CGdiObject* pOldBrush = SelectInteriorBrush(pDC, pView, brush);
    CPen pen;
    CGdiObject* pOldPen = nullptr;
    if (m_bExteriorLine) {
        pen.CreatePen(PS_SOLID, m_nLineWeight, pView->GetDisplayColour(CurrentLineColour()));
        pOldPen = pDC->SelectObject(&pen);
    } else {
        // With the line hidden, a null pen makes Polygon paint the interior only.
        pOldPen = pDC->SelectStockObject(NULL_PEN);
    }
    const int n = GetVertexCount();
    // With fewer than two vertices nothing is filled.
    if (n >= 2) {
        std::vector<POINT> points((size_t)n);
        for (int i = 0; i < n; ++i)
            points[(size_t)i] = pView->WorldToDevice(GetVertexPoint(i));
        pDC->Polygon(points.data(), n);
    }
    // The old pen and brush go back into the DC before the local ones are destroyed at the end of
    // the function.
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->SetBkMode(oldMode);
    // Segments and, while editing, grips are drawn on top of the fill.
    DrawOutline(pDC, pView);
}

void CToolPolyGon::ApplyCommonStyle(const CToolCommonStyle& s)
{
    // The line's values (arrows, weight, colour, end points) come first, then the fill and hatch
    // settings.
    CToolLine::ApplyCommonStyle(s);
    SetIsFilled(s.filled);
    m_bHatched = s.hatched;
    SetHatchStyleIndex(s.hatchIndex);
    m_crFill = s.fillColour;
}


