// File names as the program uses them: whole, or refused with a reason.
//
// The program calls the system's file functions in the ANSI code page, which
// take a full name of at most MAX_PATH - 1 characters. A longer name is never
// cut to fit: cut, it names another file, which would be read or replaced in
// the user's file's stead. And a name may open something that is no file at
// all: on this platform "aux.cla", "COM1.dxf" or "nul" (whatever the case or
// extension) name devices, and a folder may hold a character device or a
// pipe. A reader that read such a thing would wait for ever for its end, so
// every reader and writer takes only files on a disk.
#pragma once

#include <windows.h>

#include <string>

#include "framework/String.h"

// The longest full name, folders included, that the program uses.
constexpr int AFX_MAX_FILE_NAME = MAX_PATH - 1;

// Failures of the program's own, beside the system's error codes (the bit the
// system leaves to applications is set).
// The name is one of the system's device names (aux, con, com1, ...), whatever
// its folder or extension, and opens that device, not a file on a disk.
constexpr DWORD AFX_ERROR_NOT_DISK_FILE = 0x20000001;
// A writer puts a new file beside its target under a temporary name first
// (see ReplacingFile.h), and the folder's name leaves no room for that name.
constexpr DWORD AFX_ERROR_FOLDER_TOO_LONG = 0x20000002;
// The name opens a pipe: a named pipe ("\\.\pipe\..."), or a FIFO in a folder.
constexpr DWORD AFX_ERROR_PIPE = 0x20000003;
// The name opens some other device or console: a character device in a
// folder ("Z:\dev\zero"), or a name in the system's device space ("\\.\C:").
constexpr DWORD AFX_ERROR_DEVICE = 0x20000004;

// The name begins with a prefix of the system's device space: "\\.\", the
// same with forward slashes ("//./"), "//?/" (which the system reads as
// "\\.\"), or "\\?\" with no drive's or server's path after it ("\\?\COM1").
constexpr DWORD AFX_ERROR_DEVICE_PREFIX = 0x20000005;
// The name is in the long-name form ("\\?\C:\...") but is no whole name of a
// file there: the system takes what follows the prefix exactly as it stands,
// so a name relative to a drive's folder ("\\?\C:models\..."), one written
// with "/", or one that the plain name would complete into another file (a
// trailing dot, a "..") names no file the user meant.
constexpr DWORD AFX_ERROR_LONG_NAME_FORM = 0x20000006;

// Whether the error says that the name opens something that is no file on a
// disk (any of the four above that say what it opens).
constexpr bool AfxIsNotDiskFile(DWORD error)
{
    return error == AFX_ERROR_NOT_DISK_FILE || error == AFX_ERROR_PIPE || error == AFX_ERROR_DEVICE ||
           error == AFX_ERROR_DEVICE_PREFIX;
}

// The full name of `name` (completed from the current folder), whole. A name
// in the system's long-name form ("\\?\C:\...", "\\?\UNC\server\share\...")
// names a file by its plain name, which is its full name and is held to the
// same checks; AFX_ERROR_LONG_NAME_FORM when what follows the prefix is no
// whole name there. Other names in the system's device space ("\\.\...",
// "//?/...", "\\?\COM1") are AFX_ERROR_DEVICE_PREFIX, pipes AFX_ERROR_PIPE.
// ERROR_SUCCESS; ERROR_FILENAME_EXCED_RANGE when it is longer than
// AFX_MAX_FILE_NAME; AFX_ERROR_NOT_DISK_FILE when it is a reserved device
// name; ERROR_NO_UNICODE_TRANSLATION when the current folder, which
// completes it, holds characters the code page lacks; ERROR_INVALID_NAME for
// no name. `full` takes the full name when it is known, else the name as
// given.
DWORD AfxGetFullFileName(LPCSTR name, CString& full);

// Whether the name is one the program can use, without opening anything:
// ERROR_SUCCESS, or the reason of AfxGetFullFileName.
DWORD AfxCheckFileName(LPCSTR name);

// Opens the file as CreateFileA does and keeps it only when it is a file on a
// disk; nothing that is no file is ever read or written. INVALID_HANDLE_VALUE
// on failure, with `*error` (when given) saying why.
HANDLE AfxOpenDiskFile(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                       DWORD flags, DWORD* error);
// For reading: shared with other readers, the file must exist.
HANDLE AfxOpenDiskFileForReading(LPCSTR name, DWORD* error);

// The whole content of a file on a disk; false with `*error` saying why.
bool AfxReadWholeFile(LPCSTR name, std::string& content, DWORD* error);

// Why a file could not be read or written, as a sentence for a message; the
// system's own text for errors the program does not word itself. Empty for
// ERROR_SUCCESS.
CString AfxFileErrorText(DWORD error);

// "what\n<name>\n<reason>": the message of a file that could not be used,
// e.g. AfxFileFailureMessage("Unable to write file", path, ERROR_DISK_FULL).
CString AfxFileFailureMessage(LPCSTR what, LPCSTR name, DWORD error);

// A text the system hands out through `get(size, buffer)` (GetCurrentDirectoryW,
// GetTempPathW: the length written, or the size needed when it does not fit),
// whole: asked again with the room it needs. False when it gives none.
template <class Get> bool AfxWholeWideText(Get get, std::wstring& text)
{
    text.assign(MAX_PATH + 1, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD n = get(static_cast<DWORD>(text.size()), text.data());
        if (n == 0)
            break;
        if (n < text.size()) {
            text.resize(n);
            return true;
        }
        text.assign(n + 1, L'\0');
    }
    text.clear();
    return false;
}

// The current folder, whole and exact: false (and `folder` empty) when its
// name holds a character the code page lacks, whose look-alike would be
// another folder.
bool AfxGetCurrentFolder(CString& folder);

// The folder for temporary files (GetTempPath, ending in a backslash), whole
// and exact: false (and `folder` empty) when it cannot be had so.
bool AfxGetTempFolder(CString& folder);

// The program's file itself (GetModuleFileName), whole and exact: false when
// it cannot be had (its name holds a character the code page lacks, whose
// look-alike would name another program).
bool AfxGetModuleFileName(HMODULE module, CString& name);
