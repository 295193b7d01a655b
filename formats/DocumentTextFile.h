// Line-level reading and writing of the sectioned document file. Both go
// through a fixed buffer: the reader takes the file in blocks and hands out
// one line at a time, the writer streams into a temporary file beside the
// target and puts it in place only when every byte was written, so that a
// failed save never leaves a damaged or half-written document behind.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include "framework/Afx.h"
#include "framework/ReplacingFile.h"

// The shortest text of a real that reads back as the same double. Where six
// significant digits already do, the text equals "%g"'s; exponents have at
// least two digits ("1e-05").
std::string FormatReal(double value);
// The same text into out, which has room for kRealTextSize characters; returns
// the end of what was written.
inline constexpr std::size_t kRealTextSize = 32;
char* FormatRealTo(char* out, double value);

// Section frame lines.
inline constexpr const char kSectionHeaderPrefix[] = "[START SECTION] ";
inline constexpr const char kSectionTrailer[] = "[END SECTION]";

class CDocumentTextReader
{
public:
    enum OpenResult { opened, cannotOpen };
    // Why the last Read... of values failed.
    enum Refusal { none, missingLine, badValue, notFinite, badCount, outOfRange };

    CDocumentTextReader();
    ~CDocumentTextReader();
    CDocumentTextReader(const CDocumentTextReader&) = delete;
    CDocumentTextReader& operator=(const CDocumentTextReader&) = delete;

    // Opens the file for reading and counts its lines; it is then read a
    // block at a time as lines are asked for. Lines end with CR LF or LF.
    OpenResult Open(LPCSTR path);
    // Why the last Open failed (a system error code, or one of FileNames.h).
    DWORD OpenError() const { return m_openError; }
    // "Unable to open file", the name and the reason, after a failed Open.
    CString OpenFailureMessage(LPCSTR path) const;
    // For tests and in-memory use.
    void SetText(const std::string& text);

    // The next line as it stands (no comment skipping). False at the end, and
    // when the file cannot be read further (ReadFailed then says so).
    bool ReadLine(std::string& line);
    // The next data line of the current section: comment lines ("*...") are
    // skipped; false at the end of the file or at the trailer, which is then
    // consumed.
    bool ReadNextDataLine(std::string& line);
    // The next line taken whole, e.g. a name: neither a comment nor the trailer
    // is treated specially, so any name written can be read back. False only at
    // the end of the file.
    bool ReadNameLine(std::string& line) { return ReadLine(line); }

    // The next data line read as values, as the Scan functions below read
    // them; a failure is remembered with its line for the reader's message.
    bool ReadInt(int& value) { return ReadInts(&value, 1); }
    bool ReadInts(int* values, int count);
    bool ReadReals(double* values, int count);
    bool ReadFields(const char* pattern, double* out);
    // A count: one integer, not negative, and no more than the lines left.
    bool ReadCount(int& count);
    // A colour's red, green and blue; each keeps its low eight bits.
    bool ReadColour(COLORREF& colour);
    // A value that read well but lies outside what the program takes: the
    // line last read (or the line given) is refused, and the reader's
    // message names it with the range. Always false.
    bool RefuseOutOfRange(double low, double high) { return RefuseOutOfRange(m_lineNumber, low, high); }
    bool RefuseOutOfRange(std::size_t line, double low, double high);
    // True when the range (low, high, Holds) holds the value read from the
    // last line; otherwise that line is refused.
    template <class Range, class T> bool Hold(T value, const Range& range)
    {
        return range.Holds(value) || RefuseOutOfRange(static_cast<double>(range.low), static_cast<double>(range.high));
    }
    // The next data line read as one integer, and a second one that may
    // follow it (a field added later: older files lack it, older readers
    // ignore it); `optional` is left as it was when the line has no second
    // integer.
    bool ReadIntWithOptional(int& value, int& optional) { return ReadIntWithOptionals(value, &optional, 1); }
    // The same with `count` integers that may follow together: all of them
    // are taken, or none (the line holds only the first).
    bool ReadIntWithOptionals(int& value, int* optional, int count);
    // A count (as ReadCount) that `count` finite reals may follow together
    // (fields added later, as above); `present` says whether they did.
    bool ReadCountWithOptionalReals(int& value, double* optional, int count, bool& present);
    Refusal GetRefusal() const { return m_refusal; }
    std::size_t GetRefusedLine() const { return m_refusedLine; }
    // The range an outOfRange refusal names.
    double GetRefusedLow() const { return m_refusedLow; }
    double GetRefusedHigh() const { return m_refusedHigh; }

