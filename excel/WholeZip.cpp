#include "excel/WholeZip.h"

#include <cstdint>

#include <zlib.h>

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;

uint32_t Get(std::string_view b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// The entry's data, stored or deflated, gives `size` bytes with checksum `crc`.
bool DataIsWhole(std::string_view data, uint32_t method, uint32_t size, uint32_t crc)
{
    if (method == 0)
        return data.size() == size && crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                            static_cast<uInt>(data.size())) == crc;
    if (method != 8)
        return false;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    unsigned char out[16384];
    uLong sum = crc32(0, nullptr, 0);
    uint64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = inflate(&z, Z_NO_FLUSH);
        const uInt got = static_cast<uInt>(sizeof out - z.avail_out);
        sum = crc32(sum, out, got);
        total += got;
        if (status == Z_BUF_ERROR && got == 0)
            break;  // the input ended before the stream did
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    const bool ended = status == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return ended && total == size && sum == crc;
}

}  // namespace

bool IsWholeZip(std::string_view b)
{
    // The end record, after which only its own comment may follow.
    if (b.size() < kEndSize)
        return false;
    size_t end = b.size() - kEndSize;
    for (;;) {
        if (Get(b, end, 4) == kEndSignature && end + kEndSize + Get(b, end + 20, 2) == b.size())
            break;
        if (end == 0 || b.size() - end > kEndSize + 0xFFFF)
            return false;
        --end;
    }
    const uint32_t entries = Get(b, end + 10, 2), directorySize = Get(b, end + 12, 4),
                   directoryAt = Get(b, end + 16, 4);
    if (Get(b, end + 4, 2) != 0 || Get(b, end + 6, 2) != 0 || Get(b, end + 8, 2) != entries ||
        uint64_t{directoryAt} + directorySize != end)
        return false;

    size_t at = directoryAt;
    for (uint32_t i = 0; i < entries; ++i) {
        if (end - at < kCentralSize || Get(b, at, 4) != kCentralSignature)
            return false;
        const uint32_t method = Get(b, at + 10, 2), crc = Get(b, at + 16, 4), packed = Get(b, at + 20, 4),
                       size = Get(b, at + 24, 4), nameLength = Get(b, at + 28, 2),
                       extraLength = Get(b, at + 30, 2), commentLength = Get(b, at + 32, 2),
                       localAt = Get(b, at + 42, 4);
        const size_t record = kCentralSize + nameLength + extraLength + commentLength;
        if (end - at < record)
            return false;
        const std::string_view name = b.substr(at + kCentralSize, nameLength);
        at += record;

        // The entry itself, before the directory.
        if (localAt >= directoryAt || directoryAt - localAt < kLocalSize || Get(b, localAt, 4) != kLocalSignature)
            return false;
        const uint32_t localName = Get(b, localAt + 26, 2), localExtra = Get(b, localAt + 28, 2);
        const uint64_t dataAt = uint64_t{localAt} + kLocalSize + localName + localExtra;
        if (dataAt + packed > directoryAt || b.substr(localAt + kLocalSize, localName) != name)
            return false;
        if (!DataIsWhole(b.substr(static_cast<size_t>(dataAt), packed), method, size, crc))
            return false;
    }
    return at == end;
}
