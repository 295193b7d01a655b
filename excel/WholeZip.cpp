/*
 * Reads an archive held in memory the way an unpacker would, so that a file that passes also
 * opens. ReadBackZip finds the end record, walks the central directory it points to, checks each
 * entry's local header against its directory record, inflates the data with zlib and holds it to
 * the recorded size and checksum, then runs IsWholeXml over every .xml and .rels part. Any
 * structural fault returns the default result, with every flag false. XML parts that are not whole
 * do not stop the walk; their sizes are collected instead. IsWholeZip only asks ReadBackZip for
 * its whole flag.
 */
#include "excel/WholeZip.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;

// Little-endian, as zip fields are: the bytes 50 4B 05 06 read back as kEndSignature. The caller
// must keep at + bytes within b.
uint32_t Get(std::string_view b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// The entry's data, stored or deflated, into `content`: `size` bytes with
// checksum `crc`, or false.
bool Inflate(std::string_view data, uint32_t method, uint32_t size, uint32_t crc, std::string& content)
{
    content.clear();
    // Room for what the directory says, as far as deflate can grow it.
    content.reserve(std::min<std::size_t>(size, data.size() * std::size_t{1032} + 64));
    // A stored entry is its data as is, so it must be exactly size bytes with that checksum.
    if (method == 0) {
        content.assign(data);
        return data.size() == size && crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                            static_cast<uInt>(data.size())) == crc;
    }
    if (method != 8)
        return false;
    z_stream z{};
    // Negative window bits select raw deflate, with no zlib header or trailer, which is how zip
    // entries hold their data.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    unsigned char out[16384];
    int status = Z_OK;
    // Output is bounded as well: once more than size bytes have come out, the size check below
    // fails anyway, so the loop stops.
    while (status == Z_OK && content.size() <= size) {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = inflate(&z, Z_NO_FLUSH);
        const uInt got = static_cast<uInt>(sizeof out - z.avail_out);
        content.append(reinterpret_cast<const char*>(out), got);
        if (status == Z_BUF_ERROR && got == 0)
            break;  // the input ended before the stream did
        // Z_BUF_ERROR after some output only means the buffer filled, so the loop goes on.
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    // Input left over after the stream's end counts as a fault, just as a stream that never ends
    // does.
    const bool ended = status == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return ended && content.size() == size &&
           crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())) == crc;
}

bool EndsWith(std::string_view s, std::string_view end)
{
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

bool IsWholeXml(std::string_view x)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const auto nameEnd = [&](size_t at) { return std::min(x.find_first_of(" \t\r\n/>", at), x.size()); };
    std::vector<std::string_view> open;
    bool rooted = false;
    // A leading UTF-8 byte order mark is skipped.
    size_t at = x.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (;;) {
        // Text belongs inside the root element; outside it, only spaces.
        const size_t tag = std::min(x.find('<', at), x.size());
        if (open.empty() && x.substr(at, tag - at).find_first_not_of(kSpace) != std::string_view::npos)
            return false;
        if (tag == x.size())
            break;
        at = tag;
        const std::string_view rest = x.substr(at);
        std::string_view closer = ">";
        if (rest.substr(0, 2) == "<?")
            closer = "?>";
        else if (rest.substr(0, 4) == "<!--")
            closer = "-->";
        else if (rest.substr(0, 9) == "<![CDATA[")
            closer = "]]>";
        // Other declarations such as <!DOCTYPE ...> are skipped up to the next '>'. CDATA is
        // accepted only inside the root element.
        if (closer != ">" || rest.substr(0, 2) == "<!") {
            const size_t end = x.find(closer, at + 2);
            if (end == std::string_view::npos || (closer == "]]>" && open.empty()))
                return false;
            at = end + closer.size();
            continue;
        }
        if (rest.substr(0, 2) == "</") {
            const size_t end = nameEnd(at + 2);
            // The end tag must close the innermost open element: "<a><b></a>" fails because b is
            // still open.
            if (open.empty() || x.substr(at + 2, end - at - 2) != open.back())
                return false;
            open.pop_back();
            const size_t close = x.find('>', end);
            if (close == std::string_view::npos)
                return false;
            at = close + 1;
            continue;
        }
        // A start tag, to its '>' outside the quotes of its attributes.
        if (open.empty() && rooted)
            return false;  // a second root: the document went on after its end
        const size_t end = nameEnd(at + 1);
        // A '<' with no name after it, as in "<>" or "< a", fails.
        if (end == at + 1)
            return false;
        size_t close = end;
        for (;;) {
            // Quoted attribute values may hold '>', so quotes are skipped. A bare '<' before the
            // '>' means the tag never ended.
            close = x.find_first_of("\"'<>", close);
            if (close == std::string_view::npos || x[close] == '<')
                return false;
            if (x[close] == '>')
                break;
            const size_t quoteEnd = x.find(x[close], close + 1);
            if (quoteEnd == std::string_view::npos)
                return false;
            close = quoteEnd + 1;
        }
        rooted = true;
        // A self-closing tag such as <a/> opens nothing.
        if (x[close - 1] != '/')
            open.push_back(x.substr(at + 1, end - at - 1));
        at = close + 1;
    }
    // Empty or whitespace-only text fails here, because no root element was seen.
    return rooted && open.empty();
}

