/*
 * Loads a picture and draws it in the box between the tool's start and end points, either
 * stretched over that box or at one device pixel per image pixel from the start point. Bitmaps go
 * through a header check and the system loader into m_bitmap; JPEG and GIF files go into
 * m_picture. m_bIsPicture chooses which of the two is drawn, and m_bBlendAllowed lets transparency
 * and opacity apply to bitmaps only. When a load fails, m_refusalNote carries the reason into the
 * message. Scaling to known points stores four device offsets from the anchor, picked in order,
 * and ScaleToPoints maps the first two onto the last two.
 */
#include "tools/ToolImage.h"

#include <algorithm>
#include <cmath>
#include "framework/DC.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "framework/Gdi.h"
#include "framework/MessageBox.h"
#include "geometry/Constants.h"
#include "geometry/CursorIds.h"
#include "geometry/ViewContext.h"
#include "tools/PictureCheck.h"

IMPLEMENT_DYNAMIC(CToolImage, CToolRectangle)

namespace {

// Reference points closer than this on an axis give no scale.
constexpr double kMinScaleSpan = 0.001;
// Indexed like m_scalePoints: DrawScaleMarkers writes label i beside marker i, where 0 and 1 are
// the reference points and 2 and 3 the targets.
constexpr LPCSTR kScaleLabels[4] = {"A (old)", "B (old)", "A (new)", "B (new)"};
// In device pixels; Rectangle excludes its right and bottom edges, so the +1 in DrawScaleMarkers
// makes each square 27 pixels across.
constexpr int kScaleMarkerHalfSize = 13;

// A path shorter than the tail returns false before the pointer arithmetic could step in front of
// the string.
bool EndsWithNoCase(const CString& path, LPCSTR tail)
{
    const int n = static_cast<int>(strlen(tail));
    return path.GetLength() >= n && _stricmp(static_cast<LPCSTR>(path) + path.GetLength() - n, tail) == 0;
}

// Only a name with no separator and no drive colon is looked for beside the tools file.
bool IsBareName(const CString& name)
{
    return name.FindOneOf("\\/:") < 0;
}

} // namespace

CToolImage::CToolImage()
{
    SetKind(TOOL_TYPE_IMAGE, "Image");
    m_bCanHatch = false;
    m_bCanFill = false;
    m_bShape = false;
    m_bImage = true;
    m_bCanImageOptions = true;
    // A picture has no outline of its own: no line to weigh or colour.
    m_bCanLineWeight = false;
    m_bCanLineColour = false;
    m_bExteriorLine = false;
    m_nImageScaleStyle = kStretched;
}

CToolImage::~CToolImage() = default;

// ---- loading --------------------------------------------------------------------------------

void CToolImage::ReportFailure(const CString& path) const
{
    CString text;
    text.Format(kLoadFailed, static_cast<LPCSTR>(path));
    text += m_refusalNote;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

namespace {

// A bitmap file's headers and colour table against its length. The system's
// bitmap loader reads as many pixels as the header declares, past the end of
// a file that was cut off.
PictureCheck CheckBitmapFile(const CString& path)
{
    // Only a file on a disk: a device named like a picture is never read.
    const HANDLE file = AfxOpenDiskFileForReading(path, nullptr);
    // A file that cannot be opened counts as damaged, so LoadBitmapFile refuses it without a note.
    if (file == INVALID_HANDLE_VALUE)
        return PictureCheck::Damaged;
    LARGE_INTEGER size{};
    BYTE head[kBitmapHeadBytes];
    DWORD read = 0;
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart > 0;
    // Loops because ReadFile may return fewer bytes than asked. It stops at the buffer's size or
    // at the file's length, so CheckBitmap gets the count actually read together with the whole
    // size. A zero-byte read ends the loop as a failure.
    while (ok && read < sizeof head && read < static_cast<ULONGLONG>(size.QuadPart)) {
        DWORD got = 0;
        ok = ::ReadFile(file, head + read, sizeof head - read, &got, nullptr) && got > 0;
        read += got;
    }
    ::CloseHandle(file);
    return ok ? CheckBitmap(head, read, static_cast<ULONGLONG>(size.QuadPart)) : PictureCheck::Damaged;
}

} // namespace

bool CToolImage::LoadBitmapFile(const CString& path)
{
    // Only a whole file goes on. Too many pixels leaves a note for the message, and any other
    // result refuses silently.
    switch (CheckBitmapFile(path)) {
    case PictureCheck::Whole: break;
    case PictureCheck::TooManyPixels: m_refusalNote = kTooManyPixelsNote; return false;
    default: return false;
    }
    HANDLE h = ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0,
                            LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE);
    if (h == nullptr)
        return false;
    // The previous bitmap is released only after the new one has loaded, so a refused file leaves
    // the old picture showing.
    m_bitmap.DeleteObject();
    m_bitmap.Attach(h);
    m_picture.Release();
    m_bIsPicture = false;
    m_bBlendAllowed = true;
    return true;
}

