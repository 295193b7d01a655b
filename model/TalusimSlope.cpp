/*
 * Keeps a slope profile as a polyline whose segments each carry a material pointer in m_materials,
 * indexed by the segment's end vertex: segment i runs from vertex i-1 to vertex i, and entry 0
 * names no segment. The DeleteVertex, InsertVertex and ClearSlope overrides keep that array in
 * step with the vertices. Each vertex's two auxiliary values hold its standard deviations, and the
 * extents take in two of them on each side. Drawing lays the fill band first, then the spread
 * ellipses, then each segment with its material's pen. Loading replaces the materials and drops
 * any copy taken by SaveMaterials.
 */
#include "model/TalusimSlope.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <vector>
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "geometry/ViewContext.h"
#include "model/EntityOptions.h"
#include "model/TalusimSlopeType.h"

IMPLEMENT_SERIAL(CTalusimSlope, CPolyLine, 1)

namespace {
constexpr int kSlopeMenu = 6002;
constexpr int kSlopeSubmenu = 2;
constexpr int kTipPixels = 6;          // how close the cursor must be to show a vertex
constexpr double kMinFillLength = 0.001;

// The vertex's standard deviations live in its two auxiliary values.
double SdX(const CPolyVertex& v) { return v.auxA; }
double SdY(const CPolyVertex& v) { return v.auxB; }
}  // namespace

CTalusimSlope::CTalusimSlope()
{
    SetKindId(kKindId);
    SetContextMenu(kSlopeMenu, kSlopeSubmenu);
    // Starts with no entries; the second argument only sets how many entries the array grows by at
    // a time.
    m_materials.SetSize(0, 6);
}

// ---------------------------------------------------------------------------
// Vertices and materials

CPolyVertex& CTalusimSlope::GetSlopeVertex(CPolyVertex& out, int i) const
{
    // Copies the vertex into the caller's object and returns that same object, not a reference
    // into the polyline.
    out = GetVertex(i);
    return out;
}

void CTalusimSlope::SetSlopeVertex(int i, double x, double y)
{
    SetVertexPoint(i, x, y);
}

void CTalusimSlope::AddVertexWithMaterial(double x, double y, CTalusimSlopeType* material)
{
    AddPoint(x, y);
    // The new material takes the index of the new vertex only while the two arrays already have
    // equal length.
    m_materials.Add(material);
}

void CTalusimSlope::SetVertexAndMaterial(int i, double x, double y, CTalusimSlopeType* material)
{
    SetVertexPoint(i, x, y);
    SetSegmentMaterial(i, material);
}

CTalusimSlopeType* CTalusimSlope::GetSegmentMaterial(int i) const
{
    // Any index out of range, including -1 for "no segment", gives null, so callers can pass a
    // failed lookup straight in.
    return i >= 0 && i < m_materials.GetSize() ? m_materials[i] : nullptr;
}

void CTalusimSlope::SetSegmentMaterial(int i, CTalusimSlopeType* material)
{
    // A negative index is ignored; an index past the end grows the array to reach it.
    if (i >= 0)
        m_materials.SetAtGrow(i, material);
}

bool CTalusimSlope::AllSegmentsHaveMaterial() const
{
    // Fewer than two vertices means no segment at all, which counts as incomplete. Entry 0 is
    // skipped because it names no segment.
    if (GetVertexCount() < 2)
        return false;
    for (int i = 1; i < GetVertexCount(); ++i) {
        if (!GetSegmentMaterial(i))
            return false;
    }
    return true;
}

bool CTalusimSlope::UsesMaterial(const CTalusimSlopeType* material) const
{
    // Starts at 1, so a material left only in entry 0 does not count as used.
    for (int i = 1; i <= GetLastVertexIndex(); ++i) {
        if (GetSegmentMaterial(i) == material)
            return true;
    }
    return false;
}

