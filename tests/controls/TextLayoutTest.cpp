// Where the lines of a long text fall, with every character 10 pixels wide:
// line ends, wrapping as a multi-line edit wraps, tab stops, and positions
// to and from x.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/TextLayout.h"

namespace {

struct Laid {
    CTextLayout layout;
    Laid(const std::string& text, int wrapWidth, std::vector<int> tabs = {40})
    {
        int widths[256];
        for (int& w : widths)
            w = 10;
        layout.SetMetrics(widths, std::move(tabs), wrapWidth);
        layout.SetText(text.data(), text.size());
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < layout.LineCount(); ++i)
            lines.push_back(layout.Text().substr(layout.LineStart(i), layout.LineLength(i)));
        return lines;
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(TextLayout, BreaksAtLineEndsAndWrapsAtTheLastBlankThatFits)
{
    const struct {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"", 0, {""}},
        {"ab\r\ncd\nef\r\n", 0, {"ab", "cd", "ef", ""}},    // a final line end leaves an empty line
        {"a\rb", 0, {"a\rb"}},                              // a lone CR ends nothing
        {"aaa bbb ccc", 50, {"aaa ", "bbb ", "ccc"}},
        {"aaaa bbbb", 40, {"aaaa ", "bbbb"}},               // the blank hangs past the edge
        {"aaaa    bbbb", 40, {"aaaa    ", "bbbb"}},
        {"abcdefghij", 30, {"abc", "def", "ghi", "j"}},     // a word wider than the room
        {"ab cdefghij", 30, {"ab ", "cde", "fgh", "ij"}},
        {"aaa bbb ccc", 0, {"aaa bbb ccc"}},                // no width: no wrapping
        {"a\tb\tc", 50, {"a\tb\t", "c"}},                  // a tab is a blank that may hang too
        {"one two\r\nthree", 60, {"one ", "two", "three"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.width);
        EXPECT_EQ(Laid(c.text, c.width).Lines(), c.lines);
    }
}

TEST(TextLayout, TabsStopEveryStepOrAtTheStopsGivenThenAtTheirLastSpacing)
{
    const Laid every(std::string(), 0, {40});
    for (auto [x, stop] : {std::pair{0, 40}, {39, 40}, {40, 80}, {41, 80}})
        EXPECT_EQ(every.layout.NextTabStop(x), stop) << x;
    const Laid listed(std::string(), 0, {30, 50});
    for (auto [x, stop] : {std::pair{0, 30}, {29, 30}, {30, 50}, {50, 70}, {69, 70}, {70, 90}})
        EXPECT_EQ(listed.layout.NextTabStop(x), stop) << x;
    // Stops that do not rise are dropped from there on.
    const Laid falling(std::string(), 0, {30, 20, 100});
    EXPECT_EQ(falling.layout.NextTabStop(30), 60);
}

TEST(TextLayout, PositionsToAndFromX)
{
    // 'a' covers [0, 10), the tab [10, 40), 'b' [40, 50).
    const Laid laid("xy\r\na\tb", 0);
    const CTextLayout& l = laid.layout;
    ASSERT_EQ(l.LineCount(), 2);
    const size_t a = l.LineStart(1);
    EXPECT_EQ(a, 4u);
    EXPECT_EQ(l.XOfChar(1, a), 0);
    EXPECT_EQ(l.XOfChar(1, a + 2), 40);
    EXPECT_EQ(l.XOfChar(1, a + 3), 50);
    EXPECT_EQ(l.XOfChar(1, a + 99), 50);    // past the end: the line's width
    EXPECT_EQ(l.Width(1), 50);
    // The nearest boundary between characters.
    for (auto [x, pos] : {std::pair{-5, 0}, {4, 0}, {5, 1}, {24, 1}, {25, 2}, {44, 2}, {45, 3}, {500, 3}})
        EXPECT_EQ(l.CharFromX(1, x), a + pos) << x;
    // A line's line end and the characters on it belong to it; past the text,
    // the last line.
    EXPECT_EQ(l.LineFromChar(0), 0);
    EXPECT_EQ(l.LineFromChar(3), 0);
    EXPECT_EQ(l.LineFromChar(4), 1);
    EXPECT_EQ(l.LineFromChar(1000), 1);
    // A wrap starts the next line.
    const Laid wrapped("aaa bbb", 50);
    EXPECT_EQ(wrapped.layout.LineFromChar(3), 0);
    EXPECT_EQ(wrapped.layout.LineFromChar(4), 1);
}

TEST(TextLayout, AMillionRowsAreLaidOutEach)
{
    std::string text;
    const int rows = 1000000;
    text.reserve(static_cast<size_t>(rows) * 12);
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(i) + "\t0.5\r\n";
    const Laid laid(text, 200);
    ASSERT_EQ(laid.layout.LineCount(), rows + 1);
    const size_t last = laid.layout.LineStart(rows - 1);
    EXPECT_EQ(laid.layout.Text().substr(last, laid.layout.LineLength(rows - 1)), "1000000\t0.5");
    EXPECT_EQ(laid.layout.LineFromChar(last + 3), rows - 1);
}
