// A disk that fills as a real one does, for writers that call the system
// themselves (a library writing its own file through buffered streams):
// while a FillingDisk lives, files whose full name holds `marker` have
// `room` bytes between them, taken as they grow. The write that crosses the
// limit writes what fits and reports success with the shorter count, as the
// system does on a disk that has just filled; every later one fails with
// ERROR_DISK_FULL; and
// the disk's free space is what is left of the room. The program's own calls
// and the C runtime's go through import tables, which point here meanwhile.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

class FillingDisk
{
public:
    FillingDisk(const std::string& marker, std::size_t room)
    {
        Shared& s = State();
        s.marker = marker;
        s.room = room;
        s.write = Original<WriteFn>("WriteFile");
        s.free = Original<FreeFn>("GetDiskFreeSpaceExA");
        m_patched = Patch(reinterpret_cast<ULONG_PTR>(s.write), reinterpret_cast<ULONG_PTR>(&Write)) +
                    Patch(reinterpret_cast<ULONG_PTR>(s.free), reinterpret_cast<ULONG_PTR>(&Free));
    }
    ~FillingDisk()
    {
        for (auto& [entry, original] : m_entries)
            Set(entry, original);
    }
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

    // Whether the import tables were found and pointed here.
    bool Active() const { return m_patched > 0; }

private:
    using WriteFn = BOOL(WINAPI*)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
    using FreeFn = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    struct Shared {
        std::string marker;
        std::size_t room = 0;
        WriteFn write = nullptr;
        FreeFn free = nullptr;
    };
    static Shared& State()
    {
        static Shared s;
        return s;
    }

    template <class Fn> static Fn Original(const char* name)
    {
        const FARPROC proc = ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), name);
        Fn fn = nullptr;
        static_assert(sizeof fn == sizeof proc);
        std::memcpy(&fn, &proc, sizeof fn);
        return fn;
    }

    static BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped)
    {
        Shared& s = State();
        char name[MAX_PATH * 2] = "";
        if (::GetFileType(file) != FILE_TYPE_DISK ||
            ::GetFinalPathNameByHandleA(file, name, sizeof name, FILE_NAME_NORMALIZED) == 0 ||
            std::strstr(name, s.marker.c_str()) == nullptr)
            return s.write(file, data, size, written, overlapped);
        // Room is taken by what a write adds to the file's end; writing over
        // what a file holds already (a header filled in afterwards) takes none.
        LARGE_INTEGER at{}, end{};
        const LARGE_INTEGER none{};
        ::SetFilePointerEx(file, none, &at, FILE_CURRENT);
        ::GetFileSizeEx(file, &end);
        const auto limit = static_cast<unsigned long long>(end.QuadPart) + s.room;
        const auto from = static_cast<unsigned long long>(at.QuadPart);
        const DWORD fits = from >= limit ? 0 : static_cast<DWORD>(std::min<unsigned long long>(size, limit - from));
        if (fits == 0 && size > 0) {
            if (written != nullptr)
                *written = 0;
            ::SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        DWORD done = 0;
        const BOOL ok = s.write(file, data, fits, &done, overlapped);
        const auto grown = std::max<long long>(0, at.QuadPart + static_cast<long long>(done) - end.QuadPart);
        s.room -= std::min<std::size_t>(s.room, static_cast<std::size_t>(grown));
        if (written != nullptr)
            *written = done;
        return ok;
    }

    static BOOL WINAPI Free(LPCSTR folder, PULARGE_INTEGER available, PULARGE_INTEGER total, PULARGE_INTEGER free)
    {
        Shared& s = State();
        if (folder == nullptr || std::strstr(folder, s.marker.c_str()) == nullptr)
            return s.free(folder, available, total, free);
        for (PULARGE_INTEGER n : {available, free})
            if (n != nullptr)
                n->QuadPart = s.room;
        if (total != nullptr)
            total->QuadPart = s.room + (1u << 20);
        return TRUE;
    }

    // Points every import of `original`, in the program and in the C
    // runtime, at `target`; how many were found.
    int Patch(ULONG_PTR original, ULONG_PTR target)
    {
        int found = 0;
        for (const char* module : {static_cast<const char*>(nullptr), "msvcrt.dll"}) {
            auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(module));
            if (base == nullptr || original == 0)
                continue;
            const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
                base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
            const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
            if (dir.VirtualAddress == 0)
                continue;
            for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0;
                 ++imp)
                for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk); thunk->u1.Function;
                     ++thunk)
                    if (thunk->u1.Function == original) {
                        auto* entry = reinterpret_cast<ULONG_PTR*>(&thunk->u1.Function);
                        m_entries.emplace_back(entry, original);
                        Set(entry, target);
                        ++found;
                    }
        }
        return found;
    }

    static void Set(ULONG_PTR* entry, ULONG_PTR value)
    {
        DWORD old = 0;
        ::VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &old);
        *entry = value;
        ::VirtualProtect(entry, sizeof *entry, old, &old);
    }

    std::vector<std::pair<ULONG_PTR*, ULONG_PTR>> m_entries;
    int m_patched = 0;
};