void CTalusimSlope::ReplaceMaterial(const CTalusimSlopeType* oldMaterial, CTalusimSlopeType* newMaterial)
{
    // Every entry, not only the segments': the first one names no segment but
    // is written with vertex 0 (deleting vertex 0 moves the first segment's
    // material into it), and the copy the assign-material mode keeps comes
    // back on cancel. No entry may name a material that is about to go.
    for (auto* materials : {&m_materials, &m_savedMaterials}) {
        for (int i = 0; i < materials->GetSize(); ++i) {
            if ((*materials)[i] == oldMaterial)
                (*materials)[i] = newMaterial;
        }
    }
}

void CTalusimSlope::SaveMaterials()
{
    m_savedMaterials.Copy(m_materials);
}

void CTalusimSlope::RestoreMaterials()
{
    // Restores only when the length still matches, so a copy taken before vertices were added or
    // deleted is not applied.
    if (m_savedMaterials.GetSize() == m_materials.GetSize())
        m_materials.Copy(m_savedMaterials);
}

bool CTalusimSlope::ClearSlope()
{
    // Materials are cleared together with the vertices so the two arrays stay the same length.
    m_materials.RemoveAll();
    RemoveAllVertices();
    return true;
}

bool CTalusimSlope::DeleteMarkedVertices(bool& refused)
{
    bool removed = false;
    // Walks from the last vertex down so that a deletion does not shift the indices of marked
    // vertices not yet visited. At the first marked vertex that would leave fewer than two, it
    // stops with refused set and returns true; deletions already made stay.
    for (int i = GetLastVertexIndex(); i >= 0; --i) {
        if (!IsVertexMarked(i))
            continue;
        if (GetVertexCount() <= 2) {
            refused = true;
            return true;
        }
        DeleteVertex(i);
        removed = true;
    }
    refused = false;
    return removed;
}

double CTalusimSlope::GetHeightAt(double x) const
{
    double height = -DBL_MAX;
    // Takes the highest profile height over all segments spanning x, and -DBL_MAX when none spans
    // it. For segment (0,0)-(10,5) at x = 4: 0 + 4/10 * 5 = 2. A vertical segment gives its upper
    // end.
    for (int i = 0; i + 1 < GetVertexCount(); ++i) {
        const CVector2D a = GetVertexPoint(i);
        const CVector2D b = GetVertexPoint(i + 1);
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x))
            continue;
        const double y = a.x == b.x ? std::max(a.y, b.y) : a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
        height = std::max(height, y);
    }
    return height;
}

// ---------------------------------------------------------------------------
// Fill options

void CTalusimSlope::SetFillMode(bool fill, bool hatch)
{
    // Fill and hatch together are refused, and the previous mode is kept.
    if (fill && hatch)
        return;
    m_fill = fill ? 1 : 0;
    m_hatch = hatch ? 1 : 0;
}

void CTalusimSlope::SetFillOptions(COLORREF colour, int hatchStyle, double length)
{
    m_fillColour = colour;
    // Only 0 to 5, the six GDI hatch styles, are taken; any other value keeps the old style.
    if (hatchStyle >= 0 && hatchStyle < 6)
        m_hatchStyle = hatchStyle;
    if (length >= kMinFillLength)
        m_fillLength = length;
}

// ---------------------------------------------------------------------------
// Polyline operations that keep the materials in step with the vertices

bool CTalusimSlope::DeleteVertex(int i)
{
    // The material entry goes first, at the same index, and the vertex is deleted even when the
    // material array is shorter.
    if (i >= 0 && i < m_materials.GetSize())
        m_materials.RemoveAt(i);
    return CPolyLine::DeleteVertex(i);
}

bool CTalusimSlope::InsertVertex(int i, const CPolyVertex& v)
{
    // Both halves of the split segment keep its material.
    if (i >= 0) {
        // Copies the value before inserting it, so the new entry and the shifted one name the same
        // material.
        if (i < m_materials.GetSize())
            m_materials.InsertAt(i, m_materials[i]);
        else
            m_materials.SetAtGrow(i, nullptr);
    }
    return CPolyLine::InsertVertex(i, v);
}

