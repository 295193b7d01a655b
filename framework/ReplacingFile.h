// Writing a file so that a failure leaves the old one as it was: the new
// content goes into a temporary file beside the target (the final rename then
// stays on one volume) and takes the target's place only once it is complete
// and flushed. Every file the program writes for the user goes through here:
// documents, exports, reports, workbooks, the tools file.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

class CReplacingFile
{
public:
    CReplacingFile() = default;
    // A file begun and not committed is removed; the target stays as it was.
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Makes the temporary file beside `target`. False when the folder takes
    // no file; Error() then says why.
    bool Begin(LPCSTR target, LPCSTR prefix = "new");
    // For a writer that takes a file name (a library, a CFile): makes the
    // temporary file, empty and closed, for that writer to fill through
    // TemporaryPath(); Commit then replaces the target with it.
    bool BeginForWriter(LPCSTR target, LPCSTR prefix = "new");
    const std::string& TemporaryPath() const { return m_temp; }
    // Appends to the temporary file. Once a write has failed, every later one
    // fails too and Commit refuses, so a writer may check only at the end.
    bool Write(const void* data, std::size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Flushes and closes the temporary file and puts it in the target's
    // place. False, with the temporary file removed and the target untouched,
    // when anything failed. With `replaceExisting` false a file of the
    // target's name that exists by then is kept, and Commit fails with
    // ERROR_ALREADY_EXISTS.
    bool Commit(bool replaceExisting = true);
    // Removes the temporary file, leaving the target as it was.
    void Discard();

    bool Failed() const { return m_error != 0; }
    // The system's error code of the first failure (ERROR_DISK_FULL, ...).
    DWORD Error() const { return m_error; }
    const std::string& Target() const { return m_target; }

    // A whole file at once; false leaves the target as it was. `error`, when
    // given, takes the system's error code of the failure.
    static bool WriteWhole(LPCSTR target, const void* data, std::size_t size, DWORD* error = nullptr);
    static bool WriteWhole(LPCSTR target, const std::string& text, DWORD* error = nullptr)
    {
        return WriteWhole(target, text.data(), text.size(), error);
    }

    // Text whose lines end in "\n", written with CR LF line ends as a file
    // opened in text mode writes them.
    static bool WriteWholeText(LPCSTR target, const std::string& text, DWORD* error = nullptr);

    // The system's error code of the last failure of any write through this
    // class on this thread, for a writer too far below its caller to hand it
    // up (a chart's picture, say): the caller clears it, writes, and reads it
    // after a failure. 0 when none failed since it was cleared.
    static DWORD LastFailure();
    static void ClearLastFailure();

    // For tests: every file written through this class from now on takes at
    // most `bytes` bytes, as a disk that fills does: the write that crosses
    // the limit writes the part that fits and reports the shorter count, and
    // the next one fails with ERROR_DISK_FULL (a file another writer filled
    // is cut there at Commit, which then fails). NoLimit ends it.
    static constexpr std::size_t NoLimit = static_cast<std::size_t>(-1);
    static void LimitWritesForTesting(std::size_t bytes);

private:
    bool Fail(DWORD error);
    bool SystemWrite(const char* bytes, DWORD size, DWORD& written);
    void CutAtTestLimit();

    bool m_forWriter = false;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::string m_target, m_temp;
    std::size_t m_written = 0;
    DWORD m_error = 0;
};

