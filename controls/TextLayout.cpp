/*
 * Splits the text at '\n', dropping a '\r' before it, and, when a wrap width is set, breaks each
 * such line into display lines by adding up character widths and tab advances. Every setter reruns
 * Layout over the whole text, so m_lines always matches the text, widths and stops. The queries
 * walk one line with the same advance rule, so positions agree with where the wrap fell; lines are
 * kept as start and length in rising order of start, which LineFromChar searches by halves.
 */
#include "controls/TextLayout.h"

#include <algorithm>
#include <cstring>

namespace {
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }
} // namespace

CTextLayout::CTextLayout()
{
    // 8 pixels a character and a stop every 64 pixels; Layout gives even the empty text its one
    // line.
    std::fill(std::begin(m_widths), std::end(m_widths), 8);
    m_tabStops.push_back(64);
    Layout();
}

void CTextLayout::SetText(const char* text, size_t length)
{
    m_text.assign(text != nullptr ? text : "", text != nullptr ? length : 0);
    Layout();
}

void CTextLayout::SetMetrics(const int (&widths)[256], std::vector<int> tabStops, int wrapWidth)
{
    std::copy(std::begin(widths), std::end(widths), std::begin(m_widths));
    // Stops must rise; a list that does not is cut where it stops rising,
    // and none at all (or none above 0) falls back to the edit's default.
    std::vector<int> rising;
    // For example {32, 64, 48, 96} keeps {32, 64}, and {0} becomes {64}.
    for (int stop : tabStops) {
        if (stop <= (rising.empty() ? 0 : rising.back()))
            break;
        rising.push_back(stop);
    }
    if (rising.empty())
        rising.push_back(64);
    m_tabStops = std::move(rising);
    m_wrapWidth = wrapWidth;
    Layout();
}

int CTextLayout::NextTabStop(int x) const
{
    // A tab at a stop goes on to the next one: with one stop of 64, x 64 and x 70 both give 128.
    // Past a list {32, 80}, x 100 gives 80 + (20/48+1)*48 = 128.
    if (m_tabStops.size() == 1) {
        const int d = m_tabStops.front();
        return (x / d + 1) * d;
    }
    const auto next = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), x);
    if (next != m_tabStops.end())
        return *next;
    const int last = m_tabStops.back();
    const int d = last - m_tabStops[m_tabStops.size() - 2];
    return last + ((x - last) / d + 1) * d;
}

void CTextLayout::Layout()
{
    m_lines.clear();
    const char* text = m_text.data();
    const size_t n = m_text.size();
    size_t start = 0;
    for (;;) {
        // The search ends at the text's end, so a text ending in a line end gets a final empty
        // line.
        const void* found = n > start ? std::memchr(text + start, '\n', n - start) : nullptr;
        if (found == nullptr) {
            AddLogicalLine(start, n);
            break;
        }
        const size_t eol = static_cast<size_t>(static_cast<const char*>(found) - text);
        AddLogicalLine(start, eol > start && text[eol - 1] == '\r' ? eol - 1 : eol);
        start = eol + 1;
    }
}

void CTextLayout::AddLogicalLine(size_t start, size_t end)
{
    if (m_wrapWidth <= 0) {
        m_lines.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)});
        return;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(m_text.data());
    const auto advance = [this](int x, unsigned char c) { return c == '\t' ? NextTabStop(x) : x + m_widths[c]; };
    size_t lineStart = start;
    size_t afterBlank = 0;    // where a wrap may start: just after the last blank, 0 for none yet
    int x = 0;
    for (size_t i = start; i < end; ++i) {
        const unsigned char c = text[i];
        int next = advance(x, c);
        // Blanks may hang past the edge; the first character that does not
        // fit starts a line, after the last blank or, in a word wider than
        // the room, where it stands.
        if (next > m_wrapWidth && i > lineStart && !IsBlank(c)) {
            // With 8-pixel characters and a room of 40, "ab cd ef" breaks before "e": the blank
            // after "d" hangs at 48, "e" would end at 56, so the first line is "ab cd " and the
            // next starts at 6. With no blank since the line began, the word breaks at i; i >
            // lineStart keeps at least one character on each line.
            const size_t wrap = afterBlank > lineStart ? afterBlank : i;
            m_lines.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(wrap - lineStart)});
            lineStart = wrap;
            x = 0;
            // Characters carried to the new line are measured again from x 0, since a tab's width
            // depends on where it starts.
            for (size_t k = lineStart; k < i; ++k)
                x = advance(x, text[k]);
            next = advance(x, c);
        }
        x = next;
        if (IsBlank(c))
            afterBlank = i + 1;
    }
    m_lines.push_back({static_cast<uint32_t>(lineStart), static_cast<uint32_t>(end - lineStart)});
}

int CTextLayout::LineFromChar(size_t pos) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), pos,
                                        [](size_t p, const Line& line) { return p < line.start; });
    // A position at a wrap equals the next line's start and so falls on that line.
    return after == m_lines.begin() ? 0 : static_cast<int>(after - m_lines.begin()) - 1;
}

int CTextLayout::XOfChar(int line, size_t pos) const
{
    const Line& l = m_lines[Clamped(line)];
    const auto* text = reinterpret_cast<const unsigned char*>(m_text.data());
    const size_t end = std::min<size_t>(pos, static_cast<size_t>(l.start) + l.length);
    int x = 0;
    for (size_t i = l.start; i < end; ++i)
        x = text[i] == '\t' ? NextTabStop(x) : x + m_widths[text[i]];
    return x;
}

size_t CTextLayout::CharFromX(int line, int x) const
{
    const Line& l = m_lines[Clamped(line)];
    const auto* text = reinterpret_cast<const unsigned char*>(m_text.data());
    const size_t end = static_cast<size_t>(l.start) + l.length;
    int left = 0;
    for (size_t i = l.start; i < end; ++i) {
        const int right = text[i] == '\t' ? NextTabStop(left) : left + m_widths[text[i]];
        // The nearest boundary: a character from 8 to 16 has its midpoint at 12, so x 11 returns
        // the position before it and x 12 the one after.
        if (x < (left + right + 1) / 2)
            return i;
        left = right;
    }
    return end;
}
