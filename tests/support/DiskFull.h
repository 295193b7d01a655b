// A disk that fills up part way through a write, and an old file in a folder
// of its own that a failed write must leave as it was. Every file the program
// writes for the user goes through CReplacingFile, whose writes fail once a
// file has taken `bytes` bytes while a DiskFullAfter lives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ReplacingFile.h"
#include "tests/support/TempFiles.h"

class DiskFullAfter
{
public:
    explicit DiskFullAfter(std::size_t bytes = 512) { CReplacingFile::LimitWritesForTesting(bytes); }
    ~DiskFullAfter() { CReplacingFile::LimitWritesForTesting(CReplacingFile::NoLimit); }
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;
};

// `name` in a fresh folder of its own, holding `old` bytes.
class OldFileInFolder
{
public:
    OldFileInFolder(const std::string& name, const std::string& old = OldBytes()) : m_old(old)
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "clastor-full-" + name + "\\";
        Clear();
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
        m_path = m_folder + name;
        WriteBytes(m_path.c_str(), m_old);
    }
    ~OldFileInFolder()
    {
        Clear();
        ::RemoveDirectoryA(m_folder.c_str());
    }
    OldFileInFolder(const OldFileInFolder&) = delete;
    OldFileInFolder& operator=(const OldFileInFolder&) = delete;

    const std::string& Path() const { return m_path; }
    const char* c_str() const { return m_path.c_str(); }
    std::string Bytes() const { return ReadBytes(m_path.c_str()); }
    // The old file byte for byte, and nothing else in the folder (no
    // temporary file left behind).
    bool Untouched() const { return Bytes() == m_old && Names() == std::vector<std::string>{Name()}; }
    std::vector<std::string> Names() const { return NamesIn(m_folder); }

    // Bytes that no writer produces, longer than a first block.
    static std::string OldBytes()
    {
        std::string s;
        for (int i = 0; i < 3000; ++i)
            s += static_cast<char>('a' + i % 26);
        return s;
    }

private:
    std::string Name() const { return m_path.substr(m_folder.size()); }
    void Clear() const
    {
        for (const std::string& n : Names())
            ::DeleteFileA((m_folder + n).c_str());
    }

    std::string m_folder, m_path, m_old;
};
