/*
 * Holds the page layout for printing: margins in inches, turned into a device rectangle through
 * the printer's dots per inch, and the view context fitted, centred and clipped to that rectangle.
 * The dialog half reads the default printer's paper size and unprintable offsets in inches,
 * changes only its orientation, applies the built-in auto-formats and raises margins to the
 * offsets. The printer's set-up is locked only for the time of each call. The first ClampMargins
 * pushes the settings to the printer through ApplyToPrinter, which clears s_bFirstUse; later calls
 * only clamp.
 */
#include "app/PageSetupDlg.h"

#include <vector>

#include "framework/DC.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "geometry/ViewContext.h"

BOOL CPageSetupDlg::s_bFirstUse = TRUE;

CPageSettings::CPageSettings() : m_bInches(LocaleUsesInches()) {}

// LOCALE_IMEASURE is "1" for the U.S. system and "0" for metric; if the locale cannot be read,
// inches are assumed.
BOOL CPageSettings::LocaleUsesInches() {
    char buf[555] = {};
    if (::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, buf, sizeof(buf)) == 0) return TRUE;
    return buf[0] == '1';
}

CPageMargins::CPageMargins() { SetPreset(10001); }

// An id not listed leaves the margins as they were.
void CPageMargins::SetPreset(UINT id) {
    switch (id) {
    case 10001: SetMargins(0.5, 1.5, 0.5, 0.5); break;
    case 10002: SetMargins(1.5, 0.5, 0.5, 0.5); break;
    case 10003: SetMargins(1.5, 0.75, 0.35, 0.75); break;
    case 10004: SetMargins(0, 0, 0, 0); break;
    case 10005: SetMargins(0.8, 1.3, 1.0, 1.9); break;
    default: break;
    }
}

void CPageMargins::SetMargins(double top, double left, double right, double bottom) {
    m_dTop = top;
    m_dLeft = left;
    m_dRight = right;
    m_dBottom = bottom;
}