bool CToolImage::LoadImageFile(bool quiet, const CString& path)
{
    CString file = path, name;
    bool chosen = false;
    // An empty path opens the file dialog; cancelling leaves the path empty, which returns false
    // below.
    if (file.IsEmpty()) {
        CFileDialog dialog(TRUE, "bmp", "*.bmp;*.jpg;*.gif", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           "Image Files (*.bmp,*.jpg,*.gif)|*.bmp;*.jpg;*.gif|All Files (*.*)|*.*||");
        if (dialog.DoModal() == IDOK) {
            file = dialog.GetPathName();
            name = dialog.GetFileName();
            chosen = true;
            // A stretched picture takes its own size at its first showing.
            if (m_nImageScaleStyle == kStretched)
                m_bFitOnce = true;
        }
    }
    if (file.IsEmpty())
        return false;
    // Cleared so a note left by an earlier failed load is not shown for this one.
    m_refusalNote = "";
    bool loaded;
    // A ".jpeg" file (picked under All Files, or named in a tools file) is a JPEG too.
    if (EndsWithNoCase(file, ".jpg") || EndsWithNoCase(file, ".jpeg") || EndsWithNoCase(file, ".gif")) {
        loaded = m_picture.LoadFromFile(file);
        m_refusalNote = m_picture.GetRefusalNote();
        if (loaded) {
            // Only after a successful load; a failed picture load keeps both the old bitmap and
            // the old m_bIsPicture.
            m_bitmap.DeleteObject();
            m_bIsPicture = true;
            // Transparency and opacity work on bitmaps only.
            m_bBlendAllowed = false;
        }
    } else {
        loaded = LoadBitmapFile(file);
    }
    if (!loaded) {
        if (!quiet)
            ReportFailure(file);
        return false;
    }
    // The file actually shown, read again by CopyFrom. The stored name and path change only for a
    // dialog choice; ApplyImageStyle sets them itself.
    m_strLoadedFrom = file;
    if (chosen) {
        m_strImageFile = name;
        m_strImagePath = file;
    }
    return true;
}

CString CToolImage::ResolveBesideToolsFile(const CString& name) const
{
    // The name comes back unchanged when it is empty, already carries a folder or drive, or there
    // is no source folder. Otherwise "logo.bmp" with folder "C:\tools" gives "C:\tools\logo.bmp".
    if (name.IsEmpty() || !IsBareName(name) || m_strSourceFolder.IsEmpty())
        return name;
    CString folder = m_strSourceFolder;
    // The check above makes the folder non-empty, so its last character exists.
    const char last = folder[folder.GetLength() - 1];
    if (last != '\\' && last != '/')
        folder += '\\';
    return folder + name;
}

