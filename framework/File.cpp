/*
 * Wraps file access behind one read/write/seek interface, reporting failures by throwing
 * CFileException objects through AfxThrowFileException. CFile drives a Windows handle that Open
 * gets from AfxOpenDiskFile. CStdioFile adds a 64 KB read-ahead buffer and a write buffer on top
 * of CFile; in text mode, reading turns "\r\n" into "\n" and writing turns "\n" into "\r\n".
 * Writing drops the read buffer, filling it flushes the write buffer, and Seek and SetLength do
 * both before the handle moves. CMemFile keeps the content in memory, either a buffer of its own
 * grown in steps of m_nGrowBytes or one the caller attaches.
 */
#include "framework/File.h"
#include "framework/FileNames.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

// ---------------------------------------------------------------- CFile

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE)
{
}

// The local exception records the cause, OS error and name that a failed Open reports, and those
// are thrown again, so construction either opens the file or throws.
CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

// Only a handle this object opened is closed; one given to CFile(HANDLE) is left open. Abort is
// used because it never throws.
CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Any file this object opened earlier is closed, and the state is reset, so a failed Open
    // leaves the object closed.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Abort();
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();

    // The full name, whole; a name that cannot be completed stays as given.
    AfxGetFullFileName(lpszFileName, m_strFileName);

    DWORD access = 0;
    // The low two bits choose the access: modeRead reads, modeWrite writes, and any other value
    // gets both.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    default: access = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share = 0;
    // Sharing is in bits 0x70; a value not matched here shares nothing.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;
    }
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    // Without modeCreate the file must exist. With it, modeNoTruncate keeps an existing file's
    // content (OPEN_ALWAYS); otherwise the file is emptied or created (CREATE_ALWAYS).
    DWORD creation = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        creation = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    // Only a file on a disk: a device would be read, or written, for ever.
    DWORD opened = ERROR_INVALID_NAME;
    // A null name never reaches the system: it fails with ERROR_INVALID_NAME, the value opened
    // starts with.
    const HANDLE h = lpszFileName
        ? AfxOpenDiskFile(lpszFileName, access, share, &sa, creation, FILE_ATTRIBUTE_NORMAL, &opened)
        : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) {
        // The error comes from opened, not GetLastError, and pError gets the name as given rather
        // than the full name.
        const LONG error = static_cast<LONG>(opened);
        if (pError) {
            pError->m_lOsError = error;
            pError->m_cause = CFileException::OsErrorToException(error);
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Must run right after the failing call, before anything else can change GetLastError.
void CFile::ThrowLastError() const
{
    const LONG error = static_cast<LONG>(GetLastError());
    AfxThrowFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

void CFile::Close()
{
    BOOL ok = TRUE;
    if (m_hFile != INVALID_HANDLE_VALUE)
        ok = CloseHandle(m_hFile);
    // The handle is forgotten before any throw, so a failed close is reported once and the
    // destructor does not try it again.
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    if (!ok)
        ThrowLastError();
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    // At end of file this returns fewer bytes than asked, or 0; only an error throws.
    if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        ThrowLastError();
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowLastError();
    // A write that reports success but stores fewer bytes is taken as a full disk, with OS error
    // -1.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // Any nFrom other than begin or end counts from the current position.
    const DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == end ? FILE_END : FILE_CURRENT;
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, distance, &position, method))
        ThrowLastError();
    return static_cast<LONG>(position.QuadPart);
}

DWORD CFile::GetPosition() const
{
    LARGE_INTEGER zero, position;
    zero.QuadPart = 0;
    // Moving by zero from the current position reads the position without changing it.
    if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<DWORD>(position.QuadPart);
}

DWORD CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<DWORD>(size.QuadPart);
}

void CFile::SetLength(DWORD dwNewLen)
{
    // Leaves the file position at the new end.
    Seek(static_cast<LONG>(dwNewLen), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !FlushFileBuffers(m_hFile))
        ThrowLastError();
}

CString CFile::GetFileName() const
{
    const CString path = GetFilePath();
    // The name is what follows the last '\\', '/' or ':'. For "C:\dir\a.txt", cut is 6 and the
    // result is "a.txt". With none of them, cut is -1 and the whole path comes back.
    const int cut = std::max({path.ReverseFind('\\'), path.ReverseFind('/'), path.ReverseFind(':')});
    return path.Mid(cut + 1);
}

void CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    if (!MoveFileA(lpszOldName, lpszNewName)) {
        const LONG error = static_cast<LONG>(GetLastError());
        // Rename reports failure with the old name, Remove with the name it was given.
        AfxThrowFileException(CFileException::OsErrorToException(error), error, lpszOldName);
    }
}

void CFile::Remove(LPCSTR lpszFileName)
{
    if (!DeleteFileA(lpszFileName)) {
        const LONG error = static_cast<LONG>(GetLastError());
        AfxThrowFileException(CFileException::OsErrorToException(error), error, lpszFileName);
    }
}

