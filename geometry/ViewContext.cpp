// The mapping, zoom and pan half of CViewContext.
#include "geometry/ViewContext.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include "framework/DC.h"
#include "framework/Gdi.h"
#include "framework/Menu.h"
#include "framework/Rect.h"
#include "framework/Wnd.h"

namespace {

// The largest device coordinate handed to GDI either way. World coordinates
// are mapped exactly (survey coordinates run to the millions); only the
// pixels are kept within what every device can draw.
const double kDeviceClamp = 300000.0;
// Without the limit, segments are still cut within the int range, which a
// conversion could not leave.
const double kDeviceLimit = 2147483000.0;
// Half-width in pixels of the square in which IsNearDevicePoint counts a point as near; a
// difference of exactly 11 on an axis still counts.
const int kNearPixels = 11;
// Half-width in pixels of the pick box, so GetPickBox spans from x-6 to x+6 and y-6 to y+6.
const int kPickPixels = 6;

// A null window gives a null handle, which the capture and invalidate helpers below treat as
// nothing to do.
HWND HandleOf(CWnd* pWnd)
{
    return pWnd ? pWnd->GetSafeHwnd() : nullptr;
}

// Capture is taken only when this window lacks it, so repeated presses during one track do not
// call SetCapture again.
void CaptureFor(HWND hWnd)
{
    if (hWnd && ::GetCapture() != hWnd)
        ::SetCapture(hWnd);
}

// Capture is released only when this window holds it, leaving another window's capture alone.
void ReleaseCaptureOf(HWND hWnd)
{
    if (hWnd && ::GetCapture() == hWnd)
        ::ReleaseCapture();
}

void InvalidateWindow(HWND hWnd, bool bErase)
{
    if (hWnd)
        ::InvalidateRect(hWnd, nullptr, bErase);
}

// A device coordinate from a double: clamped when asked, and never outside
// the int range, which a conversion could not represent.
int ToDevice(double v, bool bClamp)
{
    // NaN compares false with everything and would slip past the range tests below, so it maps to
    // pixel 0.
    if (std::isnan(v))
        return 0;
    // With clamping, 500000.0 becomes 300000; without it, only values at or beyond the int limits
    // are pinned, and the negated tests also catch infinities.
    if (bClamp)
        v = std::clamp(v, -kDeviceClamp, kDeviceClamp);
    else if (!(v > INT_MIN))
        v = INT_MIN;
    else if (!(v < INT_MAX))
        v = INT_MAX;
    // The cast truncates towards zero; by here the value lies within the int range, so the
    // conversion is defined.
    return (int)v;
}

} // namespace

// The client corners start at DBL_MAX, meaning not yet written. The mapping fields start at 1, but
// m_bInitialised stays false until all four mapping setters have run.
CViewContext::CViewContext()
    : m_clientTopLeft(DBL_MAX, DBL_MAX), m_clientBottomRight(DBL_MAX, DBL_MAX),
      m_printRect(0, 0, 0, 0), m_bClipboardRender(false), m_strFontFace("Arial"),
      m_nFontSize(9), m_nDecimals(3), m_crLabelText(0), m_crLabelBack(0xFFFFFF),
      m_bLabelTransparent(0), m_bShowLabels(false), m_bShowVertexLabels(false),
      m_bShowCursorTip(false), m_nLabelOption(1), m_labelRect(0, 0, 0, 0),
      m_bInitialised(false), m_bWorldOriginSet(false), m_bWorldExtentSet(false),
      m_bDeviceOriginSet(false), m_bDeviceExtentSet(false), m_bClamp(true),
      m_bVertexPickOption(false), m_nColourMode(COLOUR_NORMAL), m_bIsotropic(true),
      m_dSizeFactor(1.0), m_pOwnerView(nullptr), m_dWorldWidth(1.0), m_dNegWorldHeight(1.0),
      m_dNegOriginX(1.0), m_dNegOriginY(1.0), m_dScaleX(1.0), m_dScaleY(1.0),
      m_dInvScaleX(1.0), m_dInvScaleY(1.0), m_nDeviceWidth(1), m_nDeviceHeight(1),
      m_nDeviceOriginX(1), m_nDeviceOriginY(1), m_rubberStart(0, 0), m_bRubberDragging(false),
      m_bRubberArmed(false), m_bZoomActive(false), m_zoomStart(0, 0), m_dynStart(0, 0),
      m_bDynActive(false), m_dynWindow{0, 0, 0, 0}, m_bPanActive(false), m_panOrigin(0, 0),
      m_panAnchor(0, 0), m_savedExtent(1, 1), m_savedOrigin(0, 0), m_savedDeviceExtent(1, 1),
      m_savedDeviceOrigin(0, 0), m_bPaperScaleMode(false), m_bPaperMetric(true),
      m_dPaperScale(10.0), m_dBaseSizeFactor(1.0), m_pDC(nullptr), m_bFixedSize(false),
      m_nDrawCategory(20), m_nPickMode(118), m_lastCursor(INT_MAX, INT_MAX),
      m_nScreenLogPixelsX(96)
{
    // The screen's horizontal DPI is read once from the desktop DC; the initial 96 is kept if that
    // DC cannot be had.
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen) {
        m_nScreenLogPixelsX = ::GetDeviceCaps(hScreen, LOGPIXELSX);
        ::ReleaseDC(nullptr, hScreen);
    }
    // Any answer below 1 falls back to 96.
    if (m_nScreenLogPixelsX < 1)
        m_nScreenLogPixelsX = 96;
}

