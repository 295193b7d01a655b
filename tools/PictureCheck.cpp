#include "tools/PictureCheck.h"

#include <algorithm>
#include <cstring>

namespace {

using u64 = unsigned long long;

unsigned Le16(const BYTE* p) { return p[0] | (p[1] << 8); }
unsigned Be16(const BYTE* p) { return (p[0] << 8) | p[1]; }
unsigned long Le32(const BYTE* p)
{
    return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}
long LeInt32(const BYTE* p) { return static_cast<long>(static_cast<int>(Le32(p))); }

PictureCheck BySize(u64 pixels) { return pixels > kMaxPicturePixels ? PictureCheck::TooManyPixels : PictureCheck::Whole; }

// ---- BMP ----------------------------------------------------------------------------------------

constexpr size_t kFileHeader = 14;

bool IsKnownInfoSize(unsigned long size)
{
    // Core (12), the info header (40), its versions with masks (52, 56), the
    // OS/2 second version (64), and the fourth and fifth versions (108, 124).
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

} // namespace

PictureCheck CheckBitmap(const BYTE* head, size_t headLength, u64 fileLength)
{
    headLength = static_cast<size_t>(std::min<u64>(headLength, fileLength));
    if (headLength < kFileHeader + 4 || head[0] != 'B' || head[1] != 'M')
        return PictureCheck::Damaged;
    const unsigned long offset = Le32(head + 10);
    const unsigned long infoSize = Le32(head + kFileHeader);
    if (!IsKnownInfoSize(infoSize) || kFileHeader + infoSize > headLength)
        return PictureCheck::Damaged;
    const BYTE* info = head + kFileHeader;
    long long width, height;
    unsigned bits;
    unsigned long compression = 0, imageSize = 0, coloursUsed = 0;
    size_t tableEnd;
    u64 entries;
    if (infoSize == 12) {
        width = Le16(info + 4);
        height = Le16(info + 6);
        bits = Le16(info + 10);
        entries = bits <= 8 ? 1u << bits : 0;
        tableEnd = kFileHeader + 12 + static_cast<size_t>(entries) * 3;
    } else {
        width = LeInt32(info + 4);
        height = LeInt32(info + 8);
        bits = Le16(info + 14);
        compression = Le32(info + 16);
        imageSize = Le32(info + 20);
        coloursUsed = Le32(info + 32);
        // The loader reads a table of the colours used (at most 256), all
        // the format's colours when none is given.
        if (bits <= 8 && bits > 0 && coloursUsed > (1ul << bits))
            return PictureCheck::Damaged;
        entries = std::min<u64>(coloursUsed, 256);
        if (entries == 0 && bits <= 8)
            entries = 1u << bits;
        // Bit-field masks follow a plain info header; later versions hold them.
        const size_t masks = compression == BI_BITFIELDS && infoSize == 40 ? 12 : 0;
        tableEnd = kFileHeader + std::max<size_t>(infoSize, 40 + masks) + static_cast<size_t>(entries) * 4;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return PictureCheck::Damaged;
    if (width <= 0 || height == 0)
        return PictureCheck::Damaged;
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    switch (compression) {
    case BI_RGB: break;
    case BI_RLE8:
    case BI_RLE4:
        // Run-length data is stored bottom-up only, 8 or 4 bits a pixel.
        if (bits != (compression == BI_RLE8 ? 8u : 4u) || height < 0)
            return PictureCheck::Damaged;
        break;
    case BI_BITFIELDS:
        // In the OS/2 header this value means Huffman coding, which nothing decodes.
        if ((bits != 16 && bits != 32) || infoSize == 64)
            return PictureCheck::Damaged;
        break;
    default: return PictureCheck::Damaged;   // embedded JPEG or PNG, or no compression known
    }
    if (tableEnd > headLength)
        return PictureCheck::Damaged;
    // An offset of 0 means the pixels follow the colour table; any other
    // offset must lie past the table and within the file.
    const u64 start = offset == 0 ? tableEnd : offset;
    if (start < tableEnd || start > fileLength)
        return PictureCheck::Damaged;
    const u64 available = fileLength - start;
    const u64 rows = static_cast<u64>(height < 0 ? -height : height);
    if (rle) {
        // The decoder reads as many bytes as the header gives the image.
        if (imageSize == 0 || imageSize > available)
            return PictureCheck::Damaged;
    } else {
        const u64 stride = (static_cast<u64>(width) * bits + 31) / 32 * 4;
        if (rows > available / stride)
            return PictureCheck::Damaged;
    }
    return BySize(static_cast<u64>(width) * rows);
}

// ---- JPEG ---------------------------------------------------------------------------------------

namespace {

bool IsStartOfFrame(BYTE m)
{
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) are no frames.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Moves i past the entropy-coded data of a scan to the 0xFF of the marker
// that ends it; false when the file ends first.
bool SkipScanData(const BYTE* d, size_t n, size_t& i)
{
    while (i < n) {
        const void* ff = std::memchr(d + i, 0xFF, n - i);
        if (ff == nullptr)
            return false;
        i = static_cast<size_t>(static_cast<const BYTE*>(ff) - d);
        if (i + 1 >= n)
            return false;
        const BYTE c = d[i + 1];
        // A stuffed zero and the restart markers belong to the scan; a fill byte precedes a marker.
        if (c == 0x00 || (c >= 0xD0 && c <= 0xD7))
            i += 2;
        else if (c == 0xFF)
            i += 1;
        else
            return true;
    }
    return false;
}

} // namespace

PictureCheck CheckJpeg(const BYTE* d, size_t n)
{
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return PictureCheck::Damaged;
    size_t i = 2;
    bool frame = false, scan = false;
    u64 pixels = 0;
    for (;;) {
        if (i >= n || d[i] != 0xFF)
            return PictureCheck::Damaged;
        while (i < n && d[i] == 0xFF)
            ++i;
        if (i >= n)
            return PictureCheck::Damaged;
        const BYTE marker = d[i++];
        if (marker == 0xD9)   // end of image: whole only with a frame and its data
            return frame && scan ? BySize(pixels) : PictureCheck::Damaged;
        if (marker == 0x00 || marker == 0xD8)
            return PictureCheck::Damaged;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;   // markers without a segment
        if (n - i < 2)
            return PictureCheck::Damaged;
        const size_t length = Be16(d + i);
        if (length < 2 || length > n - i)
            return PictureCheck::Damaged;
        const BYTE* segment = d + i + 2;
        const size_t size = length - 2;
        if (IsStartOfFrame(marker)) {
            if (frame || size < 6)
                return PictureCheck::Damaged;
            const unsigned height = Be16(segment + 1), width = Be16(segment + 3), components = segment[5];
            if (height == 0 || width == 0 || components == 0 || components > 4 || size < 6 + 3u * components)
                return PictureCheck::Damaged;
            frame = true;
            pixels = static_cast<u64>(width) * height;
        }
        i += length;
        if (marker == 0xDA) {   // start of scan: its data runs to the next marker
            if (!frame)
                return PictureCheck::Damaged;
            scan = true;
            if (!SkipScanData(d, n, i))
                return PictureCheck::Damaged;
        }
    }
}

// ---- GIF ----------------------------------------------------------------------------------------

namespace {

// Moves i past a chain of data sub-blocks and its empty terminator.
bool SkipSubBlocks(const BYTE* d, size_t n, size_t& i)
{
    for (;;) {
        if (i >= n)
            return false;
        const size_t size = d[i++];
        if (size == 0)
            return true;
        if (size > n - i)
            return false;
        i += size;
    }
}

// Moves i past a colour table when the flags byte says one follows.
bool SkipColourTable(BYTE flags, size_t n, size_t& i)
{
    if (flags & 0x80)
        i += static_cast<size_t>(3) << ((flags & 7) + 1);
    return i <= n;
}

} // namespace

PictureCheck CheckGif(const BYTE* d, size_t n)
{
    if (n < 13 || std::memcmp(d, "GIF", 3) != 0 || (std::memcmp(d + 3, "87a", 3) != 0 && std::memcmp(d + 3, "89a", 3) != 0))
        return PictureCheck::Damaged;
    // The decoder may lay each image on the whole logical screen.
    u64 pixels = static_cast<u64>(Le16(d + 6)) * Le16(d + 8);
    size_t i = 13;
    if (!SkipColourTable(d[10], n, i))
        return PictureCheck::Damaged;
    bool image = false;
    for (;;) {
        // A file that ends after a whole block lacks only its trailer.
        if (i >= n)
            return image ? BySize(pixels) : PictureCheck::Damaged;
        const BYTE block = d[i++];
        if (block == 0x3B)   // trailer
            return image ? BySize(pixels) : PictureCheck::Damaged;
        if (block == 0x21) {   // extension: a label, then sub-blocks
            if (i >= n)
                return PictureCheck::Damaged;
            ++i;
            if (!SkipSubBlocks(d, n, i))
                return PictureCheck::Damaged;
            continue;
        }
        if (block != 0x2C || n - i < 9)
            return PictureCheck::Damaged;
        const unsigned width = Le16(d + i + 4), height = Le16(d + i + 6);
        const BYTE flags = d[i + 8];
        i += 9;
        if (width == 0 || height == 0 || !SkipColourTable(flags, n, i) || i >= n)
            return PictureCheck::Damaged;
        const BYTE codeSize = d[i++];
        if (codeSize < 1 || codeSize > 8 || !SkipSubBlocks(d, n, i))
            return PictureCheck::Damaged;
        image = true;
        pixels = std::max<u64>(pixels, static_cast<u64>(width) * height);
    }
}

// ---- by content ---------------------------------------------------------------------------------

PictureCheck CheckPicture(const BYTE* data, size_t length)
{
    if (length >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return CheckJpeg(data, length);
    if (length >= 3 && std::memcmp(data, "GIF", 3) == 0)
        return CheckGif(data, length);
    if (length >= 2 && data[0] == 'B' && data[1] == 'M')
        return CheckBitmap(data, length, length);
    return PictureCheck::Damaged;
}
