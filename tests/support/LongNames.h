// File names of a given length in a folder of their own, and the file that a
// name cut to fit would reach instead: the name's first 259 characters, which
// a test plants with bytes of its own and then finds untouched; and the
// character devices a reader must refuse.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Afx.h"

// The system's character devices under the program that a reader must never
// read ("Z:\\dev\\zero" has no end), where there are any.
inline std::vector<std::string> CharacterDevices()
{
    std::vector<std::string> devices;
    for (const char* name : {"Z:\\dev\\zero", "Z:\\dev\\null", "Z:\\dev\\tty"}) {
        const HANDLE h =
            ::CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            continue;
        if (::GetFileType(h) == FILE_TYPE_CHAR)
            devices.push_back(name);
        ::CloseHandle(h);
    }
    return devices;
}

class LongNameFolder
{
public:
    explicit LongNameFolder(const std::string& tag)
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "clastor-long-" + tag + "\\";
        Clear(m_folder);
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    ~LongNameFolder()
    {
        Clear(m_folder);
        ::RemoveDirectoryA(m_folder.c_str());
    }
    LongNameFolder(const LongNameFolder&) = delete;
    LongNameFolder& operator=(const LongNameFolder&) = delete;

    const std::string& Folder() const { return m_folder; }

    // A full name of exactly `length` characters in the folder, ending in
    // `ending` (".cla"); `letter` fills the rest. No part of a name may pass
    // 255 characters on a disk, so a long one goes through a subfolder of
    // `letter`s, made here.
    std::string Name(size_t length, const std::string& ending, char letter = 'n') const
    {
        std::string name = m_folder;
        if (length > name.size() + 200) {
            name.append(length - name.size() - 101, letter);
            name += '\\';
            ::CreateDirectoryW(Wide(name).c_str(), nullptr);
        }
        while (name.size() + ending.size() < length)
            name += letter;
        return name + ending;
    }

    // The name a cut to 259 characters gives.
    static std::string Cut(const std::string& name) { return name.substr(0, MAX_PATH - 1); }

    // Writes a file under any name, however long, through the system's own
    // long-name form.
    static void Plant(const std::string& name, const std::string& bytes)
    {
        const HANDLE h = ::CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name.size();
        DWORD written = 0;
        ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(h);
    }
    static std::string Read(const std::string& name)
    {
        const HANDLE h = ::CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "(missing)";
        std::string bytes;
        char block[4096];
        DWORD got = 0;
        while (::ReadFile(h, block, sizeof block, &got, nullptr) && got > 0)
            bytes.append(block, got);
        ::CloseHandle(h);
        return bytes;
    }
    static void Remove(const std::string& name) { ::DeleteFileW(Wide(name).c_str()); }
    static bool Exists(const std::string& name)
    {
        return ::GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    // The files under the folder, subfolders' included, by their names from
    // the folder on.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        Walk(m_folder, "", names);
        return names;
    }

private:
    // The long-name form ("\\?\C:\..."), which takes names past 259 characters.
    static std::wstring Wide(const std::string& name)
    {
        std::wstring wide = L"\\\\?\\";
        for (const char c : name)
            wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
        return wide;
    }
    // Calls visit(name, isFolder) for each entry of the folder.
    template <class Visit> static void ForEach(const std::string& folder, Visit visit)
    {
        WIN32_FIND_DATAW found;
        const HANDLE h = ::FindFirstFileW((Wide(folder) + L"*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE)
            return;
        do {
            std::string n;
            for (const wchar_t* c = found.cFileName; *c; ++c)
                n += static_cast<char>(*c);
            if (n != "." && n != "..")
                visit(n, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (::FindNextFileW(h, &found));
        ::FindClose(h);
    }
    static void Walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& names)
    {
        ForEach(folder, [&](const std::string& n, bool isFolder) {
            if (isFolder)
                Walk(folder + n + "\\", prefix + n + "\\", names);
            else
                names.push_back(prefix + n);
        });
    }
    static void Clear(const std::string& folder)
    {
        ForEach(folder, [&](const std::string& n, bool isFolder) {
            if (isFolder) {
                Clear(folder + n + "\\");
                ::RemoveDirectoryW(Wide(folder + n).c_str());
            } else {
                ::DeleteFileW(Wide(folder + n).c_str());
            }
        });
    }

    std::string m_folder;
};
