#include "framework/FileNames.h"

#include <string>

#include "framework/FileDialog.h"

namespace {

// The system's full name of a wide name, whole; false with the system's error.
bool WideFullName(const std::wstring& name, std::wstring& full, DWORD& error)
{
    DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
        full.assign(size, L'\0');
        const DWORD n = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
        if (n > 0 && n < size) {
            full.resize(n);
            return true;
        }
        size = n;  // the current folder changed in between: again, with the room now asked for
    }
    error = ::GetLastError() != 0 ? ::GetLastError() : static_cast<DWORD>(ERROR_INVALID_NAME);
    return false;
}

bool Slash(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool DriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Whether the name begins in the system's device space: two slashes, a dot
// or a question mark, a slash. The system reads forward slashes there as
// backslashes, except that only "\\?\" as it stands is the long-name form.
bool DevicePrefix(const std::wstring& name)
{
    return name.size() > 4 && Slash(name[0]) && Slash(name[1]) && (name[2] == L'.' || name[2] == L'?') &&
           Slash(name[3]);
}

bool LongNamePrefix(const std::wstring& name)
{
    return name.compare(0, 4, L"\\\\?\\") == 0;
}

// A name in the system's long-name form names a file on a disk by its plain
// name: "\\?\C:\models\plain.cla" is "C:\models\plain.cla", and
// "\\?\UNC\server\share\plain.cla" is "\\server\share\plain.cla". The
// plain name, or empty for any other name.
std::wstring PlainOfLongName(const std::wstring& name)
{
    if (!LongNamePrefix(name))
        return std::wstring();
    const std::wstring rest = name.substr(4);
    if (rest.size() >= 3 && DriveLetter(rest[0]) && rest[1] == L':' && rest[2] == L'\\')
        return rest;
    if (rest.size() > 4 && ::CompareStringOrdinal(rest.c_str(), 4, L"UNC\\", 4, TRUE) == CSTR_EQUAL)
        return L"\\\\" + rest.substr(4);
    return std::wstring();
}

// What a name given in the system's device space is, when it is no long-name
// form of a file's name: a pipe, a long-name form that holds a drive's
// relative or mixed name ("\\?\C:models\...", "\\?\C:/models/..."), or
// some device. ERROR_SUCCESS for a name outside that space.
DWORD DeviceSpaceName(const std::wstring& given)
{
    if (!DevicePrefix(given))
        return ERROR_SUCCESS;
    if (given.size() > 9 && ::CompareStringOrdinal(given.c_str() + 4, 4, L"pipe", 4, TRUE) == CSTR_EQUAL &&
        Slash(given[8]))
        return AFX_ERROR_PIPE;
    if (LongNamePrefix(given) && given.size() > 6 && DriveLetter(given[4]) && given[5] == L':')
        return AFX_ERROR_LONG_NAME_FORM;  // what follows the drive is no "\\"
    return AFX_ERROR_DEVICE_PREFIX;
}

// The wide text in the code page, exactly, or false.
bool ExactAnsi(const std::wstring& wide, CString& out)
{
    std::string ansi;
    if (!AfxWideToAnsiExact(wide.c_str(), static_cast<int>(wide.size()), ansi))
        return false;
    out = ansi.c_str();
    return true;
}

}  // namespace

