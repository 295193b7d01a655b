// CMeasure: construction, the style setters with their ranges, grips, view
// membership, length and angle, arrow heads, the invalidation rectangle and
// copying another tool's style.
#include "tools/Measure.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include "framework/DC.h"
#include "framework/DataExchange.h"
#include "framework/Gdi.h"
#include "framework/MessageBox.h"
#include "framework/Rect.h"
#include "framework/Wnd.h"
#include "geometry/Constants.h"
#include "geometry/CoordinateText.h"
#include "geometry/ViewContext.h"

IMPLEMENT_DYNAMIC(CMeasure, CPolyLine)

namespace {

// One row per tool kind. The type code is the key, keyName is what KindKeyName returns, word is
// what KindWord returns and TypeOfKindWord matches, and noun names the kind inside
// OutOfRangeMessage.
struct ToolKind
{
    int type;
    LPCSTR keyName;
    LPCSTR word;
    LPCSTR noun;   // what the user calls it in a message
};

// Fifteen kinds, each with its own type code. Lookups walk the rows in order, so the table's order
// only matters for speed. The picture kind's word ("Bitmap") and noun ("picture") differ from its
// key name.
const ToolKind kKinds[] = {
    {TOOL_TYPE_MEASURE, "Measure", "Measure", "measure"},
    {TOOL_TYPE_ARROW, "Arrow", "Arrow", "arrow"},
    {TOOL_TYPE_TEXT_BOX, "TextBox", "Text Box", "text box"},
    {TOOL_TYPE_RECTANGLE, "Rectangle", "Rectangle", "rectangle"},
    {TOOL_TYPE_CIRCLE, "Circle", "Circle", "circle"},
    {TOOL_TYPE_LINE, "Line", "Line", "line"},
    {TOOL_TYPE_AXES, "Axes", "Axes", "axes"},
    {TOOL_TYPE_CONTOUR_LABELS, "ContourLabels", "Contour Label", "contour label"},
    {TOOL_TYPE_IMAGE, "Image", "Bitmap", "picture"},
    {TOOL_TYPE_DIM_LENGTH, "DimLength", "Dimension Length", "length dimension"},
    {TOOL_TYPE_DIM_ANGLE, "DimAngle", "Dimension Angle", "angle dimension"},
    {TOOL_TYPE_POLYLINE, "PolyLine", "PolyLine", "polyline"},
    {TOOL_TYPE_POLYGON, "PolyGon", "PolyGon", "polygon"},
    {TOOL_TYPE_PENCIL, "Pencil", "Pencil", "pencil line"},
    {TOOL_TYPE_WATER_LEVEL, "WaterPt", "Water Level", "water level"},
};

// Linear scan; a type with no row gives nullptr, and each caller falls back on that: KindWord and
// KindKeyName return nullptr, and OutOfRangeMessage says "drawing".
const ToolKind* FindKind(int type)
{
    for (const ToolKind& k : kKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

} // namespace

// A new tool is editable, filed under the tool kind and category in group 0 (shown in every view,
// see IsShownIn), and has exactly two vertices.
CMeasure::CMeasure()
{
    SetEditable(true);
    m_crColour = 0x800000;
    m_nKindId = kToolKindId;
    m_nCategoryId = kToolCategory;
    m_nGroupId = 0;
    SetContextMenu(6002, 15);
    m_nEntityType = ENTITY_TOOL;
    m_crSelectColour = 0xFFFF00;
    // Tools draw their own markers, never the polyline's vertex ticks.
    m_bVertexTicks = false;
    // Vertex 0 is the start point and vertex 1 the end point, so a fresh tool runs from (1,1) to
    // (0,0) until SetStartPoint and SetEndPoint move it.
    AddPoint(1, 1);
    AddPoint(0, 0);
    m_textStyle.SetHeadAngle(17.0);
    m_textStyle.SetShaftLength(0.0);
}

CMeasure::~CMeasure() = default;

LPCSTR CMeasure::KindWord(int type)
{
    const ToolKind* k = FindKind(type);
    return k ? k->word : nullptr;
}

LPCSTR CMeasure::KindKeyName(int type)
{
    const ToolKind* k = FindKind(type);
    return k ? k->keyName : nullptr;
}

// Matches the display word exactly and case-sensitively, not the key name. "Text Box" gives
// TOOL_TYPE_TEXT_BOX, while "TextBox" or "text box" gives 0, which callers must treat as no kind.
int CMeasure::TypeOfKindWord(const char* word)
{
    for (const ToolKind& k : kKinds)
        if (strcmp(k.word, word) == 0)
            return k.type;
    return 0;
}

// Exactly these four kinds keep a font of their own; every other type, including unknown codes,
// answers false.
bool CMeasure::HasStoredFont(int type)
{
    return type == TOOL_TYPE_TEXT_BOX || type == TOOL_TYPE_CONTOUR_LABELS ||
           type == TOOL_TYPE_DIM_LENGTH || type == TOOL_TYPE_DIM_ANGLE;
}

// ---- setters with a range: a value outside it is ignored ------------------------------

void CMeasure::SetType(int type)
{
    // Only a contiguous run of codes plus one extra code is accepted; any other value leaves
    // m_nType as it was rather than failing.
    if ((type >= 12050 && type <= 12064) || type == 12066)
        m_nType = type;
}

void CMeasure::SetHatchStyleIndex(int index)
{
    if (index >= HS_HORIZONTAL && index <= HS_DIAGCROSS)
        m_nHatchStyle = index;
}

// On a kind that cannot fill, the call is dropped whatever b is, so setting false does not clear
// an existing m_bFilled either.
void CMeasure::SetIsFilled(bool b)
{
    if (m_bCanFill)
        m_bFilled = b;
}

// Out-of-range weights are ignored, not clamped: 0 or 150 leaves the old weight in place.
void CMeasure::SetLineWeight(int weight)
{
    // A pen wider than a hundred pixels is no line any more.
    if (weight >= 1 && weight <= 100)
        m_nLineWeight = weight;
}

void CMeasure::SetPenLineStyle(int style)
{
    if (style >= PS_SOLID && style <= PS_INSIDEFRAME)
        m_nPenStyle = style;
}

void CMeasure::SetDimTextFlag(int flag)
{
    if (flag >= 12230 && flag <= 12233)
        m_nDimTextFlag = flag;
}

// Unlike the other setters, this one clamps: -3 becomes 0 and anything above kMaxDecimalPlaces
// becomes kMaxDecimalPlaces.
void CMeasure::SetNumDecimalPlaces(int n)
{
    m_nDecimals = std::clamp(n, 0, kMaxDecimalPlaces);
}

void CMeasure::SetDimensionStyle(int style)
{
    if (style >= 12101 && style <= 12103)
        m_nDimensionStyle = style;
}

// The flag and the category move together, so a picture behind the geometry is filed under
// kToolBehindCategory and one in front under the normal tool category.
void CMeasure::SetImageBehindGeometry(bool b)
{
    m_bImageBehind = b;
    SetCategoryId(b ? kToolBehindCategory : kToolCategory);
}

void CMeasure::SetImageScaleStyle(int style)
{
    if (style == 12201 || style == 12202)
        m_nImageScaleStyle = style;
}

void CMeasure::SetAlphaPercent(int percent)
{
    if (percent >= 0 && percent <= 100)
        m_nAlphaPercent = percent;
}

// Each axis is held on its own. A NaN keeps that axis's old spacing, and any other value,
// infinities included, is clamped into [kMinAxisSpacing, kMaxAxisSpacing].
void CMeasure::SetAxisSpacing(double x, double y)
{
    auto held = [](double v, double old) {
        return std::isnan(v) ? old : std::clamp(v, kMinAxisSpacing, kMaxAxisSpacing);
    };
    m_dXSpacing = held(x, m_dXSpacing);
    m_dYSpacing = held(y, m_dYSpacing);
}

namespace {

// Non-finite angles keep the tool's own. Angles in [0,360] pass unchanged, so 360 stays 360.
// Others wrap: 370 gives 10, and -90 gives fmod -90 plus 360, which is 270.
double HeldArcAngle(double angle, double own)
{
    if (!std::isfinite(angle))
        return own;
    if (angle >= 0.0 && angle <= 360.0)
        return angle;
    double turned = std::fmod(angle, 360.0);
    if (turned < 0.0)
        turned += 360.0;
    // -360 wraps to fmod result -0.0, which is not below zero, and -0.0 == 0.0 holds, so a literal
    // +0 is returned.
    return turned == 0.0 ? 0.0 : turned;   // never -0
}

} // namespace

void CMeasure::SetArcAngles(double begin, double end)
{
    m_dArcBegin = HeldArcAngle(begin, m_dArcBegin);
    m_dArcEnd = HeldArcAngle(end, m_dArcEnd);
}

// Starts from the tool's current font, so any part not given or rejected keeps the tool's value.
// An implausible size falls back to the current size.
void CMeasure::SetFontFrom(int pointSize, int weight, bool italic, const CString& face)
{
    int size = 0;
    LOGFONTA font{};
    m_textStyle.GetFont(size, font);
    if (!IsPlausiblePointSize(pointSize))
        pointSize = size;
    font.lfItalic = italic ? 1 : 0;
    // A weight outside the font's range keeps the tool's own.
    if (IsValidFontWeight(weight))
        font.lfWeight = weight;
    // CreatePointFontIndirect reads lfHeight in tenths of a point, so 12 points is written as 120.
    // When creation succeeds, GetLogFont replaces the record with the created font's own values.
    font.lfHeight = pointSize * 10;
    // A face longer than the font record holds is cut, never written past it.
    memset(font.lfFaceName, 0, LF_FACESIZE);
    // The memset leaves every byte zero, so with LF_FACESIZE-1 copied the last byte stays a
    // terminator even when strncpy writes none.
    strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    CFont pointFont;
    if (pointFont.CreatePointFontIndirect(&font))
        pointFont.GetLogFont(&font);
    m_textStyle.SetFont(pointSize, font);
}

// ---- control points -----------------------------------------------------------------------

void CMeasure::SetStartPoint(const CVector2D& point) { SetVertexPoint(0, point.x, point.y); }

void CMeasure::SetEndPoint(const CVector2D& point) { SetVertexPoint(1, point.x, point.y); }

CVector2D CMeasure::GetStartPoint() const { return GetVertexPoint(0); }

CVector2D CMeasure::GetEndPoint() const { return GetVertexPoint(1); }

// Pads with copies of the point until a third vertex exists, so on a two-vertex tool exactly one
// vertex is added; then vertex 2 is set either way.
void CMeasure::SetThirdPoint(const CVector2D& point)
{
    while (GetVertexCount() < 3)
        AddPoint(point.x, point.y);
    SetVertexPoint(2, point.x, point.y);
}

void CMeasure::ApplyImageStyle(const CString&, const CString&, int, bool moveLocked, bool, bool,
                               COLORREF, int, bool)
{
    SetLocked(moveLocked);
}

// The pen style goes through the ranged setter, so a style outside PS_SOLID..PS_INSIDEFRAME keeps
// the old one, while outline and text colour are always taken.
void CMeasure::ApplyTextStyle(int penStyle, bool outline, COLORREF textColour)
{
    SetPenLineStyle(penStyle);
    m_bTextOutline = outline;
    m_crText = textColour;
}

// Fill and weight obey their setters' rules (fill only on kinds that can fill, weight 1..100),
// while both colours and both end points are written as given.
void CMeasure::ApplyOutlineAndFill(const CToolCommonStyle& s)
{
    SetIsFilled(s.filled);
    SetLineWeight(s.lineWeight);
    m_crFill = s.fillColour;
    m_crColour = s.lineColour;
    SetStartPoint(s.start);
    SetEndPoint(s.end);
}

// points[k] becomes vertex k+2, after the two ends. With three points on a two-vertex tool,
// vertices 2, 3 and 4 are appended. Vertices beyond the last one given are left as they were.
void CMeasure::PlaceVerticesAfterEnds(const CVectorArray& points)
{
    for (int k = 0; k < (int)points.GetSize(); ++k) {
        while (GetVertexCount() < k + 3)
            AddPoint(points[k].x, points[k].y);
        SetVertexPoint(k + 2, points[k].x, points[k].y);
    }
}

// ---- where a drawing may lie --------------------------------------------------------------

bool CMeasure::IsStorablePoint(double x, double y)
{
    // Written so that a NaN fails too.
    return std::fabs(x) <= COORDINATE_LIMIT && std::fabs(y) <= COORDINATE_LIMIT;
}

// Only an angle dimension's third vertex may sit at (DBL_MAX, DBL_MAX), its not-yet-placed mark,
// and still count as storable.
bool CMeasure::MayHoldUnplacedMark(int type, int vertex)
{
    return type == TOOL_TYPE_DIM_ANGLE && vertex == 2;
}

// An unknown type falls back to the noun "drawing". The limit is formatted once and used for both
// ends of the range.
CString CMeasure::OutOfRangeMessage(const CVector2D& point) const
{
    // Nothing was typed when a picture's far side or a square corner goes
    // past the limit: the message says which point of what, and the range.
    // The point is worked out (a squared corner, a picture's far side), so
    // it is said as the view's coordinates are, not to its last binary digit.
    const ToolKind* kind = FindKind(m_nType);
    const std::string limit = CoordinateText(COORDINATE_LIMIT);
    CString text;
    text.Format("The %s would reach x = %s, y = %s: a drawing's points must lie from -%s to %s in x and y, so it "
                "is not put there.",
                kind != nullptr ? kind->noun : "drawing", CoordinateText(point.x).c_str(),
                CoordinateText(point.y).c_str(), limit.c_str(), limit.c_str());
    return text;
}

// SettleDerivedPoints runs first, so the check sees the vertices as they will be written, not as
// last typed.
bool CMeasure::HoldsStorablePoints(bool tell)
{
    // The tools file writes every vertex a kind has (the start and end among
    // them) as it stands once what the tool derives is put in place.
    SettleDerivedPoints();
    // Stops at the first unstorable vertex: at most one message is shown, and it names that
    // vertex's coordinates.
    for (int i = 0; i < GetVertexCount(); ++i) {
        const CVector2D p = GetVertexPoint(i);
        if (IsStorablePoint(p.x, p.y) || (MayHoldUnplacedMark(m_nType, i) && p.x == DBL_MAX && p.y == DBL_MAX))
            continue;
        if (tell)
            AfxMessageBox(OutOfRangeMessage(p), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// Snapshots the vertices and the shift and circle flags, runs the change, and keeps it only if
// every vertex is storable. Otherwise it writes the old coordinates back into each index both the
// old and new point lists have, and restores the two flags.
bool CMeasure::ChangeIfStorable(const std::function<void()>& change)
{
    CVectorArray before;
    GetPointArray(before);
    const bool shift = m_bShiftHeld, circle = m_bIsCircle;
    change();
    if (HoldsStorablePoints())
        return true;
    for (int i = 0; i < (int)before.GetSize() && i < GetVertexCount(); ++i)
        SetVertexPoint(i, before[i].x, before[i].y);
    m_bShiftHeld = shift;
    m_bIsCircle = circle;
    return false;
}

// ---- the entity's operations ------------------------------------------------------------

void CMeasure::SetEditing(bool b)
{
    // Dropping the grip to -1 makes GetGripCount return 0 and GetGripPoint return the (DBL_MAX,
    // DBL_MAX) marker once editing ends.
    if (!b)
        m_nGrip = -1;
    CPolyLine::SetEditing(b);
}

// Counts the neighbours of the gripped vertex m_nGrip. On an open four-vertex line (last = 3),
// grips 0 and 3 have one neighbour and grips 1 and 2 have two. On a closed one, every vertex has
// two. A tool with fewer than two vertices, or no grip, has none.
int CMeasure::GetGripCount()
{
    const int s = m_nGrip, last = GetLastVertexIndex();
    if (last < 1)
        return 0;
    if (s == 0 || s == last)
        return m_bClosed ? 2 : 1;
    if (s > 0 && s < last)
        return 2;
    return 0;
}

// i = 0 is the earlier neighbour and i = 1 the later one, wrapping round when closed. An open
// line's first vertex has only vertex 1, returned as i = 0. Anything else gives (DBL_MAX,
// DBL_MAX).
CVector2D CMeasure::GetGripPoint(int i)
{
    const int s = m_nGrip, last = GetLastVertexIndex();
    const CVector2D none(DBL_MAX, DBL_MAX);
    if (last < 1 || s < 0 || s > last)
        return none;
    if (i == 0) {
        if (s == 0)
            return GetVertexPoint(m_bClosed ? last : 1);
        return GetVertexPoint(s - 1);
    }
    if (i == 1) {
        if (m_bClosed)
            return GetVertexPoint(s == last ? 0 : s + 1);
        if (s > 0 && s < last)
            return GetVertexPoint(s + 1);
    }
    return none;
}

void CMeasure::get_data_tip_text(double, double, int, CViewContext*, CString& text)
{
    text.Empty();
}

bool CMeasure::IsShownIn(CViewContext* pView) const
{
    // Group 0 is shown everywhere, even with a null view. Otherwise the view's owner must map to
    // the same tool group.
    if (m_nGroupId == 0)
        return true;
    return pView != nullptr && ToolGroupOf(pView->GetOwnerView()) == m_nGroupId;
}

bool CMeasure::QueryOption(CPickRequest*, CViewContext* pView, int code)
{
    // For these two codes a null view answers false even for a group-0 tool, unlike IsShownIn;
    // every other code answers false.
    if (code == 111 || code == 112)
        return pView != nullptr && IsShownIn(pView);
    return false;
}

void CMeasure::SetOwner(CWnd* pOwner)
{
    CPolyLine::SetOwner(pOwner);
    if (pOwner != nullptr)
        SetOwnerView(pOwner);
}

// Uses only the two end points; vertices after them do not count toward the length.
double CMeasure::GetLength() const
{
    const CVector2D a = GetStartPoint(), b = GetEndPoint();
    return std::hypot(b.x - a.x, b.y - a.y);
}

double CMeasure::GetAngle() const
{
    const CVector2D a = GetStartPoint(), b = GetEndPoint();
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Ends closer than 1e-6 on both axes give 0 instead of an arbitrary atan2 result.
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6)
        return 0.0;
    // atan2 gives -180..180 degrees, folded into [0,360): dx = 0, dy = -1 gives -90, which becomes
    // 270.
    double degrees = std::atan2(dy, dx) * RAD_TO_DEG;
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

COLORREF CMeasure::CurrentLineColour() const
{
    return IsInSet(SET_SELECTION) ? m_crSelectColour : m_crColour;
}

CGdiObject* CMeasure::SelectInteriorBrush(CDC* pDC, CViewContext* pView, CBrush& brush) const
{
    // Solid fill takes priority over hatching, and the hatch is drawn in the fill colour. With
    // neither, the null stock brush is selected and the brush passed in stays uncreated. Callers
    // select the returned object back.
    if (m_bFilled)
        brush.CreateSolidBrush(pView->GetDisplayColour(m_crFill));
    else if (m_bHatched)
        brush.CreateHatchBrush(m_nHatchStyle, pView->GetDisplayColour(m_crFill));
    else
        return pDC->SelectStockObject(NULL_BRUSH);
    return pDC->SelectObject(&brush);
}

void CMeasure::DrawArrowHeads(CDC* pDC, CViewContext* pView)
{
    if (!m_bArrowAtHead && !m_bArrowAtTail)
        return;
    const COLORREF colour = CurrentLineColour();
    const CPoint p0 = pView->WorldToDevice(GetStartPoint());
    // Angles come from device points, whose y grows downward, so the y difference is reversed. The
    // head's angle is the direction start to end and the tail's end to start, both in y-up terms.
    const CPoint p1 = pView->WorldToDevice(GetEndPoint());
    const double scale = pView->GetSizeScale();
    if (m_bArrowAtHead)
        m_textStyle.DrawArrowHeadAt(pDC, GetStartPoint(), pView,
                                    std::atan2((double)(p0.y - p1.y), (double)(p1.x - p0.x)), colour,
                                    scale, 1.0, 1.0);
    if (m_bArrowAtTail)
        m_textStyle.DrawArrowHeadAt(pDC, GetEndPoint(), pView,
                                    std::atan2((double)(p1.y - p0.y), (double)(p0.x - p1.x)), colour,
                                    scale, 1.0, 1.0);
}

void CMeasure::DrawToolSegments(CDC* pDC, CViewContext* pView)
{
    // The base draw reads m_nLineStyle and m_nLineWidth, so the tool's pen style and weight are
    // swapped in for the call and the polyline's own values put back after. A transparent
    // background keeps dashed gaps unfilled.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const int oldStyle = m_nLineStyle, oldWidth = m_nLineWidth;
    m_nLineStyle = m_nPenStyle;
    m_nLineWidth = m_nLineWeight;
    CPolyLine::Draw(pDC, pView);
    m_nLineStyle = oldStyle;
    m_nLineWidth = oldWidth;
    pDC->SetBkMode(oldMode);
}

void CMeasure::DrawGripMarkers(CDC* pDC, CViewContext* pView, int count)
{
    // Never marks more vertices than exist, whatever count asks for.
    count = std::min(count, GetVertexCount());
    for (int i = 0; i < count; ++i) {
        const CPoint p = pView->WorldToDevice(GetVertexPoint(i));
        DrawSquareMarker(pDC, p.x, p.y, 3);
    }
}

// Filled without outline gives a borderless opaque box, outline without fill gives a bordered
// transparent box, both give a bordered opaque box, and neither gives no box.
void CMeasure::ApplyLabelBoxStyle()
{
    m_textStyle.SetShowBox(m_bFilled || m_bTextOutline);
    m_textStyle.SetNoBorder(!m_bTextOutline);
    m_textStyle.SetTransparent(m_bTextOutline && !m_bFilled);
}

void CMeasure::DrawSelectionLine(CDC* pDC, CViewContext* pView)
{
    CPen pen(PS_SOLID, m_nSelectWidth, pView->GetDisplayColour(m_crSelectColour));
    CPen* pOld = pDC->SelectObject(&pen);
    pView->DrawSegment(pDC, GetStartPoint(), GetEndPoint());
    if (pOld)
        pDC->SelectObject(pOld);
}

void CMeasure::GetDeviceRect(CRect& out, CViewContext* pView, CWnd* pWnd)
{
    if (pView == nullptr) {
        CPolyLine::GetDeviceRect(out, pView, pWnd);
        return;
    }
    // SetFixedSize returns the previous setting, and every path from here reaches the restore at
    // the end.
    const bool oldFixed = pView->SetFixedSize(true);
    CPolyLine::GetDeviceRect(out, pView, pWnd);
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    // With no window the handle is null, and GetDC then returns the screen's DC, so the text is
    // measured there.
    HDC hdc = ::GetDC(hWnd);
    if (hdc != nullptr) {
        CDC dc;
        dc.Attach(hdc);
        const CVector2D a = GetStartPoint(), b = GetEndPoint();
        // Turned when the run in x exceeds the run in y. For a = (0,0) and b = (10,2), 10 > 2, so
        // the font is set at 900 (tenths of a degree) and the label's width and height swap roles
        // below.
        const bool turned = std::fabs(a.x - b.x) > std::fabs(a.y - b.y);
        int size = 0;
        LOGFONTA font{};
        if (m_textStyle.GetFont(size, font))
            m_textStyle.CArrowPainter::SetFont(&dc, size, pView->GetSizeScale(), turned ? 900 : 0,
                                               font.lfWeight, font.lfFaceName, font.lfItalic != 0);
        CFont* pFont = m_textStyle.GetFontObject();
        CFont* pOld = pFont->GetSafeHandle() ? dc.SelectObject(pFont) : nullptr;
        if (m_nType == TOOL_TYPE_MEASURE) {
            CString label;
            label.Format("L=%.5f Angle=%.5f", GetLength(), GetAngle());
            CRect r(0, 0, 0, 0);
            ::DrawTextA(hdc, label, label.GetLength(), &r, DT_CALCRECT | DT_NOCLIP | DT_NOPREFIX);
            // An unturned 200 by 16 label widens the rectangle by 200 and grows it by 16 both
            // above and below.
            out.right += turned ? r.Height() : r.Width();
            const int grow = turned ? r.Width() : r.Height();
            out.bottom += grow;
            out.top -= grow;
        } else if (m_nType == TOOL_TYPE_ARROW) {
            const double head = std::max(m_textStyle.GetHeadLength(), m_textStyle.GetHeadWidth());
            // The larger of head length and head width times pixels per inch, so a 0.1-inch head
            // on a 96-dpi device inflates each side by 9 pixels after truncation.
            const int dx = (int)(head * dc.GetDeviceCaps(LOGPIXELSX));
            const int dy = (int)(head * dc.GetDeviceCaps(LOGPIXELSY));
            out.InflateRect(dx, dy);
        }
        if (pOld)
            dc.SelectObject(pOld);
        dc.Detach();
        ::ReleaseDC(hWnd, hdc);
    }
    pView->SetFixedSize(oldFixed);
}

// ---- copying ----------------------------------------------------------------------------

bool CMeasure::CopyFrom(const CEntity& source)
{
    // Only another tool's style is taken; any other entity gets the polyline's plain copy.
    const CMeasure* tool = dynamic_cast<const CMeasure*>(&source);
    if (tool == nullptr)
        return CPolyLine::CopyFrom(source);
    CopyStyle(*tool);
    return true;
}

// The polyline part is copied first, then the tool fields are copied as they stand, past the
// setters' range checks. The type and group are not copied, so the target keeps its own kind. The
// font is taken only when the source has one; otherwise the target keeps its own.
void CMeasure::CopyStyle(const CMeasure& t)
{
    CPolyLine::CopyFrom(t);
    m_crColour = t.m_crColour;
    m_dArcBegin = t.m_dArcBegin;
    m_dArcEnd = t.m_dArcEnd;
    m_bIsArc = t.m_bIsArc;
    m_bIsCircle = t.m_bIsCircle;
    m_bArrowAtHead = t.m_bArrowAtHead;
    m_bArrowAtTail = t.m_bArrowAtTail;
    m_bAxisLeft = t.m_bAxisLeft;
    m_bAxisRight = t.m_bAxisRight;
    m_bAxisTop = t.m_bAxisTop;
    m_bAxisBottom = t.m_bAxisBottom;
    m_bAxisGlobalCoords = t.m_bAxisGlobalCoords;
    m_bHatched = t.m_bHatched;
    m_nHatchStyle = t.m_nHatchStyle;
    m_bFilled = t.m_bFilled;
    m_crFill = t.m_crFill;
    m_nLineWeight = t.m_nLineWeight;
    m_bImageBehind = t.m_bImageBehind;
    m_nImageScaleStyle = t.m_nImageScaleStyle;
    m_bTransparent = t.m_bTransparent;
    m_bAlpha = t.m_bAlpha;
    m_crTransparent = t.m_crTransparent;
    m_nAlphaPercent = t.m_nAlphaPercent;
    m_dXSpacing = t.m_dXSpacing;
    m_dYSpacing = t.m_dYSpacing;
    m_bAxisSpacing = t.m_bAxisSpacing;
    m_nLineStyle = t.m_nLineStyle;
    m_nSelectStyle = t.m_nSelectStyle;
    m_nLineWidth = t.m_nLineWidth;
    m_nSelectWidth = t.m_nSelectWidth;
    m_bMetric = t.m_bMetric;
    m_bExtensionLine = t.m_bExtensionLine;
    m_bPrimaryLine = t.m_bPrimaryLine;
    m_bBehindTextLine = t.m_bBehindTextLine;
    m_nConvertToInches = t.m_nConvertToInches;
    m_nDecimals = t.m_nDecimals;
    m_bSwapArrows = t.m_bSwapArrows;
    m_nDimTextFlag = t.m_nDimTextFlag;
    m_bDimensionUnits = t.m_bDimensionUnits;
    m_bExteriorLine = t.m_bExteriorLine;
    m_nRotation = t.m_nRotation;
    m_nPenStyle = t.m_nPenStyle;
    m_bTextOutline = t.m_bTextOutline;
    m_crText = t.m_crText;
    int size = 0;
    LOGFONTA font{};
    if (t.m_textStyle.GetFont(size, font))
        m_textStyle.SetFont(size, font);
    SetText(t.m_strText);
    m_strImageFile = t.m_strImageFile;
    m_strImagePath = t.m_strImagePath;
    m_nDimensionStyle = t.m_nDimensionStyle;
}