void CPageMargins::DrawMarginFrame(CDC* pDC, const CRect& rect) {
    // Printing draws with one handle for output and attributes, while print preview keeps them
    // apart; on paper the frame appears only when m_bShowOnPaper is set, and on screen it is
    // dashed otherwise.
    bool printing = pDC->m_hDC == pDC->m_hAttribDC;
    if (printing && !m_bShowOnPaper) return;
    CPen pen(m_bShowOnPaper ? PS_SOLID : PS_DASH, 1, RGB(0, 0, 0));
    // The null brush keeps the page's drawing visible inside the frame.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    CGdiObject* oldPen = pDC->SelectObject(&pen);
    pDC->Rectangle(&rect);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

CRect CPageMargins::GetPrintPageRect(CDC* pDC) const {
    if (pDC == nullptr) return CRect(0, 0, 0, 0);
    // The attribute handle, which is the printer in preview as well, gives the device's own
    // measurements.
    HDC attrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;
    int offX = ::GetDeviceCaps(attrib, PHYSICALOFFSETX), offY = ::GetDeviceCaps(attrib, PHYSICALOFFSETY);
    int dpiX = ::GetDeviceCaps(attrib, LOGPIXELSX), dpiY = ::GetDeviceCaps(attrib, LOGPIXELSY);
    int horz = ::GetDeviceCaps(attrib, HORZRES), vert = ::GetDeviceCaps(attrib, VERTRES);
    // Margins are in inches, so at 600 dpi a left margin of 0.5 is 300 device pixels; with an
    // offset of 100 that is 200 from the printable edge, and with a width of 4800 the right edge
    // is 4800 minus the right margin.
    int left = static_cast<int>(m_dLeft * dpiX), right = static_cast<int>(m_dRight * dpiX);
    int top = static_cast<int>(m_dTop * dpiY), bottom = static_cast<int>(m_dBottom * dpiY);
    // Margins are measured from the paper's edge, the device from the printable
    // area's edge: a margin inside the unprintable strip is raised to it.
    auto fromPrintableEdge = [](int margin, int offset) {
        if (margin < offset) margin = offset;
        return margin > offset ? margin - offset : offset;
    };
    left = fromPrintableEdge(left, offX);
    right = fromPrintableEdge(right, offX);
    top = fromPrintableEdge(top, offY);
    bottom = fromPrintableEdge(bottom, offY);
    return CRect(left, top, horz - right, vert - bottom);
}

void CPageMargins::LayoutPrintPage(CDC* pDC, CViewContext* pVC) {
    if (pDC == nullptr || pVC == nullptr || pVC->GetOwnerView() == nullptr) return;
    bool preview = pDC->m_hDC != pDC->m_hAttribDC;
    CRect page = GetPrintPageRect(pDC);
    const int left = page.left, top = page.top;
    int width = page.Width(), height = page.Height();
    pVC->SetDeviceExtent(width, height);
    CPoint tl = pVC->WorldToDevice(pVC->m_clientTopLeft.x, pVC->m_clientTopLeft.y);
    CPoint br = pVC->WorldToDevice(pVC->m_clientBottomRight.x, pVC->m_clientBottomRight.y);
    double worldWidth = pVC->m_clientBottomRight.x - pVC->m_clientTopLeft.x;
    double worldHeight = pVC->m_clientTopLeft.y - pVC->m_clientBottomRight.y;
    // Both ratios are height over width; zero stands in when a width is zero, so the division
    // never runs.
    double worldAspect = worldWidth != 0 ? worldHeight / worldWidth : 0;
    double pageAspect = width != 0 ? static_cast<double>(height) / width : 0;
    int originX = left, originY = top;
    // A page taller in proportion than the world fills its width and is centred vertically: a 4000
    // by 6000 page against a 100 by 100 world leaves 6000 minus the drawn height, and half of that
    // goes above. Otherwise it is centred horizontally.
    if (pageAspect > worldAspect) originY += (height - (br.y - tl.y)) / 2;
    else originX += (width - (br.x - tl.x)) / 2;
    pVC->SetDeviceOrigin(originX, originY);
    pVC->m_printRect = page;
    if (preview || m_bShowOnPaper) DrawMarginFrame(pDC, page);
    // The clip is widened by one pixel on each side, so the frame drawn on the page's edge stays
    // inside it.
    page.InflateRect(1, 1);
    // The print pass must not make the screen view repaint.
    ::ValidateRect(pVC->GetOwnerView()->GetSafeHwnd(), nullptr);
    if (preview) {
        pDC->IntersectClipRect(&page);
    } else {
        // Printing clips through the raw handle; ExtSelectClipRgn copies the region, so it can be
        // deleted at once.
        HRGN region = ::CreateRectRgnIndirect(&page);
        ::ExtSelectClipRgn(pDC->m_hDC, region, RGN_AND);
        ::DeleteObject(region);
    }
}

namespace {

// The default printer's set-up, locked for the time of one operation.
struct LockedPrinter {
    // Filled by GetPrinterDeviceDefaults with the global handles of the default printer's DEVMODE
    // and DEVNAMES.
    PRINTDLGA pd{};
    DEVMODEA* devMode = nullptr;
    DEVNAMES* devNames = nullptr;
    // True only when both handles were locked; Driver and Device must not be called otherwise.
    bool ok = false;
    LockedPrinter() {
        pd.lStructSize = sizeof(pd);
        CWinApp* app = AfxGetApp();
        if (app == nullptr || !app->GetPrinterDeviceDefaults(&pd)) return;
        devMode = pd.hDevMode ? static_cast<DEVMODEA*>(::GlobalLock(pd.hDevMode)) : nullptr;
        devNames = pd.hDevNames ? static_cast<DEVNAMES*>(::GlobalLock(pd.hDevNames)) : nullptr;
        ok = devMode != nullptr && devNames != nullptr;
    }
    // Unlocks only what the constructor locked, on every return path of the caller.
    ~LockedPrinter() {
        if (devMode != nullptr) ::GlobalUnlock(pd.hDevMode);
        if (devNames != nullptr) ::GlobalUnlock(pd.hDevNames);
    }
    // DEVNAMES stores its strings after the header, at character offsets from its own start.
    const char* Driver() const { return reinterpret_cast<const char*>(devNames) + devNames->wDriverOffset; }
    const char* Device() const { return reinterpret_cast<const char*>(devNames) + devNames->wDeviceOffset; }
};

} // namespace

BOOL CPageSetupDlg::ReadPrinterPage(CPageSettings& s) {
    LockedPrinter printer;
    if (!printer.ok) return FALSE;
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ::GetVersionExA(&info);
    // The driver name is passed only when the platform is not VER_PLATFORM_WIN32_WINDOWS; there it
    // is left null.
    const char* driver = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? nullptr : printer.Driver();
    s.m_bPortrait = printer.devMode->dmOrientation == DMORIENT_PORTRAIT;
    HDC dc = ::CreateDCA(driver, printer.Device(), nullptr, printer.devMode);
    if (dc == nullptr) return FALSE;
    double dpiX = ::GetDeviceCaps(dc, LOGPIXELSX), dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    // A device reporting no resolution leaves the offsets and paper size unchanged, yet the call
    // still returns TRUE.
    if (dpiX > 0 && dpiY > 0) {
        s.m_dOffsetX = ::GetDeviceCaps(dc, PHYSICALOFFSETX) / dpiX;
        s.m_dOffsetY = ::GetDeviceCaps(dc, PHYSICALOFFSETY) / dpiY;
        s.m_dPaperWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH) / dpiX;
        s.m_dPaperHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT) / dpiY;
    }
    ::DeleteDC(dc);
    return TRUE;
}

