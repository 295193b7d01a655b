/*
 * Saves the view as an image file. ChooseFile must come first: it sets the path, and it sets the
 * format from the extension the user picked. Export returns FALSE until both are set. Raster
 * formats draw the view, or copy it from the screen, into a memory bitmap, turn that into a packed
 * 24-bit DIB, and write it as JPEG or BMP. Metafile formats record OnDraw into an enhanced
 * metafile and write its bits as one block. When a write fails, m_error keeps the failure code
 * that CReplacingFile reported.
 */
#include "view/ViewImageExporter.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/DC.h"
#include "framework/Exception.h"
#include "framework/FileDialog.h"
#include "framework/FileNames.h"
#include "framework/Gdi.h"
#include "framework/ReplacingFile.h"
#include "framework/View.h"
#include "framework/Wnd.h"
#include "view/DibJpeg.h"

namespace {

constexpr char kFilterWithMetafiles[] =
    "JPEG (*.jpg)|*.jpg|Windows Bitmap (*.bmp)|*.bmp|Windows Enhanced Metafile (*.emf)|*.emf|"
    "Windows Metafile (*.wmf)|*.wmf||";
constexpr char kFilterRasterOnly[] = "JPEG (*.jpg)|*.jpg|Windows Bitmap (*.bmp)|*.bmp||";
constexpr int kJpegQuality = 100;

// The packed DIB of a global block, locked for as long as this lives.
class LockedDib
{
public:
    // The block is locked only when there is one; the destructor unlocks only a lock that
    // succeeded.
    explicit LockedDib(HGLOBAL dib)
        : m_dib(dib), m_header(dib ? static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib)) : nullptr)
    {
    }
    ~LockedDib()
    {
        if (m_header != nullptr)
            ::GlobalUnlock(m_dib);
    }
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    BITMAPINFOHEADER* get() const { return m_header; }

private:
    HGLOBAL m_dib;
    BITMAPINFOHEADER* m_header;
};

// Bytes in one DIB row, padded to a multiple of four. Example: width 10 at 24 bits is 240 bits;
// (240 + 31) / 32 = 8 words, 32 bytes, two of them padding.
DWORD Stride(LONG width, WORD bitCount)
{
    return ((static_cast<DWORD>(width) * bitCount + 31) / 32) * 4;
}

}  // namespace

CViewImageExporter::CViewImageExporter(CView* pView) : m_pView(pView) {}

// The exporter owns m_pPalette; ExportRaster deletes a palette it made itself, so one left here
// existed before the export.
CViewImageExporter::~CViewImageExporter()
{
    delete m_pPalette;
}

int CViewImageExporter::ChooseFile()
{
    // A file to save into need not exist yet; an existing one is replaced
    // only when the user agrees.
    const DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    CFileDialog dialog(FALSE, "jpg", nullptr, flags, m_allowMetafiles ? kFilterWithMetafiles : kFilterRasterOnly,
                       m_pView);
    // Reset first so that a cancelled dialog or an unknown extension returns IMAGE_FORMAT_NONE.
    m_format = IMAGE_FORMAT_NONE;
    if (dialog.DoModal() != IDOK)
        return m_format;
    // Lower-casing lets "JPG" match; metafile extensions count only when metafiles are offered,
    // otherwise the format stays NONE although the path is kept.
    CString extension = dialog.GetFileExt();
    extension.MakeLower();
    m_path = dialog.GetPathName();
    if (extension == "jpg")
        m_format = IMAGE_FORMAT_JPEG;
    else if (extension == "bmp")
        m_format = IMAGE_FORMAT_BMP;
    else if (extension == "emf" && m_allowMetafiles)
        m_format = IMAGE_FORMAT_EMF;
    else if (extension == "wmf" && m_allowMetafiles)
        m_format = IMAGE_FORMAT_WMF;
    return m_format;
}

CString CViewImageExporter::UnknownKindText(BOOL metafiles)
{
    return metafiles ? "Images are saved as JPEG (.jpg), Windows Bitmap (.bmp), Windows Enhanced Metafile (.emf) "
                       "or Windows Metafile (.wmf) files."
                     : "Images are saved as JPEG (.jpg) or Windows Bitmap (.bmp) files.";
}

