#include "framework/ReplacingFile.h"

#include <algorithm>

#include "framework/FileNames.h"

namespace {

// Writes go to the system in blocks of this size at most.
constexpr std::size_t kBlock = 1 << 20;

std::size_t g_limitForTesting = CReplacingFile::NoLimit;

thread_local DWORD t_lastFailure = 0;

// The length of a temporary file's own name ("savA3F0.tmp").
constexpr int kTemporaryNameLength = 11;

}  // namespace

void CReplacingFile::LimitWritesForTesting(std::size_t bytes)
{
    g_limitForTesting = bytes;
}

CReplacingFile::~CReplacingFile()
{
    Discard();
}

bool CReplacingFile::Fail(DWORD error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : ERROR_WRITE_FAULT;
    t_lastFailure = m_error;
    return false;
}

DWORD CReplacingFile::LastFailure()
{
    return t_lastFailure;
}

void CReplacingFile::ClearLastFailure()
{
    t_lastFailure = 0;
}

bool CReplacingFile::Begin(LPCSTR target, LPCSTR prefix)
{
    Discard();
    m_error = 0;
    m_written = 0;
    m_forWriter = false;
    m_target = target != nullptr ? target : "";
    // A name in the long-name form is written under its plain name, which the
    // system's calls in the code page take (see FileNames.h).
    CString full;
    if (!m_target.empty() && AfxGetFullFileName(m_target.c_str(), full) == ERROR_SUCCESS)
        m_target = static_cast<LPCSTR>(full);
    // The folder of the target, so that the final rename stays on one volume.
    const std::size_t slash = m_target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string(".") : m_target.substr(0, slash + 1);
    // A name the system cannot take fails now, before anything is written,
    // not at the final rename.
    const std::size_t name = slash == std::string::npos ? m_target.size() : m_target.size() - slash - 1;
    if (m_target.empty() || name == 0)
        return Fail(ERROR_INVALID_NAME);
    if (name > 255)
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    // Too long a name, a device's ("com1.cla" on this system), or something
    // under it that is no file on a disk (a character device, a pipe): the
    // temporary file would be written, and then fail to take its place. What
    // is there is opened without reading or writing, only to be asked what
    // it is; no file there yet is no objection.
    DWORD why = ERROR_SUCCESS;
    const HANDLE existing =
        AfxOpenDiskFile(m_target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, &why);
    if (existing != INVALID_HANDLE_VALUE)
        ::CloseHandle(existing);
    else if (why == ERROR_FILENAME_EXCED_RANGE || why == ERROR_INVALID_NAME || why == AFX_ERROR_LONG_NAME_FORM ||
             AfxIsNotDiskFile(why))
        return Fail(why);
    // The temporary name: the folder, up to three letters of the prefix, four
    // hexadecimal digits and ".tmp".
    CString fullFolder;
    AfxGetFullFileName(folder.c_str(), fullFolder);
    const int folderLength = fullFolder.GetLength() + (fullFolder.Right(1) == "\\" ? 0 : 1);
    if (folderLength + kTemporaryNameLength > AFX_MAX_FILE_NAME)
        return Fail(AFX_ERROR_FOLDER_TOO_LONG);
    char temp[MAX_PATH + 16];
    if (!::GetTempFileNameA(folder.c_str(), prefix, 0, temp))
        return Fail(::GetLastError());
    m_file = ::CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        ::DeleteFileA(temp);
        return Fail(error);
    }
    m_temp = temp;
    return true;
}

bool CReplacingFile::BeginForWriter(LPCSTR target, LPCSTR prefix)
{
    if (!Begin(target, prefix))
        return false;
    ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    m_forWriter = true;
    return true;
}

// A file another writer filled past the test limit is cut there, as the disk
// would have cut it, and counts as failed.
void CReplacingFile::CutAtTestLimit()
{
    if (g_limitForTesting == NoLimit)
        return;
    HANDLE h = ::CreateFileA(m_temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h, &size) && static_cast<unsigned long long>(size.QuadPart) > g_limitForTesting) {
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(g_limitForTesting);
        ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
        Fail(ERROR_DISK_FULL);
    }
    ::CloseHandle(h);
}

// One call of the system's write. Under the test limit it behaves as a disk
// that fills does: the call that crosses the limit writes what fits and
// reports success with the shorter count, and the next one fails with
// ERROR_DISK_FULL.
bool CReplacingFile::SystemWrite(const char* bytes, DWORD size, DWORD& written)
{
    written = 0;
    if (g_limitForTesting != NoLimit) {
        if (m_written >= g_limitForTesting) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        size = static_cast<DWORD>(std::min<std::size_t>(size, g_limitForTesting - m_written));
    }
    return ::WriteFile(m_file, bytes, size, &written, nullptr) != FALSE;
}

bool CReplacingFile::Write(const void* data, std::size_t size)
{
    if (m_file == INVALID_HANDLE_VALUE)
        return Fail(ERROR_INVALID_HANDLE);
    if (m_error != 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = std::min(size - done, kBlock);
        DWORD written = 0;
        // A write that takes fewer bytes than given is no failure yet, and the
        // system's last error still holds whatever an earlier call left there
        // ("File already exists." from creating the temporary file): the rest
        // is written again, and the call that then fails says why.
        if (!SystemWrite(bytes + done, static_cast<DWORD>(chunk), written))
            return Fail(::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL);
        if (written == 0)
            return Fail(ERROR_DISK_FULL);  // no room, and no error said
        m_written += written;
        done += written;
    }
    return true;
}

bool CReplacingFile::Commit(bool replaceExisting)
{
    if (m_temp.empty())
        return Fail(ERROR_INVALID_HANDLE);
    if (m_forWriter) {
        if (m_error == 0)
            CutAtTestLimit();
    } else {
        if (m_error == 0 && !::FlushFileBuffers(m_file))
            Fail(::GetLastError());
        if (!::CloseHandle(m_file))
            Fail(::GetLastError());
        m_file = INVALID_HANDLE_VALUE;
    }
    const DWORD move = (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH;
    if (m_error == 0 && !::MoveFileExA(m_temp.c_str(), m_target.c_str(), move))
        Fail(::GetLastError() == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : ::GetLastError());
    if (m_error != 0) {
        ::DeleteFileA(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    return true;
}

void CReplacingFile::Discard()
{
    if (m_file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    if (!m_temp.empty()) {
        ::DeleteFileA(m_temp.c_str());
        m_temp.clear();
    }
}

bool CReplacingFile::WriteWhole(LPCSTR target, const void* data, std::size_t size, DWORD* error)
{
    CReplacingFile file;
    const bool ok = file.Begin(target) && file.Write(data, size) && file.Commit();
    if (error != nullptr)
        *error = ok ? 0 : file.Error();
    return ok;
}

bool CReplacingFile::WriteWholeText(LPCSTR target, const std::string& text, DWORD* error)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return WriteWhole(target, bytes, error);
}