BOOL CPageSetupDlg::SetPrinterOrientation(BOOL landscape) {
    LockedPrinter printer;
    if (!printer.ok) return FALSE;
    HANDLE handle = nullptr;
    if (!::OpenPrinterA(const_cast<char*>(printer.Device()), &handle, nullptr) || handle == nullptr) return FALSE;
    BOOL result = FALSE;
    // With no buffers, the call returns the size the driver's DEVMODE needs, private part
    // included.
    LONG size = ::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer.Device()), nullptr, nullptr, 0);
    if (size > 0) {
        std::vector<BYTE> buffer(static_cast<size_t>(size));
        auto* dm = reinterpret_cast<DEVMODEA*>(buffer.data());
        if (::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer.Device()), dm, nullptr, DM_OUT_BUFFER) ==
                IDOK &&
            (dm->dmFields & DM_ORIENTATION)) {
            dm->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            // Naming only the orientation field makes the next call merge just that change into
            // the driver's settings.
            dm->dmFields = DM_ORIENTATION;
            if (::DocumentPropertiesA(nullptr, handle, const_cast<char*>(printer.Device()), dm, dm,
                                      DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK) {
                // The driver's settings are its own defaults, not the user's:
                // only the orientation it took goes back, so the paper and
                // everything else chosen in Print Setup stay.
                printer.devMode->dmOrientation = dm->dmOrientation;
                printer.devMode->dmFields |= DM_ORIENTATION;
                result = TRUE;
            }
        }
    }
    ::ClosePrinter(handle);
    return result;
}

void CPageSetupDlg::SwapOrientation(CPageSettings& s) {
    // Turning the page swaps both the paper's sides and its offsets: 8.5 by 11 with offsets 0.25
    // and 0.2 becomes 11 by 8.5 with 0.2 and 0.25.
    std::swap(s.m_dPaperHeight, s.m_dPaperWidth);
    std::swap(s.m_dOffsetX, s.m_dOffsetY);
}