void CToolImage::ApplyImageStyle(const CString& fileName, const CString& pathName, int scaleStyle,
                                 bool moveLocked, bool transparent, bool alpha, COLORREF transparentColour,
                                 int alphaPercent, bool behind)
{
    SetImageBehindGeometry(behind);
    SetImageScaleStyle(scaleStyle);
    SetMoveLocked(moveLocked);
    m_bTransparent = transparent;
    m_bAlpha = alpha;
    m_crTransparent = transparentColour;
    SetAlphaPercent(alphaPercent);
    // An empty name is no file: never the cue for a file dialog.
    const CString first = ResolveBesideToolsFile(fileName);
    // The name beside the tools file is tried first, then the stored full path, both quietly.
    bool loaded = !first.IsEmpty() && LoadImageFile(true, first);
    // Saved now because the second attempt clears m_refusalNote; the second note is used only when
    // the first attempt gave none.
    CString note = loaded ? "" : m_refusalNote;
    if (!loaded && !pathName.IsEmpty()) {
        loaded = LoadImageFile(true, pathName);
        if (!loaded && note.IsEmpty())
            note = m_refusalNote;
    }
    if (!loaded) {
        CString text;
        text.Format(kReloadFailed, static_cast<LPCSTR>(first), static_cast<LPCSTR>(pathName));
        text += note;
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    // Stored as passed and unresolved, whether or not a load succeeded.
    m_strImageFile = fileName;
    m_strImagePath = pathName;
}

bool CToolImage::CopyFrom(const CEntity& source)
{
    const bool copied = CToolRectangle::CopyFrom(source);
    // The file the original shows, which need not be at its stored path any
    // more (a picture found beside its tools file).
    const auto* image = dynamic_cast<const CToolImage*>(&source);
    // Prefers the file the source actually loaded, otherwise this tool's m_strImagePath as the
    // base copy left it.
    const CString path = image != nullptr && !image->m_strLoadedFrom.IsEmpty() ? image->m_strLoadedFrom : m_strImagePath;
    if (!path.IsEmpty())
        LoadImageFile(true, path);
    return copied;
}

CSize CToolImage::GetImageSize()
{
    if (m_bIsPicture)
        return m_picture.GetPixelSize(nullptr);
    BITMAP bm{};
    if (m_bitmap.GetSafeHandle() != nullptr && ::GetObjectA(m_bitmap.GetSafeHandle(), sizeof bm, &bm))
        return CSize(bm.bmWidth, std::abs(bm.bmHeight));
    return CSize(0, 0);
}

// ---- placement ------------------------------------------------------------------------------

CRect CToolImage::GetDestination(CViewContext* pView)
{
    const CPoint d0 = pView->WorldToDevice(GetStartPoint());
    // The device box is the anchor's device point plus the pixel size, and the end point is
    // ignored: an anchor at (100,50) with a 200x80 image gives (100,50,300,130).
    if (m_nImageScaleStyle == kNaturalSize || m_bFitOnce) {
        const CSize s = GetImageSize();
        return CRect(d0.x, d0.y, d0.x + s.cx, d0.y + s.cy);
    }
    // Stretched over the box its handles show, whichever corner the anchor is.
    const CPoint d1 = pView->WorldToDevice(GetEndPoint());
    // Normalised, so the start point may be any corner.
    return CRect(std::min(d0.x, d1.x), std::min(d0.y, d1.y), std::max(d0.x, d1.x), std::max(d0.y, d1.y));
}

void CToolImage::FitToImage(CViewContext* pView)
{
    if (pView == nullptr)
        return;
    m_bFitOnce = false;
    const CSize s = GetImageSize();
    const CPoint a = pView->WorldToDevice(GetStartPoint());
    // The end point lies the image's size diagonally from the anchor in device pixels, so in world
    // units it depends on the view's current scale.
    SetEndPoint(pView->DeviceToWorld(a.x + s.cx, a.y + s.cy));
}

void CToolImage::SettleDerivedPoints()
{
    // The clamp runs only when HasViewDerivedEnd reports so. Each axis is held to
    // ±COORDINATE_LIMIT, and the point is written back only if a coordinate changed.
    if (!HasViewDerivedEnd())
        return;
    const CVector2D c = GetEndPoint();
    const CVector2D held(std::clamp(c.x, -COORDINATE_LIMIT, COORDINATE_LIMIT),
                         std::clamp(c.y, -COORDINATE_LIMIT, COORDINATE_LIMIT));
    if (!(held == c))
        SetEndPoint(held);
}

int CToolImage::GetCursorAt(CViewContext* pView, POINT p)
{
    // Only natural size tests against the picture's own box; other styles, or no view, use the
    // rectangle's handles.
    if (m_nImageScaleStyle != kNaturalSize || pView == nullptr)
        return CToolRectangle::GetCursorAt(pView, p);
    // Only a move cursor inside the picture, since its size follows the image and cannot be
    // dragged.
    return GetDestination(pView).PtInRect(p) ? kCursorSizeAll : kCursorArrow;
}

bool CToolImage::PickGrip(CViewContext* pView, POINT p)
{
    if (m_nImageScaleStyle != kNaturalSize || pView == nullptr)
        return CToolRectangle::PickGrip(pView, p);
    if (!GetDestination(pView).PtInRect(p))
        return false;
    // No handle is active; the whole-entity grip makes a drag move the picture.
    m_nActiveHandle = -1;
    m_nGrip = kWholeEntityGrip;
    return true;
}

void CToolImage::GetDeviceRect(CRect& out, CViewContext* pView, CWnd* pWnd)
{
    if (m_nImageScaleStyle != kNaturalSize || pView == nullptr) {
        CToolRectangle::GetDeviceRect(out, pView, pWnd);
        return;
    }
    out = GetDestination(pView);
    // Widened by 33 device pixels on each side, the same margin HitTestInView uses.
    out.InflateRect(33, 33);
}

bool CToolImage::HitTestInView(CViewContext* pView, double x, double y, int n)
{
    if (m_nImageScaleStyle != kNaturalSize || pView == nullptr)
        return CToolRectangle::HitTestInView(pView, x, y, n);
    CRect box = GetDestination(pView);
    box.InflateRect(33, 33);
    // The world point is converted to device units to match the box.
    return box.PtInRect(pView->WorldToDevice(x, y));
}

// ---- drawing --------------------------------------------------------------------------------

void CToolImage::DrawImage(CDC* pDC, const CRect& dest)
{
    if (m_bIsPicture) {
        m_picture.Render(pDC, dest);
        return;
    }
    BITMAP bm{};
    // With no bitmap the call fails and nothing is drawn.
    if (!::GetObjectA(m_bitmap.GetSafeHandle(), sizeof bm, &bm))
        return;
    const int width = bm.bmWidth, height = std::abs(bm.bmHeight);
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    // Restored before the memory DC goes out of scope.
    CGdiObject* pOld = memory.SelectObject(&m_bitmap);
    // Transparency takes precedence over opacity. Each branch stretches the whole bitmap onto
    // dest.
    if (m_bTransparent && m_bBlendAllowed) {
        ::TransparentBlt(pDC->GetSafeHdc(), dest.left, dest.top, dest.Width(), dest.Height(), memory.GetSafeHdc(), 0,
                         0, width, height, m_crTransparent);
    } else if (m_bAlpha && m_bBlendAllowed) {
        BLENDFUNCTION blend{};
        blend.BlendOp = AC_SRC_OVER;
        // Percent to a byte, truncated: 50 gives 127. With AlphaFormat left at zero, one constant
        // alpha covers the whole image.
        blend.SourceConstantAlpha = static_cast<BYTE>(m_nAlphaPercent * 255 / 100);
        ::AlphaBlend(pDC->GetSafeHdc(), dest.left, dest.top, dest.Width(), dest.Height(), memory.GetSafeHdc(), 0, 0,
                     width, height, blend);
    } else {
        // COLORONCOLOR drops eliminated rows instead of combining them; the old mode is put back
        // afterwards.
        const int oldMode = pDC->SetStretchBltMode(COLORONCOLOR);
        pDC->StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), &memory, 0, 0, width, height, SRCCOPY);
        pDC->SetStretchBltMode(oldMode);
    }
    memory.SelectObject(pOld);
}