// This is the only place m_bInitialised turns true, and no setter shown clears it, so once all
// four parts have been set it stays set.
void CViewContext::UpdateInitialised()
{
    if (m_bWorldOriginSet && m_bWorldExtentSet && m_bDeviceOriginSet && m_bDeviceExtentSet)
        m_bInitialised = true;
}

// SetWorldWindow passes the window's smallest x and largest y here, its top-left corner. The value
// is stored negated so WorldToDeviceOffset can add it.
void CViewContext::SetWorldOrigin(double x, double y)
{
    m_dNegOriginX = -x;
    m_dNegOriginY = -y;
    m_bWorldOriginSet = true;
    UpdateInitialised();
}

// A zero width or height leaves the scales unchanged, which keeps them finite, yet still counts as
// set. The height is stored negated so world y up becomes device y down.
void CViewContext::SetWorldExtent(double width, double height)
{
    if (width != 0 && height != 0) {
        m_dWorldWidth = width;
        m_dNegWorldHeight = -height;
        RecalcScales();
    }
    m_bWorldExtentSet = true;
    UpdateInitialised();
}

void CViewContext::SetDeviceOrigin(int x, int y)
{
    m_nDeviceOriginX = x;
    m_nDeviceOriginY = y;
    m_bDeviceOriginSet = true;
    UpdateInitialised();
}

// Same rule as SetWorldExtent: a zero device size leaves the scales alone but still marks the
// extent as set.
void CViewContext::SetDeviceExtent(int width, int height)
{
    if (width != 0 && height != 0) {
        m_nDeviceWidth = width;
        m_nDeviceHeight = height;
        RecalcScales();
    }
    m_bDeviceExtentSet = true;
    UpdateInitialised();
}

// The result is not normalised, so negative extents give right < left.
CRect CViewContext::GetDeviceRect() const
{
    return CRect(m_nDeviceOriginX, m_nDeviceOriginY, m_nDeviceOriginX + m_nDeviceWidth,
                 m_nDeviceOriginY + m_nDeviceHeight);
}

void CViewContext::SetIsotropic(bool bIsotropic)
{
    m_bIsotropic = bIsotropic;
    RecalcScales();
}

// Pixels per world unit on each axis. A positive world height makes ScaleY negative, which flips
// y. Example: a device of 800x600 and a world of 100x50 give ScaleX 8 and ScaleY -12.
void CViewContext::RecalcScales()
{
    m_dScaleX = m_nDeviceWidth / m_dWorldWidth;
    m_dScaleY = m_nDeviceHeight / m_dNegWorldHeight;
    m_dInvScaleX = m_dWorldWidth / m_nDeviceWidth;
    m_dInvScaleY = m_dNegWorldHeight / m_nDeviceHeight;
    // In isotropic mode the smaller magnitude wins so the whole world extent fits. In the example
    // |-12| >= 8, so ScaleY becomes -8 and the device shows 75 world units of height instead of
    // 50.
    if (!m_bIsotropic)
        return;
    // When x has the smaller scale, y takes its magnitude and is made non-positive. When y is
    // smaller, x takes its magnitude and is made non-negative. The inverse scales follow the same
    // rule so DeviceToWorld stays the inverse.
    if (std::fabs(m_dScaleY) >= std::fabs(m_dScaleX)) {
        if (m_dScaleX >= 0) {
            m_dScaleY = -m_dScaleX;
            m_dInvScaleY = -m_dInvScaleX;
        } else {
            m_dScaleY = m_dScaleX;
            m_dInvScaleY = m_dInvScaleX;
        }
    } else {
        if (m_dScaleY >= 0) {
            m_dScaleX = m_dScaleY;
            m_dInvScaleX = m_dInvScaleY;
        } else {
            m_dScaleX = -m_dScaleY;
            m_dInvScaleX = -m_dInvScaleY;
        }
    }
}

// A lone point takes the same offset and pixel steps as a segment end, so both land on the same
// pixel.
CPoint CViewContext::WorldToDevice(double x, double y) const
{
    return DeviceOffsetToPoint(WorldToDeviceOffset(x, y));
}

