// What a picture file's header promises, checked against the file itself
// before any decoder sees it. The system's loaders trust the header: a bitmap
// whose pixel data was cut off, or whose offset points past the end, is read
// beyond the file and takes the program down. So every picture the image tool
// takes (BMP, JPEG, GIF) is walked here first, by its own structure, and one
// that cannot be read whole is refused.
#pragma once

#include <windows.h>
#include <cstddef>

enum class PictureCheck {
    Whole,           // every part the header names is in the file
    Damaged,         // cut off, inconsistent, or no picture of a known kind
    TooManyPixels,   // whole, but larger than the program decodes
};

// The largest picture decoded, in pixels: a small JPEG or GIF can declare
// 65535 by 65535 pixels, many gigabytes once decoded.
constexpr unsigned long long kMaxPicturePixels = 100000000ull;
constexpr LPCSTR kTooManyPixelsNote = "\nA picture may hold at most 100 million pixels.";

// The bytes of a bitmap file's headers and colour table always lie within
// this many bytes of its start.
constexpr size_t kBitmapHeadBytes = 2048;

// A BMP file from its first bytes (at least kBitmapHeadBytes, or the whole
// file when it is shorter) and its full length: the pixel data the header
// declares must lie within the file.
PictureCheck CheckBitmap(const BYTE* head, size_t headLength, unsigned long long fileLength);
// A JPEG file, whole in memory: its segments, one frame, and the scans up to
// the end-of-image marker.
PictureCheck CheckJpeg(const BYTE* data, size_t length);
// A GIF file, whole in memory: its colour tables, extensions and images.
PictureCheck CheckGif(const BYTE* data, size_t length);
// A file for the OLE picture service, by what it holds rather than by its
// name: a JPEG, a GIF or a BMP, each checked as above; anything else is
// refused, since nothing here can vouch for it.
PictureCheck CheckPicture(const BYTE* data, size_t length);