void CToolImage::DrawScaleMarkers(CDC* pDC, CViewContext* pView, const CPoint& anchor)
{
    // A tenth of an inch in device pixels, 9 at 96 dots per inch, placing each label down and
    // right of its marker.
    const int dx = pDC->GetDeviceCaps(LOGPIXELSX) / 10, dy = pDC->GetDeviceCaps(LOGPIXELSY) / 10;
    // A wide white pass under a thin magenta one: the markers show on any picture.
    const struct {
        COLORREF colour;
        int width;
    } passes[2] = {{RGB(255, 255, 255), 3}, {RGB(255, 0, 255), 1}};
    const int c = kScaleMarkerHalfSize;
    // A hollow brush leaves the square open so the picture shows inside it.
    CGdiObject* pOldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    for (const auto& pass : passes) {
        CPen pen(PS_SOLID, pass.width, pass.colour);
        CGdiObject* pOldPen = pDC->SelectObject(&pen);
        for (int i = 0; i < 4; ++i) {
            // SetScalePoint clears every later point, so the set points always form a leading run.
            if (!m_bScaleSet[i])
                continue;
            // An open square with a cross at its centre: the picture stays visible.
            const int x = anchor.x + m_scalePoints[i].x, y = anchor.y + m_scalePoints[i].y;
            pDC->Rectangle(x - c, y - c, x + c + 1, y + c + 1);
            pDC->MoveTo(x - c, y);
            pDC->LineTo(x + c + 1, y);
            pDC->MoveTo(x, y - c);
            pDC->LineTo(x, y + c + 1);
        }
        pDC->SelectObject(pOldPen);
    }
    pDC->SelectObject(pOldBrush);
    for (int i = 0; i < 4; ++i) {
        if (!m_bScaleSet[i])
            continue;
        const CVector2D at =
            pView->DeviceToWorld(anchor.x + m_scalePoints[i].x + dx, anchor.y + m_scalePoints[i].y + dy);
        m_textStyle.DrawText(pDC, pView, kScaleLabels[i], at.x, at.y, 0, RGB(0, 0, 255), RGB(255, 255, 255), 5);
    }
}