CPoint CViewContext::DeviceOffsetToPoint(const CClipPoint& p) const
{
    // Truncation comes before the origin is added. Example: an offset of -2.7 with origin 10 gives
    // 8, where flooring would give 7.
    const double px = m_nDeviceOriginX + std::trunc(p.x);
    const double py = m_nDeviceOriginY + std::trunc(p.y);
    return CPoint(ToDevice(px, m_bClamp), ToDevice(py, m_bClamp));
}

CClipBox CViewContext::DeviceOffsetBox() const
{
    // Clip points are offsets from the device origin, so the clamp square (or the int-safe limit)
    // is shifted by it. Example: with origin (100, 50) and clamping, x runs from -300100 to
    // 299900.
    const double limit = m_bClamp ? kDeviceClamp : kDeviceLimit;
    return {-limit - m_nDeviceOriginX, -limit - m_nDeviceOriginY, limit - m_nDeviceOriginX,
            limit - m_nDeviceOriginY};
}

bool CViewContext::MapSegment(double x1, double y1, double x2, double y2, CPoint& a, CPoint& b) const
{
    // Both ends are cut to the box while still doubles, and only the surviving part is turned into
    // pixels.
    CClipPoint p = WorldToDeviceOffset(x1, y1), q = WorldToDeviceOffset(x2, y2);
    if (!ClipSegmentToBox(p, q, DeviceOffsetBox()))
        return false;
    a = DeviceOffsetToPoint(p);
    b = DeviceOffsetToPoint(q);
    return true;
}

void CViewContext::DrawSegment(CDC* pDC, double x1, double y1, double x2, double y2) const
{
    CPoint a, b;
    // A null DC or a segment wholly outside the area draws nothing. Otherwise the DC's current
    // position is left at b.
    if (pDC && MapSegment(x1, y1, x2, y2, a, b)) {
        pDC->MoveTo(a);
        pDC->LineTo(b);
    }
}

void CViewContext::MapPolygon(const CVector2D* points, int count, std::vector<POINT>& out)
{
    // Clearing first means a null or empty input yields an empty result rather than stale points.
    out.clear();
    if (!points || count < 1)
        return;
    // The clip buffers are members reused between calls, which is why this method is not const;
    // two calls on one context must not overlap.
    m_clipIn.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_clipIn[static_cast<size_t>(i)] = WorldToDeviceOffset(points[i].x, points[i].y);
    ClipPolygonToBox(m_clipIn, DeviceOffsetBox(), m_clipOut, m_clipScratch);
    // The output is sized from the clipped polygon, not from count.
    out.reserve(m_clipOut.size());
    for (const CClipPoint& p : m_clipOut)
        out.push_back(DeviceOffsetToPoint(p));
}

// Subtract the device origin, scale by the inverse scale, then undo the negated world origin.
// Example: with world origin (1000, 2000), scales 8 and -8 and device origin 0, pixel (80, 40)
// gives world (1010, 1995).
CVector2D CViewContext::DeviceToWorld(int x, int y) const
{
    return CVector2D((double)(x - m_nDeviceOriginX) * m_dInvScaleX - m_dNegOriginX,
                     (double)(y - m_nDeviceOriginY) * m_dInvScaleY - m_dNegOriginY);
}

// Takes fractional pixels, as OnSize needs for the exact centre of an odd-sized device.
CVector2D CViewContext::DeviceToWorldExact(double x, double y) const
{
    return CVector2D((x - m_nDeviceOriginX) * m_dInvScaleX - m_dNegOriginX,
                     (y - m_nDeviceOriginY) * m_dInvScaleY - m_dNegOriginY);
}

void CViewContext::GetWorldWindow(double& left, double& bottom, double& right, double& top) const
{
    // With a positive height m_dNegWorldHeight is negative, so bottom comes out below top.
    left = -m_dNegOriginX;
    top = -m_dNegOriginY;
    right = left + m_dWorldWidth;
    bottom = top + m_dNegWorldHeight;
}

CViewContext::WorldRect CViewContext::GetWorldWindowRect() const
{
    WorldRect r;
    // The arguments follow GetWorldWindow's order (left, bottom, right, top), not the struct's
    // field order.
    GetWorldWindow(r.left, r.bottom, r.right, r.top);
    return r;
}

// The corners may come in either order. Equal x or equal y gives a zero extent, which
// SetWorldExtent ignores, so the new origin is kept with the old scale.
void CViewContext::SetWorldWindow(double x1, double y1, double x2, double y2)
{
    SetWorldOrigin(std::min(x1, x2), std::max(y1, y2));
    SetWorldExtent(std::max(x1, x2) - std::min(x1, x2), std::max(y1, y2) - std::min(y1, y2));
}

