// A small real disk for a test, and the system's folder for temporary files
// moved for a while: what a full disk does to writers whose writes the
// program does not see (a library's own temporary files).
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/UnixCommand.h"

// A small disk of `kb` KB mounted at `folder` for one case (a tmpfs, which
// needs the right to mount, as the tests have when run as root).
class SmallDisk
{
public:
    SmallDisk(const std::string& folder, int kb) : m_unix(UnixNameOf(folder))
    {
        ::CreateDirectoryA(folder.c_str(), nullptr);
        m_mounted = !m_unix.empty() &&
                    RunUnixScript("mount -t tmpfs -o size=" + std::to_string(kb) + "k clastor-small-disk '" + m_unix +
                                  "'") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            RunUnixScript("umount '" + m_unix + "'");
    }
    bool Mounted() const { return m_mounted; }

private:
    std::string m_unix;
    bool m_mounted = false;
};

// The system's folder for temporary files, where the library writes each
// part of a workbook before it packs it, set for as long as this lives.
class TempFolderAt
{
public:
    explicit TempFolderAt(const std::string& folder)
    {
        for (const char* name : {"TMP", "TEMP"}) {
            char old[MAX_PATH] = {};
            const DWORD n = ::GetEnvironmentVariableA(name, old, MAX_PATH);
            m_old.emplace_back(name, n > 0 && n < MAX_PATH ? std::string(old) : std::string());
            ::SetEnvironmentVariableA(name, folder.c_str());
        }
    }
    ~TempFolderAt()
    {
        for (const auto& [name, value] : m_old)
            ::SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
    }

private:
    std::vector<std::pair<std::string, std::string>> m_old;
};