CString CViewImageExporter::NotWrittenText(LPCSTR path, DWORD error)
{
    // With error 0 only this first sentence is returned.
    CString text = CString("The image could not be written to ") + path + ".";
    if (error != 0)
        text += "\n" + AfxFileErrorText(error);
    return text;
}

BOOL CViewImageExporter::Export()
{
    m_error = 0;
    // Without a window or a chosen path there is nothing to export, and m_error stays 0.
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == nullptr || m_path.IsEmpty())
        return FALSE;
    CWaitCursor wait;
    // Cleared first, so LastFailure afterwards tells only of this export.
    CReplacingFile::ClearLastFailure();
    BOOL written = FALSE;
    switch (m_format) {
    case IMAGE_FORMAT_JPEG:
    case IMAGE_FORMAT_BMP: written = ExportRaster(); break;
    case IMAGE_FORMAT_EMF: written = ExportEnhancedMetafile(); break;
    case IMAGE_FORMAT_WMF: written = ExportWindowsMetafile(); break;
    default: return FALSE;
    }
    if (!written)
        m_error = CReplacingFile::LastFailure();
    return written;
}

BOOL CViewImageExporter::ExportRaster()
{
    CRect client;
    m_pView->GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0)
        return FALSE;
    CClientDC clientDC(m_pView);
    CDC memoryDC;
    CBitmap bitmap;
    if (!memoryDC.CreateCompatibleDC(&clientDC) ||
        !bitmap.CreateCompatibleBitmap(&clientDC, client.Width(), client.Height()))
        return FALSE;
    CBitmap* oldBitmap = memoryDC.SelectObject(&bitmap);
    memoryDC.SetMapMode(MM_TEXT);

    CPalette* oldPalette = nullptr;
    bool paletteMade = false;
    // On a palette device a halftone palette is made if none exists; one made here is deleted
    // after the export, and one that existed before is kept.
    if (memoryDC.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) {
        if (m_pPalette == nullptr) {
            m_pPalette = new CPalette;
            m_pPalette->CreateHalftonePalette(&memoryDC);
            paletteMade = true;
        }
        oldPalette = memoryDC.SelectPalette(m_pPalette, FALSE);
        memoryDC.RealizePalette();
    }

    // The fill comes first so that OnDraw draws over it; a screen copy covers the whole bitmap
    // anyway.
    if (m_fillBackground)
        memoryDC.FillSolidRect(&client, m_background);
    if (m_copyFromScreen)
        memoryDC.BitBlt(0, 0, client.Width(), client.Height(), &clientDC, 0, 0, SRCCOPY);
    else
        m_pView->OnDraw(&memoryDC);

    // The palette and the bitmap are selected out before the conversion, because GetDIBits needs a
    // bitmap that is not selected into a device context.
    if (oldPalette != nullptr)
        memoryDC.SelectPalette(oldPalette, FALSE);
    memoryDC.SelectObject(oldBitmap);

    BOOL written = FALSE;
    if (HGLOBAL dib = BitmapToDib(bitmap, BI_RGB, m_pPalette)) {
        if (m_format == IMAGE_FORMAT_JPEG) {
            // The DIB stays locked while the JPEG writer reads it; the block is freed after either
            // format.
            LockedDib header(dib);
            CString error;
            written = SaveDibAsJpeg(header.get(), kJpegQuality, m_path, &error);
        } else {
            written = WriteDib(m_path, dib);
        }
        ::GlobalFree(dib);
    }
    if (paletteMade) {
        delete m_pPalette;
        m_pPalette = nullptr;
    }
    return written;
}