bool IsWholeZip(std::string_view bytes)
{
    return ReadBackZip(bytes).whole;
}

ZipReadBack ReadBackZip(std::string_view b)
{
    ZipReadBack found;
    // The end record, after which only its own comment may follow.
    if (b.size() < kEndSize)
        return found;
    // The end record is searched backwards from the last place it fits. Its comment-length field
    // must account for exactly the bytes that follow it.
    size_t end = b.size() - kEndSize;
    for (;;) {
        if (Get(b, end, 4) == kEndSignature && end + kEndSize + Get(b, end + 20, 2) == b.size())
            break;
        // A comment holds at most 0xFFFF bytes, so no end record can start earlier than that.
        if (end == 0 || b.size() - end > kEndSize + 0xFFFF)
            return found;
        --end;
    }
    const uint32_t entries = Get(b, end + 10, 2), directorySize = Get(b, end + 12, 4),
                   directoryAt = Get(b, end + 16, 4);
    // Only a single-disk archive is taken: both disk numbers 0, this disk's entry count equal to
    // the total, and the directory ending exactly where the end record starts.
    if (Get(b, end + 4, 2) != 0 || Get(b, end + 6, 2) != 0 || Get(b, end + 8, 2) != entries ||
        uint64_t{directoryAt} + directorySize != end)
        return found;

    size_t at = directoryAt;
    std::string content;
    std::vector<std::size_t> cut;
    for (uint32_t i = 0; i < entries; ++i) {
        // at never passes end, because each record's length is checked before at moves, so the
        // unsigned difference cannot wrap.
        if (end - at < kCentralSize || Get(b, at, 4) != kCentralSignature)
            return found;
        const uint32_t method = Get(b, at + 10, 2), crc = Get(b, at + 16, 4), packed = Get(b, at + 20, 4),
                       size = Get(b, at + 24, 4), nameLength = Get(b, at + 28, 2),
                       extraLength = Get(b, at + 30, 2), commentLength = Get(b, at + 32, 2),
                       localAt = Get(b, at + 42, 4);
        const size_t record = kCentralSize + nameLength + extraLength + commentLength;
        if (end - at < record)
            return found;
        const std::string_view name = b.substr(at + kCentralSize, nameLength);
        at += record;

        // The entry itself, before the directory.
        if (localAt >= directoryAt || directoryAt - localAt < kLocalSize || Get(b, localAt, 4) != kLocalSignature)
            return found;
        const uint32_t localName = Get(b, localAt + 26, 2), localExtra = Get(b, localAt + 28, 2);
        const uint64_t dataAt = uint64_t{localAt} + kLocalSize + localName + localExtra;
        // The local name must match the directory's name, and the data must end before the
        // directory.
        if (dataAt + packed > directoryAt || b.substr(localAt + kLocalSize, localName) != name)
            return found;
        if (!Inflate(b.substr(static_cast<size_t>(dataAt), packed), method, size, crc, content))
            return found;
        // A part whose own temporary file was cut reads back whole from the
        // archive, checksum and all, and ends in the middle of its text.
        if ((EndsWith(name, ".xml") || EndsWith(name, ".rels")) && !IsWholeXml(content))
            cut.push_back(size);
    }
    // The directory must be used up exactly by the counted records.
    if (at != end)
        return found;
    found.partCut = !cut.empty();
    // Cut parts of 1200 and 5000 bytes give 5000.
    found.largestCutPart = cut.empty() ? 0 : *std::max_element(cut.begin(), cut.end());
    found.whole = cut.empty();
    return found;
}
