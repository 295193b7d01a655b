#include "app/WorkingDirectory.h"

#include <direct.h>

#include <string>

#include "framework/FileDialog.h"
#include "framework/FileNames.h"

namespace {
const char kSaveDirKey[] = "Software\\Brevantics\\Clastor\\SaveDir";
}

void StoreWorkingDirectory() {
    // Taken and stored wide, whole: the ANSI call gives a look-alike where the
    // code page lacks a character ("adir" for a folder named alpha-dir),
    // another folder.
    // A folder the code page cannot hold is stored as it is all the same, and
    // the next start, which uses only what it can name exactly, stays where
    // it starts rather than going to a look-alike or an older folder.
    std::wstring dir;
    if (!AfxWholeWideText([](DWORD size, LPWSTR buffer) { return ::GetCurrentDirectoryW(size, buffer); }, dir))
        return;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kSaveDirKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key, &disposition) != ERROR_SUCCESS)
        return;
    // The text and its terminator only.
    ::RegSetValueExW(key, L"CurDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(dir.c_str()),
                     static_cast<DWORD>((dir.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
}

BOOL ReadSaveDirectory() {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kSaveDirKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
    wchar_t dir[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH * sizeof(wchar_t), type = 0;
    BOOL changed = FALSE;
    // Read wide and taken only as stored: the ANSI reading would put a
    // look-alike where the code page lacks a character, another folder.
    if (::RegQueryValueExW(key, L"CurDir", nullptr, &type, reinterpret_cast<BYTE*>(dir), &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        // A stored value need not end in a terminator.
        dir[size / sizeof(wchar_t) < MAX_PATH ? size / sizeof(wchar_t) : MAX_PATH] = L'\0';
        std::string folder;
        if (dir[0] != L'\0' && AfxWideToAnsiExact(dir, -1, folder) && _chdir(folder.c_str()) == 0) changed = TRUE;
    }
    ::RegCloseKey(key);
    return changed;
}