DWORD AfxGetFullFileName(LPCSTR name, CString& full)
{
    full = name != nullptr ? name : "";
    if (name == nullptr || *name == '\0')
        return ERROR_INVALID_NAME;
    // A name in the long-name form is held to the checks of its plain name:
    // the program opens and shows it by that name, which the system's calls
    // in the code page take only up to the same length.
    std::wstring given = AfxAnsiToWide(name);
    const std::wstring plain = PlainOfLongName(given);
    if (!plain.empty())
        given = plain;
    else if (const DWORD space = DeviceSpaceName(given); space != ERROR_SUCCESS)
        return space;
    std::wstring wideFull;
    DWORD error = ERROR_SUCCESS;
    if (!WideFullName(given, wideFull, error))
        return error;
    // A reserved device name ("aux.cla") has a full name in the device space.
    if (DevicePrefix(wideFull))
        return DeviceSpaceName(wideFull) == AFX_ERROR_PIPE ? AFX_ERROR_PIPE : AFX_ERROR_NOT_DISK_FILE;
    // Counted in characters, as the system's limit is.
    if (wideFull.size() > static_cast<size_t>(AFX_MAX_FILE_NAME))
        return ERROR_FILENAME_EXCED_RANGE;
    // The long-name form takes its name as it stands, where the plain name is
    // completed: a trailing dot or space, a "..", a "/" would make the plain
    // name another file than the one the long name means.
    if (!plain.empty() && (wideFull.size() != plain.size() ||
                           ::CompareStringOrdinal(wideFull.c_str(), static_cast<int>(wideFull.size()), plain.c_str(),
                                                  static_cast<int>(plain.size()), TRUE) != CSTR_EQUAL))
        return AFX_ERROR_LONG_NAME_FORM;
    CString exact;
    if (!ExactAnsi(wideFull, exact))
        return ERROR_NO_UNICODE_TRANSLATION;
    full = exact;
    return ERROR_SUCCESS;
}

DWORD AfxCheckFileName(LPCSTR name)
{
    CString full;
    return AfxGetFullFileName(name, full);
}

HANDLE AfxOpenDiskFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                       DWORD flags, DWORD* error)
{
    DWORD why = ERROR_SUCCESS;
    HANDLE file = INVALID_HANDLE_VALUE;
    // A device is refused by its name before it is opened at all: opening a
    // serial port may already touch it. A name that passes is opened by its
    // full name (a long-name form by its plain name, which the system's calls
    // in the code page take up to the length the check allowed).
    CString full;
    switch (why = AfxGetFullFileName(name, full)) {
    case ERROR_FILENAME_EXCED_RANGE:
    case AFX_ERROR_NOT_DISK_FILE:
    case AFX_ERROR_PIPE:
    case AFX_ERROR_DEVICE:
    case AFX_ERROR_DEVICE_PREFIX:
    case ERROR_INVALID_NAME:
    case AFX_ERROR_LONG_NAME_FORM:
        break;
    default:
        // Other doubts about the full name are left to the system, which
        // completes a relative name itself.
        file = ::CreateFileA(why == ERROR_SUCCESS ? static_cast<LPCSTR>(full) : name, access, share, security,
                             creation, flags, nullptr);
        why = file == INVALID_HANDLE_VALUE ? ::GetLastError() : static_cast<DWORD>(ERROR_SUCCESS);
        if (file != INVALID_HANDLE_VALUE && ::GetFileType(file) != FILE_TYPE_DISK) {
            // A character device (a "Z:\dev\zero"), a pipe: reading one would
            // wait for ever for its end, or never find it.
            why = ::GetFileType(file) == FILE_TYPE_PIPE ? AFX_ERROR_PIPE : AFX_ERROR_DEVICE;
            ::CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
        if (file == INVALID_HANDLE_VALUE && why == ERROR_SUCCESS)
            why = ERROR_OPEN_FAILED;
        break;
    }
    if (error != nullptr)
        *error = why;
    return file;
}

HANDLE AfxOpenDiskFileForReading(LPCSTR name, DWORD* error)
{
    return AfxOpenDiskFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, error);
}

bool AfxReadWholeFile(LPCSTR name, std::string& content, DWORD* error)
{
    content.clear();
    DWORD why = ERROR_SUCCESS;
    const HANDLE file = AfxOpenDiskFileForReading(name, &why);
    if (file != INVALID_HANDLE_VALUE) {
        char block[65536];
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file, block, sizeof block, &got, nullptr)) {
                why = ::GetLastError() != 0 ? ::GetLastError() : static_cast<DWORD>(ERROR_READ_FAULT);
                break;
            }
            if (got == 0)
                break;
            content.append(block, got);
        }
        ::CloseHandle(file);
    }
    if (error != nullptr)
        *error = why;
    return why == ERROR_SUCCESS;
}