// ---------------------------------------------------------------- CStdioFile

namespace {
// Each read fill asks for this many bytes, and buffered writes go to the handle once they reach
// it.
constexpr size_t kStdioBufferSize = 64 * 1024;
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    // A destructor cannot report a failed final write; callers that care
    // call Close() themselves.
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) {
        try {
            Close();
        } catch (CException* e) {
            // The exception is freed, not passed on. Close has already aborted the handle on this
            // path, so the file is closed either way.
            e->Delete();
        }
    }
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_readBuf.clear();
    m_readPos = 0;
    m_writeBuf.clear();
    // Any open without typeBinary is text mode. The type bits are cleared before CFile::Open.
    m_bText = (nOpenFlags & typeBinary) == 0;
    return CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError);
}

void CStdioFile::Close()
{
    // If the final write fails, the handle is aborted and the exception goes on, so the file is
    // never left half open.
    try {
        Flush();
    } catch (CException*) {
        Abort();
        throw;
    }
    m_readBuf.clear();
    m_readPos = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    m_readBuf.clear();
    m_readPos = 0;
    m_writeBuf.clear();
    CFile::Abort();
}

bool CStdioFile::FillReadBuffer()
{
    // Pending writes go out first, so the read starts at the handle's true position and sees them.
    // The buffer keeps only the bytes actually read; it is empty, and the result false, at end of
    // file.
    Flush();
    m_readBuf.resize(kStdioBufferSize);
    m_readBuf.resize(CFile::Read(m_readBuf.data(), static_cast<UINT>(kStdioBufferSize)));
    m_readPos = 0;
    return !m_readBuf.empty();
}

// Puts the file's own position back where the caller believes it is.
void CStdioFile::DropReadBuffer()
{
    // With 1000 bytes buffered and 100 consumed, the handle moves back by 900.
    const size_t unread = m_readBuf.size() - m_readPos;
    m_readBuf.clear();
    m_readPos = 0;
    if (unread)
        CFile::Seek(-static_cast<LONG>(unread), current);
}

// Collects bytes up to '\n' across refills and drops the '\n'. Returns FALSE only when nothing at
// all is left, so an empty line "\n" gives "" with TRUE, and a last line without '\n' still
// returns TRUE.
BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    bool any = false, ended = false;
    while (!ended) {
        if (m_readPos == m_readBuf.size() && !FillReadBuffer())
            break;
        const char* start = m_readBuf.data() + m_readPos;
        const char* stop = m_readBuf.data() + m_readBuf.size();
        const char* nl = std::find(start, stop, '\n');
        line.append(start, nl);
        any = true;
        if (nl != stop) {
            ended = true;
            m_readPos = static_cast<size_t>(nl - m_readBuf.data()) + 1;
        } else {
            m_readPos = m_readBuf.size();
        }
    }
    // A '\r' is removed only when a '\n' ended the line, so a final unterminated "abc\r" keeps it.
    if (m_bText && ended && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), static_cast<int>(line.size()));
    return any;
}

void CStdioFile::WriteString(LPCSTR lpsz)
{
    // A null string writes nothing. In text mode, Write expands each '\n'.
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

void CStdioFile::WriteRaw(const char* p, size_t n)
{
    m_writeBuf.insert(m_writeBuf.end(), p, p + n);
    // The buffer can pass the threshold by one append before it is flushed.
    if (m_writeBuf.size() >= kStdioBufferSize)
        Flush();
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    // Read-ahead is given back first, so the bytes land at the position the caller sees.
    if (!m_readBuf.empty())
        DropReadBuffer();
    const char* p = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        WriteRaw(p, nCount);
        return;
    }
    // "a\nb" is written as "a", "\r\n", "b"; a trailing '\n' becomes "\r\n", and the loop ends at
    // end.
    const char* end = p + nCount;
    while (p < end) {
        const char* nl = std::find(p, end, '\n');
        WriteRaw(p, static_cast<size_t>(nl - p));
        if (nl == end)
            break;
        WriteRaw("\r\n", 2);
        p = nl + 1;
    }
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    char* out = static_cast<char*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        if (m_readPos == m_readBuf.size() && !FillReadBuffer())
            break;
        const char c = m_readBuf[m_readPos++];
        // A '\r' at the end of the buffer forces a refill to see the next byte. When that byte is
        // '\n', the '\r' is skipped and the '\n' is taken on the next pass.
        if (m_bText && c == '\r') {
            // "\r\n" reads as "\n"; a lone "\r" stays.
            if (m_readPos == m_readBuf.size())
                FillReadBuffer();
            if (m_readPos < m_readBuf.size() && m_readBuf[m_readPos] == '\n')
                continue;
        }
        out[done++] = c;
    }
    return done;
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom)
{
    Flush();
    DropReadBuffer();
    return CFile::Seek(lOff, nFrom);
}

