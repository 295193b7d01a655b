/*
 * Writes a chart as a BMP, an enhanced metafile or a placeable Windows metafile, or places it on
 * the clipboard. Pixel output goes through RenderPixels and PackedDib, and vector output through
 * RenderMetafile. Each file is built whole in memory and handed to CReplacingFile::WriteWhole in
 * one call. The clipboard copy keeps ownership straight: data the clipboard accepts becomes its
 * own, and anything it does not take is freed on the way out.
 */
#include "chart/ChartFiles.h"

#include "chart/Chart.h"
#include "chart/ChartImage.h"

#include <windows.h>

#include "framework/ReplacingFile.h"

#include <cstring>
#include <vector>

namespace xrt {

bool WriteBmp(const Chart& chart, int width, int height, const char* path) {
    ChartPixels pixels;
    if (!RenderPixels(chart, width, height, pixels)) return false;
    // PackedDib returns a BITMAPINFOHEADER followed by pixels, so the file is just a file header
    // put in front of it.
    const std::vector<uint8_t> dib = PackedDib(pixels);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfSize = static_cast<DWORD>(sizeof header + dib.size());
    // The pixels are taken to start right after the info header, so no colour table is counted in
    // the offset.
    header.bfOffBits = sizeof header + sizeof(BITMAPINFOHEADER);
    std::vector<uint8_t> file(sizeof header);
    std::memcpy(file.data(), &header, sizeof header);
    file.insert(file.end(), dib.begin(), dib.end());
    return CReplacingFile::WriteWhole(path, file.data(), file.size());
}

bool WriteEmf(const Chart& chart, int width, int height, const char* path) {
    // Recorded in memory and written as a whole, so that a failed write
    // leaves the old file.
    HENHMETAFILE metafile = RenderMetafile(chart, width, height, nullptr);
    if (!metafile) return false;
    // A call with a null buffer only reports the size the bits need.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<uint8_t> bits(size);
    // A size of 0, or a second call that copies a different amount, counts as failure.
    const bool copied = size && GetEnhMetaFileBits(metafile, size, bits.data()) == size;
    DeleteEnhMetaFile(metafile);
    return copied && CReplacingFile::WriteWhole(path, bits.data(), bits.size());
}

namespace {

#pragma pack(push, 2)
// The header that makes a Windows metafile carry its own size.
struct PlaceableHeader {
    // The placeable-header key set below; handle and reserved are left 0.
    DWORD key;
    WORD handle;
    // Bounds in metafile units, so the header can describe at most 32767 on each side.
    SHORT left, top, right, bottom;
    WORD unitsPerInch;
    DWORD reserved;
    WORD checksum;
};
#pragma pack(pop)
// pack(2) keeps DWORD fields from being padded, so the struct matches the 22 bytes written to
// disk.
static_assert(sizeof(PlaceableHeader) == 22);

}  // namespace

bool WriteWmf(const Chart& chart, int width, int height, const char* path) {
    if (width > 32767 || height > 32767) return false;  // the header's 16-bit bounds
    HENHMETAFILE metafile = RenderMetafile(chart, width, height, nullptr);
    if (!metafile) return false;
    HDC screen = GetDC(nullptr);
    // The screen's dots per inch become unitsPerInch, so one pixel of width maps to one screen
    // pixel when the file is placed.
    const int ppi = GetDeviceCaps(screen, LOGPIXELSX);
    // Converts to the older format against the screen DC, which serves as the reference device.
    const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, screen);
    std::vector<uint8_t> bits(size);
    const bool converted = size && GetWinMetaFileBits(metafile, size, bits.data(), MM_ANISOTROPIC, screen) == size;
    ReleaseDC(nullptr, screen);
    DeleteEnhMetaFile(metafile);
    if (!converted) return false;

    PlaceableHeader header{};
    header.key = 0x9AC6CDD7;
    header.right = static_cast<SHORT>(width);
    header.bottom = static_cast<SHORT>(height);
    // Falls back to 96 if the device reports no resolution.
    header.unitsPerInch = static_cast<WORD>(ppi > 0 ? ppi : 96);
    const auto* words = reinterpret_cast<const WORD*>(&header);
    // The checksum is the XOR of the ten 16-bit words that precede it, which covers every field
    // but itself.
    for (int i = 0; i < 10; ++i) header.checksum ^= words[i];
    std::vector<uint8_t> file(sizeof header);
    std::memcpy(file.data(), &header, sizeof header);
    file.insert(file.end(), bits.begin(), bits.end());
    return CReplacingFile::WriteWhole(path, file.data(), file.size());
}

bool CopyToClipboard(const Chart& chart, int width, int height, int formats) {
    // Bit 1 asks for a DIB and bit 2 for an enhanced metafile; 3 asks for both, and any other
    // value is refused.
    if (formats < 1 || formats > 3) return false;
    HGLOBAL dib = nullptr;
    if (formats & 1) {
        ChartPixels pixels;
        if (!RenderPixels(chart, width, height, pixels)) return false;
        const std::vector<uint8_t> packed = PackedDib(pixels);
        dib = GlobalAlloc(GMEM_MOVEABLE, packed.size());
        void* memory = dib ? GlobalLock(dib) : nullptr;
        if (!memory) {
            if (dib) GlobalFree(dib);
            return false;
        }
        std::memcpy(memory, packed.data(), packed.size());
        GlobalUnlock(dib);
    }
    HENHMETAFILE metafile = nullptr;
    if (formats & 2) {
        metafile = RenderMetafile(chart, width, height, nullptr);
        if (!metafile) {
            if (dib) GlobalFree(dib);
            return false;
        }
    }
    bool ok = false;
    // The chart's window is the one the clipboard is opened for.
    if (OpenClipboard(chart.Window())) {
        ok = EmptyClipboard() != 0;
        // Once placed, the clipboard owns the data.
        if (ok && dib) {
            if (SetClipboardData(CF_DIB, dib)) dib = nullptr;
            else ok = false;
        }
        if (ok && metafile) {
            if (SetClipboardData(CF_ENHMETAFILE, metafile)) metafile = nullptr;
            else ok = false;
        }
        CloseClipboard();
    }
    // Whatever the clipboard did not take, because of a failure or a closed clipboard, is freed
    // here.
    if (dib) GlobalFree(dib);
    if (metafile) DeleteEnhMetaFile(metafile);
    return ok;
}

}  // namespace xrt