CString AfxFileErrorText(DWORD error)
{
    CString text;
    switch (error) {
    case ERROR_SUCCESS:
        return text;
    case ERROR_FILENAME_EXCED_RANGE:
        text.Format("The name is too long: with its folders, a file's name can have at most %d characters.",
                    AFX_MAX_FILE_NAME);
        return text;
    case AFX_ERROR_FOLDER_TOO_LONG:
        text.Format("The folder's name is too long: a file is first written beside its target under a "
                    "temporary name, and with its folders that name would pass %d characters.",
                    AFX_MAX_FILE_NAME);
        return text;
    case AFX_ERROR_NOT_DISK_FILE:
        return "It is a device, not a file on a disk: on this system the names aux, con, nul, prn, com1 to com9 "
               "and lpt1 to lpt9 are devices, whatever their extension.";
    case AFX_ERROR_PIPE:
        return "It is a pipe, not a file on a disk: what goes through a pipe is another program's to send or "
               "take.";
    case AFX_ERROR_DEVICE:
        return "It is a device, not a file on a disk.";
    case AFX_ERROR_DEVICE_PREFIX:
        return "Its name begins with a prefix that this system reads as a device's, not a file's on a disk: "
               "\\\\.\\ does, and so do //./ and //?/ (with forward slashes \\\\?\\ is read as \\\\.\\); "
               "\\\\?\\ names a file only when a drive's or a server's path follows it, as in "
               "\\\\?\\C:\\models\\slope.cla.";
    case AFX_ERROR_LONG_NAME_FORM:
        return "After \\\\?\\ this system takes a name exactly as it stands, and this one is no whole name of "
               "a file there: it must give the drive, a backslash and every folder, with backslashes only, no . "
               "or .. folder and no dot or space at its end, as in \\\\?\\C:\\models\\slope.cla or "
               "\\\\?\\UNC\\server\\share\\slope.cla. A name relative to a drive's folder (C:models) "
               "or written with / names no file there.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "The disk is full.";
    case ERROR_NO_UNICODE_TRANSLATION:
        return "The name of the current folder holds characters that this program cannot use in a file name.";
    case ERROR_FILE_NOT_FOUND:
        return "The file does not exist.";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:  // what the system says of a temporary file in a folder that is not there
        return "Its folder does not exist.";
    case ERROR_INVALID_NAME:
        return "It is not a valid file name.";
    case ERROR_ACCESS_DENIED:
        return "Access is denied: the file or its folder may be read-only, or the name may be a folder's.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "Another program is using the file.";
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return "A file of this name exists already.";
    case ERROR_WRITE_PROTECT:
        return "The disk is write-protected.";
    default:
        break;
    }
    char* system = nullptr;
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, error, 0, reinterpret_cast<LPSTR>(&system), 0, nullptr);
    if (n > 0 && system != nullptr) {
        text = system;
        text.TrimRight();
    }
    if (system != nullptr)
        ::LocalFree(system);
    if (text.IsEmpty())
        text.Format("The system reports error %lu.", static_cast<unsigned long>(error));
    return text;
}

CString AfxFileFailureMessage(LPCSTR what, LPCSTR name, DWORD error)
{
    CString message = what;
    message += "\n";
    message += name != nullptr ? name : "";
    const CString reason = AfxFileErrorText(error);
    if (!reason.IsEmpty())
        message += "\n" + reason;
    return message;
}

namespace {

// A folder the system hands out through `get(size, buffer)`, in a buffer of
// the size it asks for, converted exactly.

template <class Get> bool ExactFolder(Get get, CString& folder)
{
    folder.Empty();
    std::wstring wide;
    return AfxWholeWideText(get, wide) && ExactAnsi(wide, folder);
}

}  // namespace

bool AfxGetCurrentFolder(CString& folder)
{
    return ExactFolder([](DWORD size, LPWSTR buffer) { return ::GetCurrentDirectoryW(size, buffer); }, folder);
}

bool AfxGetTempFolder(CString& folder)
{
    return ExactFolder([](DWORD size, LPWSTR buffer) { return ::GetTempPathW(size, buffer); }, folder);
}

bool AfxGetModuleFileName(HMODULE module, CString& name)
{
    name.Empty();
    std::wstring wide(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(module, wide.data(), static_cast<DWORD>(wide.size()));
        if (n == 0)
            return false;
        if (n < wide.size()) {
            wide.resize(n);
            break;
        }
        // Cut to fit: again with room for the whole name.
        if (wide.size() >= 32768)
            return false;
        wide.resize(wide.size() * 2);
    }
    return ExactAnsi(wide, name);
}