// The corners come back in device order: corner1 is the point 6 pixels up and left, which with y
// flipped has the smaller x and the larger y.
void CViewContext::GetPickBox(int x, int y, CVector2D& corner1, CVector2D& corner2) const
{
    corner1 = DeviceToWorld(x - kPickPixels, y - kPickPixels);
    corner2 = DeviceToWorld(x + kPickPixels, y + kPickPixels);
}

CViewContext::WorldRect CViewContext::GetPickRect(int x, int y) const
{
    CVector2D a, b;
    GetPickBox(x, y, a, b);
    // min and max make the result independent of the signs of the scales.
    return {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

bool CViewContext::GetDeviceCullBox(CDC* pDC, int margin, RECT& box)
{
    const HDC hdc = pDC ? pDC->GetSafeHdc() : nullptr;
    if (hdc == nullptr)
        return false;
    const DWORD type = ::GetObjectType(hdc);
    if (type == OBJ_ENHMETADC || type == OBJ_METADC)
        return false;
    if (::GetClipBox(hdc, &box) == ERROR)
        return false;
    ::InflateRect(&box, margin, margin);
    return true;
}

void CViewContext::GetClipWorldBox(CDC* pDC, CVector2D& topLeft, CVector2D& bottomRight) const
{
    RECT clip;
    // The 33-pixel margin keeps items that lie just outside the clip box.
    if (!GetDeviceCullBox(pDC, 33, clip)) {
        // Without a box there is no culling: the world box is as large as doubles allow, with top
        // above bottom to match y up.
        topLeft = CVector2D(-DBL_MAX, DBL_MAX);
        bottomRight = CVector2D(DBL_MAX, -DBL_MAX);
        return;
    }
    // With a negative y scale, clip.top maps to the larger world y, so topLeft holds the top edge.
    topLeft = DeviceToWorld(clip.left, clip.top);
    bottomRight = DeviceToWorld(clip.right, clip.bottom);
}

bool CViewContext::IsNearDevicePoint(const CVector2D& p, int x, int y) const
{
    const CPoint d = WorldToDevice(p);
    // The test is a square, not a circle: each axis may differ by up to 11 pixels.
    return std::abs(d.x - x) <= kNearPixels && std::abs(d.y - y) <= kNearPixels;
}

bool CViewContext::ArePointsNear(const CVector2D& a, const CVector2D& b) const
{
    // Both points are compared as pixels at the current zoom, so the world distance that counts as
    // near shrinks as the view zooms in.
    const CPoint da = WorldToDevice(a);
    return IsNearDevicePoint(b, da.x, da.y);
}

double CViewContext::GetPickRadius() const
{
    // The world distance between pixels (0, 0) and (12, 12). Example: at 8 pixels per unit on both
    // axes, each axis spans 1.5 world units.
    return DeviceToWorld(0, 0).DistanceTo(DeviceToWorld(12, 12));
}

double CViewContext::PixelsToWorldLength(int n) const
{
    // Only the x scale is used, and the result is negative if ScaleX is.
    return DeviceToWorld(n, 0).x - DeviceToWorld(0, 0).x;
}

bool CViewContext::IsBoxInside(const double a[4], const double b[4])
{
    // Boxes as left, top, right, bottom.
    auto inside = [&](double x, double y) {
        // b's top (b[1]) is its larger y, so y must lie between b[3] and b[1]; edges count as
        // inside.
        return b[0] <= x && x <= b[2] && b[3] <= y && y <= b[1];
    };
    // Testing two opposite corners suffices for an axis-aligned box.
    return inside(a[0], a[1]) && inside(a[2], a[3]);
}

bool CViewContext::BoxesOverlap(double a1, double a2, double a3, double a4,
                                double b1, double b2, double b3, double b4)
{
    return a3 <= b1 && a1 >= b3 && a2 <= b4 && a4 >= b2;
}

// (px, py) is the top-left corner with py the larger y, and (qx, qy) the bottom-right; points on
// an edge count as inside.
bool IsPointInBox(double x, double y, double px, double py, double qx, double qy)
{
    return px <= x && x <= qx && qy <= y && y <= py;
}

// ---- zoom -----------------------------------------------------------------

CRect CViewContext::ClientRectLessMargin(CWnd* pView, const RECT* margin) const
{
    // With no window the rectangle stays empty, which callers such as ZoomAboutCentre reject by
    // its size.
    CRect rc(0, 0, 0, 0);
    if (HWND hWnd = HandleOf(pView))
        ::GetClientRect(hWnd, &rc);
    // Only left and bottom are trimmed, the sides the header gives to the ruler bands.
    if (margin) {
        rc.left += margin->left;
        rc.bottom -= margin->bottom;
    }
    return rc;
}

void CViewContext::ScaleWindowAboutCentre(double& left, double& bottom, double& right,
                                          double& top, double f) const
{
    // Each edge moves to f times its distance from the centre, so f < 1 shrinks the window (zoom
    // in) and f > 1 grows it. Example: left 0, right 100 and f 0.9 give 5 and 95.
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    left = cx - (cx - left) * f;
    right = cx - (cx - right) * f;
    top = cy - (cy - top) * f;
    bottom = cy - (cy - bottom) * f;
}

void CViewContext::ZoomIn(CWnd* pView, double factor, const RECT* margin)
{
    // Paper scale mode refuses zooming.
    if (m_bPaperScaleMode)
        return;
    ZoomAboutCentre(pView, factor, margin);
}

void CViewContext::ZoomOut(CWnd* pView, double factor, const RECT* margin)
{
    if (m_bPaperScaleMode)
        return;
    // The direction comes from the factor alone, as in ZoomIn.
    ZoomAboutCentre(pView, factor, margin);
}

void CViewContext::ZoomAboutCentre(CWnd* pView, double factor, const RECT* margin)
{
    const CRect rc = ClientRectLessMargin(pView, margin);
    // A client area under 5 pixels high or wide leaves the view unchanged.
    if (rc.bottom < 5 || rc.right < 5)
        return;
    // The visible window is read back through the mapping, so the zoom centres on what the client
    // area shows.
    const CVector2D tl = DeviceToWorld(rc.left, rc.top);
    const CVector2D br = DeviceToWorld(rc.right, rc.bottom);
    double left = tl.x, top = tl.y, right = br.x, bottom = br.y;
    ScaleWindowAboutCentre(left, bottom, right, top, factor);
    SetWorldWindow(left, top, right, bottom);
    // With rulers, the extent grows by the world size of the margins on both axes, and the origin
    // shifts left by the vertical ruler's width.
    if (margin) {
        const CVector2D a = DeviceToWorld(margin->left, -margin->bottom);
        const CVector2D b = DeviceToWorld(0, 0);
        const CVector2D v(a.x - b.x, a.y - b.y);
        const CVector2D extent = GetWorldExtent();
        SetWorldExtent(extent.x + v.x, extent.y + v.y);
        const CVector2D origin = GetWorldOrigin();
        SetWorldOrigin(origin.x - v.x, origin.y);
    }
}

void CViewContext::OnMouseWheel(CWnd* pView, short delta, const RECT* margin)
{
    if (m_bPaperScaleMode)
        return;
    // Each notch of 120 multiplies the window size by 0.9: one notch forward gives 0.9 (zoom in),
    // one back gives about 1.11.
    const double factor = std::pow(0.9, delta / 120.0);
    // A zero delta does nothing.
    if (delta > 0)
        ZoomIn(pView, factor, margin);
    else if (delta < 0)
        ZoomOut(pView, factor, margin);
}

// Centres a world window of the given size in the client area, in the
// direction that has room to spare.
void CViewContext::CentreWindowInClient(CWnd* pView, const RECT* margin, double width,
                                        double height)
{
    const CRect rc = ClientRectLessMargin(pView, margin);
    const CVector2D tl = DeviceToWorld(rc.left, rc.top);
    const CVector2D br = DeviceToWorld(rc.right, rc.bottom);
    // Slack is how much wider or taller the visible area is than the target in world units. The
    // origin moves by half the slack of the roomier axis, so the target is centred on that axis.
    const double slackX = (br.x - tl.x) - width;
    const double slackY = (tl.y - br.y) - height;
    CVector2D origin = GetWorldOrigin();
    if (slackY > slackX)
        origin.y += slackY / 2;
    else
        origin.x -= slackX / 2;
    SetWorldOrigin(origin.x, origin.y);
}

void CViewContext::ZoomToWindow(double x1, double y1, double x2, double y2, CWnd* pView,
                                const RECT* margin, bool bZoomOut)
{
    // The height is y1 - y2, so (x1, y1) is taken as the top-left with y1 the larger y.
    double ox = x1, oy = y1;
    double width = x2 - x1, height = y1 - y2;
    // A degenerate window, such as a single point, becomes 20 world units across, centred on the
    // given coordinate, so the extent is never zero.
    if (std::fabs(width) < FLT_MIN) {
        width = 20;
        ox -= 10;
    }
    if (std::fabs(height) < FLT_MIN) {
        height = 20;
        oy += 10;
    }
    // The origin and extent are set first so the margin can be measured in world units at the new
    // scale.
    SetWorldOrigin(ox, oy);
    SetWorldExtent(width, height);
    if (margin) {
        const CVector2D a = DeviceToWorld(margin->left, -margin->bottom);
        const CVector2D b = DeviceToWorld(0, 0);
        width += a.x - b.x;
        height += a.y - b.y;
        SetWorldExtent(width, height);
        SetWorldOrigin(ox - (a.x - b.x), oy);
    }
    CentreWindowInClient(pView, margin, width, height);
    // bZoomOut adds one 1/0.9 step, about 1.11 times larger, with no margin applied.
    if (bZoomOut)
        ZoomAboutCentre(pView, 1 / 0.9, nullptr);
}

void CViewContext::OnSize(int width, int height)
{
    // The world point at the device centre is found before and after the resize, and the origin is
    // moved by the difference, so the same point stays centred. Fractional centres matter: a width
    // of 801 has its centre at 400.5.
    const CVector2D before = DeviceToWorldExact(m_nDeviceOriginX + m_nDeviceWidth / 2.0,
                                                m_nDeviceOriginY + m_nDeviceHeight / 2.0);
    SetDeviceExtent(width, height);
    const CVector2D after = DeviceToWorldExact(m_nDeviceOriginX + m_nDeviceWidth / 2.0,
                                               m_nDeviceOriginY + m_nDeviceHeight / 2.0);
    const CVector2D origin = GetWorldOrigin();
    SetWorldOrigin(origin.x + before.x - after.x, origin.y + before.y - after.y);
}

// Only the mapping is saved; RestoreView's setters recompute the scales.
void CViewContext::SaveView()
{
    m_savedExtent = GetWorldExtent();
    m_savedOrigin = GetWorldOrigin();
    m_savedDeviceExtent = CPoint(m_nDeviceWidth, m_nDeviceHeight);
    m_savedDeviceOrigin = CPoint(m_nDeviceOriginX, m_nDeviceOriginY);
}

void CViewContext::RestoreView()
{
    // Each extent setter recalculates the scales, so after the last call they match all four saved
    // values.
    SetDeviceOrigin(m_savedDeviceOrigin.x, m_savedDeviceOrigin.y);
    SetDeviceExtent(m_savedDeviceExtent.x, m_savedDeviceExtent.y);
    SetWorldOrigin(m_savedOrigin.x, m_savedOrigin.y);
    SetWorldExtent(m_savedExtent.x, m_savedExtent.y);
}

void CViewContext::SaveViewWithClient(CWnd* pView)
{
    // The client corners are stored in world units at the current mapping, before SaveView.
    const CRect rc = ClientRectLessMargin(pView, nullptr);
    m_clientTopLeft = DeviceToWorld(rc.left, rc.top);
    m_clientBottomRight = DeviceToWorld(rc.right, rc.bottom);
    SaveView();
}

// ---- trackers -------------------------------------------------------------

bool CViewContext::TrackZoomWindow(int event, CDC* pDC, CWnd* pWnd, int x, int y)
{
    const HWND hWnd = HandleOf(pWnd);
    switch (event) {
    // Events 302 and 401 share this path: the first press starts the window, a later one finishes
    // it.
    case 302:
    case 401: {
        if (!hWnd)
            return false;
        CaptureFor(hWnd);
        if (!m_bZoomActive) {
            m_zoomCurrent = m_zoomLast = CRect(x, y, x, y);
            m_bZoomActive = true;
            // The start is kept in world units. The first press never zooms.
            m_zoomStart = DeviceToWorld(x, y);
            return false;
        }
        const CPoint s = WorldToDevice(m_zoomStart);
        // A second press on the start pixel is ignored and the zoom stays active.
        if (s.x == x && s.y == y)
            return false;
        // The window must exceed 5 pixels on both axes; a smaller one keeps the zoom active and
        // waits for another press.
        if (std::abs(x - s.x) > 5 && std::abs(y - s.y) > 5) {
            m_bZoomActive = false;
            ReleaseCaptureOf(hWnd);
            const CVector2D end = DeviceToWorld(x, y);
            // SetWorldWindow sorts the corners. The area is then centred on the axis with room to
            // spare, and an erasing repaint shows the new view.
            SetWorldWindow(m_zoomStart.x, m_zoomStart.y, end.x, end.y);
            const CVector2D extent = GetWorldExtent();
            CentreWindowInClient(pWnd, nullptr, extent.x, extent.y);
            InvalidateWindow(hWnd, true);
            return true;
        }
        return false;
    }
    case 405:
        // Each move erases the last outline and draws the new one in one DrawDragRect call.
        // Normalised copies let a drag up or left still draw.
        if (m_bZoomActive && pDC) {
            m_zoomLast = m_zoomCurrent;
            m_zoomCurrent.right = x;
            m_zoomCurrent.bottom = y;
            CRect drawNew = m_zoomCurrent, drawLast = m_zoomLast;
            drawNew.NormalizeRect();
            drawLast.NormalizeRect();
            pDC->DrawDragRect(&drawNew, CSize(1, 1), &drawLast, CSize(1, 1));
        }
        return false;
    case 301: {
        // With no zoom active, 301 returns true at once.
        if (!m_bZoomActive)
            return true;
        if (!hWnd || !pDC)
            return false;
        ReleaseCaptureOf(hWnd);
        m_bZoomActive = false;
        CRect drawLast = m_zoomCurrent;
        drawLast.NormalizeRect();
        const CRect none(0, 0, 0, 0);
        // An empty new rectangle with a zero border only erases the last outline.
        pDC->DrawDragRect(&none, CSize(0, 0), &drawLast, CSize(1, 1));
        return true;
    }
    default:
        return false;
    }
}

bool CViewContext::TrackDynamicZoom(int event, CWnd* pWnd, int x, int y)
{
    const HWND hWnd = HandleOf(pWnd);
    switch (event) {
    case 401:
        CaptureFor(hWnd);
        // A second 401 while active ends the zoom. The first records the press point and the
        // visible world window, which every later move scales from.
        if (m_bDynActive) {
            m_bDynActive = false;
        } else {
            m_dynStart = CPoint(x, y);
            m_dynClient = ClientRectLessMargin(pWnd, nullptr);
            const CVector2D tl = DeviceToWorld(m_dynClient.left, m_dynClient.top);
            const CVector2D br = DeviceToWorld(m_dynClient.right, m_dynClient.bottom);
            m_dynWindow[0] = tl.x;
            m_dynWindow[1] = br.y;
            m_dynWindow[2] = br.x;
            m_dynWindow[3] = tl.y;
            m_bDynActive = true;
        }
        return false;
    case 405:
        if (m_bDynActive && m_dynClient.Height() > 10) {
            const int dy = y - m_dynStart.y;
            // The factor grows with vertical distance. With a 400-pixel client, moving down 100
            // pixels gives e = 200/200 + 1 = 2, doubling the window (zoom out); moving up 100
            // halves it. The height test above keeps the divisor away from zero.
            const double e = std::abs(dy) * 2 / (m_dynClient.Height() * 0.5) + 1;
            const double factor = dy >= 0 ? e : 1 / e;
            // Scaling always starts from the window saved at the press, so the zoom follows the
            // cursor without compounding.
            double left = m_dynWindow[0], bottom = m_dynWindow[1];
            double right = m_dynWindow[2], top = m_dynWindow[3];
            ScaleWindowAboutCentre(left, bottom, right, top, factor);
            SetWorldWindow(left, top, right, bottom);
            InvalidateWindow(hWnd, false);
        }
        return false;
    case 402:
        m_bDynActive = false;
        ReleaseCaptureOf(hWnd);
        return false;
    case 301:
    case 302:
        // Cancel and done end the zoom: a flag left set would make the next
        // click end an invisible zoom instead of starting one.
        if (m_bDynActive)
            ReleaseCaptureOf(hWnd);
        m_bDynActive = false;
        return true;
    default:
        return false;
    }
}

bool CViewContext::TrackPan(int event, CWnd* pWnd, int x, int y)
{
    const HWND hWnd = HandleOf(pWnd);
    switch (event) {
    // Events 306 to 309 step the origin by 5% of the world extent: right, left, down and up in
    // world units.
    case 306:
    case 307:
    case 308:
    case 309: {
        CVector2D origin = GetWorldOrigin();
        const CVector2D extent = GetWorldExtent();
        if (event == 306)
            origin.x += 0.05 * extent.x;
        else if (event == 307)
            origin.x -= 0.05 * extent.x;
        else if (event == 308)
            origin.y -= 0.05 * extent.y;
        else
            origin.y += 0.05 * extent.y;
        SetWorldOrigin(origin.x, origin.y);
        InvalidateWindow(hWnd, false);
        return false;
    }
    // 401 and 406 toggle the drag: the first records the world point under the cursor and the
    // current origin.
    case 401:
    case 406:
        CaptureFor(hWnd);
        if (m_bPanActive) {
            m_bPanActive = false;
        } else {
            m_panAnchor = DeviceToWorld(x, y);
            m_panOrigin = GetWorldOrigin();
            m_bPanActive = true;
        }
        return false;
    case 405:
        if (m_bPanActive) {
            // The origin is reset to its value at the press before the cursor is mapped, so w and
            // the anchor share one mapping; the offset then brings the anchor back under the
            // cursor.
            SetWorldOrigin(m_panOrigin.x, m_panOrigin.y);
            const CVector2D w = DeviceToWorld(x, y);
            SetWorldOrigin(m_panOrigin.x + (m_panAnchor.x - w.x),
                           m_panOrigin.y + (m_panAnchor.y - w.y));
            InvalidateWindow(hWnd, false);
        }
        return false;
    case 402:
        m_bPanActive = false;
        ReleaseCaptureOf(hWnd);
        return false;
    case 301:
    case 302:
    // 301, 302 and 407 end any pan and return true, while 402 ends it but returns false.
    case 407:
        if (m_bPanActive) {
            ReleaseCaptureOf(hWnd);
            m_bPanActive = false;
        }
        return true;
    default:
        return false;
    }
}

// ---- sizes and small state ---------------------------------------------

double CViewContext::GetSizeScale() const
{
    // A fixed size ignores both factors. Otherwise the product is capped at 1: factors 0.5 and 3
    // give 1.
    if (m_bFixedSize)
        return 1.0;
    return std::min(m_dSizeFactor * m_dBaseSizeFactor, 1.0);
}

// Returns the previous setting so a caller can restore it.
bool CViewContext::SetFixedSize(bool bFixed)
{
    const bool previous = m_bFixedSize;
    m_bFixedSize = bFixed;
    return previous;
}

void CViewContext::ComputeFitFactor(double x1, double y1, double x2, double y2, CWnd* pView,
                                    const RECT* margin)
{
    const CRect rc = ClientRectLessMargin(pView, margin);
    // An unusable client area resets the factor to 1.
    if (rc.bottom < 5 || rc.right < 5) {
        m_dSizeFactor = 1.0;
        return;
    }
    const CVector2D tl = DeviceToWorld(rc.left, rc.top);
    const CVector2D br = DeviceToWorld(rc.right, rc.bottom);
    // The larger of the box's two axis ratios to the visible world window. Example: 50 of 200 wide
    // and 30 of 60 high give max(0.25, 0.5) = 0.5.
    const double f = std::max(std::fabs(x1 - x2) / std::fabs(br.x - tl.x),
                              std::fabs(y1 - y2) / std::fabs(tl.y - br.y));
    m_dSizeFactor = std::min(f, 1.0);
}

int CViewContext::SetPickMode(int mode)
{
    // Only modes 116 to 119 are stored. The argument is returned either way, not the previous
    // mode.
    if (mode >= 116 && mode <= 119)
        m_nPickMode = mode;
    return mode;
}

int CViewContext::SetDrawCategory(int category)
{
    const int previous = m_nDrawCategory;
    m_nDrawCategory = category;
    return previous;
}

// ---- drawing on the current device context -------------------------------

void CViewContext::DrawLine(const CVector2D& a, const CVector2D& b)
{
    // Draws on the DC given to SetDC; with none set, nothing is drawn.
    DrawSegment(m_pDC, a, b);
}

void CViewContext::DrawLine(double x1, double y1, double x2, double y2)
{
    DrawLine(CVector2D(x1, y1), CVector2D(x2, y2));
}

void CViewContext::DrawPolygon(const CArray<CVector2D, const CVector2D&>& points)
{
    if (!m_pDC || points.GetSize() < 1)
        return;
    // The polygon is cut to the device area first, so a fill follows the visible edges; an empty
    // result skips the call.
    MapPolygon(points.GetData(), (int)points.GetSize(), m_pointBuffer);
    if (!m_pointBuffer.empty())
        m_pDC->Polygon(m_pointBuffer.data(), (int)m_pointBuffer.size());
}

void CViewContext::DrawPolyline(const CArray<CVector2D, const CVector2D&>& points)
{
    if (!m_pDC || points.GetSize() < 1)
        return;
    // One polyline call for each run of segments that the cutting leaves
    // joined: one call for the whole path when it lies on the device.
    const INT_PTR n = points.GetSize();
    // The buffer only grows, and n points are enough.
    if (m_pointBuffer.size() < static_cast<size_t>(n))
        m_pointBuffer.resize(static_cast<size_t>(n));
    const CClipBox box = DeviceOffsetBox();
    size_t run = 0;
    // Polyline needs at least two points, so a shorter run is dropped.
    auto flush = [&]() {
        if (run >= 2)
            m_pDC->Polyline(m_pointBuffer.data(), static_cast<int>(run));
        run = 0;
    };
    // A run holds at most one point per point of the path.
    auto add = [&](const POINT& p) { m_pointBuffer[run++] = p; };
    CClipPoint previous = WorldToDeviceOffset(points[0].x, points[0].y);
    for (INT_PTR i = 1; i < n; ++i) {
        const CClipPoint next = WorldToDeviceOffset(points[i].x, points[i].y);
        CClipPoint a = previous, b = next;
        // Each segment is cut on copies, and the uncut next point carries forward, so cutting one
        // segment never moves the start of the next.
        if (ClipSegmentToBox(a, b, box)) {
            const CPoint start = DeviceOffsetToPoint(a);
            // A run continues only when this segment starts on the pixel where the last one ended.
            // A path that leaves the area and re-enters elsewhere starts a new Polyline call.
            if (run == 0 || CPoint(m_pointBuffer[run - 1]) != start) {
                flush();
                add(start);
            }
            add(DeviceOffsetToPoint(b));
        } else {
            // A segment wholly outside the area ends the current run.
            flush();
        }
        previous = next;
    }
    // Draws the last run.
    flush();
}