HENHMETAFILE CViewImageExporter::RecordEnhancedMetafile()
{
    CRect client;
    m_pView->GetClientRect(&client);
    CClientDC clientDC(m_pView);
    // The frame in hundredths of a millimetre of the reference device, so
    // that the picture plays back at the size it has on screen.
    const int mmWide = clientDC.GetDeviceCaps(HORZSIZE), pxWide = clientDC.GetDeviceCaps(HORZRES);
    const int mmHigh = clientDC.GetDeviceCaps(VERTSIZE), pxHigh = clientDC.GetDeviceCaps(VERTRES);
    if (pxWide <= 0 || pxHigh <= 0)
        return nullptr;
    // Example: a client 800 pixels wide on a device of 1920 pixels across 508 mm gives 800 × 50800
    // / 1920 ≈ 21167 hundredths of a millimetre.
    const CRect frame(0, 0, ::MulDiv(client.Width(), mmWide * 100, pxWide),
                      ::MulDiv(client.Height(), mmHigh * 100, pxHigh));
    CMetaFileDC metafile;
    if (!metafile.CreateEnhanced(&clientDC, nullptr, &frame, "Clastor\0\0"))
        return nullptr;
    metafile.SetAttribDC(metafile.m_hDC);
    m_pView->OnDraw(&metafile);
    // The caller owns the returned handle and must delete it; both metafile exports do.
    return metafile.CloseEnhanced();
}

// Metafiles are recorded in memory and written as a whole through a
// temporary file, so that a failed write leaves the old file as it was.
BOOL CViewImageExporter::ExportEnhancedMetafile()
{
    HENHMETAFILE metafile = RecordEnhancedMetafile();
    if (metafile == nullptr)
        return FALSE;
    // Asked first with no buffer for the size, then filled; a short copy counts as a failure.
    const UINT size = ::GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<BYTE> bits(size);
    const bool copied = size > 0 && ::GetEnhMetaFileBits(metafile, size, bits.data()) == size;
    ::DeleteEnhMetaFile(metafile);
    return copied && CReplacingFile::WriteWhole(m_path, bits.data(), bits.size());
}

BOOL CViewImageExporter::ExportWindowsMetafile()
{
    HENHMETAFILE enhanced = RecordEnhancedMetafile();
    if (enhanced == nullptr)
        return FALSE;
    BOOL written = FALSE;
    CClientDC clientDC(m_pView);
    // The enhanced metafile is converted in MM_TEXT against the view's client DC; the first call
    // only gives the size.
    const UINT size = ::GetWinMetaFileBits(enhanced, 0, nullptr, MM_TEXT, clientDC.m_hDC);
    if (size > 0) {
        std::vector<BYTE> bits(size);
        // A Windows metafile on disc is its bits as they are, without a header of their own.
        if (::GetWinMetaFileBits(enhanced, size, bits.data(), MM_TEXT, clientDC.m_hDC) == size)
            written = CReplacingFile::WriteWhole(m_path, bits.data(), bits.size());
    }
    ::DeleteEnhMetaFile(enhanced);
    return written;
}