DWORD CStdioFile::GetPosition() const
{
    const DWORD pos = CFile::GetPosition();
    // Handle position plus bytes waiting to be written, minus bytes read ahead but not consumed.
    // After a 4096-byte fill with 100 consumed, this is 4096 - 3996 = 100.
    return static_cast<DWORD>(pos + m_writeBuf.size() - (m_readBuf.size() - m_readPos));
}

DWORD CStdioFile::GetLength() const
{
    // While writes past the end are still buffered, the handle's length lags, so the logical
    // position can be larger.
    return std::max<DWORD>(CFile::GetLength(), GetPosition());
}

void CStdioFile::SetLength(DWORD dwNewLen)
{
    Flush();
    DropReadBuffer();
    CFile::SetLength(dwNewLen);
}

void CStdioFile::Flush()
{
    if (m_writeBuf.empty())
        return;
    std::vector<char> pending;
    // The bytes are swapped out before writing, so a failed write drops them rather than leaving
    // them for Close to retry.
    pending.swap(m_writeBuf);
    CFile::Write(pending.data(), static_cast<UINT>(pending.size()));
}

// ---------------------------------------------------------------- CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    // The caller's buffer becomes the content as Attach describes; the object does not own it.
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    FreeMemory();
}

void CMemFile::FreeMemory()
{
    // Frees only a buffer the object owns. It then resets to an empty, growing file whose later
    // buffer it will own.
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    FreeMemory();
    m_lpBuffer = lpBuffer;
    // A null buffer gives size 0, whatever nBufferSize says.
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    // A fixed buffer is the file's content; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* data = m_lpBuffer;
    // The pointer is cleared before FreeMemory, so the buffer is handed back unfreed and the
    // object starts over empty.
    m_lpBuffer = nullptr;
    m_bAutoDelete = TRUE;
    FreeMemory();
    return data;
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException*)
{
    // A memory file has no name to open; it is filled through Attach or Write.
    AfxThrowNotSupportedException();
}

void CMemFile::Close()
{
    FreeMemory();
}

void CMemFile::Abort()
{
    FreeMemory();
}

void CMemFile::GrowFile(DWORD dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    // A fixed buffer (nGrowBytes 0) that is too small raises a memory exception.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Rounds up to a whole number of steps: 5000 bytes with 1024-byte steps gives 5 steps, or 5120
    // bytes. The 64-bit sum keeps the rounding from wrapping.
    const ULONGLONG steps = (static_cast<ULONGLONG>(dwNewLen) + m_nGrowBytes - 1) / m_nGrowBytes;
    const ULONGLONG newSize = steps * m_nGrowBytes;
    if (newSize > 0xFFFFFFFFull)
        AfxThrowMemoryException();
    BYTE* p = nullptr;
    if (m_bAutoDelete) {
        p = static_cast<BYTE*>(std::realloc(m_lpBuffer, static_cast<size_t>(newSize)));
    } else {
        // The caller's memory is never reallocated or freed behind its back.
        p = static_cast<BYTE*>(std::malloc(static_cast<size_t>(newSize)));
        // Only the file's m_nFileSize bytes are copied out of the caller's buffer.
        if (p && m_nFileSize)
            std::memcpy(p, m_lpBuffer, m_nFileSize);
    }
    if (!p)
        AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = static_cast<DWORD>(newSize);
    m_bAutoDelete = TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position past the end, reached by Seek, reads nothing.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const UINT n = std::min<UINT>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    // Computed in 64 bits, so a write ending beyond 4 GB raises a memory exception instead of
    // wrapping.
    const ULONGLONG end = static_cast<ULONGLONG>(m_nPosition) + nCount;
    if (end > 0xFFFFFFFFull)
        AfxThrowMemoryException();
    GrowFile(static_cast<DWORD>(end));
    if (m_nPosition > m_nFileSize)  // written after a seek past the end: no stale bytes
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = static_cast<DWORD>(end);
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == begin ? 0 : nFrom == end ? m_nFileSize : m_nPosition;
    const LONGLONG pos = base + lOff;
    // The target must lie in 0..0x7FFFFFFF, or badSeek is thrown and the position is kept. A
    // target past the end is allowed; a later Write zero-fills the gap.
    if (pos < 0 || pos > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<DWORD>(pos);
    return static_cast<LONG>(pos);
}

void CMemFile::SetLength(DWORD dwNewLen)
{
    GrowFile(dwNewLen);
    // Growing zero-fills the new bytes. Shrinking keeps the buffer and pulls the position back to
    // the new end when it lay beyond it.
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    m_nFileSize = dwNewLen;
    m_nPosition = std::min(m_nPosition, dwNewLen);
}