    // How many lines are left; counts read from the file are checked against
    // it before anything is sized by them.
    std::size_t LinesLeft() const;
    // The number (1-based) of the line last read.
    std::size_t LineNumber() const { return m_lineNumber; }
    bool ReadFailed() const { return m_readFailed; }

private:
    bool Refuse(Refusal why);
    // The next line as a view into the buffer (or, for a line longer than
    // the buffer, into m_line), valid until the next line is asked for.
    bool NextLine(std::string_view& line);
    bool NextDataLine(std::string_view& line);
    // The next data line as an integer that firstOk takes (asked once the
    // line is read; else refused as badFirst), which `count` values may
    // follow together, each read by readOne(p, end, i): all of them or none,
    // and nothing else. `present` says whether they followed.
    template <class FirstOk, class ReadOne>
    bool ReadIntThenOptionals(int& value, Refusal badFirst, FirstOk firstOk, int count, bool& present,
                              ReadOne readOne);
    // Moves what is left of the buffer to its start and reads more behind
    // it; false when nothing more comes.
    bool Fill();
    void Close();

    HANDLE m_file;
    std::unique_ptr<char[]> m_buffer;
    std::string m_text;  // the whole text, for SetText
    const char* m_data = nullptr;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    unsigned long long m_fileLeft = 0;  // bytes of the file not yet in the buffer
    std::size_t m_lineNumber = 0;
    std::size_t m_lineCount = 0;
    bool m_readFailed = false;
    DWORD m_openError = ERROR_SUCCESS;
    std::string m_line;
    Refusal m_refusal = none;
    std::size_t m_refusedLine = 0;
    double m_refusedLow = 0.0;
    double m_refusedHigh = 0.0;
};

// Scanning of one data line as "%d" and "%lg" read it; each returns true only
// when every value asked for was found. A real that is not a number or is
// infinite is refused.
bool ScanInt(std::string_view line, int& value);
bool ScanReal(std::string_view line, double& value);
bool ScanInts(std::string_view line, int* values, int count);
bool ScanReals(std::string_view line, double* values, int count);
// Mixed values in the order of `pattern`: 'i' an integer, 'r' a finite real,
// 'n' a real that may also be infinite or not a number (for a value whose
// reader says what such a value means); every value is stored into out[] as
// a double.
bool ScanFields(std::string_view line, const char* pattern, double* out);
// A count: one integer, not negative, and at most `limit`.
bool ScanCount(std::string_view line, int& count, std::size_t limit);

// A text as one line of the file: each line break in it becomes a space.
std::string OneLine(const CString& text);

class CDocumentTextWriter
{
public:
    CDocumentTextWriter();
    // A file begun and not committed is removed.
    ~CDocumentTextWriter();
    CDocumentTextWriter(const CDocumentTextWriter&) = delete;
    CDocumentTextWriter& operator=(const CDocumentTextWriter&) = delete;

    // Without BeginFile the text is kept in memory (GetText, CommitToFile).
    // With it, lines stream through a buffer into a temporary file in the
    // target's folder, which Commit then puts in place of the target. On
    // failure the target is left untouched, the temporary file is removed and
    // `error` says what failed.
    bool BeginFile(LPCSTR path, CString& error);
    bool Commit(CString& error);

    // Appends one line; it ends with CR LF in the file.
    void Line(std::string_view text);
    void Line(const char* text) { Line(std::string_view(text)); }
    // printf-style line; reals go through FormatReal and "%s".
    void Linef(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // One line of values with one separator between them: an int as "%d",
    // a double as FormatReal gives it.
    template <class... T> void Values(char separator, T... values)
    {
        bool first = true;
        ((first ? void() : Put(separator), first = false, Value(values)), ...);
        EndLine();
    }

    // A comment line that names a count, then the count.
    void Count(const char* comment, int count)
    {
        Line(comment);
        Values(' ', count);
    }
    // A colour's red, green and blue on one line, between tabs.
    void Colour(COLORREF c) { Values('\t', int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))); }

    const std::string& GetText() const { return m_buffer; }

    // Writes the text kept in memory to a temporary file in the target's
    // folder and then replaces the target with it, as Commit does.
    bool CommitToFile(LPCSTR path, CString& error) const;

private:
    void Put(char c) { m_buffer.push_back(c); }
    void Put(std::string_view text) { m_buffer.append(text); }
    void Value(int value);
    void Value(double value);
    template <class T> void Value(T) = delete;  // say which: an int or a double
    void EndLine();
    void Flush();

    std::string m_buffer;
    CReplacingFile m_file;
    bool m_streaming = false;
};
