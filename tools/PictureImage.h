// CPictureImage: one picture decoded by the system's OLE picture service
// (JPEG and GIF files for the image tool), its pixel size and its drawing.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>
#include "framework/Rect.h"

class CDC;

class CPictureImage
{
public:
    CPictureImage() = default;
    ~CPictureImage() { Release(); }
    CPictureImage(const CPictureImage&) = delete;
    CPictureImage& operator=(const CPictureImage&) = delete;

    // Decodes a file. The held picture is let go first; false when the file
    // cannot be opened or read, is no whole JPEG, GIF or BMP (checked before
    // the service sees it), or holds no picture the service can decode, in
    // which case nothing is held afterwards.
    // A file larger than kMaxFileBytes is refused unread (WasTooLarge).
    bool LoadFromFile(LPCSTR path);
    // The largest picture file read: the file is read whole into memory for
    // the decoder, which seeks back and forth in it.
    static constexpr ULONGLONG kMaxFileBytes = 256ull * 1024 * 1024;
    static constexpr LPCSTR kTooLargeNote = "\nA picture file may be at most 256 MB.";
    // True when the last load was refused for the file's size.
    bool WasTooLarge() const { return m_refusal == Refusal::FileTooLarge; }
    // Why the last load was refused when the reason is a limit the user
    // cannot guess (a line to add to the message), else empty.
    LPCSTR GetRefusalNote() const;
    void Release();
    bool IsLoaded() const { return m_pPicture != nullptr; }

    // The picture's size in device pixels of a device context (of the desktop
    // window without one); (0, 0) without a picture.
    CSize GetPixelSize(CDC* pDC = nullptr);
    // Draws the picture into a device rectangle (its own pixel size at the
    // rectangle's top-left when the rectangle is empty), the right way up.
    void Render(CDC* pDC, const CRect& rect, LPCRECT bounds = nullptr);

private:
    IPicture* m_pPicture = nullptr;
    CSize m_lastSize{0, 0};
    enum class Refusal { None, FileTooLarge, TooManyPixels };
    Refusal m_refusal = Refusal::None;
};