void CTalusimSlope::RemoveLastVertex(bool* pRefused)
{
    // Refuses when the last index is below 2. With three vertices (last index 2) one is removed
    // and two remain; with two vertices nothing is removed.
    bool refused = GetLastVertexIndex() < 2;
    if (!refused)
        DeleteVertex(GetLastVertexIndex());
    if (pRefused)
        *pRefused = refused;
}

void CTalusimSlope::ExtendExtents(const CPolyVertex& v)
{
    // With two vertices or fewer the box is rebuilt from all of them. Otherwise the current box
    // widens by the vertex's ±2 deviation rectangle: v = (10,5) with x deviation 1 gives x from 8
    // to 12.
    if (GetVertexCount() <= 2) {
        RecalcExtents();
        return;
    }
    SetExtents(std::min({m_upperLeft.x, v.x - 2 * SdX(v), v.x + 2 * SdX(v)}),
               std::max({m_upperLeft.y, v.y - 2 * SdY(v), v.y + 2 * SdY(v)}),
               std::max({m_lowerRight.x, v.x - 2 * SdX(v), v.x + 2 * SdX(v)}),
               std::min({m_lowerRight.y, v.y - 2 * SdY(v), v.y + 2 * SdY(v)}));
}

void CTalusimSlope::RecalcExtents()
{
    if (GetVertexCount() == 0) {
        CPolyLine::RecalcExtents();
        return;
    }
    // Starts from the first vertex's point, so a slope whose deviations are all zero gets the bare
    // box of its points.
    const CPolyVertex& first = m_vertices[0];
    double left = first.x, right = first.x, top = first.y, bottom = first.y;
    for (int i = 0; i < GetVertexCount(); ++i) {
        const CPolyVertex& v = m_vertices[i];
        left = std::min({left, v.x - 2 * SdX(v), v.x + 2 * SdX(v)});
        right = std::max({right, v.x - 2 * SdX(v), v.x + 2 * SdX(v)});
        top = std::max({top, v.y - 2 * SdY(v), v.y + 2 * SdY(v)});
        bottom = std::min({bottom, v.y - 2 * SdY(v), v.y + 2 * SdY(v)});
    }
    SetExtents(left, top, right, bottom);
}

// ---------------------------------------------------------------------------
// Entity queries

double CTalusimSlope::GetLeft() const
{
    // A band reaches the fill length beyond the left, right and bottom edges, as DrawBand's
    // outline does. The top is not widened because the band lies under the profile.
    return HasBand() ? CPolyLine::GetLeft() - m_fillLength : CPolyLine::GetLeft();
}

double CTalusimSlope::GetRight() const
{
    return HasBand() ? CPolyLine::GetRight() + m_fillLength : CPolyLine::GetRight();
}

double CTalusimSlope::GetBottom() const
{
    return HasBand() ? CPolyLine::GetBottom() - m_fillLength : CPolyLine::GetBottom();
}

bool CTalusimSlope::QueryOption(CPickRequest*, CViewContext* pView, int)
{
    return AnswersPickInView(pView, true);
}

int CTalusimSlope::GetPlacedVertexCount() const
{
    const int n = GetVertexCount();
    // When m_trailingRubberBand is set the last vertex is not counted, and a result below two
    // becomes 0: n = 3 gives 2, n = 2 gives 0.
    if (!m_trailingRubberBand)
        return n;
    return n - 1 >= 2 ? n - 1 : 0;
}

bool CTalusimSlope::GetExportPartPoints(int, CVectorArray& out)
{
    const int n = GetPlacedVertexCount();
    if (n < 2)
        return false;
    for (int i = 0; i < n; ++i)
        out.Add(GetVertexPoint(i));
    return true;
}

