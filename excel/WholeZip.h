// Whether bytes read back from a disk are a whole zip archive, as a workbook
// file is. A disk that fills as the last part of a file is written may cut
// the file without the writer hearing of it: the archive's directory at the
// end is then missing or points past what is there, or an entry's data is
// short. Every entry is inflated and held to its checksum, so a file passed
// here opens.
#pragma once

#include <string_view>

// True when `bytes` is one whole archive: the end record at its end, the
// central directory just before it and holding the entries the end record
// counts, each entry's local header where the directory says, and each
// entry's data inflating to its size and checksum. Archives of 4 GB or more
// (zip64) are not taken: no workbook the program writes comes near that.
bool IsWholeZip(std::string_view bytes);