void CToolImage::Draw(CDC* pDC, CViewContext* pView)
{
    if (!IsShownIn(pView) || !HasImage())
        return;
    const CRect dest = GetDestination(pView);
    // At its own size the box follows the picture.
    if (m_nImageScaleStyle == kNaturalSize || m_bFitOnce)
        FitToImage(pView);
    DrawImage(pDC, dest);
    if (IsInSet(SET_SELECTION)) {
        // A hatch in the selection colour with no outline, drawn on a transparent background so
        // the picture shows between the hatch lines.
        CBrush hatch(HS_FDIAGONAL, pView->GetDisplayColour(m_crSelectColour));
        CGdiObject* pOldBrush = pDC->SelectObject(&hatch);
        CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        // The +1 lets the hatch reach dest's right and bottom edges.
        pDC->Rectangle(dest.left, dest.top, dest.right + 1, dest.bottom + 1);
        pDC->SetBkMode(oldMode);
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
    if (m_bScaling)
        DrawScaleMarkers(pDC, pView, pView->WorldToDevice(GetStartPoint()));
    if (!IsEditing())
        return;
    // At natural size there is one square at the far corner and no handles, since the size cannot
    // be dragged.
    if (m_nImageScaleStyle == kNaturalSize)
        DrawSquareMarker(pDC, dest.right, dest.bottom, 3);
    else
        DrawHandles(pDC, pView);
}

// ---- scaling to known points ----------------------------------------------------------------

void CToolImage::SetScalePoint(int index, POINT device, CViewContext* pView)
{
    if (index < 0 || index > 3 || pView == nullptr)
        return;
    const CPoint d0 = pView->WorldToDevice(GetStartPoint());
    // Stored as a device offset from the anchor, so a marker moves with the picture but keeps its
    // pixel distance at any zoom.
    m_scalePoints[index] = CPoint(device.x - d0.x, device.y - d0.y);
    m_bScaleSet[index] = true;
    // Setting a point clears the ones after it, so picking A (old) again restarts the sequence.
    for (int i = index + 1; i < 4; ++i) {
        m_scalePoints[i] = CPoint(-1, -1);
        m_bScaleSet[i] = false;
    }
}

CVector2D CToolImage::ScalePointWorld(int index, CViewContext* pView)
{
    const CPoint d0 = pView->WorldToDevice(GetStartPoint());
    // The index is not checked; the callers here pass 0 to 3.
    return pView->DeviceToWorld(d0.x + m_scalePoints[index].x, d0.y + m_scalePoints[index].y);
}

void CToolImage::GetScaleTargets(CViewContext* pView, CVector2D& a, CVector2D& b)
{
    a = ScalePointWorld(2, pView);
    b = ScalePointWorld(3, pView);
}

bool CToolImage::ScaleToPoints(const CVector2D& targetA, const CVector2D& targetB, CViewContext* pView)
{
    if (pView == nullptr)
        return false;
    const CVector2D a = ScalePointWorld(0, pView), b = ScalePointWorld(1, pView);
    const double tx = targetB.x - targetA.x, ty = targetB.y - targetA.y;
    const double sx = b.x - a.x, sy = b.y - a.y;
    // Each axis has its own factor, so both the source and the target spans must reach 0.001 on x
    // and on y. Two points level with each other give no scale.
    if (std::fabs(tx) < kMinScaleSpan || std::fabs(ty) < kMinScaleSpan || std::fabs(sx) < kMinScaleSpan ||
        std::fabs(sy) < kMinScaleSpan)
        return false;
    // Source points 10 apart on x and 5 on y, with targets 20 and 5 apart, give fx=2 and fy=1.
    const double fx = tx / sx, fy = ty / sy;
    const CVector2D p0 = GetStartPoint();
    // At its own size the picture's box is the one this view shows (the
    // stored far corner may have been held at the coordinate limit).
    const CRect shown = GetDestination(pView);
    const CVector2D p1 =
        m_nImageScaleStyle == kNaturalSize ? pView->DeviceToWorld(shown.right, shown.bottom) : GetEndPoint();
    // Height is taken as p0.y - p1.y and subtracted again below, so the corners keep their
    // vertical order whatever its sign.
    const double width = p1.x - p0.x, height = p0.y - p1.y;
    // A's offset from the anchor is scaled so that A lands on targetA: an offset of 3 with fx 2
    // and targetA.x 50 gives q0.x 44.
    const CVector2D q0(targetA.x - (a.x - p0.x) * fx, targetA.y - (a.y - p0.y) * fy);
    const CVector2D q1(q0.x + width * fx, q0.y - height * fy);
    // Stretched beyond the coordinates a drawing holds (a huge factor from
    // points picked close together), the corners would be no place to draw.
    if (!IsStorablePoint(q0.x, q0.y) || !IsStorablePoint(q1.x, q1.y)) {
        AfxMessageBox(kScaledTooFar, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetStartPoint(q0);
    SetEndPoint(q1);
    // The new corners now fix the size, so the picture becomes stretched and any pending fit is
    // dropped.
    m_nImageScaleStyle = kStretched;
    m_bFitOnce = false;
    return true;
}
