#include "tools/PictureImage.h"

#include "framework/DC.h"
#include "framework/FileNames.h"
#include "tools/PictureCheck.h"

void CPictureImage::Release()
{
    if (m_pPicture != nullptr) {
        m_pPicture->Release();
        m_pPicture = nullptr;
    }
}

bool CPictureImage::LoadFromFile(LPCSTR path)
{
    Release();
    m_refusal = Refusal::None;
    if (path == nullptr || *path == '\0')
        return false;
    // Only a file on a disk: a device named like a picture is never read.
    const HANDLE file = AfxOpenDiskFileForReading(path, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The whole file goes into one moveable block that the stream owns: the
    // decoder seeks back and forth in it. Its length is taken in full, never
    // cut to 32 bits, and a file past the limit is not read at all.
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart <= 0) {
        ::CloseHandle(file);
        return false;
    }
    if (static_cast<ULONGLONG>(size.QuadPart) > kMaxFileBytes) {
        ::CloseHandle(file);
        m_refusal = Refusal::FileTooLarge;
        return false;
    }
    const DWORD length = static_cast<DWORD>(size.QuadPart);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, length);
    if (block == nullptr) {
        ::CloseHandle(file);
        return false;
    }
    DWORD read = 0;
    PictureCheck check = PictureCheck::Damaged;
    if (auto* bytes = static_cast<BYTE*>(::GlobalLock(block))) {
        // In pieces: a read may return less than asked for.
        while (read < length) {
            DWORD got = 0;
            if (!::ReadFile(file, bytes + read, length - read, &got, nullptr) || got == 0)
                break;
            read += got;
        }
        // The decoder trusts the header it finds: what it promises is
        // checked against the bytes first.
        if (read == length)
            check = CheckPicture(bytes, length);
        ::GlobalUnlock(block);
    }
    ::CloseHandle(file);
    if (check == PictureCheck::TooManyPixels)
        m_refusal = Refusal::TooManyPixels;
    IStream* stream = nullptr;
    if (check != PictureCheck::Whole || FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream))) {
        ::GlobalFree(block);
        return false;
    }
    IPicture* picture = nullptr;
    const HRESULT hr = ::OleLoadPicture(stream, static_cast<LONG>(length), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&picture));
    stream->Release();
    if (FAILED(hr) || picture == nullptr) {
        if (picture != nullptr)
            picture->Release();
        return false;
    }
    // A picture without an area would be drawn nowhere and picked nowhere.
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (FAILED(picture->get_Width(&width)) || FAILED(picture->get_Height(&height)) || width <= 0 || height <= 0) {
        picture->Release();
        return false;
    }
    m_pPicture = picture;
    return true;
}

LPCSTR CPictureImage::GetRefusalNote() const
{
    switch (m_refusal) {
    case Refusal::FileTooLarge: return kTooLargeNote;
    case Refusal::TooManyPixels: return kTooManyPixelsNote;
    default: return "";
    }
}

CSize CPictureImage::GetPixelSize(CDC* pDC)
{
    if (m_pPicture == nullptr)
        return m_lastSize = CSize(0, 0);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    m_pPicture->get_Width(&width);
    m_pPicture->get_Height(&height);
    CSize size(width, height);
    if (pDC != nullptr) {
        pDC->HIMETRICtoDP(&size);
    } else {
        HWND desktop = ::GetDesktopWindow();
        CDC screen;
        screen.Attach(::GetDC(desktop));
        screen.HIMETRICtoDP(&size);
        ::ReleaseDC(desktop, screen.Detach());
    }
    return m_lastSize = size;
}

void CPictureImage::Render(CDC* pDC, const CRect& rect, LPCRECT bounds)
{
    if (m_pPicture == nullptr || pDC == nullptr)
        return;
    CRect target = rect;
    if (target.IsRectEmpty()) {
        const CSize size = GetPixelSize(pDC);
        target = CRect(rect.left, rect.top, rect.left + size.cx, rect.top + size.cy);
    }
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    m_pPicture->get_Width(&width);
    m_pPicture->get_Height(&height);
    // HIMETRIC runs upwards: the source starts at the bottom with a negative
    // height so that the picture is not drawn upside down.
    m_pPicture->Render(pDC->GetSafeHdc(), target.left, target.top, target.Width(), target.Height(), 0, height,
                       width, -height, bounds);
}
