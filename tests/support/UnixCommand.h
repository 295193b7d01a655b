// A command of the Linux machine that the tests run on under Wine: mounting a
// small disk, checking a file with a program of the machine's own. Wine
// starts such a program, but hands back no exit code for it, so the shell
// writes its status into a file that the test waits for.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/TempFiles.h"

// The Linux name of a Windows path, or empty when there is none (not under Wine).
inline std::string UnixNameOf(const std::string& windowsPath)
{
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const FARPROC proc = ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (proc == nullptr)
        return std::string();
    ToUnix toUnix = nullptr;
    static_assert(sizeof toUnix == sizeof proc);
    std::memcpy(&toUnix, &proc, sizeof proc);
    std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* unix = toUnix(wide.c_str());
    if (unix == nullptr)
        return std::string();
    std::string name = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return name;
}

// Runs `script` with /bin/sh and waits up to `seconds` for it to end: its
// exit status, or -1 when it could not be started or did not end. The
// script holds no double quotes.
inline int RunUnixScript(const std::string& script, int seconds = 60)
{
    const std::string done = FreshTempPath("clastor-unix-status.txt");
    const std::string doneUnix = UnixNameOf(done);
    if (doneUnix.empty())
        return -1;
    std::string command = "/bin/sh -c \"" + script + "; echo $? > '" + doneUnix + "'\"";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
        return -1;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int waited = 0; waited < seconds * 20; ++waited) {
        if (FileExists(done)) {
            ::Sleep(50);  // the status written whole
            const std::string status = ReadBytes(done.c_str());
            ::DeleteFileA(done.c_str());
            return status.empty() ? -1 : std::atoi(status.c_str());
        }
        ::Sleep(50);
    }
    return -1;
}