BOOL CPageSetupDlg::ClampToOffsets(CPageSettings& s) {
    BOOL changed = FALSE;
    auto raise = [&changed](double& margin, double offset) {
        if (margin < offset) {
            margin = offset;
            changed = TRUE;
        }
    };
    // Where the two margins of one axis leave no paper between them, the far one falls back
    // to the printer's offset first, then the near one.
    auto fit = [&changed, &raise](double paper, double offset, double& nearMargin, double& farMargin) {
        raise(nearMargin, offset);
        raise(farMargin, offset);
        // For a paper of 11 with an offset of 0.25 and margins 6 and 5, the sum 11 is not under
        // 10.75, so the far margin drops to 0.25; 6.25 then fits and the near one stays.
        for (double* margin : {&farMargin, &nearMargin}) {
            if (paper - offset > nearMargin + farMargin)
                return;
            if (*margin != offset) changed = TRUE;
            *margin = offset;
        }
    };
    fit(s.m_dPaperHeight, s.m_dOffsetY, s.m_dTop, s.m_dBottom);
    fit(s.m_dPaperWidth, s.m_dOffsetX, s.m_dLeft, s.m_dRight);
    // Clamped margins no longer match any built-in format, so the auto-format is cleared.
    if (changed) s.m_nAutoFormat = -1;
    return changed;
}

namespace {
// The built-in auto-formats; a negative margin stands for the printer's offset.
struct BuiltInFormat {
    const char* name;
    bool portrait;
    double top, left, right, bottom;
};
// A margin equal to this is replaced by the printer's offset on that axis when a format is
// applied.
constexpr double kOffset = -1.0;
const BuiltInFormat kBuiltIn[CPageSetupDlg::kBuiltInFormats] = {
    {"Landscape - Default", false, 0.5, 1.0, 0.5, 0.5},
    {"Landscape - Binding on Top", false, 1.5, 0.5, 0.5, 0.5},
    {"Landscape - Full Page", false, kOffset, kOffset, kOffset, kOffset},
    {"Portrait - Logotip at the Top", true, 1.5, 0.75, 0.35, 0.75},
    {"Portrait - Binding on Left", true, 0.5, 1.5, 0.5, 0.5},
    {"Portrait - Full Page", true, kOffset, kOffset, kOffset, kOffset},
    {"Portrait - Large Binding on Left", true, 0.8, 1.3, 1.0, 1.9},
};
} // namespace

LPCSTR CPageSetupDlg::BuiltInFormatName(int index) {
    // An index out of range yields an empty name.
    return index >= 0 && index < kBuiltInFormats ? kBuiltIn[index].name : "";
}

void CPageSetupDlg::ApplyBuiltInFormat(CPageSettings& s, int index, BOOL toPrinter) {
    if (index < 0 || index >= kBuiltInFormats) return;
    const BuiltInFormat& f = kBuiltIn[index];
    // With toPrinter the printer is turned and its page read back; otherwise the printer is left
    // alone and the page read from it is swapped locally when its orientation differs from the
    // format's.
    if (toPrinter) {
        SetPrinterOrientation(!f.portrait);
        ReadPrinterPage(s);
    } else {
        ReadPrinterPage(s);
        if (s.m_bPortrait != (f.portrait ? TRUE : FALSE)) SwapOrientation(s);
    }
    // Top and bottom take the vertical offset, left and right the horizontal one.
    s.m_dTop = f.top == kOffset ? s.m_dOffsetY : f.top;
    s.m_dBottom = f.bottom == kOffset ? s.m_dOffsetY : f.bottom;
    s.m_dLeft = f.left == kOffset ? s.m_dOffsetX : f.left;
    s.m_dRight = f.right == kOffset ? s.m_dOffsetX : f.right;
    s.m_bPortrait = f.portrait ? TRUE : FALSE;
    s.m_nAutoFormat = index;
    // Runs after m_nAutoFormat is set, so margins that do not fit clear it again to -1.
    ClampToOffsets(s);
}

void CPageSetupDlg::ApplyToPrinter(CPageSettings& s) {
    s_bFirstUse = FALSE;
    // A valid auto-format is applied again through the printer; custom margins only send the
    // orientation, reread the paper and are clamped to it.
    if (s.m_nAutoFormat >= 0 && s.m_nAutoFormat < kBuiltInFormats) {
        ApplyBuiltInFormat(s, s.m_nAutoFormat, TRUE);
        return;
    }
    SetPrinterOrientation(!s.m_bPortrait);
    ReadPrinterPage(s);
    ClampToOffsets(s);
}

void CPageSetupDlg::ClampMargins(CPageSettings& s) {
    if (s_bFirstUse) {
        ApplyToPrinter(s);
        return;
    }
    ClampToOffsets(s);
}