// Builds a 24-bit DIB in one global block whatever the bitmap's own depth: a header-only block is
// filled by a first GetDIBits, grown to header plus bits, then filled again. The caller frees the
// result with GlobalFree; BI_BITFIELDS is refused.
HGLOBAL CViewImageExporter::BitmapToDib(HBITMAP bitmap, DWORD compression, CPalette* pPalette)
{
    if (bitmap == nullptr || compression == BI_BITFIELDS)
        return nullptr;
    // Without a usable palette the stock default palette goes into the screen DC, and the old one
    // is put back at the end.
    HPALETTE palette = pPalette != nullptr && pPalette->GetSafeHandle() != nullptr
                           ? static_cast<HPALETTE>(pPalette->GetSafeHandle())
                           : static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));
    BITMAP info{};
    if (::GetObjectA(bitmap, sizeof(info), &info) == 0)
        return nullptr;

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = compression;
    // Example: 10 by 4 pixels gives 32 × 4 = 128 bytes.
    header.biSizeImage = Stride(info.bmWidth, 24) * static_cast<DWORD>(info.bmHeight);

    HDC screen = ::GetDC(nullptr);
    HPALETTE oldPalette = ::SelectPalette(screen, palette, FALSE);
    ::RealizePalette(screen);

    // GMEM_FIXED lets the handle be used directly as a pointer just below.
    HGLOBAL dib = ::GlobalAlloc(GMEM_FIXED, header.biSize);
    bool ok = dib != nullptr;
    if (ok) {
        auto* h = static_cast<BITMAPINFOHEADER*>(dib);
        *h = header;
        // The header only, for the size the bits take.
        ok = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(h->biHeight), nullptr,
                         reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS) != 0;
        // When the driver leaves the size at 0 it is worked out here; a compressed layout gets
        // half as much room again.
        if (ok && h->biSizeImage == 0) {
            h->biSizeImage = Stride(h->biWidth, h->biBitCount) * static_cast<DWORD>(h->biHeight);
            if (compression != BI_RGB)
                h->biSizeImage = h->biSizeImage * 3 / 2;
        }
        // No colour table at 24 bits: the bits follow the header.
        const SIZE_T total = h->biSize + GetPaletteSize(h) + h->biSizeImage;
        if (ok) {
            // GMEM_MOVEABLE lets the block move as it grows, which is why it is locked before the
            // second fill.
            HGLOBAL larger = ::GlobalReAlloc(dib, total, GMEM_MOVEABLE);
            ok = larger != nullptr;
            if (ok)
                dib = larger;
        }
        if (ok) {
            auto* full = static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib));
            ok = full != nullptr &&
                 ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(full->biHeight),
                             reinterpret_cast<BYTE*>(full) + full->biSize + GetPaletteSize(full),
                             reinterpret_cast<BITMAPINFO*>(full), DIB_RGB_COLORS) != 0;
            if (full != nullptr)
                ::GlobalUnlock(dib);
        }
    }
    // Any failure frees the block and returns null.
    if (!ok && dib != nullptr) {
        ::GlobalFree(dib);
        dib = nullptr;
    }
    ::SelectPalette(screen, oldPalette, FALSE);
    ::ReleaseDC(nullptr, screen);
    return dib;
}

WORD CViewImageExporter::GetColourCount(const BITMAPINFOHEADER* header)
{
    if (header == nullptr)
        return 0;
    // biClrUsed wins when set; otherwise only 1, 4 and 8 bits have a table, so 24 bits gives 0.
    if (header->biClrUsed != 0)
        return static_cast<WORD>(header->biClrUsed);
    switch (header->biBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

WORD CViewImageExporter::GetPaletteSize(const BITMAPINFOHEADER* header)
{
    if (header == nullptr)
        return 0;
    // A core header's table has three bytes an entry.
    const WORD entrySize = header->biSize == sizeof(BITMAPCOREHEADER) ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    // Example: an 8-bit info header gives 256 × 4 = 1024 bytes, a core header 256 × 3 = 768.
    return static_cast<WORD>(GetColourCount(header) * entrySize);
}

BOOL CViewImageExporter::WriteDib(LPCSTR path, HGLOBAL dib)
{
    LockedDib locked(dib);
    BITMAPINFOHEADER* header = locked.get();
    // Only an info header is written; every other header size is refused.
    if (header == nullptr || header->biSize != sizeof(BITMAPINFOHEADER))
        return FALSE;
    const DWORD table = GetPaletteSize(header);
    DWORD image;
    // RLE images keep their stored size; others get stride times row count, with abs because a
    // negative height means a top-down image, and the header is updated to match.
    if (header->biCompression == BI_RLE8 || header->biCompression == BI_RLE4) {
        image = header->biSizeImage;
    } else {
        image = Stride(header->biWidth, header->biBitCount) * static_cast<DWORD>(std::abs(header->biHeight));
        header->biSizeImage = image;
    }
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;  // "BM"
    // Example: 10 by 4 at 24 bits gives an offset of 14 + 40 + 0 = 54 and a file size of 54 + 128
    // = 182.
    fileHeader.bfOffBits = sizeof(BITMAPFILEHEADER) + header->biSize + table;
    fileHeader.bfSize = fileHeader.bfOffBits + image;
    CReplacingFile file;
    // Each step runs only if the one before it succeeded, so Commit is reached only after every
    // write.
    return file.Begin(path, "bmp") && file.Write(&fileHeader, sizeof(fileHeader)) &&
           file.Write(header, header->biSize + table + image) && file.Commit();
}