COLORREF CTalusimSlope::GetExportPartColour(int)
{
    return RGB(192, 192, 192);
}

CString CTalusimSlope::GetExportPartLayer(int)
{
    return CString(kDxfLayer);
}

void CTalusimSlope::get_data_tip_text(double x, double y, int, CViewContext* pView, CString& text)
{
    // A vertex is named only when the cursor is within six device pixels of the nearest point on
    // both axes. It is shown 1-based, so "Segment: i", which is the end-vertex index, lies between
    // the shown vertices i and i+1.
    const int vertex = FindNearestVertex(x, y, true);
    if (vertex != -1 && pView) {
        const CVector2D p = GetNearestPoint(x, y);
        const CPoint cursor = pView->WorldToDevice(x, y);
        const CPoint at = pView->WorldToDevice(p);
        if (std::abs(cursor.x - at.x) < kTipPixels && std::abs(cursor.y - at.y) < kTipPixels) {
            text.Format("Vertex: %d\n(x,y)= (%.3f, %.3f)", vertex + 1, p.x, p.y);
            if (GetSampleSlopeFlag()) {
                const CPolyVertex v = GetVertex(vertex);
                CString spread;
                spread.Format("\nstd dev= (%.2f, %.2f)", SdX(v), SdY(v));
                text += spread;
            }
            return;
        }
    }
    const int segment = GetSegmentIndexAt(x, y);
    const CTalusimSlopeType* material = GetSegmentMaterial(segment);
    if (segment == -1 || !material)
        return;
    text.Format("Segment: %d\n(Rn,Rt,Phi)= (%.2f, %.2f, %.1f)\nRoughness %.2f\n%s", segment,
                material->GetRnMean(), material->GetRtMean(), material->GetFrictionAngleMean(),
                material->GetRoughnessStdDev(), static_cast<LPCSTR>(material->GetName()));
}

// ---------------------------------------------------------------------------
// Drawing

void CTalusimSlope::Draw(CDC* pDC, CViewContext* pView)
{
    if (!pDC || !pView)
        return;
    // The band and ellipses come first so that the segment lines are drawn over them.
    if (HasBand())
        DrawBand(pDC, pView);
    if (GetSampleSlopeFlag())
        DrawSpreadEllipses(pDC, pView);
    if (GetVertexCount() < 2)
        return;
    for (int i = 1; i < GetVertexCount(); ++i) {
        const CTalusimSlopeType* material = GetSegmentMaterial(i);
        if (!material)
            continue;   // a segment without material is not drawn
        // Each segment gets a pen of its own from its material, with the width adjusted for
        // printing.
        CPen pen(material->GetLineStyle(), pView->PrinterLineWidth(pDC, material->GetLineWidth()),
                 pView->GetDisplayColour(material->GetColour()));
        if (!pen.GetSafeHandle())
            continue;
        CPen* old = pDC->SelectObject(&pen);
        pView->DrawSegment(pDC, GetVertexPoint(i - 1), GetVertexPoint(i));
        pDC->SelectObject(old);
    }
    DrawVertexTicks(false, pDC, pView);
    DrawMarkedVertices(false, pDC, pView);
}

