// Where the lines of a long read-only text fall, without drawing any of it:
// the text broken at its line ends and, where a line is wider than the room,
// after its last blank that fits (a word wider than the room is broken where
// it must), as a multi-line edit wraps it. Widths come from the font's
// character widths and the tab stops alone, so that laying out a text of a
// million lines costs one pass over its characters and no call to the
// system; the window draws each character at the place computed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CTextLayout
{
public:
    CTextLayout();

    // Replaces the text; the lines are laid out again.
    void SetText(const char* text, size_t length);
    const std::string& Text() const { return m_text; }

    // The advance width in pixels of each character of the code page, the
    // tab stops in pixels from the line's start (one: a stop every so many
    // pixels; more: those stops, then on at the spacing of the last two),
    // and the width lines are wrapped at (0 or less: never wrapped).
    void SetMetrics(const int (&widths)[256], std::vector<int> tabStops, int wrapWidth);
    int WrapWidth() const { return m_wrapWidth; }

    // Laid-out lines: at least one, the last one empty after a final line end.
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    size_t LineStart(int line) const { return m_lines[Clamped(line)].start; }
    // The line's characters, without its line end.
    size_t LineLength(int line) const { return m_lines[Clamped(line)].length; }
    // The line that holds the character at pos (the last line past the end);
    // a position at a wrap belongs to the line the wrap starts.
    int LineFromChar(size_t pos) const;

    // x of the character at pos of the line, in pixels from the line's start
    // (the line's width for a position at or past its end).
    int XOfChar(int line, size_t pos) const;
    // The character position on the line nearest to x: the boundary between
    // two characters closest to it, never past the line's end.
    size_t CharFromX(int line, int x) const;
    // The line's width in pixels.
    int Width(int line) const { return XOfChar(line, LineStart(line) + LineLength(line)); }

    // The x at which a tab standing at x ends.
    int NextTabStop(int x) const;
    int CharWidth(unsigned char c) const { return m_widths[c]; }

private:
    struct Line {
        uint32_t start;
        uint32_t length;
    };
    void Layout();
    void AddLogicalLine(size_t start, size_t end);
    int Clamped(int line) const { return line < 0 ? 0 : (line >= LineCount() ? LineCount() - 1 : line); }

    std::string m_text;
    std::vector<Line> m_lines;
    int m_widths[256];
    std::vector<int> m_tabStops;
    int m_wrapWidth = 0;
};
