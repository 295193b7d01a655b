// Whether bytes read back from a disk are a whole zip archive, as a workbook
// file is. A disk that fills as the last part of a file is written may cut
// the file without the writer hearing of it: the archive's directory at the
// end is then missing or points past what is there, or an entry's data is
// short. And a part the library wrote first as a temporary file of its own,
// on a disk that filled, goes into the archive cut, with the checksum of what
// it holds: the archive is whole and the part's text stops mid-way. So every
// entry is inflated and held to its checksum, and every XML part must be a
// whole document: a file passed here opens.
#pragma once

#include <cstddef>
#include <string_view>

struct ZipReadBack {
    // One whole archive: the end record at its end, the central directory
    // just before it and holding the entries the end record counts, each
    // entry's local header where the directory says, each entry's data
    // inflating to its size and checksum, and each XML part whole.
    bool whole = false;
    // All that but for XML parts whose text stops before its end, as a part
    // cut short while written does; the largest of them, in bytes.
    bool partCut = false;
    std::size_t largestCutPart = 0;
};

// Archives of 4 GB or more (zip64) are not taken: no workbook the program
// writes comes near that.
ZipReadBack ReadBackZip(std::string_view bytes);
bool IsWholeZip(std::string_view bytes);

// Whether `text` is one whole XML document: every element that is opened
// closed in order, one root element, nothing but spaces, comments and
// processing instructions outside it, and no tag left unfinished. (Whether
// names and entities are valid is not asked: a writer's text cut short
// loses its end, and that is what is looked for.)
bool IsWholeXml(std::string_view text);