void CTalusimSlope::DrawBand(CDC* pDC, CViewContext* pView)
{
    // A band needs at least three vertices.
    if (GetLastVertexIndex() < 2)
        return;
    const double L = m_fillLength;
    // The outline uses the extents, which include the ±2 deviation widening, pushed out by L.
    const double xmin = m_upperLeft.x, xmax = m_lowerRight.x, ymin = m_lowerRight.y;
    const CVector2D first = GetVertexPoint(0);
    const CVector2D last = GetVertexPoint(GetLastVertexIndex());

    std::vector<CVector2D> outline;
    outline.reserve(static_cast<size_t>(GetVertexCount()) + 4);
    for (int i = 0; i < GetVertexCount(); ++i)
        outline.push_back(GetVertexPoint(i));
    // Close below the profile on the side it runs away from, so that the
    // band lies under the slope whichever way it was drawn.
    if (first.x > last.x) {
        outline.emplace_back(xmin - L, last.y);
        outline.emplace_back(xmin - L, ymin - L);
        outline.emplace_back(xmax + L, ymin - L);
        outline.emplace_back(xmax + L, first.y);
    } else {
        // For a profile running left to right, the outline goes from the last vertex out to the
        // right edge plus L, down to ymin - L, across to the left, then up to the first vertex's
        // height, and Polygon closes it to the first vertex.
        outline.emplace_back(xmax + L, last.y);
        outline.emplace_back(xmax + L, ymin - L);
        outline.emplace_back(xmin - L, ymin - L);
        outline.emplace_back(xmin - L, first.y);
    }
    // Cut as a whole, so that its top edge stays under the slope's line at any zoom.
    std::vector<POINT> points;
    pView->MapPolygon(outline.data(), static_cast<int>(outline.size()), points);
    if (points.empty())
        return;

    const COLORREF colour = pView->GetDisplayColour(m_fillColour);
    CBrush brush;
    if (IsFilled())
        brush.CreateSolidBrush(colour);
    else
        brush.CreateHatchBrush(m_hatchStyle, colour);
    if (!brush.GetSafeHandle())
        return;
    // No pen, so the polygon has no outline; the slope's lines come from Draw afterwards.
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // A transparent background lets what lies beneath show between the hatch lines. The 0 is never
    // restored, because the mode is set back only when hatched.
    const int oldMode = IsHatched() ? pDC->SetBkMode(TRANSPARENT) : 0;
    pDC->Polygon(points.data(), static_cast<int>(points.size()));
    if (IsHatched())
        pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CTalusimSlope::DrawSpreadEllipses(CDC* pDC, CViewContext* pView)
{
    // The ellipses use the entity's own line style and width but their own colour, with a hollow
    // brush.
    CPen pen(GetLineStyle(), GetLineWidth(), pView->GetDisplayColour(m_ellipseColour));
    if (!pen.GetSafeHandle())
        return;
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    for (int i = 0; i < GetVertexCount(); ++i) {
        const CPolyVertex v = GetVertex(i);
        const double sx = SdX(v), sy = SdY(v);
        // A zero deviation on either axis would give a flat ellipse, so the vertex is skipped.
        if (sx == 0.0 || sy == 0.0)
            continue;
        // The box spans two deviations on each side; y is flipped because a higher world y maps to
        // the device top.
        const CPoint a = pView->WorldToDevice(v.x - 2 * sx, v.y + 2 * sy);
        const CPoint b = pView->WorldToDevice(v.x + 2 * sx, v.y - 2 * sy);
        pDC->Ellipse(a.x, a.y, b.x, b.y);
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// ---------------------------------------------------------------------------
// Archive

void CTalusimSlope::Serialize(CArchive& ar)
{
    CPolyLine::Serialize(ar);
    if (ar.IsStoring()) {
        // Materials are written after the polyline data, one object per entry, null entries
        // included, so the count matches what loading reads back.
        ar.WriteCount(static_cast<DWORD>(m_materials.GetSize()));
        for (int i = 0; i < m_materials.GetSize(); ++i)
            ar.WriteObject(m_materials[i]);
    } else {
        const DWORD count = ar.ReadCount();
        m_materials.RemoveAll();
        // Loading clears the saved copy so that RestoreMaterials cannot bring back pointers from
        // before the load.
        m_savedMaterials.RemoveAll();
        for (DWORD i = 0; i < count; ++i)
            m_materials.Add(static_cast<CTalusimSlopeType*>(ar.ReadObject(RUNTIME_CLASS(CTalusimSlopeType))));
    }
    // The ellipse colour comes last in both directions, so its place in the file is the same for
    // storing and loading.
    SerializeColour(ar, m_ellipseColour);
}
